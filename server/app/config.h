#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "server/http/listener.h"

namespace fleet::app {

struct Config {
    http::ListenerConfig listener;
    std::string databaseUrl = "sqlite:var/fleet.db";
    bool demoData = false;
    std::size_t workers = 8;
    std::chrono::seconds tokenLifetime{std::chrono::hours(7 * 24)};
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
