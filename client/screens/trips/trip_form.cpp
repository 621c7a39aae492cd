/*
 * Converts a trip between its JSON record, the texts of the form and the body sent to the service,
 * using static functions that hold no state. blank() or fromRecord() gives the starting values,
 * the driver and loaded-at helpers adjust them while the user works, and validate() must accept
 * them before payload() builds the body. An id of 0 means nothing is chosen throughout. Both
 * validate() and payload() read quantities through typed(), so a text that passes the check is one
 * that can be sent.
 */
#include "screens/trips/trip_form.h"

#include "common/decimal.h"
#include "frame/format/exact_number.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"

#include <QJsonArray>

namespace brenmoor::screens {

namespace {

// Gives empty for null, a missing key or a number. Ids and figures therefore go through idValue()
// and numberText() instead.
QString textOf(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

// A typed quantity: nothing when blank, else the exact decimal (a failed read is no number).
struct Typed {
    bool blank = true;
    std::optional<common::Decimal> value;
};

Typed typed(const QString& text) {
    Typed t;
    const QString trimmed = text.trimmed();
    t.blank = trimmed.isEmpty();
    if (!t.blank) {
        const auto parsed = common::Decimal::parse(trimmed.toStdString());
        // The number must also fit ExactNumber, since that is the form numberOrNull() sends.
        // Without this test a text could pass validate() and then go out as null.
        if (parsed && frame::ExactNumber::of(*parsed))
            t.value = parsed;
    }
    return t;
}

// Blank or a number of at least 0; the messages of one optional number field.
void checkOptional(frame::FieldErrors& errors, const QString& field, const QString& text,
                   const QString& label) {
    const Typed t = typed(text);
    if (t.blank)
        return;
    if (!t.value)
        errors.append({field, label + QStringLiteral(" must be a number")});
    else if (t.value->thousandths() < 0)
        errors.append({field, label + QStringLiteral(" must be 0 or greater")});
}

// Blank and unreadable texts both become null, so a bad entry would be lost silently if validate()
// had not refused it first.
QJsonValue numberOrNull(const QString& text) {
    const Typed t = typed(text);
    return t.value ? frame::ExactNumber::of(*t.value).value_or(QJsonValue()) : QJsonValue();
}

}  // namespace

// Starts with one empty product row, because validate() wants at least one, and with diesel at
// "0", because that field may not be blank.
TripFormValues TripForm::blank(const QDate& today) {
    TripFormValues v;
    v.date = today.toString(Qt::ISODate);
    v.products = {TripProductRow{}};
    v.diesel = QStringLiteral("0");
    return v;
}

TripFormValues TripForm::fromRecord(const QJsonObject& trip) {
    TripFormValues v;
    // Keeps the date part alone: "2025-03-04T00:00:00Z" becomes "2025-03-04".
    v.date = textOf(trip, "date").left(10);
    v.shipmentNumber = textOf(trip, "waybill_number");
    // The flat id wins. When it gives 0, the id inside the nested truck object is used, and the
    // driver below follows the same rule.
    v.truckId = frame::idValue(trip.value(QLatin1String("truck_id")));
    if (v.truckId == 0)
        v.truckId = frame::idValue(
            trip.value(QLatin1String("truck")).toObject().value(QLatin1String("id")));
    v.driverId = frame::idValue(trip.value(QLatin1String("driver_id")));
    if (v.driverId == 0)
        v.driverId = frame::idValue(
            trip.value(QLatin1String("driver")).toObject().value(QLatin1String("id")));
    for (const auto& p : trip.value(QLatin1String("trip_products")).toArray()) {
        const QJsonObject product = p.toObject();
        v.products.append(
            {frame::idValue(product.value(QLatin1String("product_id"))),
             frame::numberText(product.value(QLatin1String("quantity")).toVariant())});
    }
    // A record without products still gets one empty row to fill in.
    if (v.products.isEmpty())
        v.products = {TripProductRow{}};
    v.kilometer = frame::numberText(trip.value(QLatin1String("kilometer")).toVariant());
    v.diesel = frame::numberText(trip.value(QLatin1String("diesel")).toVariant());
    // A record without diesel would otherwise fail the required check as soon as the user saved an
    // unrelated change.
    if (v.diesel.isEmpty())
        v.diesel = QStringLiteral("0");
    v.customer = textOf(trip, "customer");
    v.location = textOf(trip, "location");
    v.loadingLocation = textOf(trip, "loading_location");
    v.capacity = frame::numberText(trip.value(QLatin1String("capacity")).toVariant());
    const QString cod = textOf(trip, "cod_status");
    v.codStatus = cod.isEmpty() ? QStringLiteral("pending") : cod;
    const QString loaded = textOf(trip, "loaded_at");
    if (!loaded.isEmpty()) {
        const qsizetype t = loaded.indexOf(QLatin1Char('T'));
        // Takes five characters after the "T", which drops seconds and whatever follows:
        // "2025-03-04T08:30:00" becomes "2025-03-04T08:30". A text without a "T" is kept whole.
        v.loadedAt = t < 0 ? loaded : loaded.left(t) + QLatin1Char('T') + loaded.mid(t + 1, 5);
    }
    v.notes = textOf(trip, "notes");
    return v;
}

qint64 TripForm::driverOfTruck(const QJsonObject& truck) {
    const qint64 driver =
        frame::idValue(truck.value(QLatin1String("driver")).toObject().value(QLatin1String("id")));
    return driver != 0 ? driver : frame::idValue(truck.value(QLatin1String("current_driver_id")));
}

// TripFormPanel::chooseTruck() applies the same rule itself, since it has to change the driver's
// name together with the id. Keep the two in step.
qint64 TripForm::driverAfterTruck(const QJsonObject& truck, qint64 held) {
    const qint64 driver = driverOfTruck(truck);
    return driver != 0 ? driver : held;
}

// A value without a "T" counts as a date alone and comes back whole.
QString TripForm::loadedAtDate(const QString& loadedAt) {
    return loadedAt.section(QLatin1Char('T'), 0, 0);
}

QString TripForm::loadedAtTime(const QString& loadedAt) {
    return loadedAt.contains(QLatin1Char('T')) ? loadedAt.section(QLatin1Char('T'), 1).left(5)
                                               : QString();
}

QString TripForm::withLoadedDate(const QString& loadedAt, const QString& date) {
    if (date.isEmpty())
        return {};
    const QString time = loadedAtTime(loadedAt);
    // Picking 2025-03-06 while "2025-03-04T08:30" is held gives "2025-03-06T08:30"; with nothing
    // held it gives "2025-03-06T00:00".
    return date + QLatin1Char('T') + (time.isEmpty() ? QStringLiteral("00:00") : time);
}

QString TripForm::withLoadedTime(const QString& loadedAt, const QString& time,
                                 const QString& today) {
    const QString date = loadedAtDate(loadedAt);
    // Clearing the time of "2025-03-04T08:30" leaves "2025-03-04T00:00", so the date does not
    // vanish with it.
    if (time.isEmpty())
        return date.isEmpty() ? QString() : date + QStringLiteral("T00:00");
    // The time is joined as it is given, so the caller must pass it as HH:MM with both hour
    // digits.
    return (date.isEmpty() ? today : date) + QLatin1Char('T') + time;
}

// Runs through all the rules without stopping at the first failure, so the user sees every message
// at once. A text of spaces counts as missing.
frame::FieldErrors TripForm::validate(const TripFormValues& v) {
    frame::FieldErrors errors;
    if (v.date.trimmed().isEmpty())
        errors.append({QStringLiteral("date"), QStringLiteral("Date is required")});
    if (v.shipmentNumber.trimmed().isEmpty())
        errors.append(
            {QStringLiteral("shipment_number"), QStringLiteral("Shipment number is required")});
    if (v.truckId == 0)
        errors.append({QStringLiteral("truck_id"), QStringLiteral("Truck is required")});
    if (v.driverId == 0)
        errors.append({QStringLiteral("driver_id"), QStringLiteral("Driver is required")});
    if (v.products.isEmpty())
        errors.append(
            {QStringLiteral("products"), QStringLiteral("At least one product is required")});
    for (int i = 0; i < v.products.size(); ++i) {
        const TripProductRow& row = v.products.at(i);
        // The row index is part of the key, as in "products.1.quantity" for the second row. The
        // panel builds the same keys to find the messages, so both must change together.
        const QString head = QStringLiteral("products.%1.").arg(i);
        if (row.productId == 0)
            errors.append(
                {head + QStringLiteral("product_id"), QStringLiteral("Product is required")});
        checkOptional(errors, head + QStringLiteral("quantity"), row.quantity,
                      QStringLiteral("Quantity"));
    }
    checkOptional(errors, QStringLiteral("kilometer"), v.kilometer, QStringLiteral("Kilometer"));
    // Blank is an error for diesel, while checkOptional() lets it pass, so that case is handled
    // here first.
    const Typed diesel = typed(v.diesel);
    if (diesel.blank)
        errors.append({QStringLiteral("diesel"), QStringLiteral("Diesel is required")});
    else
        checkOptional(errors, QStringLiteral("diesel"), v.diesel, QStringLiteral("Diesel"));
    if (v.customer.trimmed().isEmpty())
        errors.append({QStringLiteral("customer"), QStringLiteral("Customer is required")});
    if (v.location.trimmed().isEmpty())
        errors.append({QStringLiteral("location"), QStringLiteral("Location is required")});
    checkOptional(errors, QStringLiteral("capacity"), v.capacity, QStringLiteral("Capacity"));
    return errors;
}

QJsonObject TripForm::payload(const TripFormValues& v) {
    QJsonArray products;
    for (const TripProductRow& row : v.products)
        products.append(QJsonObject{{QStringLiteral("product_id"), row.productId},
                                    {QStringLiteral("quantity"), numberOrNull(row.quantity)}});
    // Capacity 0 means nothing was loaded to record; the service stores it as none too.
    QJsonValue capacity = numberOrNull(v.capacity);
    // "0" and "0.00" both end as null here. The double test comes first because a blank capacity
    // is already null.
    if (capacity.isDouble() && capacity.toDouble() == 0)
        capacity = QJsonValue();
    const QJsonValue diesel = numberOrNull(v.diesel);
    // The shipment number goes out under two names with the same text, and fromRecord() reads it
    // back from waybill_number. Kilometer, capacity and the product quantities may be null, while
    // diesel falls back to 0. The last two entries are fixed and do not depend on the form.
    return {
        {QStringLiteral("date"), v.date},
        {QStringLiteral("waybill_number"), v.shipmentNumber},
        {QStringLiteral("shipment_number"), v.shipmentNumber},
        {QStringLiteral("truck_id"), v.truckId},
        {QStringLiteral("driver_id"), v.driverId},
        {QStringLiteral("products"), products},
        {QStringLiteral("kilometer"), numberOrNull(v.kilometer)},
        {QStringLiteral("diesel"), diesel.isNull() ? QJsonValue(0) : diesel},
        {QStringLiteral("customer"), v.customer},
        {QStringLiteral("location"), v.location},
        {QStringLiteral("loading_location"), v.loadingLocation},
        {QStringLiteral("capacity"), capacity},
        {QStringLiteral("cod_status"), v.codStatus},
        {QStringLiteral("loaded_at"), v.loadedAt.isEmpty() ? QJsonValue() : QJsonValue(v.loadedAt)},
        {QStringLiteral("notes"), v.notes},
        {QStringLiteral("trip_leg"), 2},
        {QStringLiteral("no_of_trip"), 1}};
}

}  // namespace brenmoor::screens
