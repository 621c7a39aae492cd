#pragma once

#include "server/http/api_router.h"

namespace fleet::api {

// GET /audit (filtered pages, newest first), GET /audit/:kind/:id (one record's history) and
// GET /audit/verify (whether the chain is intact). The superadmin reads every kind; the
// accounting admin the books' kinds only.
void registerAuditRoutes(http::ApiRouter& router);

}  // namespace fleet::api
