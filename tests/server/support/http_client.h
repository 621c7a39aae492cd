#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace fleet::test {

struct HttpResponse {
    int status = 0;
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;

    nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
};

// A deliberately small blocking HTTP/1.1 client (one connection per request), so the tests
// speak to the service exactly as any peer would, raw bytes included.
class HttpClient {
public:
    // `source` picks the local address to speak from (e.g. another loopback address, to be a
    // second client machine); empty lets the system choose.
    HttpClient(std::string host, std::uint16_t port, std::string source = {})
        : host_(std::move(host)), port_(port), source_(std::move(source)) {}

    HttpResponse request(const std::string& method, const std::string& path,
                         const std::string& body = {},
                         const std::map<std::string, std::string>& headers = {}) const;

    HttpResponse get(const std::string& path, const std::string& token = {}) const;
    HttpResponse post(const std::string& path, const nlohmann::json& body,
                      const std::string& token = {}) const;
    // Sends bytes as they are, e.g. malformed JSON.
    HttpResponse postRaw(const std::string& path, const std::string& body,
                         const std::string& token = {}) const;

private:
    std::string host_;
    std::uint16_t port_;
    std::string source_;
};

}  // namespace fleet::test
