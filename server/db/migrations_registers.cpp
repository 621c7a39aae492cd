#include "server/db/area_migrations.h"

namespace fleet::db {

namespace {
// PostgreSQL: every register is bumped at commit (deferred triggers), and every bump first takes
// every register's row in name order. A transaction then holds a register row only while it
// commits, after all its other locks, and registers are always taken in one order, so a register
// row is never one side of a deadlock. A register already bumped by this transaction (its row's
// xmin is ours) is not bumped again, so a week's recalculation costs one bump, not thousands.
struct Watched {
    const char* table;
    const char* trigger;
    const char* events;
    const char* function;
};

std::vector<std::string> registersBumpedAtCommit() {
    static const Watched kStatementTriggers[] = {
        {"staff", "staff_personnel_version", "INSERT OR UPDATE OR DELETE", "personnel"},
        {"departments", "departments_personnel_version", "INSERT OR UPDATE OR DELETE", "personnel"},
        {"staff_status_history", "staff_status_history_personnel_version",
         "INSERT OR UPDATE OR DELETE", "personnel"},
        {"truck_assignments", "truck_assignments_personnel_version", "INSERT OR UPDATE OR DELETE",
         "personnel"},
        {"trucks", "trucks_personnel_version", "UPDATE OF plate_number", "personnel"},
        {"trips", "trips_trips_version", "INSERT OR UPDATE OR DELETE", "trips"},
        {"trip_products", "trip_products_trips_version", "INSERT OR UPDATE OR DELETE", "trips"},
        {"trucks", "trucks_trips_version", "INSERT OR UPDATE OR DELETE", "trips"},
        {"truck_brands", "truck_brands_trips_version", "INSERT OR UPDATE OR DELETE", "trips"},
        {"truck_models", "truck_models_trips_version", "INSERT OR UPDATE OR DELETE", "trips"},
        {"staff", "staff_trips_version", "INSERT OR UPDATE OR DELETE", "trips"},
        {"products", "products_trips_version", "INSERT OR UPDATE OR DELETE", "trips"},
        {"setting_history", "setting_history_trips_version", "INSERT OR UPDATE OR DELETE", "trips"},
        {"rate_override_history", "rate_override_history_trips_version",
         "INSERT OR UPDATE OR DELETE", "trips"},
        {"rate_overrides", "rate_overrides_trips_version", "INSERT OR UPDATE OR DELETE", "trips"},
        {"truck_maintenance", "truck_maintenance_trips_version", "INSERT OR UPDATE OR DELETE",
         "trips"},
        {"truck_services", "truck_services_trips_version", "INSERT OR UPDATE OR DELETE", "trips"},
        {"odometer_readings", "odometer_readings_trips_version", "INSERT OR UPDATE OR DELETE",
         "trips"},
        {"truck_assignments", "truck_assignments_trips_version", "INSERT OR UPDATE OR DELETE",
         "trips"},
        {"off_road_reasons", "off_road_reasons_trips_version", "INSERT OR UPDATE OR DELETE",
         "trips"},
        {"breakage_entries", "breakage_entries_trips_version", "INSERT OR UPDATE OR DELETE",
         "trips"},
        {"inventory_categories", "inventory_categories_inventory_version",
         "INSERT OR UPDATE OR DELETE", "inventory"},
        {"users", "users_inventory_version", "UPDATE OF name", "inventory"},
    };
    std::vector<std::string> statements;
    for (const char* name : {"books", "inventory", "personnel", "trips"}) {
        statements.push_back(std::string("CREATE OR REPLACE FUNCTION bump_") + name +
                             "_register() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                             " IF EXISTS (SELECT 1 FROM register_versions WHERE name = '" +
                             name +
                             "' AND xmin = pg_current_xact_id()::xid) THEN RETURN NULL; END IF;"
                             " PERFORM 1 FROM register_versions ORDER BY name FOR UPDATE;"
                             " UPDATE register_versions SET version = version + 1 WHERE name = '" +
                             name + "'; RETURN NULL; END $$");
    }
    for (const auto& watched : kStatementTriggers) {
        statements.push_back(std::string("DROP TRIGGER ") + watched.trigger + " ON " +
                             watched.table);
        statements.push_back(std::string("CREATE CONSTRAINT TRIGGER ") + watched.trigger +
                             " AFTER " + watched.events + " ON " + watched.table +
                             " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION bump_" +
                             watched.function + "_register()");
    }
    return statements;
}

// PostgreSQL: a committed change to a register version, a token or a user is announced on the
// channel the service instances listen on (db::ChangeWatch), so none answers from a memory of
// them older than the commit. NOTIFY is delivered at commit and folds repeats of one
// transaction, so a week's recalculation announces once.
std::vector<std::string> changesNotified() {
    std::vector<std::string> statements{
        "CREATE OR REPLACE FUNCTION announce_fleet_change() RETURNS trigger LANGUAGE plpgsql AS"
        " $$ BEGIN PERFORM pg_notify('fleet_changes', ''); RETURN NULL; END $$"};
    for (const char* table : {"register_versions", "auth_tokens", "users"}) {
        statements.push_back(std::string("CREATE TRIGGER ") + table +
                             "_announced AFTER INSERT OR UPDATE OR DELETE ON " + table +
                             " FOR EACH STATEMENT EXECUTE FUNCTION announce_fleet_change()");
    }
    return statements;
}
}  // namespace

// Steps over the tables of several areas, numbered after every area's own so that the tables
// they name exist by then.
std::vector<Migration> crossAreaMigrations() {
    return {{80, "registers bumped at commit, in one order", {}, {}, registersBumpedAtCommit()},
            {81,
             "other instances told of changes to registers, tokens and users",
             {},
             {},
             changesNotified()}};
}

}  // namespace fleet::db
