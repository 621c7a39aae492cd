#pragma once

#include "frame/list/list_declaration.h"
#include "frame/screen_context.h"
#include "screens/trips/trips_service.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QWidget>

#include <functional>

class QComboBox;
class QPushButton;

namespace brenmoor::frame {
class Query;
class SelectCellDelegate;
class TextCellDelegate;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class DateTimeInput;
class TrackingDialog;
class WeekListPage;

// Trip Tracking: the trips of one week with their loading and leg times, kilometres covered
// and delivery status, each time editable in its cell or all together in the tracking dialog.
class TrackingScreen : public QWidget {
    Q_OBJECT

public:
    TrackingScreen(const frame::ScreenContext& context, TripsService trips,
                   QWidget* parent = nullptr);
    ~TrackingScreen() override;

    // What a time cell shows for a trip's field ("yyyy-mm-dd hh:mm" on the local clock).
    using TimeText = std::function<QString(const QJsonObject& trip, const QString& field)>;
    // Without `timeText` the cells show the stored times.
    static frame::ListDeclaration declaration(TripsService service, const TimeText& timeText = {});
    // The page's rows oldest first, or as the service sent them.
    static QJsonArray ordered(QJsonArray rows, bool oldestFirst);

    WeekListPage* page() const { return page_; }
    TrackingDialog* dialog() const { return dialog_; }
    QPushButton* sortButton() const { return sort_; }
    QComboBox* statusFilter() const { return statusFilter_; }
    // Opens the time cell of `row` for `field` (0 Loaded At, then the legs) for typing.
    DateTimeInput* timeCell(int row, int field);
    frame::TextCellDelegate* timeCells() const { return timeCells_; }
    frame::SelectCellDelegate* statusCells() const { return statusCells_; }
    // The time cell's text: what was last sent from it, until the list holds it, else stored.
    QString timeText(const QJsonObject& trip, const QString& field) const;

    // A time cell was left with `typed`: sends it when it differs from what the cell held.
    void leaveTimeCell(const QJsonObject& trip, const QString& field, const QString& typed);

private:
    void showChips();
    void toggleSort();
    void setStatus(const QJsonObject& trip, const QString& chosen);

    frame::ScreenContext context_;
    TripsService trips_;
    WeekListPage* page_;
    TrackingDialog* dialog_;
    frame::Query* fleetCounts_;
    QPushButton* sort_;
    QComboBox* statusFilter_;
    frame::TextCellDelegate* timeCells_ = nullptr;
    frame::SelectCellDelegate* statusCells_ = nullptr;
    bool oldestFirst_ = false;
    // Times sent from their cells ("id/field" to the text), shown until the list holds them.
    QHash<QString, QString> typed_;
    // Sent times the service took: dropped when the refreshed rows arrive.
    QSet<QString> settled_;
};

namespace tracking_columns {
constexpr int kFirstTime = 7;  // Loaded At, then the four leg times
constexpr int kStatus = 15;
}  // namespace tracking_columns

}  // namespace brenmoor::screens
