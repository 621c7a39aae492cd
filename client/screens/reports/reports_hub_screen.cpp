/*
 * Lays out the reports landing page: a grid of link cards on top, then a row of tabs over a stack
 * of on-demand analyses. The constructor does all the work, and afterwards only signals drive the
 * screen: a card click navigates by route, and a tab change brings up the stack page of the same
 * index. Tabs, pages and analyses_ are filled in one loop so that their indexes agree. The look-up
 * lists are registered first because each analysis tab is handed a reference to them.
 */
#include "screens/reports/reports_hub_screen.h"

#include "frame/analysis/analysis_tab.h"
#include "frame/analysis/lookup_lists.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "screens/reports/hub_analyses.h"
#include "service/app_context.h"
#include "shell/metrics.h"
#include "shell/router.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// Holds plain string literals so that the table below can be constexpr; they become QStrings only
// when the cards are built.
struct LinkCard {
    const char* title;
    const char* text;
    const char* icon;
    const char* route;
};

// The P&L card opens the reports route, which forwards to the Profit & Loss screen.
constexpr LinkCard kLinks[] = {
    {"Service Compliance",
     "Track truck service schedules, compliance status, and overdue maintenance", "shield-check",
     "/dashboard/service-compliance"},
    {"Tracking Report", "Weekly trip tracking with distance, fuel usage, and comparison charts",
     "route", "/dashboard/reports/tracking"},
    {"Income Report", "Weekly income by section with editable freight, fuel, and finalization",
     "banknote", "/dashboard/reports/income"},
    {"Retirement Report",
     "Weekly expense retirement with major costs and auto-linked income values", "receipt",
     "/dashboard/reports/retirement"},
    {"Profit & Loss", "Weekly P&L by fleet type with auto-populated income, diesel, and expenses",
     "chart-column", "/dashboard/reports/pnl"},
    {"Operational Budget", "Weekly operational budget with expected vs actual comparisons",
     "wallet", "/dashboard/reports/budget"},
};

// Sets the role as a dynamic property straight after creation, before the label is first shown, so
// no repolish is needed.
QLabel* label(const QString& text, const QString& role, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setProperty("role", role);
    return l;
}

}  // namespace

// Takes `reports` by value and copies it into the look-up callbacks. The copies share one
// ServiceClient by reference, so that client has to outlive this screen.
ReportsHubScreen::ReportsHubScreen(const frame::ScreenContext& context, ReportsService reports,
                                   QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("reportsHubScreen"));
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);
    layout->addWidget(
        new frame::PageHeader(QStringLiteral("Reports"),
                              QStringLiteral("Generate and view comprehensive reports"), this));

    auto* links = new QGridLayout;
    links->setSpacing(metrics::kSpaceLg);
    int at = 0;
    for (const LinkCard& link : kLinks) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("quickAction"));
        button->setProperty("variant", QStringLiteral("secondary"));
        button->setCursor(Qt::PointingHandCursor);
        // The button has no text of its own, since its words are child labels, so assistive tools
        // need the name set here.
        button->setAccessibleName(QString::fromUtf8(link.title));
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceMd, metrics::kSpaceLg,
                                metrics::kSpaceMd);
        row->setSpacing(metrics::kSpaceMd);
        auto* mark = new QLabel(button);
        mark->setPixmap(look.icon(QString::fromLatin1(link.icon), QStringLiteral("accent"))
                            .pixmap(metrics::kIconSize, metrics::kIconSize));
        auto* words = new QVBoxLayout;
        words->setSpacing(metrics::kSpaceXs);
        auto* title = label(QString::fromUtf8(link.title), QStringLiteral("card-title"), button);
        auto* line = label(QString::fromUtf8(link.text), QStringLiteral("muted"), button);
        line->setWordWrap(true);
        words->addWidget(title);
        words->addWidget(line);
        row->addWidget(mark, 0, Qt::AlignTop);
        row->addLayout(words, 1);
        // Without this the labels would be what the mouse meets; now hovering and clicking
        // anywhere on the card reach the button.
        for (QLabel* part : {mark, title, line})
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Vertically the size hint is the least height and the card may grow, so cards in one grid
        // row can share the tallest one's height.
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        // Made into a QString of its own so that the click handler captures the route by value and
        // does not depend on the loop variable.
        const QString route = QString::fromLatin1(link.route);
        connect(button, &QPushButton::clicked, this,
                [this, route]() { context_.app.router.navigate(route); });
        // Fills three columns row by row: the fifth card has `at` 4 and lands in row 1, column 1.
        links->addWidget(button, at / 3, at % 3);
        ++at;
    }
    // Equal stretch shares the width evenly, whatever the length of the texts.
    for (int c = 0; c < 3; ++c)
        links->setColumnStretch(c, 1);
    layout->addLayout(links);

    lookups_ = new frame::analysis::LookupLists(this);
    // The lambdas are mutable because the page calls are not const and each lambda works on its
    // own copy of `reports`. The last argument names the JSON field, which for trucks is the plate
    // number and for the others the name.
    lookups_->add(
        QStringLiteral("trucks"), [reports](int page) mutable { return reports.trucksPage(page); },
        QStringLiteral("plate_number"));
    lookups_->add(
        QStringLiteral("drivers"),
        [reports](int page) mutable { return reports.driversPage(page); }, QStringLiteral("name"));
    lookups_->add(
        QStringLiteral("products"),
        [reports](int page) mutable { return reports.productsPage(page); }, QStringLiteral("name"));

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("reportsHubTabs"));
    tabs_->setProperty("role", QStringLiteral("tabs"));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    stack_ = new QStackedWidget(this);
    // The order here fixes the tab indexes. The profit right is also passed into the trip
    // analysis, so it affects more than the tab added below.
    QList<std::pair<QString, frame::analysis::AnalysisDeclaration>> declared{
        {QStringLiteral("Trip Reports"), tripAnalysis(reports, context.access.seesProfit())},
        {QStringLiteral("Breakage Reports"), breakageAnalysis(reports)},
        {QStringLiteral("Maintenance Reports"), maintenanceAnalysis(reports)}};
    // Appended last, so the first three indexes are the same for every user and index 3 exists
    // only for those who may see profit.
    if (context.access.seesProfit())
        declared.append({QStringLiteral("Profitability"), profitabilityAnalysis(reports)});
    for (const auto& [text, declaration] : declared) {
        tabs_->addTab(text);
        auto* tab =
            new frame::analysis::AnalysisTab(declaration, look, context.app.notifier,
                                             context.downloads, context.clock, *lookups_, stack_);
        analyses_.append(tab);
        stack_->addWidget(tab);
    }
    // A hidden tab's result must not make the open one as tall as itself.
    const auto fit = [this](int open) {
        // The stack's size hint leaves out pages whose policy is Ignored. The policies are set
        // before the switch, so the new page is already measured when adjustSize() runs.
        for (int i = 0; i < stack_->count(); ++i)
            stack_->widget(i)->setSizePolicy(
                QSizePolicy::Preferred, i == open ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        stack_->setCurrentIndex(open);
        stack_->adjustSize();
    };
    // Connected after the tabs are added, because QTabBar already reports a change when it gets
    // its first tab and the stack would have no page yet. The first fit is therefore made by hand
    // below.
    connect(tabs_, &QTabBar::currentChanged, stack_, fit);
    fit(0);
    layout->addWidget(tabs_);
    layout->addWidget(stack_);
    layout->addStretch(1);
}

}  // namespace brenmoor::screens
