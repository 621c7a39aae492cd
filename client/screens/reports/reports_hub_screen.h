#pragma once

#include "frame/screen_context.h"
#include "screens/reports/reports_service.h"

#include <QWidget>

class QStackedWidget;
class QTabBar;

namespace brenmoor::frame::analysis {
class AnalysisTab;
class LookupLists;
}  // namespace brenmoor::frame::analysis

namespace brenmoor::screens {

// Reports: the links to the weekly report screens and the three on-demand analyses (trips,
// breakages, maintenance), each keeping its filters and last result while the screen is shown.
class ReportsHubScreen : public QWidget {
    Q_OBJECT

public:
    ReportsHubScreen(const frame::ScreenContext& context, ReportsService reports,
                     QWidget* parent = nullptr);

    QTabBar* tabs() const { return tabs_; }
    // 0 trips, 1 breakages, 2 maintenance.
    frame::analysis::AnalysisTab* analysis(int index) const { return analyses_.value(index); }
    frame::analysis::LookupLists* lookups() const { return lookups_; }

private:
    frame::ScreenContext context_;
    frame::analysis::LookupLists* lookups_;
    QTabBar* tabs_;
    QStackedWidget* stack_;
    QList<frame::analysis::AnalysisTab*> analyses_;
};

}  // namespace brenmoor::screens
