// Several service instances starting at the same moment on one new database, as a deployment
// that starts replicas does.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/db/migrations.h"
#include "tests/server/support/service_fixture.h"

namespace fleet::test::startup {
namespace {

// Takes the engine name as parameter and builds on plain TestWithParam, because ServiceTest would
// already start one instance in SetUp and migrate the database before the race.
class ConcurrentStart : public ::testing::TestWithParam<std::string> {};

TEST_P(ConcurrentStart, ThreeInstancesOnANewDatabaseAllComeUpAndMigrateOnce) {
    if (GetParam() == "postgresql" && !std::getenv("FLEET_TEST_PG_URL")) {
        GTEST_SKIP() << "FLEET_TEST_PG_URL is not set (no PostgreSQL test cluster)";
    }
    TestDatabase database(GetParam());
    constexpr int kInstances = 3;
    // Declared after the database, so destroyed before it: the instances stop before their
    // database is removed. Both vectors get their full size here, so each thread writes only its
    // own elements and needs no lock.
    std::vector<std::unique_ptr<ServiceProcess>> services(kInstances);
    std::vector<std::string> failures(kInstances);
    std::vector<std::thread> starts;
    for (int i = 0; i < kInstances; ++i) {
        starts.emplace_back([&, i] {
            // An exception that leaves a thread function ends the whole test program, so the text
            // is kept for the assertion below.
            try {
                services[i] = std::make_unique<ServiceProcess>(
                    database.url(), std::map<std::string, std::string>{});
            } catch (const std::exception& e) {
                failures[i] = e.what();
            }
        });
    }
    for (auto& start : starts) {
        start.join();
    }
    for (int i = 0; i < kInstances; ++i) {
        ASSERT_TRUE(services[i]) << "instance " << i << ": " << failures[i];
        EXPECT_EQ(services[i]->client().get("/api/v1/health").status, 200) << "instance " << i;
    }
    long long rows = 0;
    long long versions = 0;
    // Two counts tell a repeated migration from a missing one: with 5 migrations and one recorded
    // twice, rows is 6 and versions 5.
    database.sql() << "SELECT COUNT(*), COUNT(DISTINCT version) FROM schema_migrations",
        soci::into(rows), soci::into(versions);
    EXPECT_EQ(rows, static_cast<long long>(db::allMigrations().size()));
    EXPECT_EQ(versions, rows);
}

INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentStart, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::startup
