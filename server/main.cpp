#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/api/auth/accounts.h"
#include "server/api/auth/auth_api.h"
#include "server/api/auth/auth_service.h"
#include "server/api/books/books_routes.h"
#include "server/api/breakages/breakage_routes.h"
#include "server/api/fleet/fleet_routes.h"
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
#include "server/db/change_watch.h"
#include "server/db/database.h"
#include "server/domain/fleet/office_calendar.h"
#include "server/domain/login_throttle.h"
#include "server/domain/passwords.h"
#include "server/http/api_error.h"
#include "server/http/listener.h"
#include "server/http/log_line.h"
#include "server/http/worker_pool.h"

using namespace fleet;

namespace {
// Written beside the target and renamed over it, so a reader never sees a half-written port.
void writePortFile(const std::string& path, std::uint16_t port) {
    const std::string partial = path + ".partial-" + std::to_string(::getpid());
    {
        std::ofstream out(partial, std::ios::trunc);
        out << port << '\n';
        if (!out.flush()) {
            throw std::runtime_error("cannot write the port file " + path);
        }
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        throw std::runtime_error("cannot write the port file " + path);
    }
}

int run(const app::Config& config) {
    domain::initCrypto();
    // One clock for the whole service: handlers, rules, sign-in and the demo loader.
    const domain::Clock clock =
        config.today ? domain::clockStartingOn(*config.today) : domain::systemClock();
    http::RequestContext::useClock(clock);
    db::Database database(db::DatabaseUrl::parse(config.databaseUrl));
    app::prepareDatabase(*database.open(), config, clock);
    // Workers remember register versions and signed-in users while nothing has changed.
    if (const auto url = db::DatabaseUrl::parse(config.databaseUrl);
        url.dialect == db::Dialect::Postgresql) {
        db::ChangeWatch::workers().startPostgresql(db::libpqConnectString(url.target));
    } else {
        db::ChangeWatch::workers().startSqlite();
    }

    http::WorkerPool pool(database, config.workers, config.queryTimeout);
    http::WorkerPool publicPool(database, config.publicWorkers, config.queryTimeout);
    domain::LoginThrottle throttle({}, clock);
    api::AuthService auth(config.tokenLifetime, throttle, clock);
    api::Accounts accounts(database, clock, throttle);

    http::ApiRouter router(
        pool,
        [&auth](http::RequestContext& ctx) {
            auto token = ctx.bearerToken();
            if (!token) {
                throw http::Unauthorized();
            }
            return auth.authenticate(ctx.db(), *token);
        },
        config.listener.maxBodyBytes);
    router.setPublicPool(publicPool);
    http::RequestLimits limits;
    limits.maxBodyBytes = config.listener.maxBodyBytes;
    limits.queryBudget = config.queryTimeout;
    router.setLimits(limits);
    api::registerSystemRoutes(router);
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

    const std::string scheme = config.listener.tlsCert.empty() ? "http" : "https";
    http::runListener(config.listener, router.release(), [&](std::uint16_t port) {
        if (!config.portFile.empty()) {
            writePortFile(config.portFile, port);
        }
        http::logLine("fleet-service listening on " + scheme + "://" + config.listener.host + ':' +
                      std::to_string(port) + "/api/v1");
    });
    accounts.stop();
    pool.stop();
    publicPool.stop();
    db::ChangeWatch::workers().stop();
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    app::Config config;
    try {
        config = app::parseConfig(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "fleet-service: " << e.what() << "\n" << app::usage();
        return 2;
    }
    try {
        return run(config);
    } catch (const std::exception& e) {
        std::cerr << "fleet-service: " << e.what() << '\n';
        return 1;
    }
}
