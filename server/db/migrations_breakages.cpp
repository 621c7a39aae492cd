#include <string>

#include "server/db/area_migrations.h"
#include "server/db/kept_tables.h"

namespace fleet::db {

// Breakage entries: one per trip product. Counts are integer thousandths, money is kobo. The
// product's prices at the save and the value's components are stored with the counts, so a
// later price change never rewrites what a driver was charged; reports add stored kobo only.
// `has_data` marks a row with any count or amount: an all-zero row is "no breakage" and stays
// out of every report. Entries follow their trip's deleted state through the join, so a deleted
// trip's breakages leave the reports and return with it.
namespace {

// SQLite trigger steps keeping driver_breakage_months: an entry row's value added to, or taken
// from, the month of its trip's driver while the trip is live.
std::string addEntry(const std::string& row) {
    return "INSERT INTO driver_breakage_months (driver_id, period, charged)"
           " SELECT t.driver_id, substr(t.trip_date, 1, 7), " +
           row + ".total_value FROM trips t WHERE t.id = " + row + ".trip_id AND " + row +
           ".has_data = 1 AND t.deleted_at IS NULL"
           " ON CONFLICT (driver_id, period) DO UPDATE SET charged = charged + excluded.charged";
}

std::string takeEntry(const std::string& row) {
    return "UPDATE driver_breakage_months SET charged = charged - " + row + ".total_value WHERE " +
           row +
           ".has_data = 1 AND (driver_id, period) = (SELECT t.driver_id, substr(t.trip_date, 1, 7)"
           " FROM trips t WHERE t.id = " +
           row + ".trip_id AND t.deleted_at IS NULL)";
}

std::vector<std::string> withFill(std::vector<std::string> statements, const KeptTable& kept) {
    statements.insert(statements.end(), kept.fill.begin(), kept.fill.end());
    return statements;
}

}  // namespace

KeptTable driverBreakageMonths() {
    return {"driver_breakage_months",
            {"INSERT INTO driver_breakage_months (driver_id, period, charged)"
             " SELECT t.driver_id, substr(t.trip_date, 1, 7), SUM(e.total_value)"
             " FROM breakage_entries e JOIN trips t ON t.id = e.trip_id"
             " WHERE e.has_data = 1 AND t.deleted_at IS NULL"
             " GROUP BY t.driver_id, substr(t.trip_date, 1, 7)"}};
}

std::vector<Migration> breakageMigrations() {
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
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
        // What each driver was charged per month, kept beside the entries: a payslip needs the
        // driver's whole account up to its month, which is otherwise every breakage of every trip
        // he ever drove. Triggers keep it, so no writer (breakage save, trip edit, trip delete or
        // restore) can forget it; the sums are the same live-trip rule the reports use.
        {52,
         "driver breakage charges per month",
         withFill({"CREATE TABLE driver_breakage_months ("
                   " driver_id BIGINT NOT NULL,"
                   " period TEXT NOT NULL,"
                   " charged BIGINT NOT NULL,"
                   " PRIMARY KEY (driver_id, period))"},
                  driverBreakageMonths()),
         {"CREATE TRIGGER breakage_entries_driver_months_INSERT AFTER INSERT ON breakage_entries"
          " WHEN NEW.has_data = 1 BEGIN " +
              addEntry("NEW") + "; END",
          "CREATE TRIGGER breakage_entries_driver_months_UPDATE AFTER UPDATE ON breakage_entries"
          " BEGIN " +
              takeEntry("OLD") + "; " + addEntry("NEW") + "; END",
          "CREATE TRIGGER breakage_entries_driver_months_DELETE AFTER DELETE ON breakage_entries"
          " WHEN OLD.has_data = 1 BEGIN " +
              takeEntry("OLD") + "; END",
          "CREATE TRIGGER trips_driver_breakage_months AFTER UPDATE OF driver_id, trip_date,"
          " deleted_at ON trips WHEN OLD.driver_id IS NOT NEW.driver_id"
          " OR OLD.trip_date IS NOT NEW.trip_date"
          " OR (OLD.deleted_at IS NULL) IS NOT (NEW.deleted_at IS NULL) BEGIN"
          " UPDATE driver_breakage_months SET charged = charged - (SELECT"
          " COALESCE(SUM(total_value), 0) FROM breakage_entries"
          " WHERE trip_id = OLD.id AND has_data = 1)"
          " WHERE OLD.deleted_at IS NULL AND driver_id = OLD.driver_id"
          " AND period = substr(OLD.trip_date, 1, 7);"
          " INSERT INTO driver_breakage_months (driver_id, period, charged)"
          " SELECT NEW.driver_id, substr(NEW.trip_date, 1, 7), trip.charge FROM (SELECT"
          " COALESCE(SUM(total_value), 0) AS charge FROM breakage_entries"
          " WHERE trip_id = NEW.id AND has_data = 1) trip"
          " WHERE trip.charge <> 0 AND NEW.deleted_at IS NULL"
          " ON CONFLICT (driver_id, period) DO UPDATE"
          " SET charged = charged + excluded.charged; END"},
         {"CREATE FUNCTION add_driver_breakage(driver BIGINT, month TEXT, amount BIGINT)"
          " RETURNS void LANGUAGE sql AS $$"
          " INSERT INTO driver_breakage_months (driver_id, period, charged)"
          " VALUES (driver, month, amount) ON CONFLICT (driver_id, period) DO UPDATE"
          " SET charged = driver_breakage_months.charged + EXCLUDED.charged $$",
          "CREATE FUNCTION breakage_entries_driver_months() RETURNS trigger LANGUAGE plpgsql AS $$"
          " DECLARE trip RECORD; BEGIN"
          " IF TG_OP <> 'INSERT' AND OLD.has_data = 1 THEN"
          "  SELECT driver_id, trip_date INTO trip FROM trips"
          "   WHERE id = OLD.trip_id AND deleted_at IS NULL;"
          "  IF FOUND THEN PERFORM add_driver_breakage(trip.driver_id,"
          "   substr(trip.trip_date, 1, 7), -OLD.total_value); END IF;"
          " END IF;"
          " IF TG_OP <> 'DELETE' AND NEW.has_data = 1 THEN"
          "  SELECT driver_id, trip_date INTO trip FROM trips"
          "   WHERE id = NEW.trip_id AND deleted_at IS NULL;"
          "  IF FOUND THEN PERFORM add_driver_breakage(trip.driver_id,"
          "   substr(trip.trip_date, 1, 7), NEW.total_value); END IF;"
          " END IF;"
          " RETURN NULL; END $$",
          "CREATE TRIGGER breakage_entries_driver_months AFTER INSERT OR UPDATE OR DELETE"
          " ON breakage_entries FOR EACH ROW EXECUTE FUNCTION breakage_entries_driver_months()",
          "CREATE FUNCTION trips_driver_breakage_months() RETURNS trigger LANGUAGE plpgsql AS $$"
          " DECLARE trip_charge BIGINT; BEGIN"
          " SELECT COALESCE(SUM(total_value), 0) INTO trip_charge FROM breakage_entries"
          "  WHERE trip_id = NEW.id AND has_data = 1;"
          " IF trip_charge <> 0 THEN"
          "  IF OLD.deleted_at IS NULL THEN PERFORM add_driver_breakage(OLD.driver_id,"
          "   substr(OLD.trip_date, 1, 7), -trip_charge); END IF;"
          "  IF NEW.deleted_at IS NULL THEN PERFORM add_driver_breakage(NEW.driver_id,"
          "   substr(NEW.trip_date, 1, 7), trip_charge); END IF;"
          " END IF;"
          " RETURN NULL; END $$",
          "CREATE TRIGGER trips_driver_breakage_months AFTER UPDATE OF driver_id, trip_date,"
          " deleted_at ON trips FOR EACH ROW WHEN (OLD.driver_id IS DISTINCT FROM NEW.driver_id"
          " OR OLD.trip_date IS DISTINCT FROM NEW.trip_date"
          " OR (OLD.deleted_at IS NULL) <> (NEW.deleted_at IS NULL))"
          " EXECUTE FUNCTION trips_driver_breakage_months()"}},
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
}

}  // namespace fleet::db
