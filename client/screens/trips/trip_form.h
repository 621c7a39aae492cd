#pragma once

#include "frame/controls/field_error.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace brenmoor::screens {

// One product row of the trip form: the product chosen (0: none yet) and the quantity typed.
struct TripProductRow {
    qint64 productId = 0;
    QString quantity;
};

// The trip form's values as the user left them: texts as typed, ids as chosen.
struct TripFormValues {
    QString date;
    QString shipmentNumber;
    qint64 truckId = 0;
    qint64 driverId = 0;
    QList<TripProductRow> products;
    QString kilometer;
    QString diesel;
    QString customer;
    QString location;
    QString loadingLocation;
    QString capacity;
    QString codStatus = QStringLiteral("pending");
    // Local date and time as yyyy-mm-ddTHH:MM, no time zone; empty for none.
    QString loadedAt;
    QString notes;
};

// The rules of the trip form, without widgets: starting values, the driver a truck brings,
// the loaded-at value, the messages under the fields and the body sent.
class TripForm {
public:
    static TripFormValues blank(const QDate& today);
    static TripFormValues fromRecord(const QJsonObject& trip);

    // The driver a truck brings (its `driver.id`, else `current_driver_id`), 0 for none.
    static qint64 driverOfTruck(const QJsonObject& truck);
    // The driver held after choosing `truck`: the truck's own, else the one already held.
    static qint64 driverAfterTruck(const QJsonObject& truck, qint64 held);

    // Loaded-at: the date part and the time part of the held value.
    static QString loadedAtDate(const QString& loadedAt);
    static QString loadedAtTime(const QString& loadedAt);
    // A date picked (empty: cleared) keeps the time held, or 00:00; clearing it clears all.
    static QString withLoadedDate(const QString& loadedAt, const QString& date);
    // A time entered (empty: cleared) uses the date held, or `today`; clearing it leaves the
    // date at 00:00, or nothing without a date.
    static QString withLoadedTime(const QString& loadedAt, const QString& time,
                                  const QString& today);

    // The messages under the fields, in the form's order. Fields: date, shipment_number,
    // truck_id, driver_id, products, products.<row>.product_id, products.<row>.quantity,
    // kilometer, diesel, customer, location, capacity.
    static frame::FieldErrors validate(const TripFormValues& values);
    // The body of create and update alike; only for values validate() accepts.
    static QJsonObject payload(const TripFormValues& values);
};

}  // namespace brenmoor::screens
