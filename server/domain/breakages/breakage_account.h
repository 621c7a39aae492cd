#pragma once

#include <vector>

#include "common/date.h"
#include "common/decimal.h"
#include "common/money.h"

// A driver's breakage debt: a running account derived from the breakage entries of the driver's
// trips (charges, by trip date) and the deductions of finalized driver payslips (dated the last
// day of the payslip's month). Nothing here is typed, so it can never drift from its sources.
namespace fleet::domain::breakages {

struct Charge {
    brenmoor::common::Date tripDate;
    brenmoor::common::Money amount;
};

struct Deduction {
    int year = 0;
    int month = 0;  // 1..12, the payslip's month
    brenmoor::common::Money amount;
};

struct MonthPosition {
    // Charges before the month less deductions of earlier months; negative after an over-deduction.
    brenmoor::common::Money broughtForward;
    brenmoor::common::Money current;  // charges dated in the month
    brenmoor::common::Money total() const { return broughtForward + current; }
};

MonthPosition positionFor(const std::vector<Charge>& charges,
                          const std::vector<Deduction>& deductions, int year, int month);

// What a payslip proposes to deduct: the debt, but never more than the cap's share of gross pay
// nor more than the pay left after tax and the other deductions. The rest carries forward.
brenmoor::common::Money proposedDeduction(brenmoor::common::Money debt,
                                          brenmoor::common::Decimal capPercent,
                                          brenmoor::common::Money grossPay,
                                          brenmoor::common::Money payLeft);

}  // namespace fleet::domain::breakages
