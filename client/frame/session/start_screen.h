#pragma once

#include "shell/start_placeholder.h"

namespace brenmoor {

class Router;
class Session;

// "/": the start placeholder, which moves on to /dashboard or /login as soon as it is up and
// again whenever the sign-in state changes.
class StartScreen : public StartPlaceholder {
    Q_OBJECT
public:
    StartScreen(Session& session, Router& router, QWidget* parent = nullptr);

private:
    void moveOn();

    Session& m_session;
    Router& m_router;
};

}  // namespace brenmoor
