/*
 * Turns dates and date texts into the wording shown to users. The Date helpers build on one
 * another: format_day_month gives the core, format_date adds the year and format_date_time a
 * 12-hour clock. The text helpers parse first and hand the input back when that fails. Two of them
 * work on the written calendar date alone, while format_date_time_text goes through an instant, so
 * the day shown can differ from the day written.
 */
#include "common/date_format.h"

#include <optional>
#include <vector>

namespace brenmoor::common {

namespace {

constexpr std::string_view kMonthNames[] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};

// Reads the date part of a date text as loosely as the display rule allows: three
// "-"-separated runs of digits (one to four for the year, one or two for month and day).
std::optional<Date> date_part(std::string_view text) {
    // Without a 'T', find gives npos and substr keeps the whole text.
    const std::string_view part = text.substr(0, text.find('T'));
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t dash = part.find('-', start);
        // For the last field npos serves as the count, which takes the rest of the text. A
        // trailing dash therefore leaves an empty field, refused below.
        fields.push_back(part.substr(start, dash == std::string_view::npos ? dash : dash - start));
        if (dash == std::string_view::npos) {
            break;
        }
        start = dash + 1;
    }
    if (fields.size() != 3) {
        return std::nullopt;
    }
    int numbers[3] = {0, 0, 0};
    const std::size_t max_digits[3] = {4, 2, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        // Short fields pass, so "2025-3-5" is read here although Date::parse refuses it. The
        // limits also keep the numbers too small to overflow.
        if (fields[i].empty() || fields[i].size() > max_digits[i]) {
            return std::nullopt;
        }
        for (const char c : fields[i]) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            numbers[i] = numbers[i] * 10 + (c - '0');
        }
    }
    return Date::from_ymd(numbers[0], numbers[1], numbers[2]);
}

}  // namespace

std::string_view month_name(int month) {
    // The view points into static text, so it stays valid after the call.
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : std::string_view();
}

std::string_view month_abbreviation(int month) {
    return month_name(month).substr(0, 3);
}

std::string format_date(Date date) {
    return format_day_month(date) + " " + std::to_string(date.year());
}

std::string format_day_month(Date date) {
    return std::to_string(date.day()) + " " + std::string(month_abbreviation(date.month()));
}

std::string format_day_month_range(Date first, Date last) {
    // The escaped bytes are the en dash in UTF-8, independent of the source file's encoding.
    return format_day_month(first) + " \xE2\x80\x93 " + format_day_month(last);
}

std::string format_date_time(DateTime local) {
    // Hours 0 and 12 both show as 12, and 13 shows as 1; am or pm tells them apart.
    const int hour = local.hour() % 12 == 0 ? 12 : local.hour() % 12;
    const int minute = local.minute();
    return format_date(local.date()) + ", " + std::to_string(hour) + ":" +
           (minute < 10 ? "0" : "") + std::to_string(minute) + (local.hour() < 12 ? " am" : " pm");
}

std::string format_date_text(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const auto date = date_part(text);
    return date ? format_date(*date) : std::string(text);
}

std::string format_day_month_text(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const auto date = date_part(text);
    return date ? format_day_month(*date) : std::string(text);
}

std::string format_date_time_text(std::string_view text, std::chrono::seconds local_offset) {
    if (text.empty()) {
        return {};
    }
    const auto parsed = parse_iso_date_time(text);
    if (!parsed) {
        return std::string(text);
    }
    // A zone in the text wins over local_offset: "2025-03-05T23:30:00Z" at one hour ahead shows "6
    // Mar 2025, 12:30 am". Without a zone the same offset is subtracted and added back, so the
    // written time stays.
    return format_date_time(DateTime::at(parsed->instant(local_offset), local_offset));
}

Date local_date(std::chrono::sys_seconds now, std::chrono::seconds local_offset) {
    // The offset is applied before the day is cut off, so 23:30 UTC is already tomorrow on a clock
    // one hour ahead.
    return DateTime::at(now, local_offset).date();
}

std::string today_text(std::chrono::sys_seconds now, std::chrono::seconds local_offset) {
    return local_date(now, local_offset).to_string();
}

}  // namespace brenmoor::common
