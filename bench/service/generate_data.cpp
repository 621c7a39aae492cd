// Fills a fleet database with a large office for load benchmarks:
//   fleet-bench-data --database URL [--users N] [--staff N]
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
    long long staff = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--database") {
            url = argv[i + 1];
        } else if (flag == "--users") {
            users = std::stoll(argv[i + 1]);
        } else if (flag == "--staff") {
            staff = std::stoll(argv[i + 1]);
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
    // Staff of every type and status, spread like a real register (mostly active drivers).
    const char* roles[] = {"driver", "driver", "driver", "tmate", "tmate", "artisan", "staff"};
    const char* statuses[] = {"active", "active", "active", "active", "on_leave", "suspended",
                              "terminated"};
    const char* firstNames[] = {"Ade", "Bola", "Chinedu", "Dayo", "Emeka", "Funmi", "Garba",
                                "Hauwa", "Ifeanyi", "Joy", "Kunle", "Lami", "Musa", "Ngozi"};
    const char* lastNames[] = {"Okafor", "Bello", "Adeyemi", "Eze", "Ibrahim", "Okonkwo",
                               "Balogun", "Nwosu", "Yusuf", "Olawale", "Danjuma"};
    for (long long i = 0; i < staff; ++i) {
        const std::string name = std::string(firstNames[i % 14]) + " " + lastNames[(i / 14) % 11] +
                                 " " + std::to_string(i);
        const std::string phone = "080" + std::to_string(10000000 + i);
        const std::string code = "BRN-" + std::to_string(100000 + i);
        const std::string role = roles[i % 7];
        const std::string status = statuses[(i / 7) % 7];
        const std::string employed = "2020-01-" + std::to_string(10 + i % 18);
        const long long salary = 15000000 + (i % 50) * 100000;
        const std::string email = "staff" + std::to_string(i) + "@brenmoor.bench";
        *sql << "INSERT INTO staff (name, phone_number, status, employment_date, base_salary, "
                "role, staff_code, email, created_at, updated_at) VALUES "
                "(:n, :p, :s, :d, :b, :r, :c, :e, :ca, :ua)",
            soci::use(name), soci::use(phone), soci::use(status), soci::use(employed),
            soci::use(salary), soci::use(role), soci::use(code),
            soci::use(email), soci::use(now),
            soci::use(now);
    }
    tx.commit();
    std::cerr << "generated " << users << " users and " << staff << " staff\n";
    return 0;
}
