/*
 * Works out a driver's breakage debt for a month from charges and deductions, then how much of a
 * debt one payslip may take. Entries may arrive in any order, because each is placed by its own
 * date.
 */
#include "server/domain/breakages/breakage_account.h"

#include <algorithm>

namespace fleet::domain::breakages {

using brenmoor::common::Money;

MonthPosition positionFor(const std::vector<Charge>& charges,
                          const std::vector<Deduction>& deductions, int year, int month) {
    MonthPosition position;
    for (const Charge& charge : charges) {
        const auto& d = charge.tripDate;
        if (d.year() < year || (d.year() == year && d.month() < month)) {
            position.broughtForward += charge.amount;
        } else if (d.year() == year && d.month() == month) {
            position.current += charge.amount;
        }
    }
    // A deduction of the asked month is left out, so the position stays the same before and after
    // that month's own payslip is finalized.
    for (const Deduction& deduction : deductions) {
        if (deduction.year < year || (deduction.year == year && deduction.month < month)) {
            position.broughtForward -= deduction.amount;
        }
    }
    return position;
}

Money proposedDeduction(Money debt, brenmoor::common::Decimal capPercent, Money grossPay,
                        Money payLeft) {
    const Money none;
    const Money cap = brenmoor::common::percent_of(capPercent, grossPay);
    // The floors stop a credit balance or overdrawn pay from becoming a negative deduction. With
    // debt 500, cap 300 and 200 left, the answer is 200.
    return std::min({std::max(none, debt), cap, std::max(none, payLeft)});
}

}  // namespace fleet::domain::breakages
