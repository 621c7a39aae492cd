/*
 * Converts between sent date-times, stored office-local text and instants. A sent text is checked
 * by position, turned into an instant with its own offset, and formatted back through the instant
 * overload of `officeLocalText`, so all stored texts made here share one shape. `officeInstant`
 * reads that shape back by the same fixed positions and does not check it again.
 */
#include "server/domain/maintenance/office_time.h"

#include <cstdio>

#include "common/date.h"
#include "server/domain/fleet/office_calendar.h"

namespace fleet::domain::maintenance {

namespace {

bool digits(std::string_view text, std::size_t from, std::size_t count) {
    if (text.size() < from + count) {
        return false;
    }
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

// Does no checking of its own: the range must lie inside the text and hold only digits, which
// `digits` establishes for sent texts.
int number(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<std::string> officeLocalText(std::string_view sent) {
    // The length test comes first because the tests after it index up to position 15.
    if (sent.size() < 16 || (sent[10] != 'T' && sent[10] != ' ') || sent[13] != ':' ||
        !digits(sent, 11, 2) || !digits(sent, 14, 2)) {
        return std::nullopt;
    }
    const auto day = brenmoor::common::Date::parse(sent.substr(0, 10));
    const int hour = number(sent, 11, 2);
    const int minute = number(sent, 14, 2);
    if (!day || hour > 23 || minute > 59) {
        return std::nullopt;
    }
    std::string_view rest = sent.substr(16);
    if (rest.size() >= 3 && rest[0] == ':') {
        if (!digits(rest, 1, 2) || number(rest, 1, 2) > 59) {
            return std::nullopt;
        }
        rest.remove_prefix(3);
        // Fractions of a second say nothing a minute-grained log keeps.
        if (!rest.empty() && rest[0] == '.') {
            std::size_t end = 1;
            while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') {
                ++end;
            }
            rest.remove_prefix(end);
        }
    }
    // Without a zone the office offset is subtracted here and added again when formatting, so the
    // wall time comes out unchanged.
    std::chrono::minutes offset =
        std::chrono::duration_cast<std::chrono::minutes>(kOfficeUtcOffset);
    if (rest == "Z") {
        offset = std::chrono::minutes(0);
    } else if (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && rest[3] == ':' &&
               digits(rest, 1, 2) && digits(rest, 4, 2)) {
        const int minutes = number(rest, 1, 2) * 60 + number(rest, 4, 2);
        if (minutes > 14 * 60) {
            return std::nullopt;
        }
        offset = std::chrono::minutes(rest[0] == '-' ? -minutes : minutes);
    } else if (!rest.empty()) {
        return std::nullopt;
    }
    // The offset is subtracted to reach UTC, and the date may change on the way back:
    // `2024-03-01T23:30Z` is stored as `2024-03-02T00:30`.
    const auto wall = std::chrono::sys_days(std::chrono::days(day->days_since_epoch())) +
                      std::chrono::hours(hour) + std::chrono::minutes(minute);
    return officeLocalText(std::chrono::sys_seconds(wall - offset));
}

// Expects a text in the stored form, at least 16 characters long; a date that does not parse
// counts as 1 January 1970.
std::chrono::sys_seconds officeInstant(const std::string& localText) {
    const auto day = brenmoor::common::Date::parse(std::string_view(localText).substr(0, 10));
    const auto wall = std::chrono::sys_days(std::chrono::days(day ? day->days_since_epoch() : 0)) +
                      std::chrono::hours(number(localText, 11, 2)) +
                      std::chrono::minutes(number(localText, 14, 2));
    return std::chrono::sys_seconds(wall - kOfficeUtcOffset);
}

std::string officeLocalText(std::chrono::sys_seconds instant) {
    const auto local = instant + kOfficeUtcOffset;
    // `floor` rounds towards the earlier day even before 1970, so the minutes into the day stay
    // within 0 to 1439.
    const auto days = std::chrono::floor<std::chrono::days>(local);
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(local - days).count();
    const auto day = brenmoor::common::Date::from_days(days.time_since_epoch().count());
    char text[8];
    std::snprintf(text, sizeof text, "T%02d:%02d", static_cast<int>(minutes / 60),
                  static_cast<int>(minutes % 60));
    return day.to_string() + text;
}

// The offset is spelled out as text here, so it has to agree with `kOfficeUtcOffset`.
std::string withOfficeOffset(const std::string& localText) {
    return localText + ":00+01:00";
}

}  // namespace fleet::domain::maintenance
