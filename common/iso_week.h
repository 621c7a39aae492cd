#pragma once

// ISO 8601 weeks (Monday to Sunday, numbered within the ISO week-numbering year). Trips and the
// weekly reports are kept per week; a date belongs to the week of its Thursday.

#include <compare>
#include <vector>

#include "common/date.h"

namespace brenmoor::common {

struct IsoWeek {
    int year = 0;  // ISO week-numbering year, which can differ from the calendar year near 1 Jan
    int week = 0;  // 1 to 52 or 53

    friend constexpr bool operator==(const IsoWeek&, const IsoWeek&) = default;
    friend constexpr auto operator<=>(const IsoWeek&, const IsoWeek&) = default;
};

struct YearMonth {
    int year = 0;
    int month = 0;  // 1 = January

    friend constexpr bool operator==(const YearMonth&, const YearMonth&) = default;
    friend constexpr auto operator<=>(const YearMonth&, const YearMonth&) = default;
};

IsoWeek iso_week_of(Date date);
// Number of ISO weeks in an ISO year: 53 when 28 December falls in week 53, otherwise 52.
int iso_weeks_in_year(int year);
bool is_valid(IsoWeek week);

// Days of the week. A week number beyond the year's last week simply runs on into the next year.
Date iso_week_monday(IsoWeek week);
Date iso_week_sunday(IsoWeek week);
Date iso_week_thursday(IsoWeek week);

// The month a week is counted in: the month of its Thursday.
YearMonth month_of_week(IsoWeek week);

// The weeks the trip screens offer on `today`, newest first: weeks 1 to the current week of the
// current ISO year, preceded in weeks 1-4 by the last four weeks of the previous ISO year.
std::vector<IsoWeek> offered_weeks(Date today);
// Weeks 1 to the current week of the current ISO year, newest first (the weekly report screens).
std::vector<IsoWeek> weeks_to_date(Date today);

}  // namespace brenmoor::common
