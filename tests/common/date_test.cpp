/*
 * Tests the calendar Date type: strict parsing, writing, weekdays, day arithmetic and ordering.
 * Everything hinges on the day count since 1 January 1970, which has to convert both ways without
 * loss, before the epoch as well. Valid and invalid texts run through separate parameterised
 * suites, and a long walk over consecutive days then checks the conversion in bulk.
 */
#include "common/date.h"

#include <gtest/gtest.h>

#include <ostream>

namespace brenmoor::common {
namespace {

struct ValidDateCase {
    const char* text;
    int year;
    int month;
    int day;
    // ISO numbering, from 1 for Monday to 7 for Sunday.
    int iso_weekday;
};

void PrintTo(const ValidDateCase& c, std::ostream* os) {
    *os << c.text;
}

class ValidDateTest : public ::testing::TestWithParam<ValidDateCase> {};

TEST_P(ValidDateTest, ParsesWritesAndSurvivesDayCountRoundTrip) {
    const auto& c = GetParam();
    const auto date = Date::parse(c.text);
    // ASSERT stops the test here, since the lines below dereference the optional.
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->year(), c.year);
    EXPECT_EQ(date->month(), c.month);
    EXPECT_EQ(date->day(), c.day);
    EXPECT_EQ(date->iso_weekday(), c.iso_weekday);
    // Writing must restore the input exactly, including the zero padding of a year such as 0001.
    EXPECT_EQ(date->to_string(), c.text);
    EXPECT_EQ(Date::from_days(date->days_since_epoch()), *date);
}

// The cases include both ends of the four-digit year range, a day with a negative count, and 29
// February 2000, a leap day because 2000 is divisible by 400.
INSTANTIATE_TEST_SUITE_P(Dates, ValidDateTest,
                         ::testing::Values(ValidDateCase{"1970-01-01", 1970, 1, 1, 4},
                                           ValidDateCase{"2025-03-05", 2025, 3, 5, 3},
                                           ValidDateCase{"2024-02-29", 2024, 2, 29, 4},
                                           ValidDateCase{"2000-02-29", 2000, 2, 29, 2},
                                           ValidDateCase{"2027-01-01", 2027, 1, 1, 5},
                                           ValidDateCase{"2021-01-03", 2021, 1, 3, 7},
                                           ValidDateCase{"1969-12-31", 1969, 12, 31, 3},
                                           ValidDateCase{"0001-01-01", 1, 1, 1, 1},
                                           ValidDateCase{"9999-12-31", 9999, 12, 31, 5}));

class InvalidDateTest : public ::testing::TestWithParam<const char*> {};

// Parsing takes exactly YYYY-MM-DD with nothing before or after. 1900 was no leap year, year 0 is
// out of range, and "+025" catches number parsing that would accept a sign as part of the year.
TEST_P(InvalidDateTest, IsRefused) {
    EXPECT_FALSE(Date::parse(GetParam()).has_value());
}

INSTANTIATE_TEST_SUITE_P(Texts, InvalidDateTest,
                         ::testing::Values("", "2025-3-5", "2025-02-29", "1900-02-29", "2025-13-01",
                                           "2025-00-10", "2025-04-31", "2025-01-00", "0000-01-01",
                                           "05/03/2025", "2025-03-05T10:00:00", " 2025-03-05",
                                           "2025-03-0x", "+025-03-05", "2025/03/05"));

TEST(DateTest, DayArithmeticCrossesMonthYearAndLeapDay) {
    const Date date = *Date::from_ymd(2024, 2, 28);
    EXPECT_EQ(date.add_days(1), *Date::from_ymd(2024, 2, 29));
    EXPECT_EQ(date.add_days(2), *Date::from_ymd(2024, 3, 1));
    // 28 days back from 28 February is 31 January, and 31 more is 31 December, which makes 59.
    EXPECT_EQ(date.add_days(-59), *Date::from_ymd(2023, 12, 31));
    // The span contains 29 February 2024, so it takes 366 days to reach the same date a year
    // later.
    EXPECT_EQ(date.add_days(366), *Date::from_ymd(2025, 2, 28));
    EXPECT_EQ(Date::from_ymd(2025, 1, 1)->days_since(date), 308);
    EXPECT_EQ(date.days_since(*Date::from_ymd(2025, 1, 1)), -308);
}

TEST(DateTest, DayCountMatchesKnownValuesAndOrderIsChronological) {
    // A default Date is the epoch day itself, not an invalid value.
    EXPECT_EQ(Date().days_since_epoch(), 0);
    EXPECT_EQ(Date::from_ymd(2000, 3, 1)->days_since_epoch(), 11017);
    EXPECT_EQ(Date::from_ymd(1900, 1, 1)->days_since_epoch(), -25567);
    EXPECT_LT(*Date::from_ymd(2024, 12, 31), *Date::from_ymd(2025, 1, 1));
    EXPECT_LT(*Date::from_ymd(2025, 1, 31), *Date::from_ymd(2025, 2, 1));
    // Every day of four centuries round-trips through the day count.
    Date day = *Date::from_ymd(1900, 1, 1);
    // 400 Gregorian years have 146097 days. Counting from -25567, the loop makes exactly that many
    // steps and must land on 1 January 2300. ASSERT is used inside so that a break in the sequence
    // stops at the first bad day instead of failing for all that follow.
    for (std::int64_t n = day.days_since_epoch(); n < 146097 - 25567; ++n) {
        const Date next = day.add_days(1);
        ASSERT_EQ(next.days_since_epoch(), n + 1);
        ASSERT_LT(day, next);
        day = next;
    }
    EXPECT_EQ(day, *Date::from_ymd(2300, 1, 1));
}

}  // namespace
}  // namespace brenmoor::common
