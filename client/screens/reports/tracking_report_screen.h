/*
 * Holds a report widget's context and service by value and its controls by pointer. The const
 * getters hand out those same pointers, so a caller can change a control through a const screen.
 */
#pragma once

#include "frame/screen_context.h"
#include "screens/reports/reports_service.h"

#include <QDate>
#include <QWidget>

// Forward declarations are enough here because the class only stores and returns pointers; code
// that calls into a control has to include its header.
class QComboBox;
class QGridLayout;
class QLabel;

namespace brenmoor::frame {
class BarChart;
class DataTable;
class ExportButton;
class PageHeader;
class Query;
class RecordTableModel;
class SummaryCard;
class WeeklyScreen;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// Tracking Report: one week's tracked trips with their totals, the distance of each day
// (optionally beside another week's, Monday to Sunday) and the trips themselves. Read-only.
class TrackingReportScreen : public QWidget {
    Q_OBJECT

public:
    TrackingReportScreen(const frame::ScreenContext& context, ReportsService reports,
                         QWidget* parent = nullptr);

    frame::WeeklyScreen* weekly() const { return weekly_; }
    const QList<frame::SummaryCard*>& cards() const { return cards_; }
    QComboBox* compareBox() const { return compare_; }
    frame::BarChart* chart() const { return chart_; }
    frame::DataTable* table() const { return table_; }
    frame::RecordTableModel* model() const { return model_; }
    QLabel* noTrips() const { return noTrips_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCards();
    void weekChosen();
    void compareChosen();
    void showReport();
    void showChart();
    void fillCompareBox();

    frame::ScreenContext context_;
    ReportsService reports_;
    // This pointer and comparison_ have no initial value here, so the constructor has to set both
    // before anything reads them; the pointers further down start as null.
    frame::WeeklyScreen* weekly_;
    frame::Query* comparison_;
    QList<frame::SummaryCard*> cards_;
    QGridLayout* cardGrid_ = nullptr;
    // Starts at 0, a count no laid-out grid of cards can have.
    int cardColumns_ = 0;
    QComboBox* compare_ = nullptr;
    frame::BarChart* chart_ = nullptr;
    QLabel* noChart_ = nullptr;
    frame::DataTable* table_ = nullptr;
    frame::RecordTableModel* model_ = nullptr;
    QLabel* noTrips_ = nullptr;
};

}  // namespace brenmoor::screens
