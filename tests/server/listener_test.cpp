// The listener's transport options, checked with real clients.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/server/support/service_fixture.h"

namespace fleet::test {
namespace {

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
    TestDatabase database("sqlite");
    const auto folder = std::filesystem::path(database.url().substr(7)).parent_path();
    const auto cert = (folder / "cert.pem").string();
    const auto key = (folder / "key.pem").string();
    ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                           "-keyout " + key + " -out " + cert + " 2>/dev/null")
                              .c_str()),
              0);
    ServiceProcess service(database.url(), {}, {"--tls-cert", cert, "--tls-key", key});
    const std::string url = "https://127.0.0.1:" + std::to_string(service.port()) + "/api/v1/health";
    const auto body = capture("curl -s --cacert " + cert + " " + url);
    EXPECT_NE(body.find("\"status\":\"ok\""), std::string::npos) << body;
    // Plain HTTP on the TLS port gets no answer.
    EXPECT_EQ(service.client().get("/api/v1/health").status, 0);
}

}  // namespace
}  // namespace fleet::test
