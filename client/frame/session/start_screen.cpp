#include "frame/session/start_screen.h"

#include <QTimer>

#include "service/session.h"
#include "shell/router.h"

namespace brenmoor {

StartScreen::StartScreen(Session& session, Router& router, QWidget* parent)
    : StartPlaceholder(parent), m_session(session), m_router(router) {
    connect(&m_session, &Session::authenticatedChanged, this, &StartScreen::moveOn);
    // Leave once the placeholder is up, not from inside the router's own screen change.
    QTimer::singleShot(0, this, &StartScreen::moveOn);
}

void StartScreen::moveOn() {
    m_router.replace(m_session.isAuthenticated() ? QStringLiteral("/dashboard")
                                                 : QStringLiteral("/login"));
}

}  // namespace brenmoor
