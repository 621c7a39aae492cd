#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/date.h"
#include "server/domain/payroll/payslip_figures.h"

// The four classes of payslip: who may have one of each class, what the class is called where
// a message names it, and the texts its posting carries.
namespace fleet::domain::payroll {

struct ClassInfo {
    PayslipClass payslipClass;
    std::string_view key;          // stored and in paths: "driver", "staff", "tmate", "others"
    std::string_view screen;       // "Driver Payslips": where the office finds it
    std::string_view personField;  // "driver_id" or "staff_id"
    std::string_view sourceKind;   // the voucher's source: "driver_payslip", …
};

const ClassInfo& classInfo(PayslipClass payslipClass);
std::optional<PayslipClass> classFromKey(std::string_view key);

// Whether a person of staff type `role` may have a payslip of the class; drivers are paid only
// as drivers, T-Mates on either the T-Mate or the staff screen, everyone else on staff or others.
bool acceptsRole(PayslipClass payslipClass, std::string_view role);
// "Amina Yusuf is not a driver"; "Musa Bello is a driver: use Driver Payslips".
std::string roleRefusal(PayslipClass payslipClass, std::string_view name, std::string_view role);

// "Amina Yusuf already has PS-STAFF-2026-014 for March 2026 on Staff Payslips".
std::string duplicateMessage(std::string_view name, std::string_view number, int year, int month,
                             PayslipClass otherClass);
// "Tunde Adebayo was not employed until 5 Apr 2026", for a month before the employment date.
std::string notYetEmployedMessage(std::string_view name, brenmoor::common::Date employed);

// "March 2026".
std::string periodText(int year, int month);
// "Auto: payslip PS-DRV-2026-014 — Musa Bello, March 2026".
std::string payslipNarration(std::string_view number, std::string_view name, int year, int month);
// "Auto: invoice INV-2026-0004 — Tyre supply".
std::string invoiceNarration(std::string_view number, std::string_view title);

}  // namespace fleet::domain::payroll
