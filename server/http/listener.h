#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/http/api_router.h"

namespace fleet::http {

struct ListenerConfig {
    std::string host = "127.0.0.1";
    std::uint16_t port = 8765;
    std::string tlsCert;  // PEM files; TLS when both are set
    std::string tlsKey;
    std::size_t networkThreads = 2;
    std::size_t maxBodyBytes = 1024 * 1024;
};

// Serves the handler until SIGINT or SIGTERM. `onListening` runs once the socket is bound, with
// the port it got (the one asked for, or the one the system chose for port 0). On the signal the
// listening socket closes first, so a balancer sends new connections elsewhere; `drain` then
// runs (on a thread of its own) until the requests under way are answered, and only then are
// the open connections closed.
void runListener(const ListenerConfig& config, ApiRouter::RequestHandler handler,
                 const std::function<void(std::uint16_t port)>& onListening,
                 const std::function<void()>& drain = {});

}  // namespace fleet::http
