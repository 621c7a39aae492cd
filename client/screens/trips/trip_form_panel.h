#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/screen_blocks.h"
#include "frame/screen_context.h"
#include "screens/trips/trip_figures.h"
#include "screens/trips/trip_form.h"
#include "screens/trips/trips_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace brenmoor::frame {
class DateField;
class DatePickerButton;
class FormField;
class SearchablePicker;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The add/edit trip form in its side panel. The widgets hold what is typed; TripForm judges it
// and makes the body.
class TripFormPanel : public QObject {
    Q_OBJECT

public:
    TripFormPanel(const frame::ScreenContext& context, TripsService service,
                  QObject* parent = nullptr);

    // The pickers' choices (trucks and products as the service lists them).
    void setTrucks(const QJsonArray& trucks);
    void setProducts(const QJsonArray& products);
    // Opens the form for `trip`; an empty record adds a trip dated `today`.
    void open(const QJsonObject& trip, const QDate& today);
    void close();
    bool isOpen() const;

    // What the widgets hold now.
    TripFormValues values() const;
    // Checks and sends; the messages go under the fields.
    void submit();

    frame::SidePanel* panel() const { return panel_; }
    frame::DatePickerButton* loadedDatePicker() const { return loadedDate_; }
    frame::SearchablePicker* truckPicker() const { return truck_; }
    QLineEdit* driverBox() const { return driver_; }
    frame::FormField* field(const QString& name) const { return fields_.value(name); }
    int productRowCount() const { return int(rows_.size()); }
    frame::SearchablePicker* productPicker(int row) const;
    QLineEdit* quantityBox(int row) const;
    QString productRowError(int row) const;
    void addProductRow(const TripProductRow& row = {});
    void chooseTruck(qint64 truckId);

private:
    struct ProductRowWidgets {
        QWidget* box = nullptr;
        frame::SearchablePicker* picker = nullptr;
        QLineEdit* quantity = nullptr;
        QWidget* remove = nullptr;
        QLabel* error = nullptr;
    };

    void refreshTruckOptions();
    void refreshProductOptions(frame::SearchablePicker* picker);
    void showDriver();
    void removeProductRow(QWidget* box);
    void updateRemoveButtons();
    void showErrors(const frame::FieldErrors& errors);
    QJsonObject truckRecord(qint64 id) const;

    frame::ScreenContext context_;
    TripsService service_;
    frame::FloatingWidgets floating_;
    frame::SidePanel* panel_;
    frame::PanelForm form_;
    QMap<QString, frame::FormField*> fields_;
    frame::DateField* date_;
    QLineEdit* shipment_;
    frame::SearchablePicker* truck_;
    QLineEdit* driver_;
    QVBoxLayout* productRows_;
    QList<ProductRowWidgets> rows_;
    QLineEdit* customer_;
    QLineEdit* location_;
    QLineEdit* loadingLocation_;
    QLineEdit* capacity_;
    QLineEdit* kilometer_;
    QLineEdit* diesel_;
    QComboBox* cod_;
    frame::DatePickerButton* loadedDate_;
    QLineEdit* loadedTime_;
    QPlainTextEdit* notes_;

    QJsonArray trucks_;
    QJsonArray products_;
    QJsonObject editing_;  // the trip being edited; empty when adding
    qint64 driverId_ = 0;
    QString driverName_;
    QString loadedAt_;
    QDate today_;
};

}  // namespace brenmoor::screens
