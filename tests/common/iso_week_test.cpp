/*
 * Checks ISO week arithmetic: from a date to its week, from a week back to its Monday, Thursday
 * and Sunday, and on to its month and to the week lists for a given day. The ISO rule behind the
 * expectations is that a week belongs to the year of its Thursday, so the cases crowd around New
 * Year. Two tables drive the parameterised suites, and one test walks day by day over more than
 * eight years to tie the two directions together.
 */
#include "common/iso_week.h"

#include <gtest/gtest.h>

#include <ostream>

namespace brenmoor::common {
namespace {

struct WeekOfCase {
    const char* date;
    IsoWeek week;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WeekOfCase; without it a failing case would be shown as raw bytes.
void PrintTo(const WeekOfCase& c, std::ostream* os) {
    *os << c.date;
}

class WeekOfDateTest : public ::testing::TestWithParam<WeekOfCase> {};

TEST_P(WeekOfDateTest, FindsWeekAndItsMondayAndSundayEnclose) {
    const auto& c = GetParam();
    const Date date = *Date::parse(c.date);
    EXPECT_EQ(iso_week_of(date), c.week);
    EXPECT_LE(iso_week_monday(c.week), date);
    EXPECT_GE(iso_week_sunday(c.week), date);
    EXPECT_EQ(iso_week_monday(c.week).iso_weekday(), 1);
    EXPECT_EQ(iso_week_sunday(c.week).iso_weekday(), 7);
}

// 2024-12-30 is a Monday whose Thursday is 2 January 2025, hence week 1 of 2025; 2027-01-01 is a
// Friday whose Thursday was 31 December 2026, hence week 53 of 2026.
INSTANTIATE_TEST_SUITE_P(
    Dates, WeekOfDateTest,
    ::testing::Values(WeekOfCase{"2025-01-02", {2025, 1}}, WeekOfCase{"2024-12-30", {2025, 1}},
                      WeekOfCase{"2024-12-29", {2024, 52}}, WeekOfCase{"2021-01-04", {2021, 1}},
                      WeekOfCase{"2021-01-03", {2020, 53}}, WeekOfCase{"2027-01-01", {2026, 53}},
                      WeekOfCase{"2027-01-03", {2026, 53}}, WeekOfCase{"2027-01-04", {2027, 1}},
                      WeekOfCase{"2025-12-29", {2026, 1}}, WeekOfCase{"2025-03-05", {2025, 10}},
                      WeekOfCase{"2025-02-28", {2025, 9}}, WeekOfCase{"2026-03-10", {2026, 11}}));

TEST(IsoWeekTest, MondayAndSundayOfKnownWeeks) {
    EXPECT_EQ(iso_week_monday({2025, 1}).to_string(), "2024-12-30");
    EXPECT_EQ(iso_week_sunday({2025, 1}).to_string(), "2025-01-05");
    EXPECT_EQ(iso_week_monday({2026, 1}).to_string(), "2025-12-29");
    EXPECT_EQ(iso_week_monday({2020, 53}).to_string(), "2020-12-28");
    EXPECT_EQ(iso_week_sunday({2020, 53}).to_string(), "2021-01-03");
    EXPECT_EQ(iso_week_thursday({2025, 2}).to_string(), "2025-01-09");
}

// A year has 53 weeks when it starts on a Thursday, as 2015 and 2026 do, or when it is a leap year
// starting on a Wednesday, as 2020 is.
TEST(IsoWeekTest, WeeksInYear) {
    EXPECT_EQ(iso_weeks_in_year(2020), 53);
    EXPECT_EQ(iso_weeks_in_year(2026), 53);
    EXPECT_EQ(iso_weeks_in_year(2015), 53);
    EXPECT_EQ(iso_weeks_in_year(2024), 52);
    EXPECT_EQ(iso_weeks_in_year(2025), 52);
    EXPECT_TRUE(is_valid({2026, 53}));
    EXPECT_FALSE(is_valid({2025, 53}));
    EXPECT_FALSE(is_valid({2025, 0}));
}

TEST(IsoWeekTest, EveryDayOfSeveralYearsMapsBackIntoItsWeek) {
    for (Date day = *Date::from_ymd(2019, 12, 1); day < *Date::from_ymd(2028, 2, 1);
         day = day.add_days(1)) {
        const IsoWeek week = iso_week_of(day);
        ASSERT_TRUE(is_valid(week)) << day.to_string();
        // Weekdays run from 1 to 7, so weekday minus 1 is the distance from Monday: Thursday
        // 2025-01-02 is 2024-12-30 plus 3.
        ASSERT_EQ(iso_week_monday(week).add_days(day.iso_weekday() - 1), day) << day.to_string();
    }
}

struct OfferedCase {
    const char* today;
    std::vector<IsoWeek> weeks;
};

void PrintTo(const OfferedCase& c, std::ostream* os) {
    *os << c.today;
}

class OfferedWeeksTest : public ::testing::TestWithParam<OfferedCase> {};

TEST_P(OfferedWeeksTest, NewestFirst) {
    EXPECT_EQ(offered_weeks(*Date::parse(GetParam().today)), GetParam().weeks);
}

std::vector<IsoWeek> weeks_down_from(int year, int week) {
    std::vector<IsoWeek> weeks;
    for (int w = week; w >= 1; --w) {
        weeks.push_back({year, w});
    }
    return weeks;
}

// Weeks 1 and 4 are followed by four weeks of the previous ISO year, while week 5 is not. The ISO
// year counts, not the calendar year: 2027-01-01 is still in week 53 of 2026 and lists that year
// alone.
INSTANTIATE_TEST_SUITE_P(
    Days, OfferedWeeksTest,
    ::testing::Values(
        OfferedCase{"2025-01-02", {{2025, 1}, {2024, 52}, {2024, 51}, {2024, 50}, {2024, 49}}},
        OfferedCase{"2021-01-04", {{2021, 1}, {2020, 53}, {2020, 52}, {2020, 51}, {2020, 50}}},
        OfferedCase{"2027-01-01", weeks_down_from(2026, 53)},
        OfferedCase{"2025-01-26",
                    {{2025, 4},
                     {2025, 3},
                     {2025, 2},
                     {2025, 1},
                     {2024, 52},
                     {2024, 51},
                     {2024, 50},
                     {2024, 49}}},
        OfferedCase{"2025-01-27", weeks_down_from(2025, 5)},
        OfferedCase{"2025-03-05", weeks_down_from(2025, 10)}));

// Unlike offered_weeks, nothing of the previous ISO year is added: 2025-01-02 gives week 1 alone.
TEST(IsoWeekTest, WeeksToDateStayInCurrentIsoYear) {
    EXPECT_EQ(weeks_to_date(*Date::parse("2025-01-02")), weeks_down_from(2025, 1));
    EXPECT_EQ(weeks_to_date(*Date::parse("2027-01-01")), weeks_down_from(2026, 53));
}

TEST(IsoWeekTest, MonthOfWeekIsMonthOfThursday) {
    EXPECT_EQ(month_of_week({2025, 1}), (YearMonth{2025, 1}));
    EXPECT_EQ(month_of_week({2026, 1}), (YearMonth{2026, 1}));
    EXPECT_EQ(month_of_week({2025, 5}), (YearMonth{2025, 1}));  // Thursday 30 Jan
    EXPECT_EQ(month_of_week({2025, 9}), (YearMonth{2025, 2}));  // Thursday 27 Feb
    EXPECT_EQ(month_of_week({2025, 10}), (YearMonth{2025, 3}));
    // The Thursday is 31 December 2020, though the week runs on to 3 January 2021.
    EXPECT_EQ(month_of_week({2020, 53}), (YearMonth{2020, 12}));
}

}  // namespace
}  // namespace brenmoor::common
