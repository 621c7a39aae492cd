#pragma once

#include "frame/screen_context.h"
#include "screens/maintenance/maintenance_service.h"

#include <QWidget>

class QPushButton;
class QStackedWidget;

namespace brenmoor::frame {
class Query;
class RecordActions;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class MaintenanceRecordsTab;
class OffRoadReasonsTab;

// Maintenance Management: the log of trucks going off the road and coming back, and the list
// of off-road reasons the log chooses from, on two tabs.
class MaintenanceScreen : public QWidget {
    Q_OBJECT

public:
    enum class Tab { Records, Reasons };

    MaintenanceScreen(const frame::ScreenContext& context, MaintenanceService service,
                      QWidget* parent = nullptr);

    void showTab(Tab tab);
    MaintenanceRecordsTab* records() const { return records_; }
    OffRoadReasonsTab* reasons() const { return reasons_; }

private:
    frame::ScreenContext context_;
    frame::RecordActions* actions_;
    QPushButton* recordsTab_;
    QPushButton* reasonsTab_;
    QStackedWidget* pages_;
    MaintenanceRecordsTab* records_;
    OffRoadReasonsTab* reasons_;
};

}  // namespace brenmoor::screens
