#include "server/app/first_run.h"

#include <iostream>

#include "server/api/auth/auth_service.h"
#include "server/app/demo_data.h"
#include "server/db/database.h"
#include "server/db/migrations.h"

namespace fleet::app {

void prepareDatabase(soci::session& sql, const Config& config, const domain::Clock& clock) {
    const db::StartupLock lock(sql);
    db::migrate(sql);
    if (!config.adminEmail.empty() && !config.adminPassword.empty()) {
        // The check and the insert share one write transaction: on SQLite a twin waits at its
        // BEGIN and then finds the superadmin there.
        db::Transaction tx(sql);
        const bool created = api::AuthService::ensureFirstSuperadmin(
            sql, config.adminEmail, config.adminPassword, config.adminName, clock());
        tx.commit();
        if (created) {
            std::cerr << "fleet-service: first superadmin " << config.adminEmail << " created\n";
        }
    }
    if (config.demoData) {
        loadDemoData(sql, clock);
    }
}

}  // namespace fleet::app
