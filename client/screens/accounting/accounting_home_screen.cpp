/*
 * Lays out a grid of cards from a fixed table and opens a card's route when it is clicked. The
 * cards are plain frames without a click signal, so each one carries its route as a dynamic
 * property and has the screen as its event filter. eventFilter() reads the property back and
 * passes it to the router, so a new card needs only a new table row.
 */
#include "screens/accounting/accounting_home_screen.h"

#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "service/app_context.h"
#include "shell/metrics.h"
#include "shell/router.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// Plain C strings let the table be a compile-time constant; they become QStrings when the cards
// are built.
struct LinkCard {
    const char* title;
    const char* text;
    const char* route;
    const char* icon;
};

// Only text is read as UTF-8. The other columns go through fromLatin1() and should stay ASCII.
constexpr LinkCard kCards[] = {
    {"Chart of Accounts", "Manage account groups and ledger accounts in a hierarchical tree",
     "/dashboard/accounting/chart", "clipboard-list"},
    {"Vouchers", "Create and manage payment, receipt, journal, and other vouchers",
     "/dashboard/accounting/vouchers", "receipt"},
    {"Trial Balance", "View opening, period, and closing balances for all active ledgers",
     "/dashboard/accounting/trial-balance", "calculator"},
    {"Ledger Statement", "Per-ledger transaction history with running balance",
     "/dashboard/accounting/ledger", "file-text"},
    {"Ledger Mappings", "Configure which ledger accounts receive auto-posted voucher entries",
     "/dashboard/accounting/mappings", "filter"}};

constexpr int kPerRow = 3;

}  // namespace

AccountingHomeScreen::AccountingHomeScreen(const frame::ScreenContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("accountingHome"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);
    layout->addWidget(new frame::PageHeader(
        QStringLiteral("Accounting"),
        QStringLiteral("Double-entry bookkeeping, ledgers, and financial reports"), this));
    auto* grid = new QGridLayout;
    grid->setSpacing(metrics::kSpaceLg);
    int index = 0;
    for (const LinkCard& c : kCards) {
        auto* card = new QFrame(this);
        card->setProperty("role", QStringLiteral("card"));
        card->setProperty("route", QString::fromLatin1(c.route));
        card->setCursor(Qt::PointingHandCursor);
        card->setAccessibleName(QString::fromLatin1(c.title));
        auto* body = new QVBoxLayout(card);
        body->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                                 metrics::kSpaceXl);
        body->setSpacing(metrics::kSpaceSm);
        auto* icon = new QLabel(card);
        icon->setPixmap(context.look.pixmap(QString::fromLatin1(c.icon), 24,
                                            QStringLiteral("accent"), devicePixelRatioF()));
        body->addWidget(icon);
        auto* title = new QLabel(QString::fromLatin1(c.title), card);
        title->setProperty("role", QStringLiteral("card-title"));
        body->addWidget(title);
        auto* text = new QLabel(QString::fromUtf8(c.text), card);
        text->setProperty("role", QStringLiteral("muted"));
        text->setWordWrap(true);
        body->addWidget(text);
        // Keeps the content at the top when a longer neighbour makes the row taller.
        body->addStretch(1);
        // The filter sits on the card alone. Its labels ignore mouse events, which Qt then passes
        // up to the card, so a click on the icon or text counts too.
        card->installEventFilter(this);
        // Fills row by row: index 4 lands in row 1, column 1.
        grid->addWidget(card, index / kPerRow, index % kPerRow);
        ++index;
    }
    // Gives the three columns an equal share of the width, although the second row has just two
    // cards.
    for (int c = 0; c < kPerRow; ++c)
        grid->setColumnStretch(c, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
}

// Acts on release of the left button and returns true to end the event there. Other events, and
// objects with no route property, go on to the base class and are handled as usual.
bool AccountingHomeScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QString route = watched->property("route").toString();
        if (!route.isEmpty()) {
            context_.app.router.navigate(route);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace brenmoor::screens
