/*
 * Holds the fixed facts of the four payslip classes, decides which roles each class takes, and
 * builds the related messages and ledger narrations. Lookups by class or by key scan the one
 * table, so a screen title or key is changed there alone. `acceptsRole` and `roleRefusal` go
 * together: the second words the reason after the first has said no.
 */
#include "server/domain/payroll/payslip_class.h"

#include <array>

#include "common/date_format.h"

namespace fleet::domain::payroll {

namespace {

// `classInfo` falls back to the last row, so `Others` should stay at the end.
constexpr std::array<ClassInfo, 4> kClasses = {{
    {PayslipClass::Driver, "driver", "Driver Payslips", "driver_id", "driver_payslip"},
    {PayslipClass::Staff, "staff", "Staff Payslips", "staff_id", "staff_payslip"},
    {PayslipClass::Tmate, "tmate", "T-Mate Payslips", "staff_id", "tmate_payslip"},
    {PayslipClass::Others, "others", "Others Payslips", "staff_id", "others_payslip"},
}};

}  // namespace

const ClassInfo& classInfo(PayslipClass payslipClass) {
    for (const ClassInfo& info : kClasses) {
        if (info.payslipClass == payslipClass) {
            return info;
        }
    }
    return kClasses.back();
}

// The match is exact, including case; an unknown key gives nothing instead of a default class.
std::optional<PayslipClass> classFromKey(std::string_view key) {
    for (const ClassInfo& info : kClasses) {
        if (info.key == key) {
            return info.payslipClass;
        }
    }
    return std::nullopt;
}

// A T-Mate is accepted by both `Staff` and `Tmate`, while `Others` takes neither drivers nor
// T-Mates.
bool acceptsRole(PayslipClass payslipClass, std::string_view role) {
    switch (payslipClass) {
        case PayslipClass::Driver:
            return role == "driver";
        case PayslipClass::Staff:
            return role != "driver";
        case PayslipClass::Tmate:
            return role == "tmate";
        case PayslipClass::Others:
            break;
    }
    return role != "driver" && role != "tmate";
}

std::string roleRefusal(PayslipClass payslipClass, std::string_view name, std::string_view role) {
    const std::string who(name);
    switch (payslipClass) {
        case PayslipClass::Driver:
            return who + " is not a driver";
        case PayslipClass::Tmate:
            return who + " is not a T-Mate";
        case PayslipClass::Staff:
        case PayslipClass::Others:
            break;
    }
    // Assumes the role was refused: `Staff` turns away only drivers and `Others` also T-Mates, so
    // a role other than driver is taken to be a T-Mate here.
    return who + (role == "driver" ? " is a driver: use Driver Payslips"
                                   : " is a T-Mate: use T-Mate Payslips or Staff Payslips");
}

std::string periodText(int year, int month) {
    return std::string(brenmoor::common::month_name(month)) + " " + std::to_string(year);
}

// `otherClass` is the class that already holds the payslip, so the message points to the screen
// where it can be found.
std::string duplicateMessage(std::string_view name, std::string_view number, int year, int month,
                             PayslipClass otherClass) {
    return std::string(name) + " already has " + std::string(number) + " for " +
           periodText(year, month) + " on " + std::string(classInfo(otherClass).screen);
}

std::string notYetEmployedMessage(std::string_view name, brenmoor::common::Date employed) {
    return std::string(name) + " was not employed until " + std::to_string(employed.day()) + " " +
           std::string(brenmoor::common::month_abbreviation(employed.month())) + " " +
           std::to_string(employed.year());
}

std::string payslipNarration(std::string_view number, std::string_view name, int year, int month) {
    return "Auto: payslip " + std::string(number) + " \u2014 " + std::string(name) + ", " +
           periodText(year, month);
}

std::string invoiceNarration(std::string_view number, std::string_view title) {
    return "Auto: invoice " + std::string(number) + " \u2014 " + std::string(title);
}

}  // namespace fleet::domain::payroll
