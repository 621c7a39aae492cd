#pragma once

#include "frame/list/list_declaration.h"
#include "frame/screen_context.h"
#include "screens/trips/trips_service.h"

#include <QJsonArray>
#include <QWidget>
#include <optional>

class QComboBox;
class QPushButton;

namespace brenmoor::frame {
class Query;
}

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

    static frame::ListDeclaration declaration(TripsService service);
    // The page's rows oldest first, or as the service sent them.
    static QJsonArray ordered(QJsonArray rows, bool oldestFirst);

    WeekListPage* page() const { return page_; }
    TrackingDialog* dialog() const { return dialog_; }
    QPushButton* sortButton() const { return sort_; }
    QComboBox* statusFilter() const { return statusFilter_; }
    DateTimeInput* timeCell(int row, int field) const;
    QComboBox* statusSelect(int row) const;

    // The time cell of `row` for `field` was left: sends it when it changed since last sent.
    void leaveTimeCell(DateTimeInput* cell, qint64 tripId, const QString& field);

private:
    void showChips();
    void makeRowWidgets();
    void toggleSort();
    void keepEditedCell();
    void restoreEditedCell();
    void setStatus(const QJsonObject& trip, QComboBox* select);

    frame::ScreenContext context_;
    TripsService trips_;
    WeekListPage* page_;
    TrackingDialog* dialog_;
    frame::Query* fleetCounts_;
    QPushButton* sort_;
    QComboBox* statusFilter_;
    bool oldestFirst_ = false;
    // The time cell being typed in when the rows were made again, to put it back.
    struct EditedCell {
        qint64 tripId = 0;
        QString field;
        QString text;
        int cursor = 0;
    };
    std::optional<EditedCell> edited_;
};

namespace tracking_columns {
constexpr int kFirstTime = 7;  // Loaded At, then the four leg times
constexpr int kStatus = 15;
}  // namespace tracking_columns

}  // namespace brenmoor::screens
