#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <soci/soci.h>

#include "tests/server/support/http_client.h"

namespace fleet::test {

// A database of its own for one test: a file in a temporary folder, or a fresh database in
// the throwaway PostgreSQL cluster that test.sh starts (FLEET_TEST_PG_URL).
class TestDatabase {
public:
    explicit TestDatabase(const std::string& engine);
    ~TestDatabase();

    const std::string& url() const { return url_; }
    // A direct session, for arranging and checking rows the API does not expose yet.
    soci::session& sql();

private:
    std::string engine_;
    std::string url_;
    std::string folder_;
    std::string pgAdminUrl_;
    std::string pgName_;
    std::unique_ptr<soci::session> sql_;
};

// The real fleet-service binary on a loopback port the system chose: it is started with
// `--listen 127.0.0.1:0 --port-file FILE` and the port is read from FILE once it appears.
class ServiceProcess {
public:
    ServiceProcess(const std::string& databaseUrl, const std::map<std::string, std::string>& env,
                   const std::vector<std::string>& extraArgs = {});
    ~ServiceProcess();

    std::uint16_t port() const { return port_; }
    pid_t pid() const { return pid_; }
    HttpClient client() const { return HttpClient("127.0.0.1", port_); }

private:
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    std::string portFile_;
};

// Parameterised over the engine ("sqlite", "postgresql"); PostgreSQL cases are skipped when no
// cluster was started.
class ServiceTest : public ::testing::TestWithParam<std::string> {
protected:
    static constexpr const char* kAdminEmail = "owner@brenmoor.test";
    static constexpr const char* kAdminPassword = "correct horse battery";

    void SetUp() override;
    void TearDown() override;
    // Extra service options a suite starts every service with (e.g. `--today` to pin the date).
    virtual std::vector<std::string> serviceArgs() const { return {}; }

    HttpClient client() const { return service_->client(); }
    soci::session& sql() { return database_->sql(); }
    // The service hears of a change written straight into the database (by `sql()`) through
    // PostgreSQL's notifications, a moment after it commits. Any request that may write makes
    // every worker read afresh at once: a refused sign-out does, so the checks that follow
    // this call see the change on either engine.
    void afterOutsideWrite();
    // Signs in and returns the token; fails the test when sign-in fails.
    std::string signIn(const std::string& email, const std::string& password);
    std::string signInAsOwner() { return signIn(kAdminEmail, kAdminPassword); }
    // Adds a user straight into the database and returns its id.
    long long addUser(const std::string& name, const std::string& email,
                      const std::string& password, const std::string& role,
                      const std::string& adminType, bool active = true);

    // Calls of the API suites, as the signed-in `token`: a null body sends none.
    HttpResponse send(const std::string& method, const std::string& path,
                      const nlohmann::json& body, const std::string& token) {
        return client().request(method, "/api/v1" + path,
                                body.is_null() ? std::string() : body.dump(),
                                {{"Authorization", "Bearer " + token}});
    }
    long long created(const std::string& path, const nlohmann::json& body,
                      const std::string& token) {
        auto response = send("POST", path, body, token);
        EXPECT_EQ(response.status, 201) << path << ": " << response.body;
        return response.json()["data"]["id"].get<long long>();
    }
    // The office's usual records, made through the API: a truck model, a truck of a brand of its
    // own (optionally with its own fuel source), the driver Musa Bello and Star Lager 60cl.
    long long createModel(const std::string& name, const std::string& slug, const std::string& fuel,
                          const std::string& token);
    long long createTruck(const std::string& plate, const std::string& brand, long long modelId,
                          const std::string& token, const std::string& fuel = {});
    long long createDriver(const std::string& token);
    long long createStarLager(const std::string& token);
    nlohmann::json data(const std::string& path, const std::string& token) {
        auto response = send("GET", path, nullptr, token);
        EXPECT_EQ(response.status, 200) << path << ": " << response.body;
        return response.json()["data"];
    }
    // The id of the chart's ledger with `code`; fails the test when there is none.
    long long ledgerByCode(const std::string& code, const std::string& token) {
        for (const auto& l : data("/accounting/ledgers?search=" + code, token)) {
            if (l["code"] == code) {
                return l["id"].get<long long>();
            }
        }
        ADD_FAILURE() << "no ledger " << code;
        return 0;
    }
    static std::string firstError(const HttpResponse& response, const std::string& field) {
        auto body = response.json();
        if (!body["errors"].contains(field)) {
            return "(no error for " + field + ") " + response.body;
        }
        return body["errors"][field][0];
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<ServiceProcess> service_;
};

std::vector<std::string> engines();
std::string engineName(const ::testing::TestParamInfo<std::string>& info);

}  // namespace fleet::test
