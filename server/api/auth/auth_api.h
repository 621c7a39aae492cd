#pragma once

#include "server/domain/auth_service.h"
#include "server/http/api_router.h"

namespace fleet::api {

// POST /auth/login, POST /auth/logout, GET /auth/profile.
void registerAuthRoutes(http::ApiRouter& router, domain::AuthService& auth);

}  // namespace fleet::api
