#include "service/sign_out.h"

#include "service/auth_service.h"
#include "service/service_reply.h"
#include "service/session.h"
#include "shell/router.h"

namespace brenmoor {

void signOut(AuthService& auth, Session& session, Router& router) {
    // The session and the router outlive every screen, so the sign-out finishes even when the
    // screen that started it is gone by then.
    auth.logout()->finally(&session, [&session, &router] {
        session.signOut();
        router.navigate(QStringLiteral("/login"));
    });
}

}  // namespace brenmoor
