/*
 * Computes the totals, document numbers and messages of payslips and invoices from the values
 * passed in, keeping no state. Numbers and the names of their counters are built from the same
 * class code and year, so each counter matches one series of numbers. Totals are plain sums of
 * stored amounts; rounding happens only where a quantity or distance is multiplied by a rate.
 */
#include "server/domain/payroll/payslip_figures.h"

#include <array>
#include <cstdio>
#include <string>

#include "common/date_format.h"

namespace fleet::domain::payroll {

using brenmoor::common::Date;
using brenmoor::common::Decimal;
using brenmoor::common::Money;

namespace {

// The width is a minimum, never a cut: with width 3, 7 becomes "007" and 1234 stays "1234".
std::string padded(std::int64_t value, int width) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%0*lld", width, static_cast<long long>(value));
    return text.data();
}

// The code is part of both the printed number and the counter name, so changing one here also
// moves that class to a different counter.
std::string_view classCode(PayslipClass payslipClass) {
    switch (payslipClass) {
        case PayslipClass::Driver:
            return "DRV";
        case PayslipClass::Staff:
            return "STAFF";
        case PayslipClass::Tmate:
            return "TMATE";
        case PayslipClass::Others:
            break;
    }
    return "OTHER";
}

}  // namespace

std::string payslipNumber(PayslipClass payslipClass, int year, std::int64_t sequence) {
    return "PS-" + std::string(classCode(payslipClass)) + "-" + std::to_string(year) + "-" +
           padded(sequence, 3);
}

std::string invoiceNumber(int year, std::int64_t sequence) {
    return "INV-" + std::to_string(year) + "-" + padded(sequence, 4);
}

std::string payslipSequence(PayslipClass payslipClass, int year) {
    return "payslip:" + std::string(classCode(payslipClass)) + ":" + std::to_string(year);
}

std::string invoiceSequence(int year) {
    return "invoice:" + std::to_string(year);
}

// Breakages brought forward and current ones are only totalled; what is deducted is
// breakagesDeducted. With basic 100000, tripage 40000, breakages 5000 + 3000, tax 10000, advance
// 20000 and 2000 deducted for breakages, gross is 140000, breakages 8000, deductions 32000 and
// payable 108000. Payable is not held at 0 and goes negative when deductions exceed gross.
DriverTotals totalsOf(const DriverPayslip& p) {
    DriverTotals t;
    t.grossPay = p.basicSalary + p.tripage;
    t.totalBreakages = p.breakagesBf + p.currentBreakages;
    t.totalDeductions = p.tax + p.salaryAdvance + p.breakagesDeducted + p.otherDeductions;
    t.salaryPayable = t.grossPay - t.totalDeductions;
    return t;
}

OtherTotals totalsOf(const OtherPayslip& p) {
    OtherTotals t;
    t.totalEarnings = p.basic + p.kpiIncentive + p.othersEarning;
    t.totalDeductions = p.paye + p.advance + p.loan;
    t.netPay = t.totalEarnings - t.totalDeductions;
    return t;
}

Money tripAllowance(AllowanceBasis basis, const std::vector<AllowanceTrip>& trips,
                    const std::function<Decimal(Date)>& allowanceOn) {
    Money total;
    for (const AllowanceTrip& trip : trips) {
        // Looked up per trip, so a rate that changes within the month applies only to trips from
        // its date on.
        const Decimal allowance = allowanceOn(trip.date);
        // Each trip's amount is rounded once, when it is derived; the month adds kobo.
        total += basis == AllowanceBasis::PerTrip
                     ? brenmoor::common::money_product(Decimal::from_integer(1), allowance)
                     : brenmoor::common::money_product(trip.singleLegKm, allowance);
    }
    return total;
}

Money lineAmount(Decimal quantity, Money unitPrice) {
    return brenmoor::common::money_product(quantity, unitPrice);
}

std::string finalizeProblem(std::size_t lineCount, Money total) {
    // Lines alone are not enough, since discount lines can bring the total to 0 or below.
    if (lineCount == 0 || total <= Money()) {
        return "An invoice must total more than \u20A60 to be finalized";
    }
    return {};
}

std::string notActiveMessage(std::string_view name, int year, int month, std::string_view status,
                             Date since) {
    // Stored statuses use underscores; "on_leave" is shown as "on leave".
    std::string statusText(status);
    for (char& c : statusText) {
        if (c == '_') {
            c = ' ';
        }
    }
    return std::string(name) + " was not active in " +
           std::string(brenmoor::common::month_name(month)) + " " + std::to_string(year) + " (" +
           statusText + " since " + std::to_string(since.day()) + " " +
           std::string(brenmoor::common::month_abbreviation(since.month())) + " " +
           std::to_string(since.year()) + ")";
}

}  // namespace fleet::domain::payroll
