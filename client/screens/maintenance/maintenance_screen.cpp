/*
 * Builds the maintenance screen: a header, two tab buttons and a stack holding the records page
 * and the off-road reasons page. The screen owns what the pages share, namely the trucks and
 * reasons queries and one RecordActions object, and passes them down. The queries get their keys
 * before the pages that use them are built. showTab then keeps the visible page and the look of
 * both buttons in step.
 */
#include "screens/maintenance/maintenance_screen.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/screen_blocks.h"
#include "screens/maintenance/maintenance_records_tab.h"
#include "screens/maintenance/off_road_reasons_tab.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brenmoor::screens {

// One RecordActions serves both pages, so records and reasons share a single set of busy ids; the
// reasons page negates its ids to keep them apart.
MaintenanceScreen::MaintenanceScreen(const frame::ScreenContext& context,
                                     MaintenanceService service, QWidget* parent)
    : QWidget(parent), context_(context), actions_(new frame::RecordActions(context, this)) {
    setObjectName(QStringLiteral("maintenanceScreen"));
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);

    // The reasons feed both tabs: their cards and the record form's choices.
    auto* reasons = new frame::Query(&context.cache, this);
    auto* trucks = new frame::Query(&context.cache, this);
    // This key is the name the reasons page lists as stale after a change, so the two must be
    // renamed together. One query feeds both pages, so a reason added on one can appear among the
    // choices on the other.
    reasons->setKey({QStringLiteral("off-road-reasons")},
                    frame::serviceFetch([service]() mutable { return service.reasons(); }));
    trucks->setKey({QStringLiteral("trucks"), QStringLiteral("all")},
                   frame::serviceFetch([service]() mutable { return service.trucks(); }));

    auto* header = new frame::PageHeader(QStringLiteral("Maintenance Management"),
                                         QStringLiteral("Track truck maintenance and off-road "
                                                        "incidents"),
                                         this);
    layout->addWidget(header);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(metrics::kSpaceSm);
    recordsTab_ = frame::makeButton(look, QStringLiteral("Maintenance Records"),
                                    QStringLiteral("wrench"), QStringLiteral("primary"), this);
    recordsTab_->setObjectName(QStringLiteral("recordsTab"));
    reasonsTab_ =
        frame::makeButton(look, QStringLiteral("Off-Road Reasons"),
                          QStringLiteral("triangle-alert"), QStringLiteral("secondary"), this);
    reasonsTab_->setObjectName(QStringLiteral("reasonsTab"));
    tabs->addWidget(recordsTab_);
    tabs->addWidget(reasonsTab_);
    tabs->addStretch(1);
    layout->addLayout(tabs);
    connect(recordsTab_, &QPushButton::clicked, this, [this]() { showTab(Tab::Records); });
    connect(reasonsTab_, &QPushButton::clicked, this, [this]() { showTab(Tab::Reasons); });

    pages_ = new QStackedWidget(this);
    records_ = new MaintenanceRecordsTab(context, service, actions_, trucks, reasons, pages_);
    reasons_ = new OffRoadReasonsTab(context, service, actions_, reasons, pages_);
    // The order matters: showTab selects the pages by position, 0 for records and 1 for reasons.
    pages_->addWidget(records_);
    pages_->addWidget(reasons_);
    layout->addWidget(pages_);
    layout->addStretch(1);

    auto* refresh = new frame::RefreshButton(look, this);
    refresh->setObjectName(QStringLiteral("refreshRecords"));
    // Refresh covers the records query alone; the trucks and reasons queries are not added to it.
    refresh->addQuery(records_->query());
    header->addAction(refresh);
    // Must come after the buttons and the stack exist, since showTab touches all three. It also
    // gives the icons their first selected and unselected colours.
    showTab(Tab::Records);
}

// Safe to call again for the tab already shown: it sets the same state. Anything other than
// Records selects the second page, so a third tab needs more than a new enum value.
void MaintenanceScreen::showTab(Tab tab) {
    pages_->setCurrentIndex(tab == Tab::Records ? 0 : 1);
    const bool records = tab == Tab::Records;
    setStyleProperty(recordsTab_, "variant",
                     records ? QStringLiteral("primary") : QStringLiteral("secondary"));
    setStyleProperty(reasonsTab_, "variant",
                     records ? QStringLiteral("secondary") : QStringLiteral("primary"));
    // The icon is made in a fixed colour, so it does not follow the button's variant and is
    // replaced on each switch: inverse on the selected primary button, secondary on the other.
    recordsTab_->setIcon(
        context_.look.icon(QStringLiteral("wrench"), records ? QStringLiteral("text-inverse")
                                                             : QStringLiteral("text-secondary")));
    reasonsTab_->setIcon(context_.look.icon(
        QStringLiteral("triangle-alert"),
        records ? QStringLiteral("text-secondary") : QStringLiteral("text-inverse")));
}

}  // namespace brenmoor::screens
