#pragma once

#include "server/http/api_router.h"

namespace fleet::api {

// /departments: the departments staff belong to.
void registerDepartmentRoutes(http::ApiRouter& router);

}  // namespace fleet::api
