/*
 * Brackets a bulk load and checks its result. setTriggersAside comes first, and its answer goes to
 * restoreTriggers after the load, inside the same transaction. keptFiguresAgree then compares
 * stored figures with computed ones.
 */
#include "bench/service/generate_trips.h"

#include <vector>

#include "common/date.h"
#include "server/api/fleet/odometer.h"
#include "server/db/database.h"
#include "server/db/kept_tables.h"

namespace fleet::bench {

namespace {

std::vector<long long> truckIds(soci::session& sql) {
    std::vector<long long> ids;
    long long id = 0;
    soci::statement st = (sql.prepare << "SELECT id FROM trucks ORDER BY id", soci::into(id));
    st.execute();
    while (st.fetch()) {
        ids.push_back(id);
    }
    return ids;
}

}  // namespace

bool setTriggersAside(soci::session& sql) {
    if (db::dialectOf(sql) != db::Dialect::Postgresql) {
        return false;
    }
    // LOCAL: the setting ends with the transaction, so no later session of the pool inherits it.
    sql << "SET LOCAL session_replication_role = replica";
    return true;
}

void restoreTriggers(soci::session& sql, bool setAside) {
    if (!setAside) {
        return;
    }
    sql << "SET LOCAL session_replication_role = origin";
    // Has to follow the whole load, as the tables are computed from the rows present now.
    db::refillKeptTables(sql);
    sql << "UPDATE register_versions SET version = version + 1";
}

bool keptFiguresAgree(soci::session& sql, std::ostream& out) {
    bool agree = true;
    {
        // The comparison refills each table; the rollback leaves the office as it was.
        db::Transaction tx(sql);
        for (const auto& table : db::driftedKeptTables(sql)) {
            out << table << " differs from a fresh computation\n";
            agree = false;
        }
    }
    api::Odometer odometer(sql);
    // A date past any trip makes metresOn count the whole history, to match the current figure.
    const auto afterAnyTrip = *brenmoor::common::Date::from_ymd(9999, 12, 31);
    for (const long long id : truckIds(sql)) {
        const auto kept = odometer.currentMetres(id);
        const auto fresh = odometer.metresOn(id, afterAnyTrip);
        if (kept != fresh) {
            out << "truck " << id << ": odometer kept " << kept << " m, computed " << fresh
                << " m\n";
            // Carries on, so one run lists each difference.
            agree = false;
        }
    }
    return agree;
}

}  // namespace fleet::bench
