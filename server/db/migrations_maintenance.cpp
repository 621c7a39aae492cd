#include "server/db/area_migrations.h"

namespace fleet::db {

// Maintenance records and their reasons, and recorded services. Costs are kobo; log and
// back-to-service times are office-local `yyyy-mm-ddTHH:MM` texts, as the form enters them;
// turn-around and downtime are derived when read, since an open record's downtime grows.
std::vector<Migration> maintenanceMigrations() {
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    return {
        {30,
         "maintenance records, off-road reasons and services",
         {
             "CREATE TABLE off_road_reasons ("
             " id {id},"
             " reason TEXT NOT NULL,"
             " description TEXT,"
             " is_active INTEGER NOT NULL DEFAULT 1,"
             " created_at TEXT NOT NULL,"
             " updated_at TEXT NOT NULL)",
             "CREATE TABLE truck_maintenance ("
             " id {id},"
             " truck_id BIGINT NOT NULL REFERENCES trucks (id),"
             " off_road_reason_id BIGINT REFERENCES off_road_reasons (id),"
             " log_date TEXT NOT NULL,"
             " back_to_service_date TEXT,"
             " incident_repair_location TEXT,"
             " complaint TEXT,"
             " repair_status TEXT NOT NULL DEFAULT 'pending',"
             " artisan_name TEXT,"
             " remark TEXT,"
             " cost BIGINT,"
             " odometer_metres BIGINT,"
             " created_by BIGINT REFERENCES users (id),"
             " created_at TEXT NOT NULL,"
             " updated_at TEXT NOT NULL,"
             " deleted_at TEXT,"
             " deleted_by BIGINT REFERENCES users (id))",
             "CREATE INDEX truck_maintenance_log ON truck_maintenance (log_date)",
             "CREATE INDEX truck_maintenance_truck ON truck_maintenance (truck_id, log_date)",
             "CREATE INDEX truck_maintenance_reason ON truck_maintenance (off_road_reason_id)",
             "CREATE TABLE truck_services ("
             " id {id},"
             " truck_id BIGINT NOT NULL REFERENCES trucks (id),"
             " service_date TEXT NOT NULL,"
             " odometer_metres BIGINT NOT NULL,"
             " recorded_by BIGINT REFERENCES users (id),"
             " recorded_at TEXT NOT NULL)",
             "CREATE INDEX truck_services_truck ON truck_services (truck_id, service_date)",
         }},
        // The week's trip report shows what was spent on each truck, so a kept report must
        // also go when a maintenance record changes. Records change a few times a day; the
        // trips register is bumped rather than a register of its own, whose row would be one
        // more to take in order on PostgreSQL.
        {31,
         "maintenance records in the trips register",
         {},
         {"CREATE TRIGGER truck_maintenance_trips_version_INSERT AFTER INSERT ON truck_maintenance"
          " BEGIN UPDATE register_versions SET version = version + 1 WHERE name = 'trips'; END",
          "CREATE TRIGGER truck_maintenance_trips_version_UPDATE AFTER UPDATE ON truck_maintenance"
          " BEGIN UPDATE register_versions SET version = version + 1 WHERE name = 'trips'; END",
          "CREATE TRIGGER truck_maintenance_trips_version_DELETE AFTER DELETE ON truck_maintenance"
          " BEGIN UPDATE register_versions SET version = version + 1 WHERE name = 'trips'; END"},
         {"CREATE TRIGGER truck_maintenance_trips_version AFTER INSERT OR UPDATE OR DELETE"
          " ON truck_maintenance FOR EACH STATEMENT EXECUTE FUNCTION bump_trips_register()"}},
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
}

}  // namespace fleet::db
