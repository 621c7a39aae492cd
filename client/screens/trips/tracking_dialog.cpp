/*
 * Edits the tracking data of one trip in a side panel that is built once and refilled by each
 * open(). The constructor lays out five time boxes and a kilometre box; every change of a time box
 * runs showDurations(), which reworks the leg and total labels. save() checks the boxes, sends
 * what body() builds for the trip id kept by open(), and on success closes the panel and
 * invalidates the cached trip data. The position of a box in times_ ties it to its field name
 * throughout.
 */
#include "screens/trips/tracking_dialog.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/form_field.h"
#include "frame/controls/look.h"
#include "frame/controls/number_field.h"
#include "frame/controls/side_panel.h"
#include "frame/format/exact_number.h"
#include "frame/format/formatters.h"
#include "screens/trips/date_time_input.h"
#include "screens/trips/trip_figures.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// The label has no parent until the layout it is added to gives it one, so each result has to be
// placed in a layout.
QLabel* muted(const QString& text) {
    auto* label = new QLabel(text);
    label->setProperty("role", QStringLiteral("muted"));
    return label;
}

}  // namespace

// The order is a contract with times_: open() and body() pair both lists by index, the legs start
// at 0 and 2, and the loading time sits at 4. Moving a name here would store times under the wrong
// field.
const QStringList& TrackingDialog::timeFields() {
    static const QStringList fields{
        QStringLiteral("departure_time_1st_leg"), QStringLiteral("arrival_time_1st_leg"),
        QStringLiteral("departure_time_2nd_leg"), QStringLiteral("arrival_time_2nd_leg"),
        QStringLiteral("loaded_at")};
    return fields;
}

TrackingDialog::TrackingDialog(const frame::ScreenContext& context, TripsService service,
                               QObject* parent)
    : QObject(parent), context_(context), service_(service) {
    const frame::Look& look = context.look;
    panel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    panel_->setObjectName(QStringLiteral("trackingPanel"));
    panel_->setTitle(QStringLiteral("Edit Tracking"));
    form_ = frame::makePanelForm(look, QStringLiteral("Save Tracking"));
    form_.submit->setObjectName(QStringLiteral("saveTracking"));

    // The trip in short.
    auto* summary = new QFrame;
    summary->setProperty("role", QStringLiteral("panel"));
    auto* grid = new QGridLayout(summary);
    grid->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceMd, metrics::kSpaceLg,
                             metrics::kSpaceMd);
    grid->setHorizontalSpacing(metrics::kSpaceLg);
    shipment_ = new QLabel;
    customer_ = new QLabel;
    location_ = new QLabel;
    const QList<QPair<QString, QLabel*>> facts{{QStringLiteral("Shipment"), shipment_},
                                               {QStringLiteral("Customer"), customer_},
                                               {QStringLiteral("Location"), location_}};
    for (int i = 0; i < facts.size(); ++i) {
        grid->addWidget(muted(facts.at(i).first), i, 0);
        facts.at(i).second->setWordWrap(true);
        grid->addWidget(facts.at(i).second, i, 1);
    }
    grid->setColumnStretch(1, 1);
    form_.fields->addWidget(summary);

    // All five boxes exist before any is placed, because the leg blocks below pick them by index.
    // The duration labels do not exist yet, so no text may be set on a box before the constructor
    // has made them.
    for (int i = 0; i < 5; ++i) {
        auto* input = new DateTimeInput;
        input->setObjectName(timeFields().at(i));
        times_.append(input);
        connect(input, &QLineEdit::textChanged, this, &TrackingDialog::showDurations);
    }
    // Adds one leg's block: first is the index of its departure box and first + 1 that of its
    // arrival. The label for the time spent is handed back through the pointer, so showDurations()
    // can fill it later.
    const auto leg = [this](const QString& title, int first, QLabel** spent) {
        form_.fields->addWidget(frame::formSection(title));
        form_.fields->addLayout(frame::FormField::pair(
            new frame::FormField(QStringLiteral("Departure Time"), false, times_.at(first)),
            new frame::FormField(QStringLiteral("Arrival Time"), false, times_.at(first + 1))));
        *spent = muted(QString());
        form_.fields->addWidget(*spent);
    };
    leg(QStringLiteral("1st Leg"), 0, &leg1_);
    leg(QStringLiteral("2nd Leg"), 2, &leg2_);
    leg1_->setObjectName(QStringLiteral("leg1Spent"));
    leg2_->setObjectName(QStringLiteral("leg2Spent"));

    totalBox_ = new QFrame;
    totalBox_->setProperty("role", QStringLiteral("panel"));
    auto* totalRow = new QHBoxLayout(totalBox_);
    totalRow->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceSm, metrics::kSpaceLg,
                                 metrics::kSpaceSm);
    totalRow->addWidget(muted(QStringLiteral("Total time:")));
    total_ = new QLabel;
    total_->setObjectName(QStringLiteral("totalSpent"));
    total_->setProperty("role", QStringLiteral("card-title"));
    totalRow->addWidget(total_);
    totalRow->addStretch(1);
    form_.fields->addWidget(totalBox_);

    form_.fields->addWidget(new frame::FormField(QStringLiteral("Loaded At"), false, times_.at(4)));
    km_ = new frame::NumberField(2);
    km_->setObjectName(QStringLiteral("kmCovered"));
    km_->setPlaceholderText(QStringLiteral("e.g. 400"));
    hint_ = muted(QString());
    kmField_ = new frame::FormField(QStringLiteral("KM Covered"), false, km_);
    form_.fields->addWidget(kmField_);
    form_.fields->addWidget(hint_);

    panel_->setContent(form_.widget);
    connect(form_.cancel, &QPushButton::clicked, panel_, &frame::SidePanel::close);
    connect(form_.submit, &QPushButton::clicked, this, &TrackingDialog::save);
}

// Refills every control from the trip, since the panel still holds whatever the previous trip left
// in it. The id is kept for save(), which has no other link to the trip.
void TrackingDialog::open(const QJsonObject& trip) {
    tripId_ = qint64(trip.value(QLatin1String("id")).toDouble());
    const QString plate = trip.value(QLatin1String("truck"))
                              .toObject()
                              .value(QLatin1String("plate_number"))
                              .toString();
    const QString driver =
        trip.value(QLatin1String("driver")).toObject().value(QLatin1String("name")).toString();
    panel_->setDescription(orNotAvailable(plate) + QStringLiteral(" \u2014 ") +
                           orNotAvailable(driver) + QStringLiteral(" \u2014 ") +
                           frame::formatDayMonth(trip.value(QLatin1String("date")).toString()));
    shipment_->setText(trip.value(QLatin1String("waybill_number")).toString());
    customer_->setText(trip.value(QLatin1String("customer")).toString());
    location_->setText(trip.value(QLatin1String("location")).toString());
    for (int i = 0; i < times_.size(); ++i)
        times_.at(i)->setMoment(localTimeOf(trip.value(timeFields().at(i)).toString()));
    const QString km = frame::numberText(trip.value(QLatin1String("single_leg_km")).toVariant());
    // A stored 0 is shown as an empty box, so the placeholder appears instead of a figure.
    km_->setText(km.isEmpty() || km.toDouble() == 0 ? QString() : km);
    // An error left from the previous trip would otherwise still stand beside the new trip's
    // figure.
    kmField_->setError({});
    const QString legs = frame::numberText(trip.value(QLatin1String("trip_leg")).toVariant());
    // A trip with 3 legs reads "KM Covered / 3"; without a leg count the text falls back to 2.
    hint_->setText(QStringLiteral("Kilometer per leg will be calculated as KM Covered / ") +
                   (legs.isEmpty() ? QStringLiteral("2") : legs));
    // textChanged fires only when a text really changes. On a first open of a trip without times
    // no box changes, and without this call the total box would stay visible with nothing worked
    // out.
    showDurations();
    panel_->open();
}

bool TrackingDialog::isOpen() const {
    return panel_->isOpen();
}

QString TrackingDialog::kmHint() const {
    return hint_->text();
}

// Any number other than 1 gives the second leg.
QString TrackingDialog::legText(int leg) const {
    return (leg == 1 ? leg1_ : leg2_)->text();
}

// isHidden() tells whether the box itself was hidden, so the answer does not depend on the panel
// being on screen, as isVisible() would.
QString TrackingDialog::totalText() const {
    return totalBox_->isHidden() ? QString() : total_->text();
}

// Reads departure and arrival from boxes 0 and 1 for the first leg and 2 and 3 for the second. A
// leg without a value hides its label, and the box with the total is hidden when there is no
// total.
void TrackingDialog::showDurations() {
    const auto hours = [this](int first) {
        return legHours(times_.at(first)->moment(), times_.at(first + 1)->moment());
    };
    const std::optional<double> first = hours(0);
    const std::optional<double> second = hours(2);
    const auto spent = [](QLabel* label, std::optional<double> h) {
        label->setText(h ? QStringLiteral("Time spent: ") + hoursText(h) : QString());
        label->setVisible(h.has_value());
    };
    spent(leg1_, first);
    spent(leg2_, second);
    const std::optional<double> total = totalHours(first, second);
    total_->setText(hoursText(total));
    totalBox_->setVisible(total.has_value());
}

// Does not report unreadable times: moment() is called without the flag, so a mistyped time looks
// the same as an empty one. That is why save() checks each box before it calls this. A kilometre
// text that is no decimal goes out as null.
QJsonObject TrackingDialog::body() const {
    QJsonObject body;
    for (int i = 0; i < times_.size(); ++i)
        body.insert(timeFields().at(i), utcValue(times_.at(i)->moment()));
    body.insert(QStringLiteral("km_covered"),
                frame::ExactNumber::decimal(km_->text()).value_or(QJsonValue()));
    return body;
}

// Nothing is sent until every box has passed. The time boxes are checked in order, and the first
// unreadable one gets the focus and ends the attempt, so a wrong kilometre figure is reported only
// once the times are right.
void TrackingDialog::save() {
    for (DateTimeInput* input : std::as_const(times_)) {
        bool readable = true;
        input->moment(&readable);
        if (!readable) {
            context_.app.notifier.error(QStringLiteral("Enter times as yyyy-mm-dd hh:mm"));
            input->setFocus();
            return;
        }
    }
    const QString km = km_->text().trimmed();
    // An empty box is allowed. The sign is tested apart from the number format, so -5 is refused
    // even if it is a proper decimal.
    if (!km.isEmpty() && (!frame::ExactNumber::decimal(km) || km.startsWith(QLatin1Char('-')))) {
        kmField_->setError(QStringLiteral("KM Covered must be 0 or greater"));
        return;
    }
    // The body is built here, at the moment of sending, so later typing does not alter the
    // request.
    ServiceReply* reply = service_.updateTracking(tripId_, body());
    reply->then(
        this,
        [this](const QJsonValue&) {
            context_.app.notifier.success(QStringLiteral("Tracking updated successfully"));
            panel_->close();
            // The cached copies still carry the old times, so the trip resources are marked stale
            // once the save has gone through. The error branch leaves the cache and the open panel
            // alone.
            context_.cache.invalidateResources(tripResources());
        },
        [this](const ServiceError& error) {
            context_.app.notifier.error(
                errorMessage(error, QStringLiteral("Failed to update tracking")));
        });
    frame::showSaving(form_, reply);
}

}  // namespace brenmoor::screens
