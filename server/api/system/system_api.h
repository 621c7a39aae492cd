#pragma once

#include "server/http/api_router.h"

namespace fleet::api {

// GET /health: answers without a session, for start-up scripts and load balancers.
void registerSystemRoutes(http::ApiRouter& router);

}  // namespace fleet::api
