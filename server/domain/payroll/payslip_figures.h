#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.h"
#include "common/decimal.h"
#include "common/money.h"

// The figures of a payslip and an invoice that the service computes and stores, as the forms
// compute them, so a stored total always equals its parts.
namespace fleet::domain::payroll {

enum class PayslipClass { Driver, Staff, Tmate, Others };

// "PS-DRV-2026-001": one sequence per class and payslip year, at least three digits.
std::string payslipNumber(PayslipClass payslipClass, int year, std::int64_t sequence);
// "INV-2026-0001": one sequence per year of the invoice date at creation, at least four digits.
std::string invoiceNumber(int year, std::int64_t sequence);
// The counter a number is taken from ("payslip:driver:2026", "invoice:2026").
std::string payslipSequence(PayslipClass payslipClass, int year);
std::string invoiceSequence(int year);

struct DriverPayslip {
    brenmoor::common::Money basicSalary;
    brenmoor::common::Money tripage;
    brenmoor::common::Money tax;
    brenmoor::common::Money salaryAdvance;
    brenmoor::common::Money breakagesBf;
    brenmoor::common::Money currentBreakages;
    brenmoor::common::Money breakagesDeducted;
    brenmoor::common::Money otherDeductions;
};
struct DriverTotals {
    brenmoor::common::Money grossPay;
    brenmoor::common::Money totalBreakages;  // shown, not deducted
    brenmoor::common::Money totalDeductions;
    brenmoor::common::Money salaryPayable;
};
DriverTotals totalsOf(const DriverPayslip& payslip);

struct OtherPayslip {
    brenmoor::common::Money basic;
    brenmoor::common::Money kpiIncentive;
    brenmoor::common::Money othersEarning;
    brenmoor::common::Money paye;
    brenmoor::common::Money advance;
    brenmoor::common::Money loan;
};
struct OtherTotals {
    brenmoor::common::Money totalEarnings;
    brenmoor::common::Money totalDeductions;
    brenmoor::common::Money netPay;
};
OtherTotals totalsOf(const OtherPayslip& payslip);

// The driver trip allowance of a month: a sum over the driver's trips, at the allowance in force
// on each trip's date, per trip or per kilometre.
enum class AllowanceBasis { PerTrip, PerKm };
struct AllowanceTrip {
    brenmoor::common::Date date;
    brenmoor::common::Decimal singleLegKm;
};
brenmoor::common::Money tripAllowance(
    AllowanceBasis basis, const std::vector<AllowanceTrip>& trips,
    const std::function<brenmoor::common::Decimal(brenmoor::common::Date)>& allowanceOn);

// An invoice line: quantity × unit price, rounded once to the kobo (negative lines are
// discounts).
brenmoor::common::Money lineAmount(brenmoor::common::Decimal quantity,
                                   brenmoor::common::Money unitPrice);
// Why an invoice cannot be finalized, or empty.
std::string finalizeProblem(std::size_t lineCount, brenmoor::common::Money total);

// "Tunde Adebayo was not active in March 2026 (suspended since 2 Feb 2026)".
std::string notActiveMessage(std::string_view name, int year, int month, std::string_view status,
                             brenmoor::common::Date since);

}  // namespace fleet::domain::payroll
