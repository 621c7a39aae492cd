#include "frame/dashboard/placeholder_screen.h"

#include "frame/controls/empty_state.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/nav/route_table.h"
#include "frame/screen_context.h"
#include "service/app_context.h"
#include "shell/metrics.h"
#include "shell/router.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::frame {

namespace {

// Plain character pointers let the table be a compile-time constant. A row puts a button on the
// page whose path is from, and the button leads to to.
struct RelatedLink {
    const char* from;
    const char* label;
    const char* icon;
    const char* to;
};

// Pages reached only from inside other screens get a way in from the screens that lead there.
constexpr RelatedLink kRelated[] = {
    {"/dashboard/trips", "Trip Tracking", "map-pin", "/dashboard/trips/tracking"},
    {"/dashboard/reports", "Tracking Report", "route", "/dashboard/reports/tracking"},
    {"/dashboard/reports", "Profit & Loss", "chart-column", "/dashboard/accounting/pnl"},
    {"/dashboard/reports", "Service Compliance", "shield-check", "/dashboard/service-compliance"},
};

}  // namespace

PlaceholderScreen::PlaceholderScreen(const ScreenContext& context, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("placeholderScreen"));
    const RouteInfo* info = findRoute(context.route.path);
    // A path missing from the route table serves as its own title, so the header is never left
    // without one.
    const QString title = info != nullptr ? info->title : context.route.path;

    auto* header = new PageHeader(title, QString(), this);
    Router* router = &context.app.router;
    for (const RelatedLink& link : kRelated) {
        // The whole path must match, so subpages do not inherit links: /dashboard/reports gets
        // three buttons, /dashboard/trips one, and /dashboard/trips/tracking none.
        if (context.route.path != QLatin1String(link.from))
            continue;
        auto* button = new QPushButton(QString::fromUtf8(link.label), header);
        button->setProperty("variant", QStringLiteral("secondary"));
        button->setIcon(
            context.look.icon(QString::fromLatin1(link.icon), QStringLiteral("text-secondary")));
        button->setCursor(Qt::PointingHandCursor);
        const QString to = QString::fromLatin1(link.to);
        // Captures the router pointer and its own copy of the path, because the click comes long
        // after the constructor and its context parameter are gone.
        connect(button, &QPushButton::clicked, this, [router, to]() { router->navigate(to); });
        header->addAction(button);
    }

    auto* card = new QFrame(this);
    card->setProperty("role", QStringLiteral("card"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->addWidget(new EmptyState(context.look, QStringLiteral("Coming soon"),
                                         QStringLiteral("This screen is being built and will "
                                                        "appear here in a coming version."),
                                         QStringLiteral("clipboard-list"), card));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);
    layout->addWidget(header);
    layout->addWidget(card);
    // Keeps the header and card together at the top instead of spreading them over the height.
    layout->addStretch(1);
}

}  // namespace brenmoor::frame
