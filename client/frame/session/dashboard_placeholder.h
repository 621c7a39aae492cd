#pragma once

#include <QWidget>

namespace brenmoor {

struct AppContext;

// Stands at /dashboard until the dashboard frame registers its own routes: the signed-in user's
// name and a sign-out button. Without a session it moves to /login.
class DashboardPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit DashboardPlaceholder(AppContext& context, QWidget* parent = nullptr);
};

}  // namespace brenmoor
