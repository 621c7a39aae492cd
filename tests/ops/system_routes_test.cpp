// The service's own routes as monitoring and the download page use them: /metrics (loopback or
// token), /downloads/ (the published packages, nothing outside them), and the request id every
// answer and log line carries.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "server/api/system/download_folder.h"
#include "server/app/cpu_budget.h"
#include "tests/server/support/service_fixture.h"

namespace fleet::test::system_routes {

namespace fs = std::filesystem;

// An address of this machine other than loopback, to be a caller from elsewhere; empty if none.
std::string outsideAddress() {
    // The system allocates this list and it is freed once below, so the loop ends through its
    // condition and not by returning. found holds a copy of the text and outlives the list.
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return {};
    }
    std::string found;
    for (ifaddrs* it = list; it != nullptr && found.empty(); it = it->ifa_next) {
        // An interface may have no address at all, so the null check comes before the family is
        // read. IPv4 alone is considered.
        if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        const auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        // All of 127.x.x.x is loopback, so the prefix is tested and not just 127.0.0.1.
        if (std::string(text).rfind("127.", 0) != 0) {
            found = text;
        }
    }
    ::freeifaddrs(list);
    return found;
}

// Gives each test its own database and a download folder holding one package to publish beside two
// things that must stay unpublished: a dot file and a link that leads out of the folder.
class SystemRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>("sqlite");
        folder_ = fs::path(database_->url().substr(7)).parent_path() / "downloads";
        fs::create_directories(folder_);
        // These 13 bytes are the size the listing has to report.
        std::ofstream(folder_ / "brenmoor_1.2.3_amd64.deb") << "package bytes";
        std::ofstream(folder_ / ".hidden") << "not published";
        std::ofstream(folder_.parent_path() / "secret.txt") << "outside the folder";
        fs::create_symlink(folder_.parent_path() / "secret.txt", folder_ / "link.txt");
    }

    std::unique_ptr<TestDatabase> database_;
    fs::path folder_;
};

TEST_F(SystemRoutesTest, DownloadsListAndServeOnlyThePublishedFiles) {
    ServiceProcess service(database_->url(), {}, {"--downloads", folder_.string()});
    // Both prefixes give the same answers; the url in the listing stays "/downloads/..." under
    // either.
    for (const std::string prefix : {"", "/api/v1"}) {
        SCOPED_TRACE(prefix);
        const auto listing = service.client().get(prefix + "/downloads/");
        ASSERT_EQ(listing.status, 200) << listing.body;
        // The whole array is compared, so the dot file or the link turning up in it would fail
        // here.
        EXPECT_EQ(listing.json()["data"],
                  nlohmann::json::parse(R"([{"name":"brenmoor_1.2.3_amd64.deb","size":13,
                     "version":"1.2.3","url":"/downloads/brenmoor_1.2.3_amd64.deb"}])"));
        const auto file = service.client().get(prefix + "/downloads/brenmoor_1.2.3_amd64.deb");
        EXPECT_EQ(file.status, 200);
        EXPECT_EQ(file.body, "package bytes");
        EXPECT_EQ(file.headers.at("content-type"), "application/vnd.debian.binary-package");
        // %2F is an escaped slash and %2E an escaped dot, so "..%2Fsecret.txt" decodes to
        // "../secret.txt". These get the same 404 as a file that does not exist.
        for (const std::string name : {".hidden", "link.txt", "..%2Fsecret.txt", "%2E%2E",
                                       "..%2F..%2Fetc%2Fpasswd", "nothing.deb"}) {
            std::string path = prefix + "/downloads/";
            path += name;
            const auto refused = service.client().get(path);
            EXPECT_EQ(refused.status, 404) << name << ": " << refused.body;
        }
    }
    // A service without a folder publishes nothing.
    ServiceProcess bare(database_->url(), {});
    EXPECT_EQ(bare.client().get("/downloads/").json()["data"], nlohmann::json::array());
}

TEST_F(SystemRoutesTest, MetricsCountRequestsAndAnswerOnlyLoopbackOrTheToken) {
    const std::string token = "metrics-token-for-the-test";
    ServiceProcess service(database_->url(), {{"FLEET_METRICS_TOKEN", token}},
                           {"--listen", "0.0.0.0:0"});
    ASSERT_EQ(service.client().get("/api/v1/health").status, 200);
    // An unknown path is counted under the route "unmatched" and not under its own name; the line
    // expected below has it exactly once.
    service.client().get("/api/v1/no-such-thing");
    const auto metrics = service.client().get("/metrics");
    ASSERT_EQ(metrics.status, 200) << metrics.body;
    EXPECT_EQ(metrics.headers.at("content-type"), "text/plain; version=0.0.4; charset=utf-8");
    for (const std::string line :
         {R"(fleet_http_requests_total\{method="GET",route="/api/v1/health",status="200"\} [1-9])",
          R"(fleet_http_requests_total\{method="GET",route="unmatched",status="404"\} 1)",
          R"(fleet_http_request_duration_seconds_bucket\{le="\+Inf"\} [0-9]+)",
          R"(fleet_db_pool_in_use\{pool="public"\} 1)", R"(fleet_db_pool_waiting\{pool="main"\} 0)",
          R"(fleet_db_pool_size\{pool="main"\} [0-9]+)",
          R"(fleet_kept_answer_hits_total [0-9]+)"}) {
        // The line breaks at both ends tie a pattern to a whole line, so an expected count of 1
        // does not match 12.
        EXPECT_TRUE(std::regex_search(metrics.body, std::regex("(^|\n)" + line + "\n")))
            << line << "\n"
            << metrics.body;
    }
    // The outbox line is there exactly when the database keeps an outbox.
    long long outbox = 0;
    // sqlite_master is SQLite's own list of tables, so asking it gives 1 or 0 and does not fail
    // when the table is missing.
    database_->sql() << "SELECT COUNT(*) FROM sqlite_master WHERE name = 'mail_outbox'",
        soci::into(outbox);
    EXPECT_EQ(metrics.body.find("fleet_mail_outbox_length ") != std::string::npos, outbox == 1);

    const std::string outside = outsideAddress();
    // The loopback checks have already run by here; the rest needs a second address to call from.
    if (outside.empty()) {
        GTEST_SKIP() << "this machine has no address but loopback";
    }
    const HttpClient remote(outside, service.port());
    // From outside, no token and a wrong token are refused alike, while loopback needed none
    // above. The health route stays open to both.
    EXPECT_EQ(remote.get("/metrics").status, 403);
    EXPECT_EQ(remote.get("/metrics", "not-the-token").status, 403);
    EXPECT_EQ(remote.get("/metrics", token).status, 200);
    EXPECT_EQ(remote.get("/api/v1/health").status, 200);
}

TEST_F(SystemRoutesTest, EveryAnswerCarriesItsRequestIdAsTheLogLineDoes) {
    ServiceProcess service(database_->url(), {});
    const auto fresh = service.client().get("/api/v1/health");
    EXPECT_TRUE(std::regex_match(fresh.headers.at("x-request-id"), std::regex("[0-9a-f]{16}")));
    const auto other = service.client().get("/api/v1/health");
    EXPECT_NE(other.headers.at("x-request-id"), fresh.headers.at("x-request-id"));
    struct Case {
        std::string given;
        bool kept;
    };
    // A caller's id is kept up to 64 characters and replaced at 65, as it is with a space, a
    // backslash or nothing in it. The doubled backslash sends a backslash and an "n", not a real
    // line break.
    for (const Case& c : {Case{"balancer-7f3a.1_b", true}, Case{std::string(64, 'a'), true},
                          Case{std::string(65, 'a'), false}, Case{"two words", false},
                          Case{"line\\nbreak", false}, Case{"", false}}) {
        const auto answer =
            service.client().request("GET", "/api/v1/health", {}, {{"X-Request-Id", c.given}});
        // For the cases not kept, the header must be there and differ from what was sent.
        EXPECT_EQ(answer.headers.at("x-request-id") == c.given, c.kept) << c.given;
    }
    // A request turned away at sign-in gets an id as well, so it can still be found in the log.
    const auto refused = service.client().get("/api/v1/staff");
    EXPECT_EQ(refused.status, 401);
    EXPECT_FALSE(refused.headers.at("x-request-id").empty());
}

TEST(CpuBudget, QuotaLinesGiveWholeCpusRoundedUp) {
    struct Case {
        const char* line;
        std::optional<std::size_t> cpus;
    };
    // A line holds quota and period: 150000 over 100000 is 1.5 and gives 2 CPUs, 50000 gives 1.
    // "max" means no limit, and like an empty line, a word or a period of 0 it gives no value.
    for (const Case& c :
         {Case{"max 100000", std::nullopt}, Case{"100000 100000", 1}, Case{"150000 100000", 2},
          Case{"50000 100000", 1}, Case{"400000 100000", 4}, Case{"", std::nullopt},
          Case{"abc 100000", std::nullopt}, Case{"100000 0", std::nullopt}}) {
        EXPECT_EQ(app::cpusFromQuota(c.line), c.cpus) << c.line;
    }
    // The real figure depends on the machine, so the check is just that it is not 0.
    EXPECT_GE(app::usableCpus(), 1U);
}

TEST(DownloadFolder, VersionsComeFromDebianFileNames) {
    // The version is the part between the first two underscores; the second argument is the
    // fallback.
    EXPECT_EQ(api::DownloadFolder::versionOf("brenmoor_1.2.3_amd64.deb", "9"), "1.2.3");
    EXPECT_EQ(api::DownloadFolder::versionOf("fleet-service_1.0.0~rc1_amd64.deb", "9"),
              "1.0.0~rc1");
    EXPECT_EQ(api::DownloadFolder::versionOf("notes.txt", "9"), "9");
    // There are two underscores here but nothing between them, so the fallback is used.
    EXPECT_EQ(api::DownloadFolder::versionOf("a__b", "9"), "9");
}

}  // namespace fleet::test::system_routes
