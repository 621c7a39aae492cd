// The listener's transport options, checked with real clients.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/server/support/service_fixture.h"

namespace fleet::test::listener {
namespace {

// Runs the command through the shell and returns its standard output, read in blocks of up to 4096
// bytes until fread gives 0. A pipe that can't be opened gives an empty string, and the exit
// status is dropped, so callers have to judge a command by its text.
std::string capture(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return out;
    }
    char buffer[4096];
    while (auto n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        out.append(buffer, n);
    }
    ::pclose(pipe);
    return out;
}

TEST(Listener, ServesHttpsWhenGivenACertificate) {
    if (std::system("command -v openssl >/dev/null && command -v curl >/dev/null") != 0) {
        GTEST_SKIP() << "needs the openssl and curl commands";
    }
    // The database is made first because its folder also holds the certificate and key.
    TestDatabase database("sqlite");
    // Dropping the first seven characters of the URL has to leave a plain file path, so this works
    // only for a URL whose prefix is that long.
    const auto folder = std::filesystem::path(database.url().substr(7)).parent_path();
    const auto cert = (folder / "cert.pem").string();
    const auto key = (folder / "key.pem").string();
    // The key has no passphrase, so the service can load it unattended. The subject is the address
    // curl connects to below, since curl checks the certificate against the host in the URL.
    ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                           "-keyout " +
                           key + " -out " + cert + " 2>/dev/null")
                              .c_str()),
              0);
    ServiceProcess service(database.url(), {}, {"--tls-cert", cert, "--tls-key", key});
    const std::string url =
        "https://127.0.0.1:" + std::to_string(service.port()) + "/api/v1/health";
    // The self-signed certificate serves as its own authority, which keeps curl's verification on.
    // If the handshake fails, -s hides the error and the body comes back empty.
    const auto body = capture("curl -s --cacert " + cert + " " + url);
    EXPECT_NE(body.find("\"status\":\"ok\""), std::string::npos) << body;
    // Plain HTTP on the TLS port gets no answer.
    EXPECT_EQ(service.client().get("/api/v1/health").status, 0);
}

// One request and its expected answer. An empty `allow` means the Allow header is not checked.
struct EdgeCase {
    const char* name;
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;
    int status;
    std::string allow;
};

// GoogleTest finds this by argument lookup and prints the short name instead of the object's raw
// bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

// The members are static so that one database and one service process are shared by the whole
// suite.
class ProtocolEdges : public ::testing::TestWithParam<EdgeCase> {
protected:
    static void SetUpTestSuite() {
        database_ = std::make_unique<TestDatabase>("sqlite");
        service_ = std::make_unique<ServiceProcess>(database_->url(),
                                                    std::map<std::string, std::string>{});
    }
    static void TearDownTestSuite() {
        // The process goes before the database it runs on.
        service_.reset();
        database_.reset();
    }
    static inline std::unique_ptr<TestDatabase> database_;
    static inline std::unique_ptr<ServiceProcess> service_;
};

// Requests HTTP itself frowns on get an answer that says so, not a closed connection.
TEST_P(ProtocolEdges, AreAnsweredAsHttpSays) {
    const auto& c = GetParam();
    auto response = service_->client().request(c.method, c.path, {}, c.headers);
    EXPECT_EQ(response.status, c.status);
    // Early refusals such as 414 and 431 must carry the JSON error body too, not just a status.
    EXPECT_TRUE(response.json()["message"].is_string()) << response.body;
    if (!c.allow.empty()) {
        EXPECT_EQ(response.headers["allow"], c.allow);
    }
}

// OPTIONS expects 501 but DELETE 405, because only the latter has to name the methods the path
// does accept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolEdges,
    ::testing::Values(
        EdgeCase{"LonePercent", "GET", "/api/v1/health%", {}, 400, ""},
        EdgeCase{"BadPercent", "GET", "/api/v1/%zz", {}, 400, ""},
        EdgeCase{"BadPercentInQuery", "GET", "/api/v1/health?x=%zz", {}, 400, ""},
        EdgeCase{
            "LongQuery", "GET", "/api/v1/health?q=" + std::string(100 * 1024, 'a'), {}, 414, ""},
        EdgeCase{"LargeHeader",
                 "GET",
                 "/api/v1/health",
                 {{"X-Filler", std::string(100 * 1024, 'a')}},
                 431,
                 ""},
        EdgeCase{"MethodNotServedAnywhere", "OPTIONS", "/api/v1/health", {}, 501, ""},
        EdgeCase{"MethodNotAllowedHere", "DELETE", "/api/v1/health", {}, 405, "GET"},
        EdgeCase{"UnknownPath", "GET", "/api/v1/nowhere", {}, 404, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fleet::test::listener
