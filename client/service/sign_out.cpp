#include "service/sign_out.h"

#include "service/auth_service.h"
#include "service/service_reply.h"
#include "service/session.h"
#include "shell/router.h"

#include <QTimer>

#include <memory>
#include <utility>

namespace brenmoor {

void signOut(AuthService& auth, Session& session, Router& router, std::chrono::milliseconds wait) {
    // The session and the router outlive every screen, so the sign-out finishes even when the
    // screen that started it is gone by then. The client has no time limit, so a service that
    // accepts the call but never answers would keep the user signed in: after a short wait the
    // local sign-out goes ahead anyway.
    auto done = std::make_shared<bool>(false);
    auto finish = [done, &session, &router] {
        if (std::exchange(*done, true)) {
            return;
        }
        session.signOut();
        router.navigate(QStringLiteral("/login"));
    };
    auth.logout()->finally(&session, finish);
    QTimer::singleShot(wait, &session, finish);
}

}  // namespace brenmoor
