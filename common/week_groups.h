#pragma once

// Grouping of report weeks by month for the week pickers: months that are over fold into one
// month item, weeks of the current (or a future) month stay single.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/date.h"
#include "common/iso_week.h"

namespace brenmoor::common {

// A report week as the service lists it.
struct WeekRecord {
    int week_number = 0;
    int year = 0;  // ISO week-numbering year
    std::string label;
    std::optional<Date> start_date;
    std::optional<Date> end_date;

    IsoWeek iso_week() const { return IsoWeek{year, week_number}; }
};

struct MonthGroupItem {
    enum class Kind { month, week };

    Kind kind = Kind::week;
    // Month items only.
    std::string label;      // "March 2025"
    std::string month_key;  // year, "-", zero-based two-digit month: "2025-02" is March 2025
    // Positions in the list that was grouped, so callers can reach their own per-week data.
    std::vector<std::size_t> weeks;  // month items: the month's weeks, in the order given
    std::size_t week = 0;            // week items: the week
};

// "March 2025".
std::string month_label(YearMonth month);
// "2025-02" for March 2025; sorts as text in month order.
std::string month_key(YearMonth month);

// Groups newest month first; within a month the given order is kept. A month is over when
// `today` is on or after the first day of the following month.
std::vector<MonthGroupItem> group_weeks_by_month(const std::vector<IsoWeek>& weeks, Date today);
std::vector<MonthGroupItem> group_weeks_by_month(const std::vector<WeekRecord>& weeks, Date today);

}  // namespace brenmoor::common
