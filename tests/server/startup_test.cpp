// Several service instances starting at the same moment on one new database, as a deployment
// that starts replicas does: every one comes up, the schema is migrated once, and the first-run
// work (the first superadmin, the sample office) is done once.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/db/migrations.h"
#include "tests/server/support/service_fixture.h"

namespace fleet::test::startup {
namespace {

constexpr const char* kAdminEmail = "first@brenmoor.test";
constexpr const char* kAdminPassword = "a long first password";

struct StartCase {
    std::string engine;
    bool firstRun = false;  // FLEET_ADMIN_* and --demo-data
};

// Gives each case the last part of its test name, where GoogleTest accepts only letters, digits
// and underscores: sqlite with firstRun set becomes "sqlite_AdminAndDemoOffice".
std::string caseName(const ::testing::TestParamInfo<StartCase>& info) {
    return info.param.engine + (info.param.firstRun ? "_AdminAndDemoOffice" : "_Plain");
}

// GoogleTest finds this overload through the type's namespace and uses it to show the parameter in
// failure messages; without it the struct would be printed as raw bytes.
void PrintTo(const StartCase& param, std::ostream* out) {
    *out << param.engine << (param.firstRun ? " with FLEET_ADMIN_* and --demo-data" : "");
}

class ConcurrentStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(ConcurrentStart, InstancesOnANewDatabaseAllComeUpAndDoTheFirstRunOnce) {
    const StartCase& param = GetParam();
    // Checked before the TestDatabase is built, because its constructor already connects to the
    // cluster.
    if (param.engine == "postgresql" && !std::getenv("FLEET_TEST_PG_URL")) {
        GTEST_SKIP() << "FLEET_TEST_PG_URL is not set (no PostgreSQL test cluster)";
    }
    // Declared before the services, so it is destroyed after them: the processes have stopped by
    // the time their database is removed.
    TestDatabase database(param.engine);
    std::map<std::string, std::string> env;
    std::vector<std::string> args;
    if (param.firstRun) {
        env = {{"FLEET_ADMIN_EMAIL", kAdminEmail},
               {"FLEET_ADMIN_PASSWORD", kAdminPassword},
               {"FLEET_ADMIN_NAME", "First Owner"}};
        args = {"--demo-data"};
    }
    constexpr int kInstances = 4;
    // Both vectors have their full size before a thread starts, so each thread writes only its own
    // element and needs no lock.
    std::vector<std::unique_ptr<ServiceProcess>> services(kInstances);
    std::vector<std::string> failures(kInstances);
    std::vector<std::thread> starts;
    starts.reserve(kInstances);
    for (int i = 0; i < kInstances; ++i) {
        // A ServiceProcess constructor returns only once its service is ready, so the starts
        // overlap only because each has a thread of its own.
        starts.emplace_back([&, i] {
            try {
                services[i] = std::make_unique<ServiceProcess>(database.url(), env, args);
            } catch (const std::exception& e) {
                // An exception leaving a thread would end the whole test program, so its text is
                // kept for the main thread to report.
                failures[i] = e.what();
            }
        });
    }
    for (auto& start : starts) {
        start.join();
    }
    for (int i = 0; i < kInstances; ++i) {
        // ASSERT ends the test at the first instance that failed, so the login loop below can use
        // each pointer unchecked.
        ASSERT_TRUE(services[i]) << "instance " << i << ": " << failures[i];
        EXPECT_EQ(services[i]->client().get("/api/v1/health").status, 200) << "instance " << i;
    }
    long long rows = 0;
    long long versions = 0;
    database.sql() << "SELECT COUNT(*), COUNT(DISTINCT version) FROM schema_migrations",
        soci::into(rows), soci::into(versions);
    // With 3 migrations recorded twice there would be 6 rows but 3 distinct versions; the two
    // checks together rule out missing and repeated records.
    EXPECT_EQ(rows, static_cast<long long>(db::allMigrations().size()));
    EXPECT_EQ(versions, rows);
    if (!param.firstRun) {
        return;
    }
    long long superadmins = 0;
    long long demoMarks = 0;
    database.sql() << "SELECT COUNT(*) FROM users WHERE role = 'superadmin'",
        soci::into(superadmins);
    database.sql() << "SELECT COUNT(*) FROM service_meta WHERE meta_key = 'demo_data_loaded'",
        soci::into(demoMarks);
    EXPECT_EQ(demoMarks, 1);
    long long first = 0;
    const std::string email = kAdminEmail;
    database.sql() << "SELECT COUNT(*) FROM users WHERE email = :e AND role = 'superadmin'",
        soci::use(email), soci::into(first);
    EXPECT_EQ(first, 1);
    // Together with the check before it, this means the one superadmin is the account from the
    // environment.
    EXPECT_EQ(superadmins, 1);
    for (int i = 0; i < kInstances; ++i) {
        const auto login = services[i]->client().post(
            "/api/v1/auth/login", {{"email", kAdminEmail}, {"password", kAdminPassword}});
        EXPECT_EQ(login.status, 200) << "instance " << i << ": " << login.body;
    }
}

std::vector<StartCase> cases() {
    std::vector<StartCase> all;
    for (const auto& engine : engines()) {
        all.push_back({engine, false});
        all.push_back({engine, true});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentStart, ::testing::ValuesIn(cases()), caseName);

}  // namespace
}  // namespace fleet::test::startup
