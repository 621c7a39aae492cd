/*
 * Builds a centred page with a badge, a heading, a line of text and two buttons that send the
 * router to the dashboard or to the login page. Everything is set up in the constructor; the view
 * keeps no pointers of its own, since Qt's parent tree owns the widgets.
 */
#include "shell/not_found_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/metrics.h"
#include "shell/router.h"

namespace brenmoor {

NotFoundView::NotFoundView(Router& router, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("notFound"));

    auto* badge = new QLabel(QStringLiteral("404"), this);
    badge->setObjectName(QStringLiteral("notFoundBadge"));
    badge->setAlignment(Qt::AlignCenter);

    auto* title = new QLabel(tr("Page Not Found"), this);
    title->setObjectName(QStringLiteral("notFoundTitle"));
    title->setAlignment(Qt::AlignCenter);

    auto* text =
        new QLabel(tr("The page you're looking for doesn't exist or has been moved."), this);
    text->setObjectName(QStringLiteral("notFoundText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);

    auto* toDashboard = new QPushButton(tr("Go to Dashboard"), this);
    toDashboard->setObjectName(QStringLiteral("notFoundDashboard"));
    toDashboard->setProperty("variant", QStringLiteral("primary"));
    toDashboard->setCursor(Qt::PointingHandCursor);
    // The router is the context object of the connection, so the connection ends when the router
    // is destroyed and the captured reference is not used after that.
    connect(toDashboard, &QPushButton::clicked, &router,
            [&router] { router.navigate(QStringLiteral("/dashboard")); });

    auto* toLogin = new QPushButton(tr("Login"), this);
    toLogin->setObjectName(QStringLiteral("notFoundLogin"));
    toLogin->setProperty("variant", QStringLiteral("secondary"));
    toLogin->setCursor(Qt::PointingHandCursor);
    connect(toLogin, &QPushButton::clicked, &router,
            [&router] { router.navigate(QStringLiteral("/login")); });

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(metrics::kSpaceMd);
    // Equal stretches on both sides keep the pair of buttons in the middle at any width.
    buttons->addStretch();
    buttons->addWidget(toDashboard);
    buttons->addWidget(toLogin);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                               metrics::kSpaceXl);
    layout->addStretch();
    // The alignment keeps the badge at its own width, while the heading and the text get the full
    // width and centre their words inside it.
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    layout->addSpacing(metrics::kSpaceXl);
    layout->addWidget(title);
    layout->addSpacing(metrics::kSpaceSm);
    layout->addWidget(text);
    layout->addSpacing(metrics::kSpace2Xl);
    // The button row was made without a parent; adding it here hands it to the outer layout.
    layout->addLayout(buttons);
    layout->addStretch();
}

}  // namespace brenmoor
