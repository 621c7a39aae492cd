/*
 * Converts between calendar dates and day counts from 1970-01-01, and reads and writes yyyy-mm-dd
 * text. Arithmetic turns a date into a count with days_from_civil, works on the count and comes
 * back through from_days. Text passes through parse, which checks the shape, and then from_ymd,
 * which checks the calendar. from_days builds its result without that range check, so add_days can
 * step outside years 1 to 9999.
 */
#include "common/date.h"

namespace brenmoor::common {

namespace {}  // namespace

// Civil-calendar conversions on the proleptic Gregorian calendar, counted in 400-year eras so
// that they hold for any year.
std::int64_t Date::days_from_civil(std::int64_t year, int month, int day) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // frees the month formula from leap cases.
    year -= month <= 2 ? 1 : 0;
    // Integer division truncates towards zero, so negative years are shifted to round down: year
    // -1 gives era -1 and year_of_era 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t year_of_era = year - era * 400;
    // March is month 0 here, and (153 * m + 2) / 5 gives the days before month m: 31 for April, 61
    // for May.
    const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // An era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + day_of_era - 719468;
}

namespace {

// Has no overflow check and accepts empty text as 0; parse passes it fixed slices of two or four
// characters.
bool parse_digits(std::string_view text, int& value) {
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return true;
}

void append_padded(std::string& out, int value, std::size_t width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) {
        out.push_back('-');
    }
    if (digits.size() < width) {
        out.append(width - digits.size(), '0');
    }
    out += digits;
}

}  // namespace

std::optional<Date> Date::from_ymd(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > days_in_month(year, month)) {
        return std::nullopt;
    }
    return Date(year, month, day);
}

Date Date::from_days(std::int64_t days_since_epoch) {
    const std::int64_t z = days_since_epoch + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t day_of_era = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last day of an era, 146096, becomes
    // 145999 and so year 399 rather than 400.
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    // Inverts the month formula of days_from_civil: day_of_year 31 gives shifted month 1, which is
    // April, and then day 1.
    const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
    const auto day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
    const auto month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
    const auto year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
    return Date(year, month, day);
}

std::optional<Date> Date::parse(std::string_view text) {
    // The length is tested first, so the indexing and the substr calls below stay in range.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    if (!parse_digits(text.substr(0, 4), year) || !parse_digits(text.substr(5, 2), month) ||
        !parse_digits(text.substr(8, 2), day)) {
        return std::nullopt;
    }
    return from_ymd(year, month, day);
}

bool Date::is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int Date::days_in_month(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

std::int64_t Date::days_since_epoch() const {
    return days_from_civil(year_, month_, day_);
}

int Date::iso_weekday() const {
    // 1970-01-01 was a Thursday.
    const std::int64_t days = days_since_epoch();
    // The double modulo keeps days before 1970 non-negative: day -1 gives 6, then 2, then 3 for
    // Wednesday.
    return static_cast<int>(((days % 7 + 7) % 7 + 3) % 7) + 1;
}

Date Date::add_days(std::int64_t days) const {
    return from_days(days_since_epoch() + days);
}

std::int64_t Date::days_since(Date earlier) const {
    return days_since_epoch() - earlier.days_since_epoch();
}

std::string Date::to_string() const {
    std::string out;
    out.reserve(10);
    append_padded(out, year_, 4);
    out.push_back('-');
    append_padded(out, month_, 2);
    out.push_back('-');
    append_padded(out, day_, 2);
    return out;
}

}  // namespace brenmoor::common
