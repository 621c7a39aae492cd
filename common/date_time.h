#pragma once

// Wall-clock date-times and the ISO 8601 texts they travel as. Zones are plain UTC offsets: the
// office zone (WAT) keeps one offset all year, so no zone database is needed.

#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "common/date.h"

namespace brenmoor::common {

class DateTime {
public:
    // 1970-01-01 00:00:00.
    constexpr DateTime() = default;

    static std::optional<DateTime> from_parts(Date date, int hour, int minute, int second = 0);
    // The wall-clock reading of an instant where the clock runs utc_offset ahead of UTC.
    static DateTime at(std::chrono::sys_seconds instant, std::chrono::seconds utc_offset);

    constexpr Date date() const { return date_; }
    constexpr int hour() const { return seconds_of_day_ / 3600; }
    constexpr int minute() const { return seconds_of_day_ / 60 % 60; }
    constexpr int second() const { return seconds_of_day_ % 60; }

    // The instant this reading names on a clock running utc_offset ahead of UTC.
    std::chrono::sys_seconds instant(std::chrono::seconds utc_offset) const;
    // ISO 8601 with the offset written out: "2026-03-10T14:00:00+01:00".
    std::string to_iso_string(std::chrono::seconds utc_offset) const;

    friend constexpr bool operator==(const DateTime&, const DateTime&) = default;
    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    constexpr DateTime(Date date, int seconds_of_day)
        : date_(date), seconds_of_day_(seconds_of_day) {}

    Date date_;
    int seconds_of_day_ = 0;
};

// What a date or date-time text says, before any zone is applied.
struct ParsedDateTime {
    DateTime local;  // the date and time as written; midnight for a date alone
    bool has_time = false;
    std::optional<std::chrono::seconds> utc_offset;  // present when the text names its zone

    // The moment meant; a text without zone is read on a clock running default_offset ahead.
    std::chrono::sys_seconds instant(std::chrono::seconds default_offset) const {
        return local.instant(utc_offset.value_or(default_offset));
    }
};

// Accepts yyyy-mm-dd, optionally followed by 'T' (or a space) and hh:mm, optional :ss, optional
// fraction of a second (dropped), optional zone "Z", "+hh:mm", "+hhmm" or "+hh".
std::optional<ParsedDateTime> parse_iso_date_time(std::string_view text);

}  // namespace brenmoor::common
