#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/screen_blocks.h"
#include "frame/screen_context.h"
#include "screens/trips/trips_service.h"

#include <QJsonObject>
#include <QObject>

class QLabel;
class QLineEdit;

namespace brenmoor::frame {
class FormField;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class DateTimeInput;

// "Edit Tracking": the four leg times, the loading time and the kilometres covered of one trip,
// with the legs' durations worked out as they are typed.
class TrackingDialog : public QObject {
    Q_OBJECT

public:
    TrackingDialog(const frame::ScreenContext& context, TripsService service,
                   QObject* parent = nullptr);

    void open(const QJsonObject& trip);
    bool isOpen() const;
    frame::SidePanel* panel() const { return panel_; }

    // The inputs in order: 1st-leg departure and arrival, 2nd-leg departure and arrival, loaded.
    DateTimeInput* timeInput(int i) const { return times_.value(i); }
    QLineEdit* kmBox() const { return km_; }
    QString kmHint() const;
    QString legText(int leg) const;
    QString totalText() const;  // empty when the total box is hidden

    // The body "Save Tracking" sends: the five times in UTC (null when empty), km as a number.
    QJsonObject body() const;
    void save();

    // The fields of the body, in the order of the inputs.
    static const QStringList& timeFields();

private:
    void showDurations();

    frame::ScreenContext context_;
    TripsService service_;
    frame::FloatingWidgets floating_;
    frame::SidePanel* panel_;
    frame::PanelForm form_;
    QLabel* shipment_;
    QLabel* customer_;
    QLabel* location_;
    QList<DateTimeInput*> times_;
    QLineEdit* km_;
    frame::FormField* kmField_;
    QLabel* hint_;
    QLabel* leg1_;
    QLabel* leg2_;
    QLabel* total_;
    QWidget* totalBox_;
    qint64 tripId_ = 0;
};

}  // namespace brenmoor::screens
