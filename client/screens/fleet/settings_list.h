#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/screen_blocks.h"
#include "frame/screen_context.h"
#include "screens/fleet/fleet_service.h"

#include <QJsonObject>
#include <QSet>
#include <QWidget>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace brenmoor::frame {
class Query;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The "Settings" card: each global value folding open to its dated history (the first open at
// the start), and the side panel that gives a value a new one from today.
class SettingsList : public QWidget {
    Q_OBJECT

public:
    SettingsList(const frame::ScreenContext& context, FleetService service,
                 QWidget* parent = nullptr);

    frame::Query* query() const { return settings_; }
    void toggleSetting(const QString& key);
    void openSetting(const QJsonObject& setting);

private:
    void showSettings();
    QWidget* settingRow(const QJsonObject& setting);
    void submitSetting();

    frame::ScreenContext context_;
    FleetService service_;
    frame::Query* settings_;
    QVBoxLayout* settingRows_;
    QSet<QString> openSettings_;
    bool firstUnfolded_ = false;

    frame::FloatingWidgets floating_;
    frame::SidePanel* settingPanel_ = nullptr;
    frame::PanelForm settingForm_;
    QLabel* settingName_ = nullptr;
    QLabel* settingDescription_ = nullptr;
    QLineEdit* settingValue_ = nullptr;
    QString settingKey_;
};

}  // namespace brenmoor::screens
