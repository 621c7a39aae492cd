/*
 * Turns the process environment and the command-line words into one Config. parseConfig starts
 * from the struct's defaults, lays the FLEET_ variables over them and then the flags, so a later
 * source replaces an earlier one. Both sources go through the same helpers, which check HOST:PORT
 * and number ranges and throw std::invalid_argument with text meant for the user. Rules that span
 * two settings are checked only after both sources are in. The default worker count comes from the
 * CPU budget of the process, not from the machine's size.
 */
#include "server/app/config.h"

#include "server/app/cpu_budget.h"

#include <algorithm>

#include <cstdlib>
#include <stdexcept>

namespace fleet::app {

namespace {
// An unset variable and one set to nothing both come back as "", so an empty FLEET_ variable
// leaves a default in place instead of failing.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Both bounds are inclusive, and `what` opens the error text, so pass the flag or variable name
// the user typed.
long long parseNumber(const std::string& text, const std::string& what, long long min,
                      long long max) {
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        // Text that is not a number, or too large for long long, joins the range failure below and
        // gets the same message.
        used = 0;
    }
    // stoll stops at the first character it cannot use: "12x" gives 12 with used = 2 against a
    // size of 3, and is refused. Empty text needs its own test because there used and size are
    // both 0.
    if (used != text.size() || text.empty() || value < min || value > max) {
        throw std::invalid_argument(what + " must be a whole number from " + std::to_string(min) +
                                    " to " + std::to_string(max));
    }
    return value;
}

// Splits at the last colon, so an IPv6 host keeps its own: "[::1]:8080" gives "[::1]" and "8080",
// and the brackets then come off to leave "::1". An empty host is refused here and an empty port
// by parseNumber.
void parseListen(const std::string& value, http::ListenerConfig& listener) {
    const auto colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        throw std::invalid_argument("--listen takes HOST:PORT");
    }
    std::string host = value.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    listener.host = host;
    listener.port =
        static_cast<std::uint16_t>(parseNumber(value.substr(colon + 1), "the port", 0, 65535));
}
}  // namespace

// A fixed text that is not derived from parseConfig, so an option or range changed there has to be
// changed here by hand.
std::string usage() {
    return "usage: fleet-service --listen HOST:PORT --database URL [--tls-cert FILE --tls-key "
           "FILE]\n"
           "                     [--demo-data] [--workers N] [--token-ttl-hours N]\n"
           "                     [--today YYYY-MM-DD] [--port-file PATH] [--query-timeout-ms N]\n"
           "                     [--downloads DIR]\n"
           "       fleet-service backup --database sqlite:PATH --to FILE\n"
           "       fleet-service restore --from FILE --database sqlite:PATH\n"
           "       fleet-service --version\n"
           "  URL is sqlite:PATH or postgresql://USER@HOST:PORT/DB\n"
           "  PORT 0 lets the system choose a free port; --port-file then tells which.\n"
           "environment: FLEET_ADMIN_EMAIL, FLEET_ADMIN_PASSWORD, FLEET_ADMIN_NAME create the "
           "first\n"
           "  superadmin when none exists; FLEET_TOKEN_TTL_HOURS sets the sign-in lifetime;\n"
           "  FLEET_LISTEN, FLEET_DATABASE_URL, FLEET_TLS_CERT, FLEET_TLS_KEY and "
           "FLEET_DOWNLOADS_DIR\n"
           "  stand for the flags of the same meaning; FLEET_METRICS_TOKEN lets other machines "
           "read\n"
           "  /metrics with it as a bearer token.\n"
           "--today is for tests and demonstrations: the clock starts on that office day at the\n"
           "  current time of day and runs on from there.\n";
}

// Two per usable CPU, held between 4 and 32: 1 CPU gives 4, 8 give 16, and 20 give 32 instead of
// 40.
std::size_t defaultWorkers() {
    const std::size_t cores = usableCpus();
    return std::clamp<std::size_t>(2 * cores, 4, 32);
}

Config parseConfig(const std::vector<std::string>& args) {
    Config config;
    // The service unit passes its settings through an environment file, so the database URL
    // (which may hold a password) never shows in the process list; flags still win.
    if (auto listen = env("FLEET_LISTEN"); !listen.empty()) {
        parseListen(listen, config.listener);
    }
    if (auto url = env("FLEET_DATABASE_URL"); !url.empty()) {
        config.databaseUrl = url;
    }
    config.listener.tlsCert = env("FLEET_TLS_CERT");
    config.listener.tlsKey = env("FLEET_TLS_KEY");
    config.downloadsDir = env("FLEET_DOWNLOADS_DIR");
    config.metricsToken = env("FLEET_METRICS_TOKEN");
    if (auto ttl = env("FLEET_TOKEN_TTL_HOURS"); !ttl.empty()) {
        config.tokenLifetime =
            std::chrono::hours(parseNumber(ttl, "FLEET_TOKEN_TTL_HOURS", 1, 24LL * 365));
    }
    // Flags are applied in the order given, so the last of a repeated flag wins.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Steps i onto the value, so the loop does not read it as an option. The value is taken as
        // it stands, even when it starts with "--".
        auto next = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw std::invalid_argument(arg + " needs a value");
            }
            return args[++i];
        };
        if (arg == "--listen") {
            parseListen(next(), config.listener);
        } else if (arg == "--database") {
            config.databaseUrl = next();
        } else if (arg == "--tls-cert") {
            config.listener.tlsCert = next();
        } else if (arg == "--tls-key") {
            config.listener.tlsKey = next();
        } else if (arg == "--demo-data") {
            config.demoData = true;
        } else if (arg == "--today") {
            const std::string& text = next();
            config.today = brenmoor::common::Date::parse(text);
            // parse gives an empty optional for text that is no date, so that test must come
            // before year() is read.
            if (!config.today || config.today->year() < 1900 || config.today->year() > 2100) {
                throw std::invalid_argument("--today takes a date YYYY-MM-DD (years 1900 to 2100)");
            }
        } else if (arg == "--workers") {
            config.workers = static_cast<std::size_t>(parseNumber(next(), "--workers", 1, 256));
        } else if (arg == "--downloads") {
            config.downloadsDir = next();
        } else if (arg == "--port-file") {
            config.portFile = next();
        } else if (arg == "--query-timeout-ms") {
            // 0 is allowed and lifts the limit; the upper bound is one hour.
            config.queryTimeout =
                std::chrono::milliseconds(parseNumber(next(), "--query-timeout-ms", 0, 3600000));
        } else if (arg == "--token-ttl-hours") {
            config.tokenLifetime =
                std::chrono::hours(parseNumber(next(), "--token-ttl-hours", 1, 24LL * 365));
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    }
    // Checked after both sources, so a certificate from the environment may pair with a key from a
    // flag. Neither being set is fine.
    if (config.listener.tlsCert.empty() != config.listener.tlsKey.empty()) {
        throw std::invalid_argument("--tls-cert and --tls-key go together");
    }
    config.adminEmail = env("FLEET_ADMIN_EMAIL");
    config.adminPassword = env("FLEET_ADMIN_PASSWORD");
    config.adminName = env("FLEET_ADMIN_NAME");
    return config;
}

}  // namespace fleet::app
