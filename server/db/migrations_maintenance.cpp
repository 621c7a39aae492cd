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
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
}

}  // namespace fleet::db
