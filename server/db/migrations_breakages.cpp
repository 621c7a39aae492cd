#include "server/db/area_migrations.h"

namespace fleet::db {

// Breakage entries: one per trip product. Counts are integer thousandths, money is kobo. The
// product's prices at the save and the value's components are stored with the counts, so a
// later price change never rewrites what a driver was charged; reports add stored kobo only.
// `has_data` marks a row with any count or amount: an all-zero row is "no breakage" and stays
// out of every report. Entries follow their trip's deleted state through the join, so a deleted
// trip's breakages leave the reports and return with it.
std::vector<Migration> breakageMigrations() {
    return {
        {50,
         "breakage entries of trip products",
         {
             "CREATE TABLE breakage_entries ("
             " id {id},"
             " trip_product_id BIGINT NOT NULL REFERENCES trip_products (id),"
             " trip_id BIGINT NOT NULL REFERENCES trips (id),"
             " product_id BIGINT NOT NULL REFERENCES products (id),"
             " customer_reject_milli BIGINT NOT NULL DEFAULT 0,"
             " full_bottle_return_milli BIGINT NOT NULL DEFAULT 0,"
             " allowance_milli BIGINT NOT NULL DEFAULT 0,"
             " crates_shortage_milli BIGINT NOT NULL DEFAULT 0,"
             " empties_bottle_shortage_milli BIGINT NOT NULL DEFAULT 0,"
             " driver_debt_payment BIGINT NOT NULL DEFAULT 0,"
             " quantity_per_crate_milli BIGINT NOT NULL,"
             " product_price BIGINT NOT NULL,"
             " crate_price BIGINT NOT NULL,"
             " bottle_price BIGINT NOT NULL,"
             " is_can INTEGER NOT NULL,"
             " return_value BIGINT NOT NULL,"
             " crates_value BIGINT NOT NULL,"
             " empties_value BIGINT NOT NULL,"
             " driver_debt_value BIGINT NOT NULL,"
             " total_value BIGINT NOT NULL,"
             " units_milli BIGINT NOT NULL,"
             " has_data INTEGER NOT NULL,"
             " created_by BIGINT REFERENCES users (id),"
             " created_at TEXT NOT NULL,"
             " updated_by BIGINT REFERENCES users (id),"
             " updated_at TEXT NOT NULL)",
             // One entry per trip product, whatever two clerks save at once.
             "CREATE UNIQUE INDEX breakage_entries_trip_product"
             " ON breakage_entries (trip_product_id)",
             "CREATE INDEX breakage_entries_trip ON breakage_entries (trip_id)",
         }},
        // Breakage answers are kept under the trips register, which already follows the trips,
        // trucks, drivers and products they read; the entries themselves bump it too.
        {51,
         "breakage entries in the trips register",
         {},
         {"CREATE TRIGGER breakage_entries_trips_version_INSERT AFTER INSERT ON breakage_entries"
          " BEGIN UPDATE register_versions SET version = version + 1 WHERE name = 'trips'; END",
          "CREATE TRIGGER breakage_entries_trips_version_UPDATE AFTER UPDATE ON breakage_entries"
          " BEGIN UPDATE register_versions SET version = version + 1 WHERE name = 'trips'; END",
          "CREATE TRIGGER breakage_entries_trips_version_DELETE AFTER DELETE ON breakage_entries"
          " BEGIN UPDATE register_versions SET version = version + 1 WHERE name = 'trips'; END"},
         {"CREATE TRIGGER breakage_entries_trips_version AFTER INSERT OR UPDATE OR DELETE"
          " ON breakage_entries FOR EACH STATEMENT EXECUTE FUNCTION bump_trips_register()"}},
    };
}

}  // namespace fleet::db
