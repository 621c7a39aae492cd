#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "common/date.h"
#include "server/http/listener.h"

namespace fleet::app {

std::size_t defaultWorkers();

struct Config {
    http::ListenerConfig listener;
    std::string databaseUrl = "sqlite:var/fleet.db";
    bool demoData = false;
    // `--today`: the service's clock starts on this office day (for tests and demonstrations).
    std::optional<brenmoor::common::Date> today;
    // Handler threads, each with its own database connection: twice the CPUs the process may use
    // (its affinity and its control group's quota; at least 4). More
    // only queue on the same cores; runs on a 2-core machine showed 8 workers adding a fifth to the
    // p99 of 4 without serving more.
    std::size_t workers = defaultWorkers();
    // Handler threads for sign-in and health only, so those answer while searches fill the rest.
    std::size_t publicWorkers = 2;
    std::chrono::seconds tokenLifetime{std::chrono::hours(7 * 24)};
    // Written with the listening port once the socket is bound (for `--listen HOST:0`).
    std::string portFile;
    // How long one request's database work may run before it is stopped (0: no limit).
    std::chrono::milliseconds queryTimeout{10000};
    // The folder of published packages, served read-only under /downloads/ (empty: none).
    std::string downloadsDir;
    // Lets callers other than this machine read /metrics (environment only: it is a secret).
    std::string metricsToken;
    // First superadmin (environment only, never a built-in value).
    std::string adminEmail;
    std::string adminPassword;
    std::string adminName;
};

// Reads flags, then the environment for what flags do not give. Throws std::invalid_argument
// with a message fit for the user.
Config parseConfig(const std::vector<std::string>& args);
std::string usage();

}  // namespace fleet::app
