/*
 * Folds a list of weeks into picker items by month. Weeks are gathered per month as positions in
 * the caller's list, then a month becomes either one item or one item per week, depending on
 * today. The overload for records only extracts the ISO weeks and calls the other.
 */
#include "common/week_groups.h"

#include <algorithm>
#include <map>

#include "common/date_format.h"

namespace brenmoor::common {

std::string month_label(YearMonth month) {
    return std::string(month_name(month.month)) + " " + std::to_string(month.year);
}

std::string month_key(YearMonth month) {
    const int zero_based = month.month - 1;
    // The zero-based month is padded to two digits: October gives "-09" and November "-10".
    return std::to_string(month.year) + (zero_based < 10 ? "-0" : "-") + std::to_string(zero_based);
}

std::vector<MonthGroupItem> group_weeks_by_month(const std::vector<IsoWeek>& weeks, Date today) {
    // Newest month first; indices keep the order the weeks were given in.
    std::map<YearMonth, std::vector<std::size_t>, std::greater<>> groups;
    for (std::size_t i = 0; i < weeks.size(); ++i) {
        // operator[] starts an empty list the first time a month is met.
        groups[month_of_week(weeks[i])].push_back(i);
    }

    std::vector<MonthGroupItem> items;
    for (const auto& [month, indices] : groups) {
        // Over once today is on or after the first day of the following month.
        const bool month_over = YearMonth{today.year(), today.month()} > month;
        if (month_over) {
            MonthGroupItem item;
            item.kind = MonthGroupItem::Kind::month;
            item.label = month_label(month);
            item.month_key = month_key(month);
            item.weeks = indices;
            items.push_back(std::move(item));
        } else {
            for (const std::size_t index : indices) {
                MonthGroupItem item;
                item.kind = MonthGroupItem::Kind::week;
                item.week = index;
                items.push_back(std::move(item));
            }
        }
    }
    return items;
}

std::vector<MonthGroupItem> group_weeks_by_month(const std::vector<WeekRecord>& weeks, Date today) {
    std::vector<IsoWeek> iso_weeks;
    iso_weeks.reserve(weeks.size());
    std::transform(weeks.begin(), weeks.end(), std::back_inserter(iso_weeks),
                   [](const WeekRecord& record) { return record.iso_week(); });
    // iso_weeks matches the records one to one and in order, so the positions returned are valid
    // for weeks as well.
    return group_weeks_by_month(iso_weeks, today);
}

}  // namespace brenmoor::common
