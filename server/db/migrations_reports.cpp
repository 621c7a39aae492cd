#include "server/db/area_migrations.h"

namespace fleet::db {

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
             }}};
    // NOLINTEND(bugprone-suspicious-missing-comma)
}

}  // namespace fleet::db
