/*
 * Builds the side panel in which a trip is added or edited and connects its fields to the rules in
 * TripForm. open() fills the widgets from a trip or from blank values, and submit() gathers them
 * with values(), validates, shows the messages and sends the body. The trip being edited stays in
 * editing_; an empty one means a new trip, and it also supplies options for a truck or products
 * the loaded lists lack. The driver and the loaded-at value are held in members, because their
 * widgets show only a part or a rendering of them. Truck and product lists may arrive before or
 * after the panel opens.
 */
#include "screens/trips/trip_form_panel.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/date_field.h"
#include "frame/controls/date_picker_button.h"
#include "frame/controls/form_field.h"
#include "frame/controls/look.h"
#include "frame/controls/number_field.h"
#include "frame/controls/searchable_picker.h"
#include "frame/controls/side_panel.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// The parts are joined without a check, so a truck without a model shows its plate followed by " -
// ".
QString truckLabel(const QJsonObject& truck) {
    return truck.value(QLatin1String("plate_number")).toString() + QStringLiteral(" - ") +
           truck.value(QLatin1String("truck_model"))
               .toObject()
               .value(QLatin1String("name"))
               .toString();
}

}  // namespace

TripFormPanel::TripFormPanel(const frame::ScreenContext& context, TripsService service,
                             QObject* parent)
    : QObject(parent), context_(context), service_(service) {
    const frame::Look& look = context.look;
    panel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    panel_->setObjectName(QStringLiteral("tripFormPanel"));
    form_ = frame::makePanelForm(look, QStringLiteral("Create Trip"));
    form_.submit->setObjectName(QStringLiteral("tripSubmit"));
    // Wraps an editor and files it in fields_ under its key. The key has to match the one
    // TripForm::validate() uses, because showErrors() finds the message by it.
    const auto field = [this](const QString& key, const QString& label, bool required,
                              QWidget* editor) {
        auto* f = new frame::FormField(label, required, editor);
        fields_.insert(key, f);
        return f;
    };
    const auto line = [](const QString& placeholder) {
        auto* edit = new QLineEdit;
        edit->setPlaceholderText(placeholder);
        return edit;
    };

    date_ = new frame::DateField(look);
    shipment_ = line(QStringLiteral("e.g. 12345"));
    form_.fields->addLayout(frame::FormField::pair(
        field(QStringLiteral("date"), QStringLiteral("Date"), true, date_),
        field(QStringLiteral("shipment_number"), QStringLiteral("Shipment No"), true, shipment_)));

    truck_ = new frame::SearchablePicker(look);
    truck_->setObjectName(QStringLiteral("truckPicker"));
    truck_->setPlaceholder(QStringLiteral("Select truck"));
    form_.fields->addWidget(
        field(QStringLiteral("truck_id"), QStringLiteral("Truck"), true, truck_));
    // The picker reports the choice and chooseTruck() does the rest, so the driver follows the
    // truck.
    connect(truck_, &frame::SearchablePicker::valueChanged, this,
            [this](const QVariant& value) { chooseTruck(value.toLongLong()); });

    driver_ = new QLineEdit;
    driver_->setObjectName(QStringLiteral("driverBox"));
    // The box is for display: the driver comes with the truck and its id is kept in driverId_.
    // validate() still asks for a driver, and that message appears under this field.
    driver_->setReadOnly(true);
    driver_->setEnabled(false);
    form_.fields->addWidget(
        field(QStringLiteral("driver_id"), QStringLiteral("Driver"), false, driver_));

    // Products: a head with the "Add Product" link, then one row per product.
    auto* productsBox = new QWidget;
    auto* productsLayout = new QVBoxLayout(productsBox);
    productsLayout->setContentsMargins(0, 0, 0, 0);
    productsLayout->setSpacing(metrics::kSpaceSm);
    auto* head = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Products <span style='color:#B91C1C'>*</span>"));
    label->setProperty("role", QStringLiteral("field-label"));
    head->addWidget(label);
    head->addStretch(1);
    auto* add = new QPushButton(QStringLiteral("Add Product"));
    add->setObjectName(QStringLiteral("addProductRow"));
    add->setProperty("variant", QStringLiteral("link"));
    add->setIcon(look.icon(QStringLiteral("plus"), QStringLiteral("accent")));
    add->setCursor(Qt::PointingHandCursor);
    head->addWidget(add);
    productsLayout->addLayout(head);
    // The rows have a layout of their own, so that addProductRow() can append to it and still stay
    // above the fields that follow.
    productRows_ = new QVBoxLayout;
    productRows_->setSpacing(metrics::kSpaceSm);
    productsLayout->addLayout(productRows_);
    form_.fields->addWidget(productsBox);
    // The lambda drops the clicked signal's checked flag and adds a row with default values, an
    // unchosen product and an empty quantity.
    connect(add, &QPushButton::clicked, this, [this]() { addProductRow(); });

    customer_ = line(QString());
    location_ = line(QString());
    form_.fields->addLayout(frame::FormField::pair(
        field(QStringLiteral("customer"), QStringLiteral("Customer"), true, customer_),
        field(QStringLiteral("location"), QStringLiteral("Location"), true, location_)));
    loadingLocation_ = line(QStringLiteral("Optional"));
    capacity_ = new frame::NumberField(2);
    capacity_->setPlaceholderText(QStringLiteral("0"));
    form_.fields->addLayout(
        frame::FormField::pair(field(QStringLiteral("loading_location"),
                                     QStringLiteral("Loading Location"), false, loadingLocation_),
                               field(QStringLiteral("capacity"),
                                     QStringLiteral("Capacity (Qty Loaded)"), false, capacity_)));
    kilometer_ = new frame::NumberField(3);
    kilometer_->setPlaceholderText(QStringLiteral("0"));
    diesel_ = new frame::NumberField(2);
    diesel_->setPlaceholderText(QStringLiteral("0"));
    form_.fields->addLayout(frame::FormField::pair(
        field(QStringLiteral("kilometer"), QStringLiteral("Kilometer"), false, kilometer_),
        field(QStringLiteral("diesel"), QStringLiteral("Diesel (ltr)"), true, diesel_)));
    cod_ = new QComboBox;
    cod_->setObjectName(QStringLiteral("codSelect"));
    // The stored value is the item's data and the label is only shown. open() looks an entry up by
    // that data and values() reads it back.
    for (const TripStatus& s : codStatuses())
        cod_->addItem(s.label, s.value);
    form_.fields->addWidget(
        field(QStringLiteral("cod_status"), QStringLiteral("COD Status"), false, cod_));

    // Loaded at: a date and a time side by side, held as one local value.
    loadedDate_ = new frame::DatePickerButton(look, look.today());
    loadedDate_->setObjectName(QStringLiteral("loadedDate"));
    loadedTime_ = new QLineEdit;
    loadedTime_->setObjectName(QStringLiteral("loadedTime"));
    loadedTime_->setPlaceholderText(QStringLiteral("--:--"));
    // Has to let through what is typed on the way to a time, such as "8" or "8:", as well as an
    // empty box. QLineEdit emits editingFinished only for text its validator accepts, so the
    // handler below still has to check for a complete time.
    loadedTime_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^$|^([01]?\\d|2[0-3])(:[0-5]?\\d?)?$")), loadedTime_));
    loadedTime_->setMaximumWidth(110);
    auto* loadedBox = new QWidget;
    auto* loadedRow = new QHBoxLayout(loadedBox);
    loadedRow->setContentsMargins(0, 0, 0, 0);
    loadedRow->setSpacing(metrics::kSpaceSm);
    loadedRow->addWidget(loadedDate_, 1);
    loadedRow->addWidget(loadedTime_);
    form_.fields->addWidget(
        field(QStringLiteral("loaded_at"), QStringLiteral("Loaded At"), false, loadedBox));
    connect(loadedDate_, &frame::DatePickerButton::changed, this, [this]() {
        const QString text = loadedDate_->value();
        // Clearing the date empties the whole value, and the time box is then emptied with it. A
        // first date without a time puts 00:00 in the box.
        loadedAt_ = TripForm::withLoadedDate(loadedAt_, text);
        // Blocked so that the two loaded-at editors cannot trigger each other while one updates
        // the other.
        const QSignalBlocker quiet(loadedTime_);
        loadedTime_->setText(TripForm::loadedAtTime(loadedAt_));
    });
    connect(loadedTime_, &QLineEdit::editingFinished, this, [this]() {
        QString time = loadedTime_->text().trimmed();
        const QTime parsed = QTime::fromString(time, QStringLiteral("H:mm"));
        // An incomplete time such as "8:" leaves loadedAt_ as it was.
        if (!time.isEmpty() && !parsed.isValid())
            return;
        // Pads the hour, so "8:05" becomes "08:05". loadedAtTime() cuts a fixed five characters
        // and withLoadedTime() joins the text unchanged, so both rely on this width.
        time = time.isEmpty() ? QString() : parsed.toString(QStringLiteral("HH:mm"));
        // A time entered without a date takes the day that was passed to open(), not the system
        // clock's.
        loadedAt_ = TripForm::withLoadedTime(loadedAt_, time, today_.toString(Qt::ISODate));
        const QSignalBlocker quietDate(loadedDate_);
        // Both editors are written back from loadedAt_, since a time alone may have brought in
        // today's date and a cleared time may have become 00:00.
        loadedDate_->setValue(TripForm::loadedAtDate(loadedAt_));
        const QSignalBlocker quietTime(loadedTime_);
        loadedTime_->setText(TripForm::loadedAtTime(loadedAt_));
    });

    notes_ = new QPlainTextEdit;
    notes_->setPlaceholderText(QStringLiteral("Optional notes..."));
    notes_->setFixedHeight(84);
    form_.fields->addWidget(field(QStringLiteral("notes"), QStringLiteral("Notes"), false, notes_));

    panel_->setContent(form_.widget);
    connect(form_.cancel, &QPushButton::clicked, panel_, &frame::SidePanel::close);
    connect(form_.submit, &QPushButton::clicked, this, &TripFormPanel::submit);
}

// May be called while the panel is open; the refresh replaces the options and keeps the truck
// chosen.
void TripFormPanel::setTrucks(const QJsonArray& trucks) {
    trucks_ = trucks;
    refreshTruckOptions();
}

void TripFormPanel::setProducts(const QJsonArray& products) {
    products_ = products;
    // Each row has its own picker with its own copy of the options, so the new list has to reach
    // them all. Rows added later read products_ themselves.
    for (const ProductRowWidgets& row : std::as_const(rows_))
        refreshProductOptions(row.picker);
}

// Looks in the loaded list first and then at the edited trip's own truck, so a truck missing from
// the list can still supply its driver. An id found in neither gives an empty object, which brings
// no driver.
QJsonObject TripFormPanel::truckRecord(qint64 id) const {
    for (const auto& t : trucks_) {
        if (frame::idValue(t.toObject().value(QLatin1String("id"))) == id)
            return t.toObject();
    }
    const QJsonObject own = editing_.value(QLatin1String("truck")).toObject();
    return frame::idValue(own.value(QLatin1String("id"))) == id ? own : QJsonObject();
}

void TripFormPanel::refreshTruckOptions() {
    frame::PickerOptions options;
    const QJsonObject own = editing_.value(QLatin1String("truck")).toObject();
    const qint64 ownId = frame::idValue(own.value(QLatin1String("id")));
    // Without an own truck, as for a new trip, there is nothing to add, so the search starts out
    // as already satisfied.
    bool listed = ownId == 0;
    for (const auto& t : trucks_) {
        const QJsonObject truck = t.toObject();
        listed = listed || frame::idValue(truck.value(QLatin1String("id"))) == ownId;
        options.append({frame::idValue(truck.value(QLatin1String("id"))), truckLabel(truck)});
    }
    // A trip's truck that the list no longer holds (retired, beyond the first page) stays
    // choosable at the top.
    if (!listed)
        options.prepend({ownId, truckLabel(own)});
    // The value is read before the options are replaced and set again afterwards, so a list that
    // arrives late does not cost the user the choice.
    const QVariant value = truck_->value();
    truck_->setOptions(options);
    truck_->setValue(value);
}

void TripFormPanel::refreshProductOptions(frame::SearchablePicker* picker) {
    frame::PickerOptions options;
    // Collects the ids already offered, so that a product from the trip is not listed a second
    // time.
    QList<qint64> ids;
    for (const auto& p : products_) {
        const QJsonObject product = p.toObject();
        const qint64 id = frame::idValue(product.value(QLatin1String("id")));
        ids.append(id);
        options.append({id, product.value(QLatin1String("name")).toString()});
    }
    // Products of the edited trip that the list lacks are added at the end under the name stored
    // in the trip. Otherwise their rows would have no label to show.
    for (const auto& p : editing_.value(QLatin1String("trip_products")).toArray()) {
        const QJsonObject tp = p.toObject();
        const qint64 id = frame::idValue(tp.value(QLatin1String("product_id")));
        // Adding the id straight away means a product used in two rows of the trip still gives one
        // option.
        if (id != 0 && !ids.contains(id)) {
            ids.append(id);
            options.append({id, tp.value(QLatin1String("product"))
                                    .toObject()
                                    .value(QLatin1String("name"))
                                    .toString()});
        }
    }
    const QVariant value = picker->value();
    picker->setOptions(options);
    picker->setValue(value);
}

void TripFormPanel::open(const QJsonObject& trip, const QDate& today) {
    // Set before anything else, because the truck and product options below read it.
    editing_ = trip;
    today_ = today;
    loadedDate_->setToday(today);
    const bool adding = trip.isEmpty();
    // An empty object means a new trip; the title, the button text and the call made by submit()
    // follow from the same test.
    const TripFormValues v = adding ? TripForm::blank(today) : TripForm::fromRecord(trip);
    // Comes before the truck is set, so that the trip's own truck is already among the options
    // when its id is chosen.
    refreshTruckOptions();
    date_->setText(v.date);
    shipment_->setText(v.shipmentNumber);
    // An unchosen truck is an invalid QVariant in the picker, while the form values use 0. The two
    // are converted wherever they meet.
    truck_->setValue(v.truckId == 0 ? QVariant() : QVariant(v.truckId));
    // Taken from the trip and not from the truck, so a trip keeps its recorded driver even when
    // the truck has a different one by now. showDriver() reads the truck as well, so it runs after
    // both are set.
    driverId_ = v.driverId;
    driverName_ =
        trip.value(QLatin1String("driver")).toObject().value(QLatin1String("name")).toString();
    showDriver();
    while (!rows_.isEmpty()) {
        // Deletes the old rows at once. The pickers and labels are children of the box and go with
        // it, and no signal from inside a row is running here.
        delete rows_.takeLast().box;
    }
    for (const TripProductRow& row : v.products)
        addProductRow(row);
    customer_->setText(v.customer);
    location_->setText(v.location);
    loadingLocation_->setText(v.loadingLocation);
    capacity_->setText(v.capacity);
    kilometer_->setText(v.kilometer);
    diesel_->setText(v.diesel);
    // findData() returns -1 for a status the select does not know, which then shows the first
    // entry, Pending.
    cod_->setCurrentIndex(std::max(0, cod_->findData(v.codStatus)));
    loadedAt_ = v.loadedAt;
    {
        // loadedAt_ is already complete, so the date's change handler must not run and work on it
        // again.
        const QSignalBlocker quietDate(loadedDate_);
        loadedDate_->setValue(TripForm::loadedAtDate(loadedAt_));
    }
    loadedTime_->setText(TripForm::loadedAtTime(loadedAt_));
    notes_->setPlainText(v.notes);
    // Clears messages left from the last time the panel was used. It runs after the rows are
    // built, so it covers the new ones too.
    showErrors({});

    const QString shipment = trip.value(QLatin1String("waybill_number")).toString();
    panel_->setTitle(adding ? QStringLiteral("Add New Trip") : QStringLiteral("Edit Trip"));
    panel_->setDescription(adding ? QStringLiteral("Create a new trip")
                                  : QStringLiteral("Editing ") + shipment);
    form_.submit->setText(adding ? QStringLiteral("Create Trip") : QStringLiteral("Update Trip"));
    panel_->open();
}

void TripFormPanel::close() {
    panel_->close();
}

bool TripFormPanel::isOpen() const {
    return panel_->isOpen();
}

void TripFormPanel::chooseTruck(qint64 truckId) {
    // Writes the choice back to the picker, so a direct call with an id has the same effect as a
    // pick by the user.
    truck_->setValue(truckId == 0 ? QVariant() : QVariant(truckId));
    const QJsonObject truck = truckRecord(truckId);
    const qint64 driver = TripForm::driverOfTruck(truck);
    // A truck without a driver leaves the held one in place. With driver 7 held, choosing such a
    // truck keeps 7. The id and the name change together, so the box cannot show one driver while
    // another is sent.
    if (driver != 0) {
        driverId_ = driver;
        driverName_ =
            truck.value(QLatin1String("driver")).toObject().value(QLatin1String("name")).toString();
    }
    // The choice may have settled both messages, so they go now and not at the next submit.
    fields_.value(QStringLiteral("truck_id"))->setError({});
    fields_.value(QStringLiteral("driver_id"))->setError({});
    showDriver();
}

// Tells three cases apart: nothing chosen yet, a truck but no driver held, and a driver held. The
// first two use the placeholder, so a hint is not mistaken for a name.
void TripFormPanel::showDriver() {
    const qint64 truckId = truck_->value().toLongLong();
    if (truckId == 0 && driverId_ == 0) {
        driver_->clear();
        driver_->setPlaceholderText(QStringLiteral("Auto-filled when truck is selected"));
    } else if (driverId_ == 0) {
        driver_->clear();
        driver_->setPlaceholderText(QStringLiteral("No driver assigned to this truck"));
    } else {
        // The name is missing when the truck gave only current_driver_id; driver 7 then reads
        // "Driver #7".
        driver_->setText(driverName_.isEmpty() ? QStringLiteral("Driver #%1").arg(driverId_)
                                               : driverName_);
    }
}

// Builds one row with its picker, quantity, remove button and a single message label, and appends
// it to rows_. The order in rows_ matches the order on screen, and both the products sent and the
// message keys depend on it.
void TripFormPanel::addProductRow(const TripProductRow& values) {
    ProductRowWidgets row;
    row.box = new QWidget;
    auto* column = new QVBoxLayout(row.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(metrics::kSpaceXs);
    auto* line = new QHBoxLayout;
    line->setSpacing(metrics::kSpaceSm);
    row.picker = new frame::SearchablePicker(context_.look);
    row.picker->setObjectName(QStringLiteral("productPicker"));
    row.picker->setPlaceholder(QStringLiteral("Select product"));
    row.picker->setWrapLabels(true);
    // The options are filled before the value is set, as with the truck in open().
    refreshProductOptions(row.picker);
    row.picker->setValue(values.productId == 0 ? QVariant() : QVariant(values.productId));
    line->addWidget(row.picker, 1);
    row.quantity = new frame::NumberField(3);
    row.quantity->setObjectName(QStringLiteral("productQuantity"));
    row.quantity->setPlaceholderText(QStringLiteral("Qty"));
    row.quantity->setText(values.quantity);
    row.quantity->setMaximumWidth(110);
    line->addWidget(row.quantity);
    auto* remove = new QToolButton;
    remove->setObjectName(QStringLiteral("removeProductRow"));
    remove->setProperty("variant", QStringLiteral("ghost"));
    remove->setIcon(context_.look.icon(QStringLiteral("x")));
    remove->setToolTip(QStringLiteral("Remove product"));
    remove->setCursor(Qt::PointingHandCursor);
    row.remove = remove;
    line->addWidget(remove);
    column->addLayout(line);
    row.error = new QLabel;
    row.error->setProperty("role", QStringLiteral("field-error"));
    row.error->hide();
    column->addWidget(row.error);
    productRows_->addWidget(row.box);
    // The handler keeps the box and not the row's index, because indexes shift when an earlier row
    // is removed.
    QWidget* box = row.box;
    QLabel* error = row.error;
    connect(remove, &QToolButton::clicked, this, [this, box]() { removeProductRow(box); });
    // The lambda holds the picker and the label directly, and not the row, which is a local copy.
    // Both belong to the box, and the connection ends when the picker is destroyed.
    connect(row.picker, &frame::SearchablePicker::valueChanged, this,
            [picker = row.picker, error](const QVariant& value) {
                picker->setValue(value);
                error->hide();
            });
    // textEdited comes from typing alone, so filling the box from code leaves the message as it
    // is.
    connect(row.quantity, &QLineEdit::textEdited, error, &QLabel::hide);
    rows_.append(row);
    // A second row makes the first one removable, so all the buttons are updated and not just the
    // new one.
    updateRemoveButtons();
}

void TripFormPanel::removeProductRow(QWidget* box) {
    // One row has to stay, which is why validate() does not meet an empty product list from an
    // opened panel.
    if (rows_.size() <= 1)
        return;
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_.at(i).box == box) {
            rows_.removeAt(i);
            // The click comes from a button inside this box, so deleting it at once would destroy
            // the sender while its signal is still being handled. The row leaves rows_ immediately
            // and is no longer sent or validated.
            box->deleteLater();
            break;
        }
    }
    updateRemoveButtons();
}

void TripFormPanel::updateRemoveButtons() {
    for (const ProductRowWidgets& row : std::as_const(rows_))
        row.remove->setEnabled(rows_.size() > 1);
}

// A row outside the list gives null here and in quantityBox(), so callers must check before using
// the result.
frame::SearchablePicker* TripFormPanel::productPicker(int row) const {
    return row >= 0 && row < rows_.size() ? rows_.at(row).picker : nullptr;
}

QLineEdit* TripFormPanel::quantityBox(int row) const {
    return row >= 0 && row < rows_.size() ? rows_.at(row).quantity : nullptr;
}

// Asks isHidden() and not isVisible(), because a label counts as not visible whenever the panel
// around it is closed, even if its message is set.
QString TripFormPanel::productRowError(int row) const {
    return row >= 0 && row < rows_.size() && !rows_.at(row).error->isHidden()
               ? rows_.at(row).error->text()
               : QString();
}

// Texts are passed on as typed, apart from the trimmed date. The driver and loaded-at come from
// the members: the driver box holds a name without the id, and the time box may hold an unfinished
// entry.
TripFormValues TripFormPanel::values() const {
    TripFormValues v;
    v.date = date_->text().trimmed();
    v.shipmentNumber = shipment_->text();
    v.truckId = truck_->value().toLongLong();
    v.driverId = driverId_;
    for (const ProductRowWidgets& row : rows_)
        v.products.append({row.picker->value().toLongLong(), row.quantity->text()});
    v.kilometer = kilometer_->text();
    v.diesel = diesel_->text();
    v.customer = customer_->text();
    v.location = location_->text();
    v.loadingLocation = loadingLocation_->text();
    v.capacity = capacity_->text();
    v.codStatus = cod_->currentData().toString();
    v.loadedAt = loadedAt_;
    v.notes = notes_->toPlainText();
    return v;
}

void TripFormPanel::showErrors(const frame::FieldErrors& errors) {
    // Goes through all the fields and not just the errors, so a field that has been corrected
    // loses its old message.
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        it.value()->setError(frame::messageFor(errors, it.key()));
    for (int i = 0; i < rows_.size(); ++i) {
        const QString head = QStringLiteral("products.%1.").arg(i);
        // A row has one label for two possible messages. The missing product comes first, and the
        // quantity's message shows once a product is chosen.
        QString message = frame::messageFor(errors, head + QStringLiteral("product_id"));
        if (message.isEmpty())
            message = frame::messageFor(errors, head + QStringLiteral("quantity"));
        rows_.at(i).error->setText(message);
        rows_.at(i).error->setVisible(!message.isEmpty());
    }
}

void TripFormPanel::submit() {
    const TripFormValues v = values();
    const frame::FieldErrors errors = TripForm::validate(v);
    showErrors(errors);
    // Nothing is sent while a message stands, since payload() expects values that validate() has
    // accepted.
    if (!errors.isEmpty())
        return;
    // Noted before sending, because the success handler empties editing_ and still has to choose
    // the right wording.
    const bool adding = editing_.isEmpty();
    const qint64 id = frame::idValue(editing_.value(QLatin1String("id")));
    // The same call saves new and edited trips. A new trip has no id in editing_, and the body is
    // built in the same way for both.
    ServiceReply* reply = service_.save(id, TripForm::payload(v));
    reply->then(
        this,
        [this, adding](const QJsonValue&) {
            context_.app.notifier.success(adding ? QStringLiteral("Trip created successfully!")
                                                 : QStringLiteral("Trip updated successfully!"));
            // The trip is let go once it is saved. After a failure it stays in editing_ and the
            // panel stays open, so another submit still updates the same trip with the entries
            // intact.
            editing_ = {};
            panel_->close();
            // Marks the cached trip data as out of date, since it was loaded before this save.
            context_.cache.invalidateResources(tripResources());
        },
        [this](const ServiceError& error) {
            context_.app.notifier.error(fieldErrorMessage(error,
                                                          QStringLiteral("Failed to save trip"),
                                                          FieldErrorFallback::MessageOrFallback));
        });
    // Ties the form's saving state to this reply, once both outcomes have their handlers.
    frame::showSaving(form_, reply);
}

}  // namespace brenmoor::screens
