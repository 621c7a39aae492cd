#pragma once

#include "frame/screen_context.h"
#include "screens/reports/reports_service.h"

#include <QWidget>

class QLabel;
class QStackedWidget;

namespace brenmoor::frame {
class BarChart;
class DataTable;
class Query;
class RecordTableModel;
class SummaryCard;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The monthly P&L of one section: the saved weeks of a month, their totals, a chart and a
// table. Read-only; drafts and finalized weeks alike.
class PnlMonthlyView : public QWidget {
    Q_OBJECT

public:
    PnlMonthlyView(const frame::ScreenContext& context, ReportsService reports,
                   QWidget* parent = nullptr);

    void show(int month, int year, const QString& section);
    int month() const { return month_; }
    int year() const { return year_; }
    QLabel* heading() const { return heading_; }
    QLabel* weeksLine() const { return weeksLine_; }
    QLabel* emptyText() const { return empty_; }
    const QList<frame::SummaryCard*>& cards() const { return cards_; }
    frame::RecordTableModel* model() const { return model_; }

private:
    void arrived();

    frame::ScreenContext context_;
    ReportsService reports_;
    int month_ = 0;
    int year_ = 0;
    QString section_;
    frame::Query* query_;
    QStackedWidget* pages_;
    QLabel* empty_;
    QLabel* heading_;
    QLabel* weeksLine_;
    QList<frame::SummaryCard*> cards_;
    frame::BarChart* chart_;
    frame::DataTable* table_;
    frame::RecordTableModel* model_;
};

}  // namespace brenmoor::screens
