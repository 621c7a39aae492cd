#pragma once

#include <functional>
#include <string>

#include "server/api/system/download_folder.h"
#include "server/http/api_router.h"
#include "server/http/request_metrics.h"
#include "server/http/worker_pool.h"

namespace fleet::api {

// What the service's own routes report on.
struct SystemRoutes {
    const DownloadFolder& downloads;
    const http::RequestMetrics& metrics;
    // The handler pools by name ("main", "public"), for their load.
    std::vector<std::pair<std::string, const http::WorkerPool*>> pools;
    // A caller other than this machine needs it to read /metrics; empty: this machine only.
    std::string metricsToken;
};

// GET /health: answers without a session, for start-up scripts and load balancers.
// GET /downloads/ and /downloads/<file>: the published packages, to anyone.
// GET /metrics: Prometheus text, to this machine or to the holder of the metrics token.
void registerSystemRoutes(http::ApiRouter& router, const SystemRoutes& system);

}  // namespace fleet::api
