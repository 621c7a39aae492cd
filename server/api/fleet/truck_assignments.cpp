/*
 * Moves drivers between trucks by closing open history rows and inserting new ones, so past pairs
 * stay on record. A null unassigned_at marks the open row that the lookups and updates here
 * select. No transaction is started here, so the caller must supply one to keep the steps of
 * assign together.
 */
#include "server/api/fleet/truck_assignments.h"

#include <string>

namespace fleet::api {

void TruckAssignments::closeForDriver(std::int64_t driverId, brenmoor::common::Date on) {
    const std::string day = on.to_string();
    const std::string dayAgain = day;
    const long long id = driverId;
    // The CASE stops an entry from ending before it began: one assigned on the 10th and closed on
    // the 8th ends on the 10th.
    sql_ << "UPDATE truck_assignments SET unassigned_at = CASE WHEN assigned_at > :a THEN "
            "assigned_at ELSE :b END WHERE driver_id = :id AND unassigned_at IS NULL",
        soci::use(day), soci::use(dayAgain), soci::use(id);
}

void TruckAssignments::closeForTruck(std::int64_t truckId, brenmoor::common::Date on) {
    const std::string day = on.to_string();
    const std::string dayAgain = day;
    const long long id = truckId;
    sql_ << "UPDATE truck_assignments SET unassigned_at = CASE WHEN assigned_at > :a THEN "
            "assigned_at ELSE :b END WHERE truck_id = :id AND unassigned_at IS NULL",
        soci::use(day), soci::use(dayAgain), soci::use(id);
}

std::optional<std::int64_t> TruckAssignments::currentDriver(std::int64_t truckId) {
    long long driver = 0;
    soci::indicator ind = soci::i_null;
    const long long id = truckId;
    sql_ << "SELECT driver_id FROM truck_assignments WHERE truck_id = :t AND unassigned_at IS NULL",
        soci::use(id), soci::into(driver, ind);
    if (!sql_.got_data() || ind != soci::i_ok) {
        return std::nullopt;
    }
    return driver;
}

void TruckAssignments::assign(std::int64_t truckId, std::int64_t driverId,
                              brenmoor::common::Date on, std::int64_t userId,
                              const std::string& recordedAt) {
    // An empty result never equals an id, so a truck without a driver goes on to the insert.
    if (currentDriver(truckId) == driverId) {
        return;
    }
    // Both sides must be closed first, or the new row would be a second open entry for the truck
    // or driver.
    closeForTruck(truckId, on);
    closeForDriver(driverId, on);
    const long long truck = truckId;
    const long long driver = driverId;
    const long long user = userId;
    const std::string day = on.to_string();
    sql_ << "INSERT INTO truck_assignments (truck_id, driver_id, assigned_at, assigned_by, "
            "recorded_at) VALUES (:t, :d, :a, :u, :r)",
        soci::use(truck), soci::use(driver), soci::use(day), soci::use(user), soci::use(recordedAt);
}

}  // namespace fleet::api
