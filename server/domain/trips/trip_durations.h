#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// Time on the road of one trip, from the tracking times. Times are kept to the minute; a leg has a
// duration only once it has both times and the arrival is after the departure (entry may still be
// in progress). Hours are exact ten-thousandths, derived from whole minutes and rounded once.
namespace fleet::domain::trips {

struct LegTimes {
    std::optional<std::chrono::sys_seconds> departure;
    std::optional<std::chrono::sys_seconds> arrival;
};

// A tracking time as stored: the instant truncated to its minute.
std::chrono::sys_seconds toTheMinute(std::chrono::sys_seconds instant);

// Whole minutes on the leg, or none while the leg has no duration.
std::optional<std::int64_t> legMinutes(const LegTimes& leg);

// Hours as ten-thousandths of an hour (4.6667 h is 46667), rounded half away from zero.
std::int64_t hoursFromMinutes(std::int64_t minutes);
// "4.75", "4.6667": the shortest text with at most four decimals.
std::string hoursText(std::int64_t tenThousandthsOfAnHour);

struct TripDurations {
    std::optional<std::int64_t> firstLeg;  // ten-thousandths of an hour
    std::optional<std::int64_t> secondLeg;
    // From the legs' minutes added first, so two legs of 25 minutes give 0.8333 h, not 0.8334.
    std::optional<std::int64_t> total;
};

TripDurations tripDurations(const LegTimes& first, const LegTimes& second);

}  // namespace fleet::domain::trips
