/*
 * Declares a settings widget with two halves, global settings and rate overrides, and keeps a
 * separate query, row layout, side panel and form for each. Settings are identified by a string
 * key and overrides by a numeric id, and the toggle methods, the sets of open rows and the editing
 * fields all follow that split.
 */
#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/screen_context.h"
#include "screens/fleet/fleet_service.h"
#include "screens/fleet/fleet_ui.h"

#include <QJsonObject>
#include <QSet>
#include <QWidget>

// Forward declarations are enough here because these classes appear only as pointers, or as
// pointers in a list; code that calls into them needs the full headers.
class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace brenmoor::frame {
class Query;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// System Settings: the global values with their dated history, and the named rate overrides
// attached to truck brands. Open to superadmins and accounting admins; everyone else sees
// "Access Denied" and nothing is fetched.
class SettingsScreen : public QWidget {
    Q_OBJECT

public:
    SettingsScreen(const frame::ScreenContext& context, FleetService service,
                   QWidget* parent = nullptr);

    bool isDenied() const { return denied_; }
    void toggleSetting(const QString& key);
    void toggleOverride(qint64 id);
    void openSetting(const QJsonObject& setting);
    void openOverride(const QJsonObject& rateOverride);  // an empty record creates

private:
    void buildAccessDenied();
    void buildScreen();
    void showSettings();
    void showOverrides();
    QWidget* settingRow(const QJsonObject& setting);
    QWidget* overrideRow(const QJsonObject& rateOverride);
    QWidget* attachRow(const QJsonObject& rateOverride);
    void submitSetting();
    void submitOverride();

    // Context and service are held by value, so the members themselves do not refer back to the
    // constructor's arguments.
    frame::ScreenContext context_;
    FleetService service_;
    bool denied_ = false;

    frame::Query* settings_ = nullptr;
    frame::Query* overrides_ = nullptr;
    frame::Query* brands_ = nullptr;
    QVBoxLayout* settingRows_ = nullptr;
    QVBoxLayout* overrideRows_ = nullptr;
    // Holds setting keys rather than row widgets, so its contents do not depend on the lifetime of
    // the rows.
    QSet<QString> openSettings_;
    bool firstUnfolded_ = false;
    QSet<qint64> openOverrides_;
    qint64 attaching_ = 0;
    bool attachBusy_ = false;

    frame::SidePanel* settingPanel_ = nullptr;
    PanelForm settingForm_;
    QLabel* settingName_ = nullptr;
    QLabel* settingDescription_ = nullptr;
    QLineEdit* settingValue_ = nullptr;
    QString settingKey_;

    frame::SidePanel* overridePanel_ = nullptr;
    PanelForm overrideForm_;
    QLineEdit* overrideName_ = nullptr;
    QLineEdit* overrideRate_ = nullptr;
    QLineEdit* overrideDescription_ = nullptr;
    QWidget* brandTicks_ = nullptr;
    QList<QCheckBox*> ticks_;
    qint64 editingOverride_ = 0;
    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
