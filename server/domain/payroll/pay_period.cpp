/*
 * Counts a person's paid days in a month and scales the base salary by them.
 */
#include "server/domain/payroll/pay_period.h"

#include <algorithm>

#include "common/fixed_point.h"

namespace fleet::domain::payroll {

using brenmoor::common::Date;

int payableDays(int year, int month, Date employmentDate, std::vector<StatusChange> history) {
    // The history is a copy, so the caller's order is untouched. The stable sort keeps changes of
    // the same day in the order given, and the last of them decides that day.
    std::stable_sort(
        history.begin(), history.end(),
        [](const StatusChange& a, const StatusChange& b) { return a.effective < b.effective; });
    const int days = Date::days_in_month(year, month);
    int payable = 0;
    for (int d = 1; d <= days; ++d) {
        const Date day = *Date::from_ymd(year, month, d);
        if (day < employmentDate) {
            continue;
        }
        std::string status = "active";
        // In a 30-day month, employment from the 11th and leave from the 21st leave the 11th to
        // the 20th: 10 payable days.
        for (const StatusChange& change : history) {
            if (change.effective > day) {
                break;
            }
            status = change.status;
        }
        payable += status == "active" ? 1 : 0;
    }
    return payable;
}

brenmoor::common::Money proRatedBasic(brenmoor::common::Money baseSalary, int payableDays,
                                      int daysInMonth) {
    // `daysInMonth` is the divisor and must not be 0.
    return brenmoor::common::Money::from_kobo(
        brenmoor::common::fixed_point::mul_div_round(baseSalary.kobo(), payableDays, daysInMonth));
}

}  // namespace fleet::domain::payroll
