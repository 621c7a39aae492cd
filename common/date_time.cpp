/*
 * Keeps a wall-clock reading as a date plus seconds of the day, moves it to and from UTC instants,
 * and reads and writes ISO 8601 text. at adds the offset and instant subtracts it, so with the
 * same offset they undo each other. parse_iso_date_time walks the text from left to right and
 * stores the written reading and its zone separately. The two are joined later by
 * ParsedDateTime::instant, which falls back to the caller's offset when no zone was written.
 */
#include "common/date_time.h"

namespace brenmoor::common {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads exactly two digits at pos.
bool two_digits(std::string_view text, std::size_t pos, int& value) {
    // The bounds test comes first, so callers may pass a position at or past the end. On failure
    // value is left untouched.
    if (pos + 2 > text.size() || !is_digit(text[pos]) || !is_digit(text[pos + 1])) {
        return false;
    }
    value = (text[pos] - '0') * 10 + (text[pos + 1] - '0');
    return true;
}

// Holds for 0 to 99; a larger or negative value would give characters that are not digits.
std::string two_digit_text(int value) {
    return std::string(1, static_cast<char>('0' + value / 10)) +
           static_cast<char>('0' + value % 10);
}

// Reads a zone designator that makes up the whole of `text`.
std::optional<std::chrono::seconds> parse_zone(std::string_view text) {
    if (text == "Z" || text == "z") {
        return std::chrono::seconds(0);
    }
    if (text.empty() || (text[0] != '+' && text[0] != '-')) {
        return std::nullopt;
    }
    int hours = 0;
    int minutes = 0;
    if (!two_digits(text, 1, hours)) {
        return std::nullopt;
    }
    // Position 3 follows the sign and hours: "+01" ends here, while "+0130" and "+01:30" go on.
    // "+01:" fails because a colon must be followed by minutes.
    std::size_t pos = 3;
    if (pos < text.size()) {
        if (text[pos] == ':') {
            ++pos;
        }
        if (!two_digits(text, pos, minutes)) {
            return std::nullopt;
        }
        pos += 2;
    }
    if (pos != text.size() || hours > 23 || minutes > 59) {
        return std::nullopt;
    }
    const std::chrono::seconds offset(hours * 3600 + minutes * 60);
    // The sign covers the minutes too: "-01:30" is -5400 seconds.
    return text[0] == '-' ? -offset : offset;
}

}  // namespace

std::optional<DateTime> DateTime::from_parts(Date date, int hour, int minute, int second) {
    // Keeps seconds_of_day within 0 to 86399. A leap second written as :60 is refused.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    return DateTime(date, hour * 3600 + minute * 60 + second);
}

DateTime DateTime::at(std::chrono::sys_seconds instant, std::chrono::seconds utc_offset) {
    const std::int64_t local = (instant.time_since_epoch() + utc_offset).count();
    std::int64_t days = local / kSecondsPerDay;
    std::int64_t seconds = local % kSecondsPerDay;
    // Division truncates towards zero, so moments before 1970 need a borrow from the day: -1
    // becomes day -1 at 86399 seconds, 1969-12-31 23:59:59.
    if (seconds < 0) {
        seconds += kSecondsPerDay;
        --days;
    }
    return DateTime(Date::from_days(days), static_cast<int>(seconds));
}

std::chrono::sys_seconds DateTime::instant(std::chrono::seconds utc_offset) const {
    const std::int64_t local = date_.days_since_epoch() * kSecondsPerDay + seconds_of_day_;
    return std::chrono::sys_seconds(std::chrono::seconds(local) - utc_offset);
}

std::string DateTime::to_iso_string(std::chrono::seconds utc_offset) const {
    std::string out = date_.to_string();
    out += 'T';
    out += two_digit_text(hour()) + ':' + two_digit_text(minute()) + ':' + two_digit_text(second());
    // Seconds of the offset below a whole minute are dropped. Sign and magnitude are split so that
    // -90 minutes reads "-01:30".
    const auto total_minutes = utc_offset.count() / 60;
    const auto magnitude = static_cast<int>(total_minutes < 0 ? -total_minutes : total_minutes);
    out += total_minutes < 0 ? '-' : '+';
    out += two_digit_text(magnitude / 60) + ':' + two_digit_text(magnitude % 60);
    return out;
}

std::optional<ParsedDateTime> parse_iso_date_time(std::string_view text) {
    // Shorter text yields a shorter slice, which Date::parse refuses by its length.
    const auto date = Date::parse(text.substr(0, 10));
    if (!date) {
        return std::nullopt;
    }
    ParsedDateTime parsed;
    // Midnight is in range, so the dereference cannot meet an empty optional.
    parsed.local = *DateTime::from_parts(*date, 0, 0);
    if (text.size() == 10) {
        return parsed;
    }
    if (text[10] != 'T' && text[10] != 't' && text[10] != ' ') {
        return std::nullopt;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    // The size test guards text[13], because two_digits at 11 proves just 13 characters.
    if (!two_digits(text, 11, hour) || text.size() < 14 || text[13] != ':' ||
        !two_digits(text, 14, minute)) {
        return std::nullopt;
    }
    // Seconds are optional, so the zone may start right here, as in "T14:00+01:00".
    std::size_t pos = 16;
    if (pos < text.size() && text[pos] == ':') {
        if (!two_digits(text, pos + 1, second)) {
            return std::nullopt;
        }
        pos += 3;
        if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
            ++pos;
            const std::size_t fraction_start = pos;
            // The fraction is skipped, not rounded: 59.999 stays second 59.
            while (pos < text.size() && is_digit(text[pos])) {
                ++pos;
            }
            if (pos == fraction_start) {
                return std::nullopt;
            }
        }
    }
    const auto local = DateTime::from_parts(*date, hour, minute, second);
    if (!local) {
        return std::nullopt;
    }
    parsed.local = *local;
    parsed.has_time = true;
    // Whatever is left must be a complete zone, so trailing text makes the whole parse fail.
    if (pos < text.size()) {
        parsed.utc_offset = parse_zone(text.substr(pos));
        if (!parsed.utc_offset) {
            return std::nullopt;
        }
    }
    return parsed;
}

}  // namespace brenmoor::common
