/*
 * Starts the fleet service or, for two subcommands, copies a SQLite database and exits. `main`
 * sorts the arguments and turns failures into exit codes, and `run` does the serving. `run`
 * prepares the database before the worker pools open their sessions, hangs the routes on one
 * router and then hands that router to the listener. Stopping goes the other way: requests are
 * drained while the pools still work, and after that the pools and the change watch are stopped.
 */
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/api/archive/archive_routes.h"
#include "server/api/audit/audit_api.h"
#include "server/api/auth/accounts.h"
#include "server/api/auth/auth_api.h"
#include "server/api/auth/auth_service.h"
#include "server/api/books/books_routes.h"
#include "server/api/breakages/breakage_routes.h"
#include "server/api/fleet/fleet_routes.h"
#include "server/api/imports/import_api.h"
#include "server/api/inventory/inventory_routes.h"
#include "server/api/maintenance/maintenance_routes.h"
#include "server/api/payroll/payroll_routes.h"
#include "server/api/personnel/department_api.h"
#include "server/api/personnel/staff_api.h"
#include "server/api/reports/report_routes.h"
#include "server/api/system/system_api.h"
#include "server/api/trips/trip_routes.h"
#include "server/app/config.h"
#include "server/app/first_run.h"
#include "server/app/sqlite_backup.h"
#include "server/db/change_watch.h"
#include "server/db/database.h"
#include "server/db/migrations.h"
#include "server/domain/fleet/office_calendar.h"
#include "server/domain/login_throttle.h"
#include "server/domain/passwords.h"
#include "server/http/api_error.h"
#include "server/http/listener.h"
#include "server/http/log_line.h"
#include "server/http/request_metrics.h"
#include "server/http/worker_pool.h"

using namespace fleet;

namespace {
// Written beside the target and renamed over it, so a reader never sees a half-written port.
void writePortFile(const std::string& path, std::uint16_t port) {
    // The process id keeps two processes that share a target from writing the same partial file.
    // Staying in the target's directory keeps the rename on one filesystem, which it needs to
    // replace the file in one step.
    const std::string partial = path + ".partial-" + std::to_string(::getpid());
    {
        std::ofstream out(partial, std::ios::trunc);
        out << port << '\n';
        // Flushing here brings a full disk to light; left to the destructor, a failed write would
        // go unnoticed and the rename would publish an incomplete file.
        if (!out.flush()) {
            throw std::runtime_error("cannot write the port file " + path);
        }
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        throw std::runtime_error("cannot write the port file " + path);
    }
}

// `backup --database URL --to FILE` and `restore --from FILE --database URL`.
int copyCommand(const std::vector<std::string>& args) {
    std::string database;
    std::string file;
    const bool backup = args[0] == "backup";
    // The flag depends on the direction, so `backup --from x` is refused rather than read as a
    // target.
    const std::string fileFlag = backup ? "--to" : "--from";
    // A flag counts only when a value follows it. For `backup --database`, i is 1 and the size 2,
    // so the last branch reports `--database` as unexpected. A repeated flag keeps its last value.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (i + 1 < args.size() && args[i] == "--database") {
            database = args[++i];
        } else if (i + 1 < args.size() && args[i] == fileFlag) {
            file = args[++i];
        } else {
            std::cerr << "fleet-service " << args[0] << ": unexpected " << args[i] << '\n'
                      << app::usage();
            return 2;
        }
    }
    // An empty value, as in `--to ""`, is treated like a missing flag.
    if (database.empty() || file.empty()) {
        std::cerr << "fleet-service " << args[0] << " needs --database and " << fileFlag << '\n'
                  << app::usage();
        return 2;
    }
    // A copy that fails returns 1, while the argument errors above return 2, so a script can tell
    // them apart.
    try {
        if (backup) {
            app::SqliteBackup::backup(database, file);
        } else {
            app::SqliteBackup::restore(file, database);
        }
    } catch (const std::exception& e) {
        std::cerr << "fleet-service " << args[0] << ": " << e.what() << '\n';
        return 1;
    }
    std::cout << (backup ? "backed up to " + file : "restored from " + file) << '\n';
    return 0;
}

// Stopping: the requests under way (and any a balancer still sends on an open connection) are
// answered, each closing its connection, until the pools have been idle for a moment or 20
// seconds have passed. A rolling restart then fails no request.
void drainRequests(http::ApiRouter& router, const std::vector<const http::WorkerPool*>& pools) {
    router.drain();
    // The steady clock keeps the limit at 20 seconds even if the system time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int idleChecks = 0;
    // Five idle checks in a row, 20 ms apart, make about 100 ms of quiet. One busy check sets the
    // count back to 0.
    while (idleChecks < 5 && std::chrono::steady_clock::now() < deadline) {
        bool idle = true;
        for (const auto* pool : pools) {
            const auto load = pool->load();
            // `load` reads both counts under the lock a worker holds while it moves a task from
            // the queue to busy, so a task cannot slip between them unseen.
            idle = idle && load.inUse == 0 && load.waiting == 0;
        }
        idleChecks = idle ? idleChecks + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int run(const app::Config& config) {
    domain::initCrypto();
    // One clock for the whole service: handlers, rules, sign-in and the demo loader.
    const domain::Clock clock =
        config.today ? domain::clockStartingOn(*config.today) : domain::systemClock();
    http::RequestContext::useClock(clock);
    db::Database database(db::DatabaseUrl::parse(config.databaseUrl));
    // The session is a temporary that lives until this statement ends, so preparation is over and
    // its connection released before the pools open theirs.
    app::prepareDatabase(*database.open(), config, clock);
    // Workers remember register versions and signed-in users while nothing has changed.
    if (const auto url = db::DatabaseUrl::parse(config.databaseUrl);
        url.dialect == db::Dialect::Postgresql) {
        db::ChangeWatch::workers().startPostgresql(db::libpqConnectString(url.target));
    } else {
        db::ChangeWatch::workers().startSqlite();
    }

    // The constructor opens its sessions at once, so the two pools together hold `workers` +
    // `publicWorkers` connections, and a database that cannot be reached throws before the service
    // listens. Both pools keep a reference to `database`, which is declared earlier and so
    // outlives them.
    http::WorkerPool pool(database, config.workers, config.queryTimeout);
    http::WorkerPool publicPool(database, config.publicWorkers, config.queryTimeout);
    domain::LoginThrottle throttle({}, clock);
    api::AuthService auth(config.tokenLifetime, throttle, clock);
    api::Accounts accounts(database, clock, throttle);

    http::ApiRouter router(
        pool,
        [&auth](http::RequestContext& ctx) {
            auto token = ctx.bearerToken();
            // A request without a token is turned away before `auth` is asked to look anything up.
            if (!token) {
                throw http::Unauthorized();
            }
            return auth.authenticate(ctx.db(), *token);
        },
        config.listener.maxBodyBytes);
    router.setPublicPool(publicPool);
    http::RequestLimits limits;
    limits.maxBodyBytes = config.listener.maxBodyBytes;
    // The same limit is given to the pools for their sessions and here as the budget of a request.
    limits.queryBudget = config.queryTimeout;
    router.setLimits(limits);
    http::RequestMetrics metrics;
    router.setMetrics(metrics);
    const api::DownloadFolder downloads(config.downloadsDir, BRENMOOR_VERSION);
    api::registerSystemRoutes(
        router,
        api::SystemRoutes{
            downloads, metrics, {{"main", &pool}, {"public", &publicPool}}, config.metricsToken});
    api::registerAuthRoutes(router, auth);
    accounts.registerRoutes(router, auth);
    api::registerStaffRoutes(router);
    api::registerDepartmentRoutes(router);
    api::registerTruckModelRoutes(router);
    api::registerTruckBrandRoutes(router);
    api::registerProductRoutes(router);
    api::registerTruckRoutes(router);
    api::registerSettingsRoutes(router);
    api::registerRateOverrideRoutes(router);
    api::registerTripRoutes(router);
    api::registerMaintenanceRoutes(router);
    api::registerInventoryRoutes(router);
    api::registerBreakageRoutes(router);
    api::registerBooksRoutes(router);
    api::registerPayrollRoutes(router);
    api::reports::registerReportRoutes(router, clock);
    api::registerArchiveRoutes(router);
    api::registerImportRoutes(router);
    api::registerAuditRoutes(router);

    const std::string scheme = config.listener.tlsCert.empty() ? "http" : "https";
    http::runListener(
        config.listener, router.release(),
        [&](std::uint16_t port) {
            // The port comes from the listener, not from the configuration, and the file is
            // written before the log line announces the service.
            if (!config.portFile.empty()) {
                writePortFile(config.portFile, port);
            }
            http::logLine("fleet-service listening on " + scheme + "://" + config.listener.host +
                          ':' + std::to_string(port) + "/api/v1");
        },
        [&] {
            // Draining polls the pools and waits for their workers to finish, so it has to come
            // before the `stop` calls below.
            drainRequests(router, {&pool, &publicPool});
        });
    accounts.stop();
    // `stop` joins the workers, and a worker leaves its loop only when the queue is empty, so
    // tasks already posted still run.
    pool.stop();
    publicPool.stop();
    db::ChangeWatch::workers().stop();
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "fleet-service " << BRENMOOR_VERSION << '\n';
        return 0;
    }
    if (args.size() == 1 && args[0] == "--help") {
        std::cout << app::usage();
        return 0;
    }
    // Handled before `parseConfig`, so copying a database needs no service configuration.
    if (!args.empty() && (args[0] == "backup" || args[0] == "restore")) {
        return copyCommand(args);
    }
    app::Config config;
    try {
        config = app::parseConfig(args);
    } catch (const std::invalid_argument& e) {
        std::cerr << "fleet-service: " << e.what() << "\n" << app::usage();
        return 2;
    }
    try {
        return run(config);
    } catch (const db::NewerSchema& e) {
        // Handlers are tried in order, so this one stands before the general one to keep its own
        // exit code, 3.
        std::cerr << "fleet-service: " << e.what() << '\n';
        return 3;
    } catch (const std::exception& e) {
        std::cerr << "fleet-service: " << e.what() << '\n';
        return 1;
    }
}
