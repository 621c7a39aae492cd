// Fills a fleet database with a large office for load benchmarks:
//   fleet-bench-data --database URL [--users N]
// Areas add their own record kinds here as they land.
#include <chrono>
#include <iostream>
#include <string>

#include "server/db/database.h"
#include "server/db/migrations.h"
#include "server/domain/clock.h"
#include "server/domain/passwords.h"

using namespace fleet;

int main(int argc, char** argv) {
    std::string url;
    long long users = 1000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--database") {
            url = argv[i + 1];
        } else if (flag == "--users") {
            users = std::stoll(argv[i + 1]);
        }
    }
    if (url.empty()) {
        std::cerr << "usage: fleet-bench-data --database URL [--users N]\n";
        return 2;
    }
    domain::initCrypto();
    db::Database database(db::DatabaseUrl::parse(url));
    auto sql = database.open();
    db::migrate(*sql);

    // One hash for every generated user: hashing is deliberately slow.
    const std::string hash = domain::hashPassword(domain::randomPassword());
    const std::string now = domain::instantText(std::chrono::system_clock::now());
    const char* types[] = {"admin_accounting", "admin_logistic", "admin_manager", "admin_hr",
                           "admin_maintanance"};
    db::Transaction tx(*sql);
    for (long long i = 0; i < users; ++i) {
        const std::string name = "Bench Admin " + std::to_string(i);
        const std::string email = "bench" + std::to_string(i) + "@brenmoor.bench";
        const std::string type = types[i % 5];
        *sql << "INSERT INTO users (name, email, password_hash, role, admin_type, is_active, "
                "created_at, updated_at) VALUES (:n, :e, :p, 'admin', :t, 1, :c, :u)",
            soci::use(name), soci::use(email), soci::use(hash), soci::use(type), soci::use(now),
            soci::use(now);
    }
    tx.commit();
    std::cerr << "generated " << users << " users\n";
    return 0;
}
