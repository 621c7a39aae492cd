#include "server/db/area_migrations.h"

namespace fleet::db {

namespace {
// The income preview is kept under the trips register, which watches every table it reads but
// these: its sections, their trips and the names of who finalized them.
std::vector<std::string> incomeRegisterTriggers(bool postgresql) {
    struct Watched {
        const char* table;
        const char* events;
    };
    static const Watched kWatched[] = {{"income_sections", "INSERT OR UPDATE OR DELETE"},
                                       {"income_section_trips", "INSERT OR UPDATE OR DELETE"},
                                       {"users", "UPDATE OF name"}};
    std::vector<std::string> statements;
    for (const auto& watched : kWatched) {
        const std::string name = std::string(watched.table) + "_income_trips_version";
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
             incomeRegisterTriggers(true)}};
    // NOLINTEND(bugprone-suspicious-missing-comma)
}

}  // namespace fleet::db
