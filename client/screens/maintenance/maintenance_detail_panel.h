#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/screen_context.h"

#include <QJsonObject>
#include <QObject>

class QLabel;
class QWidget;

namespace brenmoor::frame {
class SidePanel;
}

namespace brenmoor::screens {

// "Maintenance Record Details": one record read in a side panel, with "Edit Record".
class MaintenanceDetailPanel : public QObject {
    Q_OBJECT

public:
    MaintenanceDetailPanel(const frame::ScreenContext& context, QObject* parent = nullptr);

    void open(const QJsonObject& record);
    frame::SidePanel* panel() const { return panel_; }

    // A label over its value, as the detail and the reason cards show them.
    static QWidget* item(const QString& label, QWidget* value);
    static QLabel* text(const QString& text);

signals:
    void editRequested(const QJsonObject& record);

private:
    frame::ScreenContext context_;
    frame::FloatingWidgets floating_;
    frame::SidePanel* panel_;
    QJsonObject record_;
};

}  // namespace brenmoor::screens
