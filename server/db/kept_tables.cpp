/*
 * Recomputes the trigger-kept summary tables from their source rows, either to replace their
 * contents or to compare them with what was stored; both paths walk `keptTables`, so a table added
 * there gets both.
 */
#include "server/db/kept_tables.h"

namespace fleet::db {

std::vector<KeptTable> keptTables() {
    return {driverBreakageMonths(), truckYearFigures()};
}

void refillKeptTables(soci::session& sql) {
    for (const auto& table : keptTables()) {
        sql << "DELETE FROM " + table.name;
        for (const auto& statement : table.fill) {
            sql << statement;
        }
    }
}

std::vector<std::string> driftedKeptTables(soci::session& sql) {
    std::vector<std::string> drifted;
    for (const auto& table : keptTables()) {
        sql << "CREATE TEMPORARY TABLE kept_before AS SELECT * FROM " + table.name;
        sql << "DELETE FROM " + table.name;
        for (const auto& statement : table.fill) {
            sql << statement;
        }
        long long differing = 0;
        // EXCEPT runs in both directions to catch missing as well as surplus rows; a row whose
        // figure changed counts twice, once on each side.
        sql << "SELECT (SELECT COUNT(*) FROM (SELECT * FROM kept_before EXCEPT SELECT * FROM " +
                   table.name + ") a) + (SELECT COUNT(*) FROM (SELECT * FROM " + table.name +
                   " EXCEPT SELECT * FROM kept_before) b)",
            soci::into(differing);
        // Dropped so that the next table can reuse the name.
        sql << "DROP TABLE kept_before";
        if (differing != 0) {
            drifted.push_back(table.name);
        }
    }
    return drifted;
}

}  // namespace fleet::db
