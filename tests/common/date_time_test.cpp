/*
 * Tests reading ISO date-time text and converting between a wall-clock reading and an instant in
 * UTC. Parsing keeps the reading as written and returns the zone beside it; the offset is applied
 * only when instant() is asked for. DateTime::at goes the other way, from an instant and an offset
 * back to a reading. Offsets are passed in by the caller, so no system time zone plays a part.
 */
#include "common/date_time.h"

#include <gtest/gtest.h>

#include <ostream>

namespace brenmoor::common {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::sys_seconds;

struct ParseCase {
    const char* text;
    const char* local;  // to_iso_string at +00:00 of the reading as written
    bool has_time;
    // Empty when the text names no zone, which is different from the zero offset that Z stands
    // for.
    std::optional<seconds> offset;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.text;
}

class ParseDateTimeTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDateTimeTest, ReadsDateTimeAndZone) {
    const auto& c = GetParam();
    const auto parsed = parse_iso_date_time(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    // Writing at offset zero shows the stored reading itself: 14:00:00+01:00 must still give
    // 14:00, not 13:00. Fractions of a second are dropped.
    EXPECT_EQ(parsed->local.to_iso_string(seconds(0)), c.local);
    EXPECT_EQ(parsed->has_time, c.has_time);
    EXPECT_EQ(parsed->utc_offset, c.offset);
}

// The date and time may be joined by T or a space, seconds are optional, and offsets come as
// +01:00, +0100 or +01. For -05:30 the sign covers the minutes too, so it is minus 19800 seconds
// and not minus 16200.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDateTimeTest,
    ::testing::Values(
        ParseCase{"2025-03-05", "2025-03-05T00:00:00+00:00", false, std::nullopt},
        ParseCase{"2025-03-05T14:07", "2025-03-05T14:07:00+00:00", true, std::nullopt},
        ParseCase{"2025-03-05T14:07:09", "2025-03-05T14:07:09+00:00", true, std::nullopt},
        ParseCase{"2025-03-05 14:07:09", "2025-03-05T14:07:09+00:00", true, std::nullopt},
        ParseCase{"2025-03-05T14:07:09.123456Z", "2025-03-05T14:07:09+00:00", true, seconds(0)},
        ParseCase{"2026-03-10T14:00:00+01:00", "2026-03-10T14:00:00+00:00", true, hours(1)},
        ParseCase{"2026-03-10T14:00:00+0100", "2026-03-10T14:00:00+00:00", true, hours(1)},
        ParseCase{"2026-03-10T14:00+01", "2026-03-10T14:00:00+00:00", true, hours(1)},
        ParseCase{"2026-03-10T14:00:00-05:30", "2026-03-10T14:00:00+00:00", true,
                  -(hours(5) + minutes(30))}));

class InvalidDateTimeTest : public ::testing::TestWithParam<const char*> {};

// A part that is begun must be finished: a T without a time, a dot without digits or a one-digit
// offset is refused. So are hour 24, second 60, an offset of 24 hours and a trailing space.
TEST_P(InvalidDateTimeTest, IsRefused) {
    EXPECT_FALSE(parse_iso_date_time(GetParam()).has_value()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Texts, InvalidDateTimeTest,
                         ::testing::Values("", "2025-02-30", "2025-03-05T", "2025-03-05T1400",
                                           "2025-03-05T14", "2025-03-05T24:00", "2025-03-05T14:60",
                                           "2025-03-05T14:00:60", "2025-03-05T14:00+1",
                                           "2025-03-05T14:00:00.Z", "2025-03-05X14:00",
                                           "2025-03-05T14:00:00+01:00 ",
                                           "2025-03-05T14:00:00+24:00", "05/03/2025 14:00"));

TEST(DateTimeTest, InstantAndWallClockAgreeAcrossMidnight) {
    const auto reading = *DateTime::from_parts(*Date::from_ymd(2025, 1, 1), 0, 30);
    // The instant is the reading minus the offset, and at() adds the offset back, so the same
    // offset must return an equal reading.
    const sys_seconds instant = reading.instant(hours(1));
    // 00:30 WAT on New Year's Day is 23:30 UTC on New Year's Eve.
    EXPECT_EQ(DateTime::at(instant, seconds(0)).to_iso_string(seconds(0)),
              "2024-12-31T23:30:00+00:00");
    EXPECT_EQ(DateTime::at(instant, hours(1)), reading);
    // A negative instant has to round down to the earlier day, otherwise the time of day would
    // come out negative.
    EXPECT_EQ(DateTime::at(sys_seconds(seconds(-1)), seconds(0)).to_iso_string(seconds(0)),
              "1969-12-31T23:59:59+00:00");
}

TEST(DateTimeTest, WritesOfficeOffset) {
    const auto reading = *DateTime::from_parts(*Date::from_ymd(2026, 3, 10), 14, 0);
    // The offset is only appended here; the clock time stays 14:00 whichever offset is given.
    EXPECT_EQ(reading.to_iso_string(hours(1)), "2026-03-10T14:00:00+01:00");
    EXPECT_EQ(reading.to_iso_string(-(hours(5) + minutes(30))), "2026-03-10T14:00:00-05:30");
    EXPECT_FALSE(DateTime::from_parts(*Date::from_ymd(2026, 3, 10), 24, 0).has_value());
}

TEST(DateTimeTest, TextWithoutZoneIsReadAtDefaultOffset) {
    const auto local = *parse_iso_date_time("2026-03-10T14:00");
    const auto zoned = *parse_iso_date_time("2026-03-10T13:00:00Z");
    // Without a zone the argument is used: 14:00 less one hour is 13:00 UTC. The other text has
    // its own zone, so the 5 hours must be ignored; applying them would give 08:00 UTC.
    EXPECT_EQ(local.instant(hours(1)), zoned.instant(hours(5)));
}

}  // namespace
}  // namespace brenmoor::common
