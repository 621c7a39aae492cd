#pragma once

#include "server/api/auth/account_mailer.h"
#include "server/api/auth/auth_service.h"
#include "server/domain/login_throttle.h"
#include "server/http/api_router.h"

namespace fleet::api {

// POST /auth/invite, POST /auth/invite/accept.
void registerInvitationRoutes(http::ApiRouter& router, AuthService& auth,
                              const AccountMailer& mailer);
// POST /auth/forgot-password, POST /auth/reset-password and the reset page a browser opens
// (GET and POST /reset-password, outside /api/v1). `throttle` counts the reset requests.
void registerRecoveryRoutes(http::ApiRouter& router, const AccountMailer& mailer,
                            domain::LoginThrottle& throttle);
// GET /admin/users, PUT and DELETE /admin/users/{id}, GET /admin/undelivered-mail.
void registerAdminUserRoutes(http::ApiRouter& router);
// PUT /auth/profile, PUT /auth/change-password. `throttle` is the sign-in throttle: a wrong
// current password counts as a failed sign-in.
void registerProfileRoutes(http::ApiRouter& router, domain::LoginThrottle& throttle);

}  // namespace fleet::api
