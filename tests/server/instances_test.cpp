// Two service instances on one database: what one of them remembers (signed-in users, the
// versions its kept answers are filed under) follows the changes made through the other, and
// changes made outside both, within the bound the operations guide states.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "tests/server/support/service_fixture.h"

namespace fleet::test::instances {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// The bound of docs/operations.md, with room for a loaded test machine.
constexpr auto kBound = std::chrono::seconds(2);

class InstancesTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        other_ = std::make_unique<ServiceProcess>(database_->url(),
                                                  std::map<std::string, std::string>{});
    }
    void TearDown() override {
        other_.reset();
        ServiceTest::TearDown();
    }

    // How long `other` took to answer `path` with `status`; fails past the bound.
    std::chrono::milliseconds untilOtherAnswers(const std::string& path, const std::string& token,
                                                int status) {
        const auto start = Clock::now();
        while (other_->client().get(path, token).status != status) {
            if (Clock::now() - start > kBound) {
                ADD_FAILURE() << path << " still not " << status << " on the other instance";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    }

    std::unique_ptr<ServiceProcess> other_;
};

TEST_P(InstancesTest, SignOutOnOneEndsTheSessionOnBoth) {
    const std::string token = signInAsOwner();
    // The other instance has checked the token and remembers who it belongs to.
    ASSERT_EQ(other_->client().get("/api/v1/auth/profile", token).status, 200);
    ASSERT_EQ(other_->client().get("/api/v1/auth/profile", token).status, 200);
    ASSERT_EQ(client().post("/api/v1/auth/logout", json::object(), token).status, 200);
    // This instance: at once.
    EXPECT_EQ(client().get("/api/v1/auth/profile", token).status, 401);
    untilOtherAnswers("/api/v1/auth/profile", token, 401);
}

TEST_P(InstancesTest, ADeactivationMadeOutsideBothReachesThem) {
    addUser("Hr Admin", "hr@brenmoor.test", "password-123", "admin", "admin_hr");
    const std::string token = signIn("hr@brenmoor.test", "password-123");
    ASSERT_EQ(client().get("/api/v1/auth/profile", token).status, 200);
    ASSERT_EQ(other_->client().get("/api/v1/auth/profile", token).status, 200);
    sql() << "UPDATE users SET is_active = 0 WHERE email = 'hr@brenmoor.test'";
    untilOtherAnswers("/api/v1/auth/profile", token, 401);
    const auto start = Clock::now();
    while (client().get("/api/v1/auth/profile", token).status != 401 &&
           Clock::now() - start < kBound) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(client().get("/api/v1/auth/profile", token).status, 401);
}

TEST_P(InstancesTest, AWriteThroughOneIsReadThroughTheOther) {
    const std::string token = signInAsOwner();
    const std::string page = "/api/v1/staff?page=1";
    const auto total = [&](const ServiceProcess& service) {
        return service.client().get(page, token).json()["data"]["total"].get<long long>();
    };
    const long long before = total(*other_);
    ASSERT_EQ(total(*other_), before);  // kept now
    const json body = {{"name", "Musa Ibrahim"}, {"phone_number", "08030000000"},
                       {"status", "active"},     {"employment_date", "2024-02-01"},
                       {"base_salary", 150000},  {"role", "driver"}};
    ASSERT_EQ(client().post("/api/v1/staff", body, token).status, 201);
    EXPECT_EQ(total(*service_), before + 1);
    const auto start = Clock::now();
    while (total(*other_) != before + 1 && Clock::now() - start < kBound) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(total(*other_), before + 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, InstancesTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::instances
