#pragma once

#include "frame/controls/card_grid.h"
#include "frame/screen_context.h"
#include "screens/trips/trip_report.h"
#include "screens/trips/trips_service.h"

#include <QWidget>

namespace brenmoor::frame {
class BusyButton;
class DataTable;
class PageHeader;
class Query;
class RecordTableModel;
class SummaryCard;
class WeekPicker;
}  // namespace brenmoor::frame

class QStackedWidget;
class QLabel;
class QPushButton;

namespace brenmoor::screens {

// Trip Reports: one week's and its month's trips and freight by driver, by truck and by fleet
// type, with the truck's maintenance against its income; printable and exportable.
class TripReportsScreen : public QWidget {
    Q_OBJECT

public:
    TripReportsScreen(const frame::ScreenContext& context, TripsService trips,
                      QWidget* parent = nullptr);

    const TripWeek& week() const { return week_; }
    ReportTab tab() const { return tab_; }
    void selectWeek(int week, int year);
    void selectTab(ReportTab tab);
    QList<ReportRow> rows() const;
    const QList<frame::SummaryCard*>& cards() const { return cards_->cards(); }
    frame::RecordTableModel* model() const { return model_; }
    QPushButton* exportButton() const { return export_; }

    // Writes the open tab's CSV; returns the path, or empty text.
    QString exportTab();
    // The printed report of the open tab.
    QString printHtml() const;

protected:
private:
    void fetch();
    void show();
    bool firstLoad() const;

    frame::ScreenContext context_;
    TripsService trips_;
    TripWeek week_;
    ReportTab tab_ = ReportTab::Driver;
    frame::PageHeader* header_;
    frame::WeekPicker* weeks_;
    frame::Query* weekly_;
    frame::Query* monthly_;
    frame::CardGrid* cards_;
    QList<QPushButton*> tabs_;
    QStackedWidget* body_;
    QLabel* empty_;
    frame::DataTable* table_;
    frame::RecordTableModel* model_ = nullptr;
    QPushButton* export_;
    QPushButton* print_;
};

}  // namespace brenmoor::screens
