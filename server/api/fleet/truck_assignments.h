#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <soci/soci.h>

#include "common/date.h"

namespace fleet::api {

// The history of which driver drives which truck. An open entry (no `unassigned_at`) is the
// current assignment; a truck and a driver each have at most one.
class TruckAssignments {
public:
    explicit TruckAssignments(soci::session& sql) : sql_(sql) {}

    // Ends the driver's current assignment on `on` (never before it began).
    void closeForDriver(std::int64_t driverId, brenmoor::common::Date on);
    void closeForTruck(std::int64_t truckId, brenmoor::common::Date on);
    // Closes what the truck and the driver had and opens the new pair from `on`. Call inside a
    // transaction. Assigning the truck's current driver again changes nothing.
    void assign(std::int64_t truckId, std::int64_t driverId, brenmoor::common::Date on,
                std::int64_t userId, const std::string& recordedAt);

    std::optional<std::int64_t> currentDriver(std::int64_t truckId);

private:
    soci::session& sql_;
};

}  // namespace fleet::api
