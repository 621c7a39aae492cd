#pragma once

#include "frame/list/list_declaration.h"
#include "frame/screen_context.h"
#include "screens/fleet/fleet_service.h"
#include "screens/trips/trips_service.h"

#include <QJsonArray>
#include <QWidget>

class QComboBox;

namespace brenmoor::frame {
class BusyButton;
class Query;
class RecordActions;
class SelectCellDelegate;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class TripFormPanel;
class WeekListPage;

// Trip Management: the trips of one ISO week with their rates, COD status and freight, the
// trip form, the week's export and, for superadmins, rate recalculation and delete.
class TripsScreen : public QWidget {
    Q_OBJECT

public:
    TripsScreen(const frame::ScreenContext& context, TripsService trips, FleetService fleet,
                QWidget* parent = nullptr);

    // `withProfit`: the "Profit" column, for those the service answers profit to.
    static frame::ListDeclaration declaration(TripsService service, bool withProfit = false);

    WeekListPage* page() const { return page_; }
    TripFormPanel* form() const { return form_; }
    QComboBox* fleetSelect() const { return fleetSelect_; }
    QComboBox* codFilter() const { return codFilter_; }
    frame::BusyButton* exportButton() const { return export_; }
    frame::BusyButton* recalculateButton() const { return recalculate_; }
    // The COD cells of the rows shown.
    frame::SelectCellDelegate* codCells() const { return codCells_; }

    void recalculate();
    void exportWeek();

private:
    void showChips();
    void setCodStatus(const QJsonObject& trip, const QString& chosen);
    void askDelete(const QJsonObject& trip);

    frame::ScreenContext context_;
    TripsService trips_;
    FleetService fleet_;
    QDate today_;
    frame::RecordActions* actions_;
    WeekListPage* page_;
    TripFormPanel* form_;
    frame::Query* fleetCounts_;
    frame::Query* trucks_;
    frame::Query* products_;
    QComboBox* fleetSelect_ = nullptr;
    QComboBox* codFilter_ = nullptr;
    frame::BusyButton* export_ = nullptr;
    frame::BusyButton* recalculate_ = nullptr;
    frame::SelectCellDelegate* codCells_ = nullptr;
};

// The table columns the trip list shows; `Cod` holds the row's COD select.
namespace trip_columns {
constexpr int kCod = 15;
}

}  // namespace brenmoor::screens
