#pragma once

#include "server/http/api_router.h"

namespace fleet::api {

// GET /archive and POST /archive/:kind/:id/restore: the deleted records of every restorable
// kind, and their return. Superadmin only.
void registerArchiveRoutes(http::ApiRouter& router);

}  // namespace fleet::api
