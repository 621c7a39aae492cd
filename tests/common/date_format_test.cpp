/*
 * Checks the date wording shown to users, from ISO text and from date values. Unreadable text must
 * come back unchanged instead of vanishing or raising an error. Date-only formatting ignores time
 * and zone, whereas date-time formatting moves zoned text to the viewer's offset. The closing
 * tests cover names, ranges and today's date, with clock and offset passed in so that results do
 * not depend on the machine.
 */
#include "common/date_format.h"

#include <gtest/gtest.h>

#include <ostream>

namespace brenmoor::common {
namespace {

using std::chrono::hours;
using std::chrono::seconds;
using std::chrono::sys_seconds;

struct DateTextCase {
    const char* text;
    const char* date;
    const char* day_month;
};

void PrintTo(const DateTextCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class DateTextTest : public ::testing::TestWithParam<DateTextCase> {};

// Only the part before the T counts. 2025-03-05T23:30:00-05:00 is already 6 March in UTC, yet it
// must read 5 Mar, because the day was written as a calendar date.
TEST_P(DateTextTest, ReadsOnlyTheDatePart) {
    const auto& c = GetParam();
    EXPECT_EQ(format_date_text(c.text), c.date);
    EXPECT_EQ(format_day_month_text(c.text), c.day_month);
}

// Single-digit months and days are accepted here, although Date::parse refuses them. Dates that do
// not exist, such as 29 February 2025, are echoed like any other unreadable text.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateTextTest,
    ::testing::Values(DateTextCase{"2025-03-05", "5 Mar 2025", "5 Mar"},
                      DateTextCase{"2025-03-05T14:00:00Z", "5 Mar 2025", "5 Mar"},
                      // Offsets near midnight must not move the day either way.
                      DateTextCase{"2025-03-05T23:30:00-05:00", "5 Mar 2025", "5 Mar"},
                      DateTextCase{"2025-03-05T00:30:00+01:00", "5 Mar 2025", "5 Mar"},
                      DateTextCase{"2024-12-31T23:59:59.999Z", "31 Dec 2024", "31 Dec"},
                      DateTextCase{"2025-3-5", "5 Mar 2025", "5 Mar"}, DateTextCase{"", "", ""},
                      DateTextCase{"05/03/2025", "05/03/2025", "05/03/2025"},
                      DateTextCase{"2025-03", "2025-03", "2025-03"},
                      DateTextCase{"2025-03-05-01", "2025-03-05-01", "2025-03-05-01"},
                      DateTextCase{"2025-13-45", "2025-13-45", "2025-13-45"},
                      DateTextCase{"2025-02-29", "2025-02-29", "2025-02-29"},
                      DateTextCase{"soon", "soon", "soon"}));

struct DateTimeTextCase {
    const char* text;
    int local_offset_hours;
    const char* shown;
};

// showpos prints the sign for positive offsets too, so a case reads as UTC+1.
void PrintTo(const DateTimeTextCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" at UTC" << std::showpos << c.local_offset_hours;
}

class DateTimeTextTest : public ::testing::TestWithParam<DateTimeTextCase> {};

// The offset applies only to text that carries a zone. 2025-01-01T00:30:00+01:00 is 23:30 UTC on
// the day before, so at offset 0 it shows 31 Dec 2024, 11:30 pm. Text without a zone is taken as
// local already: 09:07 stays 9:07 am at -5.
TEST_P(DateTimeTextTest, ShowsLocalMoment) {
    const auto& c = GetParam();
    EXPECT_EQ(format_date_time_text(c.text, hours(c.local_offset_hours)), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DateTimeTextTest,
    ::testing::Values(DateTimeTextCase{"2025-03-05T14:00:00Z", 1, "5 Mar 2025, 3:00 pm"},
                      DateTimeTextCase{"2025-03-05T23:30:00Z", 1, "6 Mar 2025, 12:30 am"},
                      DateTimeTextCase{"2025-01-01T00:30:00+01:00", 0, "31 Dec 2024, 11:30 pm"},
                      DateTimeTextCase{"2026-03-10T14:00:00+01:00", 1, "10 Mar 2026, 2:00 pm"},
                      DateTimeTextCase{"2025-03-05T12:05", 1, "5 Mar 2025, 12:05 pm"},
                      DateTimeTextCase{"2025-03-05T09:07", -5, "5 Mar 2025, 9:07 am"},
                      DateTimeTextCase{"2025-03-05", 1, "5 Mar 2025, 12:00 am"},
                      DateTimeTextCase{"", 1, ""},
                      DateTimeTextCase{"2025-03-05T25:00", 1, "2025-03-05T25:00"},
                      DateTimeTextCase{"yesterday", 1, "yesterday"}));

TEST(DateFormatTest, DateValuesAndWeekRange) {
    EXPECT_EQ(format_date(*Date::from_ymd(2025, 3, 5)), "5 Mar 2025");
    EXPECT_EQ(format_day_month(*Date::from_ymd(2025, 12, 25)), "25 Dec");
    EXPECT_EQ(format_day_month_range(*Date::from_ymd(2025, 3, 3), *Date::from_ymd(2025, 3, 9)),
              "3 Mar \xE2\x80\x93 9 Mar");
    EXPECT_EQ(month_name(9), "September");
    EXPECT_EQ(month_abbreviation(9), "Sep");
    // A month outside the calendar gives empty text, so callers need no range check first.
    EXPECT_EQ(month_name(13), "");
}

TEST(DateFormatTest, TodayIsTheLocalCalendarDate) {
    // 2025-03-04 23:30 UTC is already 5 March in Lagos.
    const sys_seconds now(
        seconds(Date::from_ymd(2025, 3, 4)->days_since_epoch() * 86400 + 23 * 3600 + 30 * 60));
    // 23:30 is 84600 seconds into the day; one more hour makes 88200, past the 86400 of a full
    // day, so the date moves on.
    EXPECT_EQ(today_text(now, hours(1)), "2025-03-05");
    EXPECT_EQ(today_text(now, hours(0)), "2025-03-04");
    // One second before the epoch belongs to the previous day. Division that truncates toward zero
    // would give 1 January 1970.
    EXPECT_EQ(local_date(sys_seconds(seconds(-1)), seconds(0)), *Date::from_ymd(1969, 12, 31));
}

}  // namespace
}  // namespace brenmoor::common
