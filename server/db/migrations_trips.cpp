#include "server/db/area_migrations.h"

namespace fleet::db {

namespace {
// What the trip lists show: trips and their products, the trucks, makes, fleet types, drivers
// and products they name, and the dated rates of the list's `meta`. Any change to these bumps the
// `trips` register, so a kept page never outlives the rows it was built from.
std::vector<std::string> tripRegisterTriggers(bool postgresql) {
    static const char* kWatched[] = {
        "trips", "trip_products", "trucks",          "truck_brands",          "truck_models",
        "staff", "products",      "setting_history", "rate_override_history", "rate_overrides"};
    const std::string bump =
        "UPDATE register_versions SET version = version + 1 WHERE name = 'trips'";
    std::vector<std::string> statements;
    if (postgresql) {
        statements.push_back(
            "CREATE FUNCTION bump_trips_register() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN " +
            bump + "; RETURN NULL; END $$");
    }
    for (const char* table : kWatched) {
        if (postgresql) {
            statements.push_back(std::string("CREATE TRIGGER ") + table +
                                 "_trips_version AFTER INSERT OR UPDATE OR DELETE ON " + table +
                                 " FOR EACH STATEMENT EXECUTE FUNCTION bump_trips_register()");
            continue;
        }
        for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
            statements.push_back(std::string("CREATE TRIGGER ") + table + "_trips_version_" +
                                 event + " AFTER " + event + " ON " + table + " BEGIN " + bump +
                                 "; END");
        }
    }
    return statements;
}
}  // namespace

// Trips. Distances and litres are integer thousandths (kilometer, diesel, capacity, product
// quantities) or hundredths (single_leg_km, as the rules round it); rates are thousandths of a
// naira; freight is kobo. A computed and a typed (manual) freight are kept apart, because a
// journey change clears only the typed one and recalculation touches only the computed one.
// Leg times are UTC instants truncated to the minute; durations are derived when read.
// `odometer_metres` on the truck is kept by the service from the readings and the trips, so
// lists and compliance never add up a truck's whole trip history per request.
std::vector<Migration> tripMigrations() {
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    return {
        {20,
         "trips and the products they carry",
         {
             "CREATE TABLE trips ("
             " id {id},"
             " trip_date TEXT NOT NULL,"
             " waybill_number TEXT NOT NULL,"
             " truck_id BIGINT NOT NULL REFERENCES trucks (id),"
             " driver_id BIGINT NOT NULL REFERENCES staff (id),"
             " kilometer_milli BIGINT,"
             " single_leg_centi BIGINT NOT NULL DEFAULT 0,"
             " diesel_milli BIGINT NOT NULL,"
             " capacity_milli BIGINT,"
             " customer TEXT NOT NULL,"
             " location TEXT NOT NULL,"
             " loading_location TEXT,"
             " notes TEXT,"
             " cod_status TEXT NOT NULL DEFAULT 'pending',"
             " status TEXT NOT NULL DEFAULT 'pending',"
             " trip_leg INTEGER NOT NULL DEFAULT 2,"
             " no_of_trip INTEGER NOT NULL DEFAULT 1,"
             " rate_milli BIGINT,"
             " rate_override_id BIGINT REFERENCES rate_overrides (id),"
             " computed_freight BIGINT,"
             " manual_freight BIGINT,"
             " loaded_at TEXT,"
             " departure_time_1st_leg TEXT,"
             " arrival_time_1st_leg TEXT,"
             " departure_time_2nd_leg TEXT,"
             " arrival_time_2nd_leg TEXT,"
             " created_by BIGINT REFERENCES users (id),"
             " created_at TEXT NOT NULL,"
             " updated_at TEXT NOT NULL,"
             " deleted_at TEXT,"
             " deleted_by BIGINT REFERENCES users (id))",
             // A shipment is recorded once among live trips, whatever two clerks do at once.
             "CREATE UNIQUE INDEX trips_waybill_live ON trips (LOWER(waybill_number))"
             " WHERE deleted_at IS NULL",
             "CREATE INDEX trips_date ON trips (trip_date, created_at)",
             "CREATE INDEX trips_truck_date ON trips (truck_id, trip_date)",
             "CREATE INDEX trips_driver_date ON trips (driver_id, trip_date)",
             "CREATE INDEX trips_created ON trips (created_at)",
             "CREATE TABLE trip_products ("
             " id {id},"
             " trip_id BIGINT NOT NULL REFERENCES trips (id),"
             " product_id BIGINT NOT NULL REFERENCES products (id),"
             " quantity_milli BIGINT,"
             " created_at TEXT NOT NULL)",
             // Breakage entries are keyed by trip and product: a product is on a trip once.
             "CREATE UNIQUE INDEX trip_products_pair ON trip_products (trip_id, product_id)",
             "CREATE INDEX trip_products_product ON trip_products (product_id)",
             "ALTER TABLE trucks ADD COLUMN odometer_metres BIGINT NOT NULL DEFAULT 0",
         }},
        {21,
         "trip register version",
         {"INSERT INTO register_versions (name, version) VALUES ('trips', 1)"},
         tripRegisterTriggers(false),
         tripRegisterTriggers(true)},
        // On PostgreSQL a bump holds its register's row until commit. A transaction that changes
        // tables of both registers (a staff row, a truck) took the two rows in whichever order
        // its statements fired, and two such writers deadlocked. Every bump now first takes both
        // rows, in one order, then bumps its own.
        {22,
         "register bumps in one order",
         {},
         {},
         {"CREATE OR REPLACE FUNCTION bump_personnel_register() RETURNS trigger"
          " LANGUAGE plpgsql AS $$ BEGIN"
          " PERFORM 1 FROM register_versions WHERE name IN ('personnel', 'trips')"
          " ORDER BY name FOR UPDATE;"
          " UPDATE register_versions SET version = version + 1"
          " WHERE name = 'personnel'; RETURN NULL; END $$",
          "CREATE OR REPLACE FUNCTION bump_trips_register() RETURNS trigger"
          " LANGUAGE plpgsql AS $$ BEGIN"
          " PERFORM 1 FROM register_versions WHERE name IN ('personnel', 'trips')"
          " ORDER BY name FOR UPDATE;"
          " UPDATE register_versions SET version = version + 1"
          " WHERE name = 'trips'; RETURN NULL; END $$"}},
        // A driver's breakage account and payslip read every live trip of the driver up to a
        // month; with deleted_at in the index those reads never touch the trip rows themselves.
        {23,
         "driver trips index covers the live check",
         {"DROP INDEX trips_driver_date",
          "CREATE INDEX trips_driver_date ON trips (driver_id, trip_date, deleted_at)"},
         {},
         {}},
        // A register's version only has to differ once the transaction commits, yet each
        // statement bumped it again. On PostgreSQL every bump leaves a version of the row that
        // cannot be pruned before commit and that the next bump walks past, so a transaction of
        // thousands of statements (a week's recalculation) slowed with the square of its size.
        // A row this transaction already wrote (its xmin is ours) is left alone.
        {24,
         "register bumped once a transaction",
         {},
         {},
         {"CREATE OR REPLACE FUNCTION bump_personnel_register() RETURNS trigger"
          " LANGUAGE plpgsql AS $$ BEGIN"
          " PERFORM 1 FROM register_versions WHERE name IN ('personnel', 'trips')"
          " ORDER BY name FOR UPDATE;"
          " UPDATE register_versions SET version = version + 1"
          " WHERE name = 'personnel' AND xmin <> pg_current_xact_id()::xid; RETURN NULL; END $$",
          "CREATE OR REPLACE FUNCTION bump_trips_register() RETURNS trigger"
          " LANGUAGE plpgsql AS $$ BEGIN"
          " PERFORM 1 FROM register_versions WHERE name IN ('personnel', 'trips')"
          " ORDER BY name FOR UPDATE;"
          " UPDATE register_versions SET version = version + 1"
          " WHERE name = 'trips' AND xmin <> pg_current_xact_id()::xid; RETURN NULL; END $$"}},
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
}

}  // namespace fleet::db
