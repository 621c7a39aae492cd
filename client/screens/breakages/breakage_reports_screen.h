#pragma once

#include "frame/controls/card_grid.h"
#include "frame/controls/week_entry.h"
#include "frame/screen_context.h"
#include "screens/breakages/breakage_report.h"
#include "screens/breakages/breakages_service.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace brenmoor::frame {
class ExportButton;
class Query;
class SummaryCard;
class WeekPicker;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// Breakage Reports: for the chosen report week, the week's or its month's breakage values per
// fleet type with a row per driver; printable and exportable. It only reads.
class BreakageReportsScreen : public QWidget {
    Q_OBJECT

public:
    BreakageReportsScreen(const frame::ScreenContext& context, BreakagesService breakages,
                          QWidget* parent = nullptr);

    ReportPeriod period() const { return period_; }
    const frame::WeekEntry& week() const { return week_; }
    void selectWeek(int week, int year);
    void selectPeriod(ReportPeriod period);
    // The report of the current period as shown (empty while none arrived).
    QJsonObject report() const;
    const QList<frame::SummaryCard*>& cards() const { return cardGrid_->cards(); }
    // The fleet cards' titles in order.
    QStringList fleetTitles() const;
    QString printHtml() const;
    frame::ExportButton* exportButton() const { return export_; }

protected:
private:
    void fetch();
    void show();

    frame::ScreenContext context_;
    BreakagesService breakages_;
    ReportPeriod period_ = ReportPeriod::Weekly;
    frame::WeekEntry week_;
    QHash<QString, qint64> counts_;
    frame::WeekPicker* weeks_;
    frame::Query* reportWeeks_;
    frame::Query* weekly_;
    frame::Query* monthly_;
    QList<QPushButton*> switch_;
    frame::CardGrid* cardGrid_;
    QPushButton* print_;
    frame::ExportButton* export_;
    QStackedWidget* body_;
    QLabel* empty_;
    QWidget* fleets_;
    QVBoxLayout* fleetLayout_;
};

}  // namespace brenmoor::screens
