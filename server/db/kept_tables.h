#pragma once

#include <string>
#include <vector>

#include <soci/soci.h>

namespace fleet::db {

// A summary table the database keeps by triggers, and the statements that compute it afresh
// from the rows it summarises. Its schema step fills it with these same statements, so a
// refill after a bulk load and the first fill can never disagree.
struct KeptTable {
    std::string name;
    std::vector<std::string> fill;  // run in order on the emptied table
};

// Each driver's breakage charges per month of trip date.
KeptTable driverBreakageMonths();
// Each truck's income and maintenance cost per calendar year.
KeptTable truckYearFigures();

// Every trigger-kept summary of trips, breakage entries and maintenance records.
std::vector<KeptTable> keptTables();

// Empties every kept table and fills it afresh, in the caller's transaction. For loads that
// wrote with the triggers set aside.
void refillKeptTables(soci::session& sql);

// The kept tables whose rows differ from a fresh computation; empty when all agree. Call inside
// a transaction the caller rolls back: the check refills each table to compare.
std::vector<std::string> driftedKeptTables(soci::session& sql);

}  // namespace fleet::db
