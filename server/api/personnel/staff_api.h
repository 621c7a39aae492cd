#pragma once

#include "server/http/api_router.h"

namespace fleet::api {

// /staff: the staff register, its status and truck history, and its CSV exports.
void registerStaffRoutes(http::ApiRouter& router);

}  // namespace fleet::api
