/*
 * Converts between dates and ISO weeks and lists the weeks the screens offer. The conversions rest
 * on two anchors: a week's Thursday lies in its ISO year, and 4 January lies in week 1.
 * iso_week_of uses the first, iso_week_monday the second, and the other functions build on these
 * two.
 */
#include "common/iso_week.h"

namespace brenmoor::common {

namespace {

// Works for any year, so that a week record with a nonsense year cannot crash a screen.
Date day_of(int year, int month, int day) {
    return Date::from_days(Date::days_from_civil(year, month, day));
}

}  // namespace

IsoWeek iso_week_of(Date date) {
    // Friday 1 January 2021 has weekday 5, so its Thursday is 31 December 2020, day 365 counted
    // from 0, and (365 + 7) / 7 gives week 53 of 2020.
    const Date thursday = date.add_days(4 - date.iso_weekday());
    const std::int64_t day_of_year = thursday.days_since(day_of(thursday.year(), 1, 1));
    // Ceiling of (day_of_year + 1) / 7.
    return IsoWeek{thursday.year(), static_cast<int>((day_of_year + 1 + 6) / 7)};
}

int iso_weeks_in_year(int year) {
    return iso_week_of(day_of(year, 12, 28)).week;
}

bool is_valid(IsoWeek week) {
    return week.year >= 1 && week.year <= 9999 && week.week >= 1 &&
           week.week <= iso_weeks_in_year(week.year);
}

Date iso_week_monday(IsoWeek week) {
    const Date january_4 = day_of(week.year, 1, 4);
    // 4 January 2026 is a Sunday, so 1 - 7 steps back 6 days to Monday 29 December 2025.
    return january_4.add_days(1 - january_4.iso_weekday() + 7 * (week.week - 1));
}

Date iso_week_sunday(IsoWeek week) {
    return iso_week_monday(week).add_days(6);
}

Date iso_week_thursday(IsoWeek week) {
    return iso_week_monday(week).add_days(3);
}

YearMonth month_of_week(IsoWeek week) {
    const Date thursday = iso_week_thursday(week);
    return YearMonth{thursday.year(), thursday.month()};
}

std::vector<IsoWeek> offered_weeks(Date today) {
    const IsoWeek current = iso_week_of(today);
    std::vector<IsoWeek> weeks = weeks_to_date(today);
    if (current.week < 5) {
        const int previous_year = current.year - 1;
        const int last = iso_weeks_in_year(previous_year);
        for (int week = last; week >= last - 3 && week >= 1; --week) {
            weeks.push_back(IsoWeek{previous_year, week});
        }
    }
    return weeks;
}

std::vector<IsoWeek> weeks_to_date(Date today) {
    const IsoWeek current = iso_week_of(today);
    std::vector<IsoWeek> weeks;
    // The extra 4 leaves room for the weeks offered_weeks appends.
    weeks.reserve(static_cast<std::size_t>(current.week) + 4);
    for (int week = current.week; week >= 1; --week) {
        weeks.push_back(IsoWeek{current.year, week});
    }
    return weeks;
}

}  // namespace brenmoor::common
