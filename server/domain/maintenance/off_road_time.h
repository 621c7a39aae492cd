#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

// Time a truck spends off the road. Figures are hundredths of an hour, from whole minutes,
// rounded once: 54.5 h is 5450.
namespace fleet::domain::maintenance {

struct OffRoadSpell {
    std::chrono::sys_seconds loggedAt;
    std::optional<std::chrono::sys_seconds> backInService;  // none: still off the road
};

// Turn-around: logged to back in service; 0 while the truck is not back.
std::int64_t turnAroundHours(const OffRoadSpell& spell);
// Downtime: as turn-around, but an open spell runs on to `now`, so it grows until the truck is
// back.
std::int64_t downtimeHours(const OffRoadSpell& spell, std::chrono::sys_seconds now);
// Off-road days of a downtime, to 0.01 day.
std::int64_t downtimeDays(std::int64_t downtimeHundredthsOfAnHour);

}  // namespace fleet::domain::maintenance
