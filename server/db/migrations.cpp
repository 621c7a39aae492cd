#include "server/db/migrations.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <stdexcept>

#include "server/db/area_migrations.h"
#include "server/db/database.h"

namespace fleet::db {

namespace {
constexpr long long kMigrationLockKey = 72177001;

std::string forDialect(std::string statement, Dialect dialect) {
    static const std::string kId = "{id}";
    const std::string id =
        dialect == Dialect::Sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGSERIAL PRIMARY KEY";
    for (auto pos = statement.find(kId); pos != std::string::npos;
         pos = statement.find(kId, pos + id.size())) {
        statement.replace(pos, kId.size(), id);
    }
    return statement;
}
// What the staff lists show: staff rows, their departments, status history, current truck
// assignment and that truck's plate number.
std::vector<std::string> personnelTriggers(Dialect dialect) {
    static const std::vector<std::pair<std::string, std::string>> kWatched = {
        {"staff", ""},
        {"departments", ""},
        {"staff_status_history", ""},
        {"truck_assignments", ""},
        {"trucks", "UPDATE OF plate_number"},
    };
    const std::string bump =
        "UPDATE register_versions SET version = version + 1"
        " WHERE name = 'personnel'";
    std::vector<std::string> statements;
    if (dialect == Dialect::Postgresql) {
        statements.push_back(
            "CREATE FUNCTION bump_personnel_register() RETURNS trigger"
            " LANGUAGE plpgsql AS $$ BEGIN " +
            bump + "; RETURN NULL; END $$");
    }
    for (const auto& [table, only] : kWatched) {
        if (dialect == Dialect::Postgresql) {
            std::string trigger = "CREATE TRIGGER ";
            trigger += table;
            trigger += "_personnel_version AFTER ";
            trigger += only.empty() ? "INSERT OR UPDATE OR DELETE" : only;
            trigger += " ON ";
            trigger += table;
            trigger += " FOR EACH STATEMENT EXECUTE FUNCTION bump_personnel_register()";
            statements.push_back(std::move(trigger));
            continue;
        }
        const std::vector<std::string> events =
            only.empty() ? std::vector<std::string>{"INSERT", "UPDATE", "DELETE"}
                         : std::vector<std::string>{only};
        for (std::size_t i = 0; i < events.size(); ++i) {
            std::string trigger = "CREATE TRIGGER ";
            trigger += table;
            trigger += "_personnel_version_";
            trigger += std::to_string(i);
            trigger += " AFTER ";
            trigger += events[i];
            trigger += " ON ";
            trigger += table;
            trigger += " BEGIN ";
            trigger += bump;
            trigger += "; END";
            statements.push_back(std::move(trigger));
        }
    }
    return statements;
}

const std::vector<Migration>& coreMigrations() {
    // Dates are `yyyy-mm-dd` text and instants UTC text `yyyy-mm-ddThh:mm:ssZ`, so both
    // engines compare and sort them the same way. Booleans are 0/1 integers.
    // Long statements are written as adjacent literals, one clause a line.
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    static const std::vector<Migration> kMigrations = {
        {1,
         "users and sign-in",
         {
             "CREATE TABLE users ("
             " id {id},"
             " name TEXT NOT NULL,"
             " email TEXT NOT NULL,"
             " password_hash TEXT NOT NULL,"
             " role TEXT NOT NULL,"
             " admin_type TEXT,"
             " is_active INTEGER NOT NULL DEFAULT 1,"
             " created_at TEXT NOT NULL,"
             " updated_at TEXT NOT NULL,"
             " deleted_at TEXT)",
             "CREATE UNIQUE INDEX users_email ON users (email) WHERE deleted_at IS NULL",
             "CREATE TABLE auth_tokens ("
             " id {id},"
             " user_id BIGINT NOT NULL REFERENCES users (id),"
             " token_hash TEXT NOT NULL UNIQUE,"
             " created_at TEXT NOT NULL,"
             " expires_at TEXT NOT NULL,"
             " revoked_at TEXT)",
             "CREATE INDEX auth_tokens_user ON auth_tokens (user_id)",
             "CREATE TABLE service_meta ("
             " meta_key TEXT PRIMARY KEY,"
             " meta_value TEXT NOT NULL)",
         }},
        // Personnel. Money is integer kobo; a driver's truck assignments live here too, since
        // both the staff and the truck screens read them.
        {10,
         "staff, departments, status and truck-assignment history",
         {
             "CREATE TABLE departments ("
             " id {id},"
             " name TEXT NOT NULL,"
             " description TEXT,"
             " created_at TEXT NOT NULL,"
             " updated_at TEXT NOT NULL)",
             "CREATE TABLE staff ("
             " id {id},"
             " name TEXT NOT NULL,"
             " phone_number TEXT NOT NULL,"
             " address TEXT,"
             " status TEXT NOT NULL,"
             " employment_date TEXT NOT NULL,"
             " base_salary BIGINT NOT NULL,"
             " role TEXT,"
             " department_id BIGINT REFERENCES departments (id),"
             " staff_code TEXT, gender TEXT, date_of_birth TEXT, marital_status TEXT,"
             " email TEXT, state_of_origin TEXT, lga TEXT, religion TEXT,"
             " next_of_kin_name TEXT, next_of_kin_relationship TEXT, next_of_kin_phone TEXT,"
             " bank_name TEXT, account_number TEXT, nin TEXT,"
             " license_number TEXT, license_expiry TEXT,"
             " created_at TEXT NOT NULL,"
             " updated_at TEXT NOT NULL,"
             " deleted_at TEXT,"
             " deleted_by BIGINT REFERENCES users (id))",
             "CREATE INDEX staff_role ON staff (role)",
             "CREATE TABLE staff_status_history ("
             " id {id},"
             " staff_id BIGINT NOT NULL REFERENCES staff (id),"
             " changed_at TEXT NOT NULL,"
             " old_status TEXT,"
             " new_status TEXT NOT NULL,"
             " notes TEXT,"
             " changed_by BIGINT REFERENCES users (id),"
             " recorded_at TEXT NOT NULL)",
             "CREATE INDEX staff_status_history_staff ON staff_status_history (staff_id)",
             "CREATE TABLE truck_assignments ("
             " id {id},"
             " truck_id BIGINT NOT NULL,"
             " driver_id BIGINT NOT NULL REFERENCES staff (id),"
             " assigned_at TEXT NOT NULL,"
             " unassigned_at TEXT,"
             " notes TEXT,"
             " assigned_by BIGINT REFERENCES users (id),"
             " recorded_at TEXT NOT NULL)",
             // One current assignment per truck and per driver, whatever the handlers do.
             "CREATE UNIQUE INDEX truck_assignments_current_truck ON truck_assignments (truck_id)"
             " WHERE unassigned_at IS NULL",
             "CREATE UNIQUE INDEX truck_assignments_current_driver ON truck_assignments (driver_id)"
             " WHERE unassigned_at IS NULL",
         }},
        // Fleet register and dated values. Rates and quantities are integer thousandths;
        // prices are kobo; setting values are validated text.
        {11,
         "truck models, brands, products, trucks, odometer, settings, rate overrides",
         {
             "CREATE TABLE truck_models ("
             " id {id},"
             " name TEXT NOT NULL,"
             " slug TEXT NOT NULL,"
             " default_fuel_source TEXT NOT NULL,"
             " is_active INTEGER NOT NULL DEFAULT 1,"
             " created_at TEXT NOT NULL,"
             " updated_at TEXT NOT NULL,"
             " deleted_at TEXT,"
             " deleted_by BIGINT REFERENCES users (id))",
             "CREATE UNIQUE INDEX truck_models_slug ON truck_models (slug) WHERE deleted_at IS "
             "NULL",
             "CREATE TABLE rate_overrides ("
             " id {id},"
             " name TEXT NOT NULL,"
             " description TEXT,"
             " created_at TEXT NOT NULL,"
             " updated_at TEXT NOT NULL)",
             "CREATE TABLE truck_brands ("
             " id {id},"
             " name TEXT NOT NULL,"
             " model_id BIGINT REFERENCES truck_models (id),"
             " fuel_source TEXT,"
             " service_interval_km BIGINT,"
             " is_active INTEGER NOT NULL DEFAULT 1,"
             " rate_override_id BIGINT REFERENCES rate_overrides (id),"
             " created_at TEXT NOT NULL,"
             " updated_at TEXT NOT NULL,"
             " deleted_at TEXT,"
             " deleted_by BIGINT REFERENCES users (id))",
             "CREATE TABLE products ("
             " id {id},"
             " name TEXT NOT NULL,"
             " sku TEXT,"
             " quantity_per_crate BIGINT NOT NULL,"
             " product_price BIGINT NOT NULL,"
             " crate_price BIGINT NOT NULL,"
             " bottle_price BIGINT NOT NULL,"
             " description TEXT,"
             " is_active INTEGER NOT NULL DEFAULT 1,"
             " created_at TEXT NOT NULL,"
             " updated_at TEXT NOT NULL,"
             " deleted_at TEXT,"
             " deleted_by BIGINT REFERENCES users (id))",
             "CREATE TABLE trucks ("
             " id {id},"
             " plate_number TEXT NOT NULL,"
             " brand_id BIGINT NOT NULL REFERENCES truck_brands (id),"
             " year INTEGER NOT NULL,"
             " status TEXT NOT NULL,"
             " fuel_source TEXT,"
             " vehicle_license_number TEXT, model_number TEXT, engine_number TEXT,"
             " chassis_number TEXT,"
             " next_due_at_km BIGINT,"
             " initial_last_service_date TEXT,"
             " created_at TEXT NOT NULL,"
             " updated_at TEXT NOT NULL,"
             " deleted_at TEXT,"
             " deleted_by BIGINT REFERENCES users (id))",
             "CREATE INDEX trucks_brand ON trucks (brand_id)",
             "CREATE TABLE odometer_readings ("
             " id {id},"
             " truck_id BIGINT NOT NULL REFERENCES trucks (id),"
             " reading_metres BIGINT NOT NULL,"
             " reading_date TEXT NOT NULL,"
             " source TEXT NOT NULL,"
             " recorded_by BIGINT REFERENCES users (id),"
             " recorded_at TEXT NOT NULL)",
             "CREATE INDEX odometer_readings_truck ON odometer_readings (truck_id)",
             "CREATE TABLE setting_history ("
             " id {id},"
             " setting_key TEXT NOT NULL,"
             " value TEXT NOT NULL,"
             " effective_from TEXT NOT NULL,"
             " effective_until TEXT,"
             " changed_by BIGINT REFERENCES users (id),"
             " recorded_at TEXT NOT NULL)",
             "CREATE INDEX setting_history_key ON setting_history (setting_key)",
             "CREATE TABLE rate_override_history ("
             " id {id},"
             " override_id BIGINT NOT NULL REFERENCES rate_overrides (id),"
             " value BIGINT NOT NULL,"
             " effective_from TEXT NOT NULL,"
             " effective_until TEXT,"
             " changed_by BIGINT REFERENCES users (id),"
             " recorded_at TEXT NOT NULL)",
             "CREATE INDEX rate_override_history_override ON rate_override_history (override_id)",
             // Corrections of dated entries and brand attachments, kept for the record.
             "CREATE TABLE dated_value_audit ("
             " id {id},"
             " subject TEXT NOT NULL,"
             " subject_key TEXT NOT NULL,"
             " entry_id BIGINT,"
             " action TEXT NOT NULL,"
             " before_text TEXT,"
             " after_text TEXT,"
             " changed_by BIGINT REFERENCES users (id),"
             " recorded_at TEXT NOT NULL)",
             "INSERT INTO setting_history (setting_key, value, effective_from, recorded_at) VALUES"
             " ('rate_per_km', '1200.000', '2026-01-01', '2026-01-01T00:00:00Z'),"
             " ('brewery_fuel_price', '1100.000', '2026-01-01', '2026-01-01T00:00:00Z'),"
             " ('yard_fuel_price', '1050.000', '2026-01-01', '2026-01-01T00:00:00Z'),"
             " ('driver_feeding', '3000', '2026-01-01', '2026-01-01T00:00:00Z'),"
             " ('tmate_feeding', '2000', '2026-01-01', '2026-01-01T00:00:00Z'),"
             " ('service_interval_km', '10000', '2026-01-01', '2026-01-01T00:00:00Z'),"
             " ('service_due_percent', '10', '2026-01-01', '2026-01-01T00:00:00Z'),"
             " ('manual_freight_fleets', 'kt', '2026-01-01', '2026-01-01T00:00:00Z'),"
             " ('driver_trip_allowance_basis', 'per_trip', '2026-01-01', '2026-01-01T00:00:00Z'),"
             " ('driver_trip_allowance', '2000', '2026-01-01', '2026-01-01T00:00:00Z'),"
             " ('paye_bands', '800000:0,2200000:15,9000000:18,13000000:21,25000000:23,*:25',"
             "  '2026-01-01', '2026-01-01T00:00:00Z'),"
             " ('paye_relief_pct', '0', '2026-01-01', '2026-01-01T00:00:00Z'),"
             " ('breakage_deduction_max_pct', '33', '2026-01-01', '2026-01-01T00:00:00Z'),"
             " ('company_address', '', '2026-01-01', '2026-01-01T00:00:00Z')",
         }},
        {12,
         "staff list order index",
         {
             "CREATE INDEX staff_name_order ON staff (LOWER(name), id)",
         }},
        // A counter per register, bumped by the database itself on every change to the tables a
        // register's lists read, so that answers can be cached by version without any handler
        // (or the demo and bench loaders) having to remember to invalidate them.
        {13,
         "register versions",
         {
             "CREATE TABLE register_versions ("
             " name TEXT PRIMARY KEY,"
             " version BIGINT NOT NULL)",
             "INSERT INTO register_versions (name, version) VALUES ('personnel', 1)",
             "CREATE INDEX staff_status_history_latest ON staff_status_history (staff_id, id)",
         },
         personnelTriggers(Dialect::Sqlite),
         personnelTriggers(Dialect::Postgresql)},
        // Uniqueness the database decides, so two writers racing past a handler's check cannot
        // both store: case-insensitive among live records, as the forms promise. Dated histories
        // keep at most one open-ended entry per owner and never two starting the same day.
        {14,
         "unique live keys and one open dated entry",
         {
             "CREATE UNIQUE INDEX trucks_plate_live ON trucks (LOWER(plate_number))"
             " WHERE deleted_at IS NULL",
             "CREATE UNIQUE INDEX staff_code_live ON staff (LOWER(staff_code))"
             " WHERE deleted_at IS NULL",
             "CREATE UNIQUE INDEX departments_name_unique ON departments (LOWER(name))",
             "CREATE UNIQUE INDEX setting_history_open ON setting_history (setting_key)"
             " WHERE effective_until IS NULL",
             "CREATE UNIQUE INDEX setting_history_start ON setting_history"
             " (setting_key, effective_from)",
             "CREATE UNIQUE INDEX rate_override_history_open ON rate_override_history"
             " (override_id) WHERE effective_until IS NULL",
             "CREATE UNIQUE INDEX rate_override_history_start ON rate_override_history"
             " (override_id, effective_from)",
         }},
        // A substring search ("contains") cannot use a b-tree; on PostgreSQL trigram indexes
        // serve it, so one user's searches do not scan the whole staff register on every key.
        // The extension needs a database owner's right; without it the service still runs,
        // with the scan, and says so in the server log.
        {15,
         "trigram search indexes",
         {},
         {},
         {"DO $$ BEGIN"
          " CREATE EXTENSION IF NOT EXISTS pg_trgm;"
          " EXCEPTION WHEN insufficient_privilege THEN"
          " RAISE WARNING 'pg_trgm unavailable: list searches will scan';"
          " END $$",
          "DO $$ BEGIN"
          " IF EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'pg_trgm') THEN"
          " CREATE INDEX staff_name_trgm ON staff USING gin (LOWER(name) gin_trgm_ops);"
          " CREATE INDEX staff_phone_trgm ON staff USING gin (LOWER(phone_number) gin_trgm_ops);"
          " CREATE INDEX staff_code_trgm ON staff"
          "  USING gin (LOWER(COALESCE(staff_code, '')) gin_trgm_ops);"
          " CREATE INDEX staff_email_trgm ON staff"
          "  USING gin (LOWER(COALESCE(email, '')) gin_trgm_ops);"
          " END IF;"
          " END $$"}},
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
    return kMigrations;
}

}  // namespace

const std::vector<Migration>& allMigrations() {
    static const std::vector<Migration> kAll = [] {
        std::vector<Migration> all = coreMigrations();
        for (auto area :
             {tripMigrations, maintenanceMigrations, inventoryMigrations, breakageMigrations,
              bookMigrations, payrollMigrations, crossAreaMigrations, reportMigrations,
              accountMigrations, archiveMigrations, auditMigrations}) {
            auto steps = area();
            all.insert(all.end(), std::make_move_iterator(steps.begin()),
                       std::make_move_iterator(steps.end()));
        }
        std::sort(all.begin(), all.end(),
                  [](const Migration& a, const Migration& b) { return a.version < b.version; });
        return all;
    }();
    return kAll;
}

NewerSchema::NewerSchema(int version)
    : std::runtime_error(
          "the database was last changed by a newer release of fleet-service (it "
          "holds schema step " +
          std::to_string(version) +
          ", which this release does not know); run that release or a later "
          "one, or restore a backup made for this one"),
      version_(version) {}

int schemaVersion(soci::session& sql) {
    int version = 0;
    soci::indicator ind = soci::i_null;
    sql << "SELECT MAX(version) FROM schema_migrations", soci::into(version, ind);
    return ind == soci::i_ok ? version : 0;
}

StartupLock::StartupLock(soci::session& sql) : sql_(sql) {
    if (dialectOf(sql_) == Dialect::Postgresql) {
        sql_ << "SELECT pg_advisory_lock(" << kMigrationLockKey << ")";
        held_ = true;
    }
}

StartupLock::~StartupLock() {
    if (held_) {
        try {
            sql_ << "SELECT pg_advisory_unlock(" << kMigrationLockKey << ")";
        } catch (...) {
            // A lost connection releases the lock by itself.
        }
    }
}

namespace {
bool applied(soci::session& sql, int version) {
    long long count = 0;
    sql << "SELECT COUNT(*) FROM schema_migrations WHERE version = :v", soci::use(version),
        soci::into(count);
    return count > 0;
}
}  // namespace

void migrate(soci::session& sql) {
    const Dialect dialect = dialectOf(sql);
    // The lock comes first: instances starting at once on a new PostgreSQL database would
    // otherwise race to create even the bookkeeping table (CREATE TABLE IF NOT EXISTS is not
    // safe against a concurrent twin there).
    const StartupLock lock(sql);
    sql << "CREATE TABLE IF NOT EXISTS schema_migrations ("
           " version INTEGER PRIMARY KEY,"
           " name TEXT NOT NULL,"
           " applied_at TEXT NOT NULL)";
    // Areas keep their own version ranges, so a database may hold a later range before an
    // earlier one: each step is looked up rather than compared with the highest version.
    std::set<int> done;
    {
        soci::rowset<int> versions = sql.prepare << "SELECT version FROM schema_migrations";
        done.insert(versions.begin(), versions.end());
    }
    // A step this release does not know was applied by a newer one: running on would serve
    // a schema this code was never written against, and migrating would mix two releases.
    std::set<int> known;
    for (const auto& migration : allMigrations()) {
        known.insert(migration.version);
    }
    for (const int version : done) {
        if (known.count(version) == 0) {
            throw NewerSchema(version);
        }
    }
    for (const auto& migration : allMigrations()) {
        if (done.count(migration.version) > 0) {
            continue;
        }
        Transaction tx(sql);
        // SQLite has no advisory lock, but its write transaction is exclusive: a twin that got
        // there first has applied this step already.
        if (applied(sql, migration.version)) {
            continue;
        }
        for (const auto& statement : migration.statements) {
            sql << forDialect(statement, dialect);
        }
        for (const auto& statement :
             dialect == Dialect::Sqlite ? migration.sqliteOnly : migration.postgresqlOnly) {
            sql << statement;
        }
        const std::string name = migration.name;
        const int version = migration.version;
        sql << "INSERT INTO schema_migrations (version, name, applied_at) VALUES "
               "(:v, :n, CURRENT_TIMESTAMP)",
            soci::use(version), soci::use(name);
        tx.commit();
    }
}

}  // namespace fleet::db
