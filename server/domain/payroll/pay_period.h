#pragma once

#include <string>
#include <vector>

#include "common/date.h"
#include "common/money.h"

// Which days of a month a person is paid for, from the employment date and the dated status
// history, and the basic pay those days earn.
namespace fleet::domain::payroll {

struct StatusChange {
    brenmoor::common::Date effective;
    std::string status;  // "active", "on_leave", "suspended", …
};

// Days of the month on or after the employment date on which the status in force was "active".
// Before the first recorded change the person counts as active from the employment date.
int payableDays(int year, int month, brenmoor::common::Date employmentDate,
                std::vector<StatusChange> history);

// The month's base salary × payable days ÷ days in the month, rounded once to the kobo.
brenmoor::common::Money proRatedBasic(brenmoor::common::Money baseSalary, int payableDays,
                                      int daysInMonth);

}  // namespace fleet::domain::payroll
