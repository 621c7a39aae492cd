/*
 * Sends one HTTP request over a fresh IPv4 socket and parses the whole answer into status, headers
 * and body. The get and post helpers only prepare the body and the bearer header, then go through
 * request(), which holds no state between calls. Failures before sending throw, while a connection
 * that ends without a complete header block yields status 0. Callers that poll a starting service
 * have to expect both.
 */
#include "tests/server/support/http_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace fleet::test {

namespace {
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), ::tolower);
    return text;
}

// An empty token means no Authorization header at all, which is how a test makes an anonymous
// call.
std::map<std::string, std::string> authHeaders(const std::string& token) {
    if (token.empty()) {
        return {};
    }
    return {{"Authorization", "Bearer " + token}};
}
}  // namespace

HttpResponse HttpClient::request(const std::string& method, const std::string& path,
                                 const std::string& body,
                                 const std::map<std::string, std::string>& headers) const {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        throw std::runtime_error("socket failed");
    }
    // The local port stays 0, so the system picks a free one and only the address is fixed.
    if (!source_.empty()) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, source_.c_str(), &local.sin_addr);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            ::close(fd);
            throw std::runtime_error("bind to the source address failed");
        }
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port_);
    ::inet_pton(AF_INET, host_.c_str(), &addr.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("connect failed");
    }
    std::ostringstream out;
    // With "Connection: close" the server ends the connection after its answer, and the read loop
    // below relies on that to know where the answer stops.
    out << method << ' ' << path << " HTTP/1.1\r\nHost: " << host_ << "\r\nConnection: close\r\n";
    for (const auto& [name, value] : headers) {
        out << name << ": " << value << "\r\n";
    }
    // These methods announce a length even for an empty body, so the server reads "Content-Length:
    // 0" and doesn't have to guess whether a body follows.
    if (!body.empty() || method == "POST" || method == "PUT" || method == "PATCH") {
        if (!headers.count("Content-Type")) {
            out << "Content-Type: application/json\r\n";
        }
        out << "Content-Length: " << body.size() << "\r\n";
    }
    out << "\r\n" << body;
    const std::string wire = out.str();
    // send() may take only part of the data, so the loop goes on from the first unsent byte.
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would kill the test program.
    for (std::size_t sent = 0; sent < wire.size();) {
        const auto n = ::send(fd, wire.data() + sent, wire.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break;  // the peer may close early on a refused body; read what it answered
        }
        sent += static_cast<std::size_t>(n);
    }
    std::string raw;
    char buffer[65536];
    for (;;) {
        const auto n = ::recv(fd, buffer, sizeof buffer, 0);
        // Zero is the peer's orderly close and a negative value an error; either way, what has
        // arrived so far is parsed.
        if (n <= 0) {
            break;
        }
        raw.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);

    HttpResponse response;
    const auto headerEnd = raw.find("\r\n\r\n");
    if (headerEnd == std::string::npos) {
        return response;  // status 0: no answer
    }
    std::istringstream head(raw.substr(0, headerEnd));
    std::string line;
    std::getline(head, line);
    // In "HTTP/1.1 404 Not Found" the version and the space fill offsets 0 to 8, so the three
    // digits start at 9.
    if (line.size() > 12) {
        response.status = std::stoi(line.substr(9, 3));
    }
    while (std::getline(head, line)) {
        // getline cuts at the line feed and leaves the carriage return. The last header has none,
        // because the head was cut just before it.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Only the first colon separates, so a value may contain more of them. When a name is
        // repeated, the last value wins.
        const auto colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            response.headers[lower(line.substr(0, colon))] = value;
        }
    }
    std::string rest = raw.substr(headerEnd + 4);
    // Looking up with [] adds an empty "transfer-encoding" entry when the answer has none, so
    // tests that list the headers will see that key.
    if (lower(response.headers["transfer-encoding"]) == "chunked") {
        std::string decoded;
        std::size_t pos = 0;
        while (pos < rest.size()) {
            const auto lineEnd = rest.find("\r\n", pos);
            if (lineEnd == std::string::npos) {
                break;
            }
            // The chunk size is hexadecimal, so "1a" means 26 bytes; stoul stops at the first
            // other character, which skips a chunk extension.
            const auto size = std::stoul(rest.substr(pos, lineEnd - pos), nullptr, 16);
            if (size == 0) {
                break;
            }
            decoded += rest.substr(lineEnd + 2, size);
            // Steps over the size line, the data and the data's closing line break. For "4", line
            // break, "Wiki", line break: lineEnd is 1, the data starts at 3 and the next size line
            // at 1 + 2 + 4 + 2 = 9.
            pos = lineEnd + 2 + size + 2;
        }
        rest = decoded;
    }
    response.body = rest;
    return response;
}

HttpResponse HttpClient::get(const std::string& path, const std::string& token) const {
    return request("GET", path, {}, authHeaders(token));
}

HttpResponse HttpClient::post(const std::string& path, const nlohmann::json& body,
                              const std::string& token) const {
    return request("POST", path, body.dump(), authHeaders(token));
}

// Unlike post(), nothing is serialized here, yet request() still labels the bytes as
// application/json.
HttpResponse HttpClient::postRaw(const std::string& path, const std::string& body,
                                 const std::string& token) const {
    return request("POST", path, body, authHeaders(token));
}

}  // namespace fleet::test
