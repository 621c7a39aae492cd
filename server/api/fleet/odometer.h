#pragma once

#include <cstdint>
#include <string>

#include <soci/soci.h>

#include "common/date.h"

namespace fleet::api {

// A truck's odometer is its latest reading plus the distance of the trips made after it.
// Readings are kept in metres (thousandths of a kilometre) so trip distances add exactly.
class Odometer {
public:
    explicit Odometer(soci::session& sql) : sql_(sql) {}

    // The SQL expression (over a truck aliased `t`) of the current odometer in metres, for lists.
    static const std::string& currentMetresSql();

    std::int64_t currentMetres(std::int64_t truckId);
    // Records a reading dated `day` (truck create, a user's correction, a service).
    void record(std::int64_t truckId, std::int64_t metres, brenmoor::common::Date day,
                const std::string& source, std::int64_t userId, const std::string& recordedAt);

private:
    soci::session& sql_;
};

}  // namespace fleet::api
