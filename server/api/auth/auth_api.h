#pragma once

#include "server/api/auth/auth_service.h"
#include "server/http/api_router.h"

namespace fleet::api {

// The answer of GET /auth/profile for `user`, written straight out: the same bytes as
// Reply::ok(userJson(user)) without building the tree.
http::Reply profileReply(const domain::User& user);

// POST /auth/login, POST /auth/logout, GET /auth/profile.
void registerAuthRoutes(http::ApiRouter& router, AuthService& auth);

}  // namespace fleet::api
