/*
 * Builds the System Settings page, or an access-denied card in its place. The constructor asks the
 * access rules once and takes one of two paths; on the denied path neither list is created, and
 * their null pointers are what isDenied() and openOverride() go by. On the other path the settings
 * card and the rate overrides card are stacked under one header, which also carries a refresh
 * button.
 */
#include "screens/fleet/settings_screen.h"

#include "frame/cache/query_cache.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/page_header.h"
#include "frame/controls/refresh_button.h"
#include "screens/fleet/rate_overrides_list.h"
#include "screens/fleet/settings_list.h"
#include "shell/metrics.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

SettingsScreen::SettingsScreen(const frame::ScreenContext& context, FleetService service,
                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("settingsScreen"));
    // The check comes before any list is created: SettingsList sets its query key in its
    // constructor, so even a hidden list would already ask for data.
    if (!context.access.mayOpenSettings()) {
        buildAccessDenied(context);
        return;
    }
    buildScreen(context, service);
}

void SettingsScreen::buildAccessDenied(const frame::ScreenContext& context) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame(this);
    card->setProperty("role", QStringLiteral("card"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(metrics::kSpace2Xl, metrics::kSpace2Xl, metrics::kSpace2Xl,
                                   metrics::kSpace2Xl);
    cardLayout->addWidget(new frame::EmptyState(
        context.look, QStringLiteral("Access Denied"),
        QStringLiteral("Only superadmins and accounting can access system settings."),
        QStringLiteral("lock"), card));
    layout->addWidget(card);
    layout->addStretch(1);
}

void SettingsScreen::buildScreen(const frame::ScreenContext& context, FleetService service) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);

    auto* header = new frame::PageHeader(
        QStringLiteral("System Settings"),
        QStringLiteral(
            "Manage system configuration. Click on any setting to view its change history."),
        this);
    layout->addWidget(header);
    settings_ = new SettingsList(context, service, this);
    layout->addWidget(settings_);
    overrides_ = new RateOverridesList(context, service, this);
    layout->addWidget(overrides_);
    layout->addStretch(1);

    auto* refresh = new frame::RefreshButton(context.look, header);
    // The button works on the query owned by the settings list, so that list has to exist by now.
    refresh->addQuery(settings_->query());
    connect(refresh, &QPushButton::clicked, settings_->query(), &frame::Query::refetch);
    header->addAction(refresh);
}

void SettingsScreen::openOverride(const QJsonObject& rateOverride) {
    // Null while access is denied; the call then does nothing.
    if (overrides_)
        overrides_->openOverride(rateOverride);
}

}  // namespace brenmoor::screens
