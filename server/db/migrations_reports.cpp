#include "server/db/area_migrations.h"

namespace fleet::db {

namespace {
struct WatchedTable {
    const char* table;
    const char* events;
};

// Triggers that bump the trips register on every change of the watched tables.
std::vector<std::string> tripsRegisterTriggers(const std::vector<WatchedTable>& tables,
                                               const std::string& suffix, bool postgresql) {
    std::vector<std::string> statements;
    for (const auto& watched : tables) {
        const std::string name = std::string(watched.table) + suffix;
        if (postgresql) {
            // Bumped at commit, as every register is (see migrations_registers.cpp).
            statements.push_back("CREATE CONSTRAINT TRIGGER " + name + " AFTER " + watched.events +
                                 " ON " + watched.table +
                                 " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION"
                                 " bump_trips_register()");
            continue;
        }
        const std::string events = watched.events;
        const std::vector<std::string> each =
            events == "UPDATE OF name" ? std::vector<std::string>{"UPDATE OF name"}
                                       : std::vector<std::string>{"INSERT", "UPDATE", "DELETE"};
        for (const auto& event : each) {
            std::string suffix = event.substr(0, event.find(' '));
            statements.push_back("CREATE TRIGGER " + name + "_" + suffix + " AFTER " + event +
                                 " ON " + watched.table +
                                 " BEGIN UPDATE register_versions SET version = version + 1"
                                 " WHERE name = 'trips'; END");
        }
    }
    return statements;
}

// The income preview is kept under the trips register, which watches every table it reads but
// these: its sections, their trips and the names of who finalized them.
std::vector<std::string> incomeRegisterTriggers(bool postgresql) {
    return tripsRegisterTriggers({{"income_sections", "INSERT OR UPDATE OR DELETE"},
                                  {"income_section_trips", "INSERT OR UPDATE OR DELETE"},
                                  {"users", "UPDATE OF name"}},
                                 "_income_trips_version", postgresql);
}

// The P&L, retirement and budget previews and the monthly P&L are kept under the trips register
// too: besides what the income preview reads they read the saved documents and their lines.
std::vector<std::string> documentRegisterTriggers(bool postgresql) {
    return tripsRegisterTriggers({{"weekly_documents", "INSERT OR UPDATE OR DELETE"},
                                  {"weekly_document_lines", "INSERT OR UPDATE OR DELETE"}},
                                 "_trips_version", postgresql);
}
}  // namespace

// Weekly reports. An income section row exists once a section is adjusted or finalized; a
// finalized one holds the snapshot it was finalized with (lines, prices, rates and label, in
// stored units) and one membership row per trip, so a trip change can find the finalized
// section it belongs to with one indexed read. The T-Mate typed on the report is the trip's.
std::vector<Migration> reportMigrations() {
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    return {{90,
             "reports: income sections, their trips and the trip's T-Mate",
             {
                 "CREATE TABLE income_sections ("
                 " id {id},"
                 " year INTEGER NOT NULL,"
                 " week INTEGER NOT NULL,"
                 " section_key TEXT NOT NULL,"
                 " label TEXT NOT NULL,"
                 " status TEXT NOT NULL DEFAULT 'open',"
                 " adjusted_income BIGINT,"
                 " adjusted_by BIGINT REFERENCES users (id),"
                 " adjusted_at TEXT,"
                 " snapshot TEXT,"
                 " finalized_by BIGINT REFERENCES users (id),"
                 " finalized_at TEXT,"
                 " created_at TEXT NOT NULL,"
                 " updated_at TEXT NOT NULL)",
                 "CREATE UNIQUE INDEX income_sections_week_key"
                 " ON income_sections (year, week, section_key)",
                 "CREATE TABLE income_section_trips ("
                 " section_id BIGINT NOT NULL REFERENCES income_sections (id),"
                 " trip_id BIGINT NOT NULL REFERENCES trips (id),"
                 " PRIMARY KEY (section_id, trip_id))",
                 "CREATE INDEX income_section_trips_trip ON income_section_trips (trip_id)",
                 "ALTER TABLE trips ADD COLUMN tmate_name TEXT",
             },
             incomeRegisterTriggers(false),
             incomeRegisterTriggers(true)},
            // The saved weekly documents (P&L per fleet, budget, retirement): one row per week
            // (and fleet) with its figures and stored totals, its lines beside it. Saving
            // replaces the figures and every line at once; who saved and who finalized stay
            // with the row. Repair categories name the ledger a P&L repair line posts to.
            {91,
             "reports: saved weekly documents, their lines and the repair categories",
             {
                 "CREATE TABLE weekly_documents ("
                 " id {id},"
                 " kind TEXT NOT NULL,"
                 " year INTEGER NOT NULL,"
                 " week INTEGER NOT NULL,"
                 " section TEXT NOT NULL DEFAULT '',"
                 " status TEXT NOT NULL DEFAULT 'draft',"
                 " figures TEXT NOT NULL DEFAULT '{}',"
                 " saved_by BIGINT REFERENCES users (id),"
                 " saved_at TEXT,"
                 " finalized_by BIGINT REFERENCES users (id),"
                 " finalized_at TEXT,"
                 " created_at TEXT NOT NULL,"
                 " updated_at TEXT NOT NULL)",
                 "CREATE UNIQUE INDEX weekly_documents_week"
                 " ON weekly_documents (kind, year, week, section)",
                 "CREATE TABLE weekly_document_lines ("
                 " id {id},"
                 " document_id BIGINT NOT NULL REFERENCES weekly_documents (id),"
                 " line_kind TEXT NOT NULL,"
                 " category TEXT NOT NULL DEFAULT '',"
                 " name TEXT NOT NULL DEFAULT '',"
                 " amount BIGINT NOT NULL DEFAULT 0,"
                 " kt_amount BIGINT NOT NULL DEFAULT 0,"
                 " fnv_amount BIGINT NOT NULL DEFAULT 0,"
                 " expected BIGINT NOT NULL DEFAULT 0,"
                 " actual BIGINT NOT NULL DEFAULT 0,"
                 " is_auto INTEGER NOT NULL DEFAULT 0,"
                 " ref_id BIGINT,"
                 " sort_order INTEGER NOT NULL DEFAULT 0)",
                 "CREATE INDEX weekly_document_lines_document"
                 " ON weekly_document_lines (document_id, sort_order)",
                 "CREATE INDEX weekly_document_lines_kind_name"
                 " ON weekly_document_lines (line_kind, name)",
                 "CREATE TABLE repair_categories ("
                 " id {id},"
                 " name TEXT NOT NULL,"
                 " mapping_key TEXT NOT NULL DEFAULT 'maintenance.repairs')",
                 "CREATE UNIQUE INDEX repair_categories_name ON repair_categories (LOWER(name))",
                 "INSERT INTO repair_categories (name, mapping_key) VALUES"
                 " ('Engine', 'maintenance.repairs'), ('Gearbox & Clutch', 'maintenance.repairs'),"
                 " ('Brakes', 'maintenance.repairs'), ('Suspension', 'maintenance.repairs'),"
                 " ('Electrical', 'maintenance.repairs'), ('Body & Cabin', 'maintenance.repairs'),"
                 " ('Welding', 'maintenance.repairs'), ('Other', 'maintenance.repairs'),"
                 " ('Tyres', 'maintenance.tyres'), ('Servicing', 'maintenance.servicing')",
             }},
            {92,
             "reports: saved weekly documents bump the trips register",
             {},
             documentRegisterTriggers(false),
             documentRegisterTriggers(true)}};
    // NOLINTEND(bugprone-suspicious-missing-comma)
}

}  // namespace fleet::db
