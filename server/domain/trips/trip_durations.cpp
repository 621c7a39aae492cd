/*
 * Converts tracking times into whole minutes per leg and then into hours held as integers. Minutes
 * stay the working unit until the last step, so each figure is rounded once.
 */
#include "server/domain/trips/trip_durations.h"

#include "common/fixed_point.h"

namespace fleet::domain::trips {

namespace fp = brenmoor::common::fixed_point;

std::chrono::sys_seconds toTheMinute(std::chrono::sys_seconds instant) {
    return std::chrono::floor<std::chrono::minutes>(instant);
}

std::optional<std::int64_t> legMinutes(const LegTimes& leg) {
    if (!leg.departure || !leg.arrival) {
        return std::nullopt;
    }
    // Both times are cut to the minute before subtracting: 10:00:50 to 10:02:10 gives 2 minutes,
    // whereas the raw 80 seconds would give 1.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(
                             toTheMinute(*leg.arrival) - toTheMinute(*leg.departure))
                             .count();
    if (minutes <= 0) {
        return std::nullopt;
    }
    return minutes;
}

std::int64_t hoursFromMinutes(std::int64_t minutes) {
    // For 280 minutes this is 2,800,000 / 60, rounded to 46667.
    return fp::mul_div_round(minutes, 10'000, 60);
}

std::string hoursText(std::int64_t tenThousandthsOfAnHour) {
    return fp::format(tenThousandthsOfAnHour, 4, 0, 4);
}

TripDurations tripDurations(const LegTimes& first, const LegTimes& second) {
    const auto firstMinutes = legMinutes(first);
    const auto secondMinutes = legMinutes(second);
    TripDurations durations;
    if (firstMinutes) {
        durations.firstLeg = hoursFromMinutes(*firstMinutes);
    }
    if (secondMinutes) {
        durations.secondLeg = hoursFromMinutes(*secondMinutes);
    }
    if (firstMinutes || secondMinutes) {
        // A leg without a duration adds zero, so the total then equals the other leg.
        durations.total = hoursFromMinutes(firstMinutes.value_or(0) + secondMinutes.value_or(0));
    }
    return durations;
}

}  // namespace fleet::domain::trips
