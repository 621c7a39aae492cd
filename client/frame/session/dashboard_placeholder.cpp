/*
 * Shows a centred card with the user's name and a sign-out button, built entirely in the
 * constructor. The session is read once at that point, and without a signed-in user a move to the
 * login page is queued. The button hands over to signOut with the services taken from the context.
 */
#include "frame/session/dashboard_placeholder.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "service/app_context.h"
#include "service/session.h"
#include "service/sign_out.h"
#include "shell/icon_library.h"
#include "shell/metrics.h"
#include "shell/router.h"
#include "shell/theme.h"

namespace brenmoor {

DashboardPlaceholder::DashboardPlaceholder(AppContext& context, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dashboardPlaceholder"));
    Session& session = context.session;
    Router& router = context.router;

    // Before the session is hydrated, a missing user does not yet count as signed out, so no
    // redirect is made.
    if (session.isHydrated() && !session.isAuthenticated()) {
        // The zero timer lets the constructor finish before the route changes, and is dropped if
        // this widget is destroyed first.
        QTimer::singleShot(0, this, [&router] { router.replace(QStringLiteral("/login")); });
    }

    auto* card = new QFrame(this);
    card->setProperty("role", QStringLiteral("card"));
    card->setFixedWidth(420);

    auto* title = new QLabel(tr("Dashboard"), card);
    title->setProperty("role", QStringLiteral("page-title"));
    // Without a user the name is empty, which can happen here because the card is still built when
    // a redirect is queued.
    const QString name = session.user() ? session.user()->name : QString();
    auto* who = new QLabel(tr("Signed in as %1").arg(name), card);
    who->setObjectName(QStringLiteral("dashboardUserName"));
    who->setProperty("role", QStringLiteral("page-subtitle"));

    auto* signOutButton = new QPushButton(tr("Sign out"), card);
    signOutButton->setObjectName(QStringLiteral("dashboardSignOut"));
    signOutButton->setProperty("variant", QStringLiteral("secondary"));
    signOutButton->setIcon(context.icons.icon(
        QStringLiteral("log-out"), context.theme.color(QStringLiteral("text-secondary"))));
    signOutButton->setCursor(Qt::PointingHandCursor);
    AuthService& auth = context.auth;
    // The lambda refers to the context's own objects, not to the local names, so they must outlive
    // this widget.
    connect(signOutButton, &QPushButton::clicked, this, [&auth, &session, &router, signOutButton] {
        // Disabled first, so a second click cannot start another sign-out.
        signOutButton->setEnabled(false);
        signOut(auth, session, router);
    });

    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                               metrics::kSpaceXl);
    layout->setSpacing(metrics::kSpaceSm);
    layout->addWidget(title);
    layout->addWidget(who);
    layout->addSpacing(metrics::kSpaceLg);
    layout->addWidget(signOutButton, 0, Qt::AlignLeft);

    auto* page = new QVBoxLayout(this);
    // Equal stretches above and below keep the card in the vertical middle.
    page->addStretch();
    page->addWidget(card, 0, Qt::AlignHCenter);
    page->addStretch();
}

}  // namespace brenmoor
