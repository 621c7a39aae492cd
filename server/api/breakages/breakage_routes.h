#pragma once

#include "server/http/api_router.h"

namespace fleet::api {

// /breakages/weekly (the entry of each trip product) and /reports/breakages (the weekly and
// monthly reports, the report weeks, the analytics of each breakage group and their summary).
void registerBreakageRoutes(http::ApiRouter& router);

}  // namespace fleet::api
