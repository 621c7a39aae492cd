#pragma once

#include "frame/screen_context.h"
#include "screens/fleet/fleet_service.h"

#include <QJsonObject>
#include <QWidget>

namespace brenmoor::screens {

class RateOverridesList;
class SettingsList;

// System Settings: the global values with their dated history, and the named rate overrides
// attached to truck brands. Open to superadmins and accounting admins; everyone else sees
// "Access Denied" and nothing is fetched.
class SettingsScreen : public QWidget {
    Q_OBJECT

public:
    SettingsScreen(const frame::ScreenContext& context, FleetService service,
                   QWidget* parent = nullptr);

    bool isDenied() const { return settings_ == nullptr; }
    // Null while denied.
    SettingsList* settings() const { return settings_; }
    RateOverridesList* overrides() const { return overrides_; }
    void openOverride(const QJsonObject& rateOverride);  // an empty record creates

private:
    void buildAccessDenied(const frame::ScreenContext& context);
    void buildScreen(const frame::ScreenContext& context, FleetService service);

    SettingsList* settings_ = nullptr;
    RateOverridesList* overrides_ = nullptr;
};

}  // namespace brenmoor::screens
