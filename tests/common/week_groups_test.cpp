/*
 * Checks how a list of weeks is folded for display: weeks of a month that has ended by the given
 * day are gathered under one month item, other weeks stay single. Items refer to weeks by their
 * index in the input list, so each check needs that same list to read the result, and describe()
 * turns both into short strings that can be compared. A separate test feeds week records through
 * the same grouping.
 */
#include "common/week_groups.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace brenmoor::common {
namespace {

// A compact picture of the result: "month <label> <key>: w,w" or "week w".
std::vector<std::string> describe(const std::vector<MonthGroupItem>& items,
                                  const std::vector<IsoWeek>& weeks) {
    std::vector<std::string> out;
    for (const auto& item : items) {
        if (item.kind == MonthGroupItem::Kind::week) {
            // item.week is an index into the input, not a week number; the number is looked up
            // through it.
            out.push_back("week " + std::to_string(weeks[item.week].week));
            continue;
        }
        std::string text = "month " + item.label + " " + item.month_key + ":";
        for (std::size_t i = 0; i < item.weeks.size(); ++i) {
            text += (i == 0 ? " " : ",") + std::to_string(weeks[item.weeks[i]].week);
        }
        out.push_back(text);
    }
    return out;
}

struct GroupCase {
    // Also becomes the test's name suffix, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* today;
    std::vector<IsoWeek> weeks;
    std::vector<std::string> expected;
};

void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.name;
}

class GroupWeeksTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupWeeksTest, GroupsByMonthOfThursday) {
    const auto& c = GetParam();
    EXPECT_EQ(describe(group_weeks_by_month(c.weeks, *Date::parse(c.today)), c.weeks), c.expected);
}

std::vector<IsoWeek> weeks_down_from(int year, int week) {
    std::vector<IsoWeek> weeks;
    for (int w = week; w >= 1; --w) {
        weeks.push_back({year, w});
    }
    return weeks;
}

// A month counts as over only from the first day of the next: on 2025-03-31 weeks 11 and 10 stay
// single, on 2025-04-01 they form a group. Keys count months from 0, so January is 00. Within a
// group the input order is kept, while groups run from the newest month down.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupWeeksTest,
    ::testing::Values(
        GroupCase{"FirstWeeksOf2025InJanuary",
                  "2025-03-15",
                  {{2025, 1}, {2025, 2}},
                  {"month January 2025 2025-00: 1,2"}},
        GroupCase{"Week1Of2026InJanuaryDespiteDecemberMonday",
                  "2026-02-10",
                  {{2026, 1}, {2025, 52}},
                  {"month January 2026 2026-00: 1", "month December 2025 2025-11: 52"}},
        GroupCase{"March2025CurrentMonthSingleFebruaryGrouped",
                  "2025-03-12",
                  weeks_down_from(2025, 11),
                  {"week 11", "week 10", "month February 2025 2025-01: 9,8,7,6",
                   "month January 2025 2025-00: 5,4,3,2,1"}},
        GroupCase{"MonthOverOnFirstOfNextMonth",
                  "2025-04-01",
                  {{2025, 11}, {2025, 10}},
                  {"month March 2025 2025-02: 11,10"}},
        GroupCase{"MonthNotOverOnItsLastDay",
                  "2025-03-31",
                  {{2025, 11}, {2025, 10}},
                  {"week 11", "week 10"}},
        GroupCase{"FutureMonthStaysSingle", "2025-01-10", {{2025, 10}}, {"week 10"}},
        GroupCase{"GivenOrderKeptWithinMonthNewestMonthFirst",
                  "2025-06-01",
                  {{2025, 1}, {2025, 10}, {2025, 2}},
                  {"month March 2025 2025-02: 10", "month January 2025 2025-00: 1,2"}},
        GroupCase{"EmptyGivesEmpty", "2025-03-12", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GroupWeeksTest, RecordsGroupLikeTheirIsoWeeks) {
    std::vector<WeekRecord> records(2);
    records[0].week_number = 9;
    records[0].year = 2025;
    records[0].label = "Week 9, 2025";
    records[1].week_number = 10;
    records[1].year = 2025;
    const auto items = group_weeks_by_month(records, *Date::parse("2025-03-12"));
    // Ends the test before items[1] is read if fewer items came back.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, MonthGroupItem::Kind::week);
    EXPECT_EQ(items[0].week, 1u);
    EXPECT_EQ(items[1].kind, MonthGroupItem::Kind::month);
    EXPECT_EQ(items[1].label, "February 2025");
    // Week 9 was given first, so the February group holds index 0, while the single week above is
    // index 1.
    EXPECT_EQ(items[1].weeks, std::vector<std::size_t>{0});
}

TEST(GroupWeeksTest, MonthKeysAndLabels) {
    EXPECT_EQ(month_key({2025, 3}), "2025-02");
    EXPECT_EQ(month_key({2025, 11}), "2025-10");
    EXPECT_EQ(month_key({2025, 12}), "2025-11");
    EXPECT_EQ(month_label({2025, 3}), "March 2025");
    EXPECT_EQ(month_label({2024, 12}), "December 2024");
}

}  // namespace
}  // namespace brenmoor::common
