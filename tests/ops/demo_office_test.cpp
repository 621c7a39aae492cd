// The sample office loads on a service started with no first superadmin, as a demonstration
// machine may be.
#include <gtest/gtest.h>

#include "tests/server/support/service_fixture.h"

namespace fleet::test::demo_office {

TEST(DemoOffice, LoadsWithoutAFirstSuperadmin) {
    for (const std::string engine : engines()) {
        SCOPED_TRACE(engine);
        if (engine == "postgresql" && std::getenv("FLEET_TEST_PG_URL") == nullptr) {
            continue;
        }
        TestDatabase database(engine);
        ServiceProcess service(database.url(), {}, {"--demo-data", "--today", "2026-03-18"});
        EXPECT_EQ(service.client().get("/api/v1/health").status, 200);
        long long reports = 0;
        database.sql() << "SELECT COUNT(*) FROM weekly_documents", soci::into(reports);
        EXPECT_GT(reports, 0);
    }
}

}  // namespace fleet::test::demo_office
