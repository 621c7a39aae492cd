#pragma once

#include <string>

#include <soci/soci.h>

#include "server/http/request_context.h"

namespace fleet::api {

struct SystemRoutes;

// A caller on this machine (the TCP peer is a loopback address), or one that gives the
// configured token as `Authorization: Bearer …`. The token is compared in constant time.
bool metricsAllowed(const http::RequestContext& ctx, const std::string& token);

// The service's metrics in the Prometheus text format: requests, latency, the handler pools,
// kept-answer hits and the mail outbox (once the service keeps one).
std::string metricsText(soci::session& db, const SystemRoutes& system);

}  // namespace fleet::api
