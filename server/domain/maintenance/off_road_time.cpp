/*
 * Measures a spell off the road in hundredths of an hour and turns such a figure into hundredths
 * of a day.
 */
#include "server/domain/maintenance/off_road_time.h"

#include <algorithm>

#include "common/fixed_point.h"

namespace fleet::domain::maintenance {

namespace {
std::int64_t hundredthsBetween(std::chrono::sys_seconds from, std::chrono::sys_seconds to) {
    // Both ends are cut to the minute before subtracting, so the result agrees with times shown
    // without seconds. An end before the start counts as 0; 3270 minutes give 3270 × 100 / 60 =
    // 5450.
    const auto minutes = std::chrono::floor<std::chrono::minutes>(to) -
                         std::chrono::floor<std::chrono::minutes>(from);
    return brenmoor::common::fixed_point::mul_div_round(std::max<std::int64_t>(0, minutes.count()),
                                                        100, 60);
}
}  // namespace

std::int64_t turnAroundHours(const OffRoadSpell& spell) {
    return spell.backInService ? hundredthsBetween(spell.loggedAt, *spell.backInService) : 0;
}

std::int64_t downtimeHours(const OffRoadSpell& spell, std::chrono::sys_seconds now) {
    return hundredthsBetween(spell.loggedAt, spell.backInService.value_or(now));
}

std::int64_t downtimeDays(std::int64_t downtimeHundredthsOfAnHour) {
    // 36 hours arrive as 3600 and leave as 150, which is 1.5 days.
    return brenmoor::common::fixed_point::mul_div_round(downtimeHundredthsOfAnHour, 1, 24);
}

}  // namespace fleet::domain::maintenance
