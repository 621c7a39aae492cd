#include "server/api/fleet/odometer.h"

namespace fleet::api {

const std::string& Odometer::currentMetresSql() {
    // Trip distance after the reading joins this sum once trips are recorded by the service.
    static const std::string kSql =
        "COALESCE((SELECT r.reading_metres FROM odometer_readings r WHERE r.truck_id = t.id"
        " ORDER BY r.reading_date DESC, r.id DESC LIMIT 1), 0)";
    return kSql;
}

std::int64_t Odometer::currentMetres(std::int64_t truckId) {
    long long metres = 0;
    const long long id = truckId;
    sql_ << "SELECT " + currentMetresSql() + " FROM trucks t WHERE t.id = :id", soci::use(id),
        soci::into(metres);
    return metres;
}

void Odometer::record(std::int64_t truckId, std::int64_t metres, brenmoor::common::Date day,
                      const std::string& source, std::int64_t userId,
                      const std::string& recordedAt) {
    const long long truck = truckId;
    const long long value = metres;
    const long long user = userId;
    const std::string date = day.to_string();
    sql_ << "INSERT INTO odometer_readings (truck_id, reading_metres, reading_date, source, "
            "recorded_by, recorded_at) VALUES (:t, :m, :d, :s, :u, :r)",
        soci::use(truck), soci::use(value), soci::use(date), soci::use(source), soci::use(user),
        soci::use(recordedAt);
}

}  // namespace fleet::api
