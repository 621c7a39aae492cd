#pragma once

#include "server/api/auth/auth_service.h"
#include "server/http/api_router.h"

namespace fleet::api {

// POST /auth/login, POST /auth/logout, GET /auth/profile.
void registerAuthRoutes(http::ApiRouter& router, AuthService& auth);

}  // namespace fleet::api
