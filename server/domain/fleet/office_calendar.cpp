/*
 * Turns instants into office dates and moves a clock by whole days.
 */
#include "server/domain/fleet/office_calendar.h"

#include "common/date_format.h"

namespace fleet::domain {

brenmoor::common::Date officeDate(TimePoint instant) {
    return brenmoor::common::local_date(std::chrono::time_point_cast<std::chrono::seconds>(instant),
                                        kOfficeUtcOffset);
}

Clock clockStartingOn(brenmoor::common::Date day, Clock base) {
    const TimePoint start = base();
    const brenmoor::common::Date startDay = officeDate(start);
    // Fixed once, in whole 24-hour steps, so the time of day is kept; it is negative when the day
    // lies before the base clock's date.
    const auto shift = std::chrono::hours(24) * day.days_since(startDay);
    return [base = std::move(base), shift] { return base() + shift; };
}

}  // namespace fleet::domain
