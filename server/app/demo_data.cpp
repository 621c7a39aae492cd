#include "server/app/demo_data.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "server/db/database.h"
#include "server/domain/auth_service.h"
#include "server/domain/clock.h"
#include "server/domain/passwords.h"

namespace fleet::app {

namespace {
const char* kMarker = "demo_data_loaded";

void demoAdmins(soci::session& sql) {
    struct Admin {
        const char* name;
        const char* email;
        const char* type;
    };
    static const Admin kAdmins[] = {
        {"Amaka Obi", "amaka.obi@brenmoor.example", "admin_accounting"},
        {"Tunde Bello", "tunde.bello@brenmoor.example", "admin_logistic"},
        {"Ngozi Eze", "ngozi.eze@brenmoor.example", "admin_hr"},
        {"Ibrahim Musa", "ibrahim.musa@brenmoor.example", "admin_maintanance"},
        {"Chidi Okafor", "chidi.okafor@brenmoor.example", "admin_manager"},
    };
    // Demo accounts share FLEET_DEMO_PASSWORD when it is given; otherwise each gets a random
    // password nobody knows, and a superadmin can reset it.
    const char* shared = std::getenv("FLEET_DEMO_PASSWORD");
    const std::string now = domain::instantText(std::chrono::system_clock::now());
    for (const auto& admin : kAdmins) {
        const std::string name = admin.name;
        const std::string email = admin.email;
        const std::string type = admin.type;
        const std::string hash =
            domain::hashPassword(shared && *shared ? shared : domain::randomPassword());
        long long exists = 0;
        sql << "SELECT COUNT(*) FROM users WHERE email = :e AND deleted_at IS NULL",
            soci::use(email), soci::into(exists);
        if (exists > 0) {
            continue;
        }
        sql << "INSERT INTO users (name, email, password_hash, role, admin_type, is_active, "
               "created_at, updated_at) VALUES (:n, :e, :p, 'admin', :t, 1, :c, :u)",
            soci::use(name), soci::use(email), soci::use(hash), soci::use(type), soci::use(now),
            soci::use(now);
    }
}
}  // namespace

void loadDemoData(soci::session& sql) {
    long long loaded = 0;
    const std::string marker = kMarker;
    sql << "SELECT COUNT(*) FROM service_meta WHERE meta_key = :k", soci::use(marker),
        soci::into(loaded);
    if (loaded > 0) {
        return;
    }
    db::Transaction tx(sql);
    demoAdmins(sql);
    const std::string now = domain::instantText(std::chrono::system_clock::now());
    sql << "INSERT INTO service_meta (meta_key, meta_value) VALUES (:k, :v)", soci::use(marker),
        soci::use(now);
    tx.commit();
    std::cerr << "fleet-service: demo data loaded\n";
}

}  // namespace fleet::app
