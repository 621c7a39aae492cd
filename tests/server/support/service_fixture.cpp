/*
 * Gives each API test a new database and a running service process on top of it, then clears both
 * away. SetUp creates the database first, because the service is started with its URL, and
 * TearDown goes the other way round. Tests then work along two paths: HTTP requests to the
 * service, and a direct SQL session on the same database for what they arrange or check behind its
 * back. The record helpers go through the API and return the new ids, while addUser writes its row
 * directly.
 */
#include "tests/server/support/service_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <soci/postgresql/soci-postgresql.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include "server/db/database.h"
#include "server/domain/clock.h"
#include "server/domain/passwords.h"

namespace fleet::test {

namespace {
// An unset variable becomes an empty string, so callers need only test for empty.
std::string pgUrl() {
    const char* url = std::getenv("FLEET_TEST_PG_URL");
    return url ? url : "";
}
}  // namespace

// Any engine other than "sqlite" is treated as PostgreSQL. Either folder_ or pgName_ is filled,
// and the destructor uses that to know what to remove.
TestDatabase::TestDatabase(const std::string& engine) : engine_(engine) {
    static std::atomic<int> counter{0};
    // Process id and counter keep names apart between test programs and within one. The separator
    // is an underscore because the text goes unquoted into CREATE DATABASE, where a hyphen would
    // be a syntax error.
    const std::string unique = std::to_string(::getpid()) + "_" + std::to_string(counter++);
    if (engine == "sqlite") {
        folder_ = (std::filesystem::temp_directory_path() / ("fleet-test-" + unique)).string();
        std::filesystem::create_directories(folder_);
        url_ = "sqlite:" + folder_ + "/fleet.db";
        return;
    }
    pgAdminUrl_ = pgUrl();
    pgName_ = "fleet_t_" + unique;
    soci::session admin(*soci::factory_postgresql(), db::libpqConnectString(pgAdminUrl_));
    admin << "CREATE DATABASE " + pgName_;
    url_ = pgAdminUrl_.substr(0, pgAdminUrl_.rfind('/') + 1) + pgName_;
}

TestDatabase::~TestDatabase() {
    // The test's own session is closed first, so it no longer holds the file or database about to
    // be removed.
    sql_.reset();
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    if (!pgName_.empty()) {
        try {
            soci::session admin(*soci::factory_postgresql(), db::libpqConnectString(pgAdminUrl_));
            // FORCE ends sessions still connected to the database, which would otherwise make the
            // drop fail.
            admin << "DROP DATABASE IF EXISTS " + pgName_ + " WITH (FORCE)";
        } catch (const std::exception&) {
            // The cluster is thrown away after the run anyway.
        }
    }
}

// Opens the session on the first call and reuses it afterwards. The reference is valid as long as
// this TestDatabase lives.
soci::session& TestDatabase::sql() {
    if (!sql_) {
        sql_ = std::make_unique<soci::session>();
        if (engine_ == "sqlite") {
            // substr(7) cuts off "sqlite:", so "sqlite:/tmp/a/fleet.db" gives "/tmp/a/fleet.db".
            // The timeout lets a statement wait up to 30 seconds for a lock the service holds,
            // where it would otherwise fail at once.
            sql_->open(*soci::factory_sqlite3(), "db=" + url_.substr(7) + " timeout=30");
        } else {
            sql_->open(*soci::factory_postgresql(), db::libpqConnectString(url_));
        }
    }
    return *sql_;
}

// Returns only when the service is ready for requests, and throws if it exits early or takes
// longer than 60 seconds.
ServiceProcess::ServiceProcess(const std::string& databaseUrl,
                               const std::map<std::string, std::string>& env,
                               const std::vector<std::string>& extraArgs) {
    // The service binds port 0 and writes the port the system gave it, so no other test (or
    // program) can take the port between choosing and binding it.
    static std::atomic<int> counter{0};
    portFile_ = (std::filesystem::temp_directory_path() /
                 ("fleet-port-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                    .string();
    // A file left under the same name would be read below as the port of this service.
    std::filesystem::remove(portFile_);
    std::vector<std::string> args = {FLEET_SERVICE_BINARY, "--listen",  "127.0.0.1:0",
                                     "--port-file",        portFile_,   "--database",
                                     databaseUrl,          "--workers", "4"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    pid_ = ::fork();
    if (pid_ == 0) {
        // A write route that commits without an audit entry fails its test.
        ::setenv("FLEET_AUDIT_STRICT", "1", 1);
        // Set in the child, so the test program's own environment stays as it is. These come after
        // the strict audit setting and overwrite existing values, so a test can replace that one
        // too.
        for (const auto& [name, value] : env) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        // The pointers refer to the strings in `args`, which must not change before execv; the
        // list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // A TLS listener cannot be asked over plain HTTP; a bound port is enough there.
    const bool tls = std::find(args.begin(), args.end(), "--tls-cert") != args.end();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        // Once read, the port is kept, and later rounds only repeat the health request.
        if (port_ == 0) {
            // The file appears whole (written aside, then renamed), once the socket is bound.
            std::ifstream in(portFile_);
            unsigned port = 0;
            // The range is checked before narrowing to 16 bits, where 70000 would turn into 4464.
            if (in >> port && port > 0 && port <= 65535) {
                port_ = static_cast<std::uint16_t>(port);
            }
        }
        try {
            // The order matters: no request goes out before the port is known, and none at all to
            // a TLS listener. An exception from the request counts as not ready, and the loop goes
            // on.
            if (port_ != 0 && (tls || client().get("/api/v1/health").status == 200)) {
                return;
            }
        } catch (const std::exception&) {
            // not answering yet
        }
        int status = 0;
        // Notices a service that has ended, for example over a bad option, without waiting for the
        // deadline.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("fleet-service exited during start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("fleet-service did not start in time");
}

// Waits after SIGTERM until the process is gone, so whoever destroys the database next does not
// pull it from under a running service.
ServiceProcess::~ServiceProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    std::error_code ignored;
    std::filesystem::remove(portFile_, ignored);
}

void ServiceTest::SetUp() {
    if (GetParam() == "postgresql" && pgUrl().empty()) {
        // The skip leaves both pointers null; TearDown still runs, and resetting a null pointer
        // does nothing.
        GTEST_SKIP() << "FLEET_TEST_PG_URL is not set (no PostgreSQL test cluster)";
    }
    database_ = std::make_unique<TestDatabase>(GetParam());
    service_ = std::make_unique<ServiceProcess>(
        database_->url(),
        std::map<std::string, std::string>{{"FLEET_ADMIN_EMAIL", kAdminEmail},
                                           {"FLEET_ADMIN_PASSWORD", kAdminPassword},
                                           {"FLEET_ADMIN_NAME", "Office Owner"}},
        serviceArgs());
}

void ServiceTest::TearDown() {
    // The service goes first because it still uses the database.
    service_.reset();
    database_.reset();
}

void ServiceTest::afterOutsideWrite() {
    // The request carries no token, so 401 is the expected answer and no test's session is ended
    // by it.
    ASSERT_EQ(client().post("/api/v1/auth/logout", nlohmann::json::object()).status, 401);
}

long long ServiceTest::createModel(const std::string& name, const std::string& slug,
                                   const std::string& fuel, const std::string& token) {
    return created("/truck-models", {{"name", name}, {"slug", slug}, {"default_fuel_source", fuel}},
                   token);
}

long long ServiceTest::createTruck(const std::string& plate, const std::string& brand,
                                   long long modelId, const std::string& token,
                                   const std::string& fuel) {
    // The truck refers to its brand by id, so the brand is created first, a new one on each call.
    const long long brandId =
        created("/truck-brands", {{"name", brand}, {"model_id", modelId}}, token);
    nlohmann::json body = {{"plate_number", plate},
                           {"brand_id", brandId},
                           {"year", 2021},
                           {"current_odometer", 1000},
                           {"status", "active"}};
    // Without a fuel source the field is left out of the request altogether, not sent as an empty
    // string.
    if (!fuel.empty()) {
        body["fuel_source"] = fuel;
    }
    return created("/trucks", body, token);
}

// The details are fixed, so a second call in one test posts the same name and phone number again.
long long ServiceTest::createDriver(const std::string& token) {
    return created("/staff",
                   {{"name", "Musa Bello"},
                    {"phone_number", "08030000001"},
                    {"role", "driver"},
                    {"address", "Ikeja, Lagos"},
                    {"employment_date", "2025-01-01"},
                    {"base_salary", 90000}},
                   token);
}

long long ServiceTest::createStarLager(const std::string& token) {
    return created("/products",
                   {{"name", "Star Lager 60cl"},
                    {"quantity_per_crate", 12},
                    {"product_price", 9600},
                    {"crate_price", 1500},
                    {"bottle_price", 60}},
                   token);
}

std::string ServiceTest::signIn(const std::string& email, const std::string& password) {
    auto response = client().post("/api/v1/auth/login", {{"email", email}, {"password", password}});
    EXPECT_EQ(response.status, 200) << response.body;
    auto json = response.json();
    // A body that is not JSON parses to a discarded value, and a missing "data" reads as null;
    // both end here with an empty token, after the status check above has had its say.
    if (!json.is_object() || !json["data"].is_object()) {
        return {};
    }
    return json["data"]["token"].get<std::string>();
}

// Writes past the API, so a test calls afterOutsideWrite before checks that need the service to
// see the user. The password goes through the domain's own hash function, and the plain text is
// not stored.
long long ServiceTest::addUser(const std::string& name, const std::string& email,
                               const std::string& password, const std::string& role,
                               const std::string& adminType, bool active) {
    domain::initCrypto();
    const std::string hash = domain::hashPassword(password);
    const std::string now = domain::instantText(std::chrono::system_clock::now());
    const int isActive = active ? 1 : 0;
    // An empty adminType is stored as NULL, not as an empty string; the indicator tells SOCI to
    // ignore the value.
    soci::indicator typeInd = adminType.empty() ? soci::i_null : soci::i_ok;
    long long id = 0;
    // RETURNING hands back the new id in the same statement, on both engines. One `now` fills both
    // time columns, so they start out equal.
    sql() << "INSERT INTO users (name, email, password_hash, role, admin_type, is_active, "
             "created_at, updated_at) VALUES (:n, :e, :p, :r, :t, :a, :c, :u) RETURNING id",
        soci::use(name), soci::use(email), soci::use(hash), soci::use(role),
        soci::use(adminType, typeInd), soci::use(isActive), soci::use(now), soci::use(now),
        soci::into(id);
    return id;
}

// These strings are the test parameters and are compared literally in SetUp and TestDatabase, so a
// changed spelling has to change there too.
std::vector<std::string> engines() {
    return {"sqlite", "postgresql"};
}

// The engine name serves as the test name suffix unchanged, so it may hold only letters, digits
// and underscores.
std::string engineName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

}  // namespace fleet::test
