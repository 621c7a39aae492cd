#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "common/date.h"

namespace fleet::api {

// A truck's odometer is its latest reading plus the distance of the trips made after it.
// Readings are kept in metres (thousandths of a kilometre) so trip distances add exactly.
//
// The current value is kept on the truck row (`trucks.odometer_metres`) and recomputed from the
// readings and trips of that one truck whenever either changes, in the writer's transaction:
// lists and compliance read a column instead of summing every truck's trip history.
class Odometer {
public:
    explicit Odometer(soci::session& sql) : sql_(sql) {}

    // The SQL expression (over a truck aliased `t`) of the current odometer in metres, for lists.
    static const std::string& currentMetresSql();

    std::int64_t currentMetres(std::int64_t truckId);
    // What the odometer read at the end of `day`: the latest reading on or before it plus the
    // trips after that reading up to and including the day.
    std::int64_t metresOn(std::int64_t truckId, brenmoor::common::Date day);
    // Records a reading dated `day` (truck create, a user's correction, a service) and brings
    // the kept value up to date.
    void record(std::int64_t truckId, std::int64_t metres, brenmoor::common::Date day,
                const std::string& source, std::int64_t userId, const std::string& recordedAt);
    // Recomputes the kept value of one truck. Call after any change to its trips (create,
    // delete, restore, a change of date, truck or distance): for a trip moved between trucks,
    // refresh both.
    void refresh(std::int64_t truckId);
    // Takes the rows of the trucks whose kept value this transaction will refresh (PostgreSQL;
    // SQLite writers already queue at BEGIN), in id order and before the writer reads or writes
    // anything of theirs: writers of one truck then queue here, instead of each holding a
    // shared lock on the truck and waiting for the other's to write it (a deadlock). See the
    // lock order in docs/operations.md.
    void lockTrucks(std::vector<std::int64_t> truckIds);

private:
    std::int64_t computeMetres(std::int64_t truckId, std::optional<brenmoor::common::Date> upTo);

    soci::session& sql_;
};

}  // namespace fleet::api
