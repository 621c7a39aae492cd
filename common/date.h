#pragma once

// A calendar date without time zone, the unit trips, weeks and reports are kept by. Dates travel
// as yyyy-mm-dd text; arithmetic goes through days since 1970-01-01.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brenmoor::common {

class Date {
public:
    // 1970-01-01.
    constexpr Date() = default;

    // Gives nothing unless the parts name a real day of years 1 to 9999.
    static std::optional<Date> from_ymd(int year, int month, int day);
    static Date from_days(std::int64_t days_since_epoch);
    // Strict yyyy-mm-dd: four-digit year, two-digit month and day, a real calendar day.
    static std::optional<Date> parse(std::string_view text);

    // Day count of any proleptic Gregorian day (month 1-12), for arithmetic beyond years 1-9999.
    static std::int64_t days_from_civil(std::int64_t year, int month, int day);

    static bool is_leap_year(int year);
    static int days_in_month(int year, int month);

    constexpr int year() const { return year_; }
    constexpr int month() const { return month_; }
    constexpr int day() const { return day_; }

    std::int64_t days_since_epoch() const;
    // ISO numbering: 1 for Monday to 7 for Sunday.
    int iso_weekday() const;
    Date add_days(std::int64_t days) const;
    // Days from `earlier` to this date (negative when this date comes first).
    std::int64_t days_since(Date earlier) const;

    // yyyy-mm-dd.
    std::string to_string() const;

    friend constexpr bool operator==(const Date&, const Date&) = default;
    friend constexpr auto operator<=>(const Date&, const Date&) = default;

private:
    constexpr Date(int year, int month, int day) : year_(year), month_(month), day_(day) {}

    // Member order matters: the defaulted comparison orders by year, month, then day.
    int year_ = 1970;
    int month_ = 1;
    int day_ = 1;
};

}  // namespace brenmoor::common
