/*
 * Checks the rules behind the trip and home screens through plain functions, without building a
 * screen. Qt Test runs each private slot as a test; one with a partner ending in _data runs once
 * per row of that table and fetches its columns by name. Inputs are either typed in the rows,
 * spoiled copies of one valid form, or JSON files from the fixture folder that several tests
 * share, so a change to such a file moves the expected counts in more than one place. Dates and
 * the current time are passed in as fixed values, which keeps results independent of the day of
 * the run.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "frame/access/access.h"
#include "screens/home/home_figures.h"
#include "screens/trips/date_time_input.h"
#include "screens/trips/trip_figures.h"
#include "screens/trips/trip_form.h"
#include "screens/trips/trip_report.h"
#include "screens/trips/trip_week.h"

using namespace brenmoor;
using namespace brenmoor::screens;

namespace {

// FIXTURE_DIR is a string literal joined to the slash at compile time. A file that cannot be
// opened ends the whole run through qFatal, but one that does not parse gives a null document,
// which then reads as an empty array or object.
QJsonDocument fixture(const char* name) {
    QFile file(QStringLiteral(FIXTURE_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return QJsonDocument::fromJson(file.readAll());
}

// Reduces chips to their texts, so that one comparison covers content, order and number.
QStringList texts(const QList<TripChip>& chips) {
    QStringList out;
    for (const TripChip& c : chips)
        out.append(c.text);
    return out;
}

// A form that passes every rule; each row of the validation table spoils one value.
TripFormValues validForm() {
    // Values not set below come from blank(), and they too have to pass validation: the "valid"
    // row and the payload tests rely on it. The quantity is held as typed text and becomes a
    // number only in the payload.
    TripFormValues v = TripForm::blank(QDate(2025, 3, 5));
    v.shipmentNumber = QStringLiteral("12345");
    v.truckId = 1;
    v.driverId = 10;
    v.products = {{3, QStringLiteral("40")}};
    v.customer = QStringLiteral("Shoprite");
    v.location = QStringLiteral("Ikeja");
    return v;
}

// The tables hold plain doubles, so a negative number stands for "no value". Zero stays a real
// value: 0.0 must print as "0h 0m", not as the dash.
std::optional<double> hoursOrNone(double h) {
    return h < 0 ? std::nullopt : std::optional<double>(h);
}

}  // namespace

class TestTripRules : public QObject {
    Q_OBJECT

private slots:
    // Each row names the value to spoil, what to put there, and the single error expected. Error
    // fields are the names of the request's members, so "shipment" is typed in but
    // "shipment_number" is reported.
    void validation_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("errorField");  // empty: accepted
        QTest::addColumn<QString>("message");
        // The empty field name matches no branch in validation(), so the form is checked
        // unspoiled.
        QTest::newRow("valid") << ""
                               << ""
                               << ""
                               << "";
        QTest::newRow("no date") << "date"
                                 << ""
                                 << "date"
                                 << "Date is required";
        // Two spaces count as nothing typed; the location row further down checks the same with
        // one space.
        QTest::newRow("no shipment") << "shipment"
                                     << "  "
                                     << "shipment_number"
                                     << "Shipment number is required";
        // Id 0 means nothing has been chosen, for the truck, the driver and a row's product alike.
        QTest::newRow("no truck") << "truck"
                                  << "0"
                                  << "truck_id"
                                  << "Truck is required";
        QTest::newRow("no driver") << "driver"
                                   << "0"
                                   << "driver_id"
                                   << "Driver is required";
        // The value is unused here, as "rows" clears the list. The error belongs to "products" as
        // a whole because there is no row to attach it to.
        QTest::newRow("no product rows") << "rows"
                                         << ""
                                         << "products"
                                         << "At least one product is required";
        // Errors inside a product row carry the row's index counted from zero, so the first row's
        // product is "products.0.product_id".
        QTest::newRow("row without product") << "product"
                                             << "0"
                                             << "products.0.product_id"
                                             << "Product is required";
        QTest::newRow("negative quantity") << "quantity"
                                           << "-1"
                                           << "products.0.quantity"
                                           << "Quantity must be 0 or greater";
        // A quantity may be left empty although a negative one is refused; payloadProducts() shows
        // that it is then sent as null.
        QTest::newRow("empty quantity") << "quantity"
                                        << ""
                                        << ""
                                        << "";
        QTest::newRow("negative km") << "kilometer"
                                     << "-0.5"
                                     << "kilometer"
                                     << "Kilometer must be 0 or greater";
        // Kilometer and capacity may be emptied, while diesel below may not. The three share the
        // rule against negative values.
        QTest::newRow("emptied km") << "kilometer"
                                    << ""
                                    << ""
                                    << "";
        QTest::newRow("emptied diesel") << "diesel"
                                        << ""
                                        << "diesel"
                                        << "Diesel is required";
        // A lone minus sign is neither empty nor a number, so it gets its own message. Together
        // with the rows around it this fixes three separate answers for diesel: missing,
        // unreadable and below zero.
        QTest::newRow("diesel not a number") << "diesel"
                                             << "-"
                                             << "diesel"
                                             << "Diesel must be a number";
        QTest::newRow("negative diesel") << "diesel"
                                         << "-2"
                                         << "diesel"
                                         << "Diesel must be 0 or greater";
        QTest::newRow("no customer") << "customer"
                                     << ""
                                     << "customer"
                                     << "Customer is required";
        QTest::newRow("no location") << "location"
                                     << " "
                                     << "location"
                                     << "Location is required";
        QTest::newRow("negative capacity") << "capacity"
                                           << "-3"
                                           << "capacity"
                                           << "Capacity must be 0 or greater";
        QTest::newRow("emptied capacity") << "capacity"
                                          << ""
                                          << ""
                                          << "";
    }

    // Starts from the valid form each time and changes one value. A row whose field name has no
    // branch here would leave the form valid, so a new name in the table needs a branch as well.
    void validation() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, errorField);
        QFETCH(QString, message);
        TripFormValues v = validForm();
        if (field == "date")
            v.date = value;
        else if (field == "shipment")
            v.shipmentNumber = value;
        else if (field == "truck")
            v.truckId = value.toLongLong();
        else if (field == "driver")
            v.driverId = value.toLongLong();
        else if (field == "rows")
            v.products.clear();
        else if (field == "product")
            v.products[0].productId = value.toLongLong();
        else if (field == "quantity")
            v.products[0].quantity = value;
        else if (field == "kilometer")
            v.kilometer = value;
        else if (field == "diesel")
            v.diesel = value;
        else if (field == "customer")
            v.customer = value;
        else if (field == "location")
            v.location = value;
        else if (field == "capacity")
            v.capacity = value;
        const frame::FieldErrors errors = TripForm::validate(v);
        if (errorField.isEmpty()) {
            // value(0) gives a default error when the list is empty, so the message can be built
            // even when the check passes; first() requires an element.
            QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).message));
        } else {
            // Exactly one error is allowed, so spoiling one value must not set off a second rule.
            // QCOMPARE leaves the function on failure, which keeps first() below from running on
            // an empty list.
            QCOMPARE(errors.size(), 1);
            QCOMPARE(errors.first().field, errorField);
            QCOMPARE(errors.first().message, message);
        }
    }

    // Chains the two rules as the form does: choosing a truck with a null current driver keeps the
    // held id 0, and validation then reports the missing driver.
    void freshFormWithDriverlessTruck() {
        TripFormValues v = validForm();
        v.driverId = 0;
        const QJsonObject truck{{"id", 2}, {"current_driver_id", QJsonValue()}};
        v.driverId = TripForm::driverAfterTruck(truck, v.driverId);
        QCOMPARE(frame::messageFor(TripForm::validate(v), "driver_id"),
                 QString("Driver is required"));
    }

    // Fixes the order of choice: the id inside the truck's "driver" object, then
    // "current_driver_id", then the driver already held in the form.
    void driverAfterTruck_data() {
        QTest::addColumn<QByteArray>("truck");
        QTest::addColumn<qint64>("held");
        QTest::addColumn<qint64>("driver");
        // Both ids are present and differ, 10 and 11, so the row shows that the nested driver
        // wins.
        QTest::newRow("truck's driver")
            << QByteArray(R"({"driver":{"id":10},"current_driver_id":11})") << qint64(7)
            << qint64(10);
        QTest::newRow("current driver id")
            << QByteArray(R"({"current_driver_id":11})") << qint64(7) << qint64(11);
        // An explicit null driver counts as no driver, so the held 7 survives the change of truck.
        QTest::newRow("no driver keeps the held one")
            << QByteArray(R"({"driver":null})") << qint64(7) << qint64(7);
        QTest::newRow("fresh form stays empty") << QByteArray("{}") << qint64(0) << qint64(0);
    }

    void driverAfterTruck() {
        QFETCH(QByteArray, truck);
        QFETCH(qint64, held);
        QFETCH(qint64, driver);
        QCOMPARE(TripForm::driverAfterTruck(QJsonDocument::fromJson(truck).object(), held), driver);
    }

    // Each row types one value and names the member of the request body to look at. The two names
    // differ where the form and the service call a value differently.
    void payload_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QJsonValue>("sent");
        // A default QJsonValue is JSON null. Kilometer tells an empty field from a typed zero: ""
        // is sent as null, "0" as 0.
        QTest::newRow("km empty is null") << "kilometer"
                                          << ""
                                          << "kilometer" << QJsonValue();
        QTest::newRow("km 0 is 0") << "kilometer"
                                   << "0"
                                   << "kilometer" << QJsonValue(0);
        QTest::newRow("km exact") << "kilometer"
                                  << "187.5"
                                  << "kilometer" << QJsonValue(187.5);
        // Capacity differs from kilometer here: a typed 0 is sent as null, just as an empty field
        // is.
        QTest::newRow("capacity 0 is null") << "capacity"
                                            << "0"
                                            << "capacity" << QJsonValue();
        QTest::newRow("capacity empty is null") << "capacity"
                                                << ""
                                                << "capacity" << QJsonValue();
        QTest::newRow("capacity kept") << "capacity"
                                       << "12.25"
                                       << "capacity" << QJsonValue(12.25);
        QTest::newRow("diesel") << "diesel"
                                << "80.5"
                                << "diesel" << QJsonValue(80.5);
        QTest::newRow("loaded at empty is null") << "loaded_at"
                                                 << ""
                                                 << "loaded_at" << QJsonValue();
        // The text goes out exactly as the form holds it, to the minute and with no zone or
        // conversion.
        QTest::newRow("loaded at as held") << "loaded_at"
                                           << "2025-03-05T07:45"
                                           << "loaded_at" << QJsonValue("2025-03-05T07:45");
        // One typed shipment number is sent under two members, this one and the waybill number in
        // the next row. Both rows are needed to keep the pair equal.
        QTest::newRow("shipment twice") << "shipment"
                                        << "SH-9"
                                        << "shipment_number" << QJsonValue("SH-9");
        QTest::newRow("waybill") << "shipment"
                                 << "SH-9"
                                 << "waybill_number" << QJsonValue("SH-9");
        // From here on nothing is typed: the rows fix what a form carries by default. The leg, the
        // number of trips and the COD status have set values, and the blank loading location is
        // sent as an empty string, not as null.
        QTest::newRow("trip leg") << ""
                                  << ""
                                  << "trip_leg" << QJsonValue(2);
        QTest::newRow("no of trip") << ""
                                    << ""
                                    << "no_of_trip" << QJsonValue(1);
        QTest::newRow("loading location blank") << ""
                                                << ""
                                                << "loading_location" << QJsonValue("");
        QTest::newRow("cod") << ""
                             << ""
                             << "cod_status" << QJsonValue("pending");
    }

    void payload() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, member);
        QFETCH(QJsonValue, sent);
        TripFormValues v = validForm();
        if (field == "kilometer")
            v.kilometer = typed;
        else if (field == "capacity")
            v.capacity = typed;
        else if (field == "diesel")
            v.diesel = typed;
        else if (field == "loaded_at")
            v.loadedAt = typed;
        else if (field == "shipment")
            v.shipmentNumber = typed;
        // The body is only checked for a form that could be submitted, so a row with a refused
        // value fails here and not with a confusing payload.
        QVERIFY(TripForm::validate(v).isEmpty());
        const QJsonObject body = TripForm::payload(v);
        // A missing member would read as undefined, which is not the null that several rows
        // expect. Checking presence first makes the cause of a failure plain.
        QVERIFY(body.contains(member));
        QCOMPARE(body.value(member), sent);
    }

    // The second row has no quantity and must stay in the list with null, not be dropped. The
    // texts can be compared because QJsonObject keeps its keys sorted, which puts "product_id"
    // before "quantity" in every row.
    void payloadProducts() {
        TripFormValues v = validForm();
        v.products = {{3, QStringLiteral("40")}, {5, QString()}};
        const QJsonArray products = TripForm::payload(v).value("products").toArray();
        QCOMPARE(
            QJsonDocument(products).toJson(QJsonDocument::Compact),
            QByteArray(R"([{"product_id":3,"quantity":40},{"product_id":5,"quantity":null}])"));
    }

    // Opens a stored trip that has gaps, to show how the form fills them. The driver id is read
    // from the nested object, since this record has no "driver_id" of its own.
    void editingStartsFromTheRecord() {
        const QJsonObject trip = QJsonDocument::fromJson(R"({
            "id": 4, "date": "2025-03-05", "waybill_number": "SH-1", "truck_id": 2,
            "driver": {"id": 12, "name": "Ada"}, "diesel": null, "trip_products": [],
            "loaded_at": "2025-03-05T07:45:00.000000Z", "cod_status": "confirmed"})")
                                     .object();
        const TripFormValues v = TripForm::fromRecord(trip);
        QCOMPARE(v.driverId, qint64(12));
        // Null diesel becomes the text "0", because an empty diesel field would fail validation as
        // soon as the user saved.
        QCOMPARE(v.diesel, QString("0"));
        // A trip without products still gets one blank row, with product id 0, so the user has
        // something to fill in.
        QCOMPARE(v.products.size(), 1);
        QCOMPARE(v.products.first().productId, qint64(0));
        // Seconds and zone are cut off and the hour is kept: 07:45Z stays 07:45. The tracking
        // times tested further down are shifted to office time instead.
        QCOMPARE(v.loadedAt, QString("2025-03-05T07:45"));
        QCOMPARE(v.codStatus, QString("confirmed"));
    }

    // The loading time is one text, "2025-03-05T07:45", edited through a date part and a time
    // part. The rows cover what each edit does to the other half.
    void loadedAt_data() {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("change");  // "date" or "time"
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("result");
        QTest::newRow("date keeps the time") << "2025-03-05T07:45"
                                             << "date"
                                             << "2025-03-06"
                                             << "2025-03-06T07:45";
        // With no time held, the new date is completed with 00:00 so that the value is always a
        // full date and time or empty.
        QTest::newRow("date alone is midnight") << ""
                                                << "date"
                                                << "2025-03-06"
                                                << "2025-03-06T00:00";
        // Clearing is not symmetrical. Without a date the whole value goes, time included, but
        // clearing the time further down keeps the date and falls back to midnight.
        QTest::newRow("clearing the date clears") << "2025-03-05T07:45"
                                                  << "date"
                                                  << ""
                                                  << "";
        QTest::newRow("time uses the date") << "2025-03-05T00:00"
                                            << "time"
                                            << "09:10"
                                            << "2025-03-05T09:10";
        // A time alone needs a date, and the expected 2025-03-09 is the "today" that loadedAt()
        // passes in.
        QTest::newRow("time without date is today") << ""
                                                    << "time"
                                                    << "09:10"
                                                    << "2025-03-09T09:10";
        QTest::newRow("clearing the time keeps the date") << "2025-03-05T07:45"
                                                          << "time"
                                                          << ""
                                                          << "2025-03-05T00:00";
        // Today's date is filled in only for a typed time; clearing a time that has no date leaves
        // the value empty.
        QTest::newRow("clearing the time without date") << ""
                                                        << "time"
                                                        << ""
                                                        << "";
    }

    void loadedAt() {
        QFETCH(QString, held);
        QFETCH(QString, change);
        QFETCH(QString, input);
        QFETCH(QString, result);
        // Today is an argument of withLoadedTime(), so the row without a date gives the same
        // result on any day.
        const QString next = change == "date" ? TripForm::withLoadedDate(held, input)
                                              : TripForm::withLoadedTime(held, input, "2025-03-09");
        QCOMPARE(next, result);
    }

    void hours_data() {
        QTest::addColumn<double>("hours");  // negative: none
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << -1.0 << "\u2014";
        QTest::newRow("2.5") << 2.5 << "2h 30m";
        QTest::newRow("4.75") << 4.75 << "4h 45m";
        // The service's hours are rounded fractions: 4.6667 * 60 is 280.002 minutes, which rounds
        // to 280, or 4h 40m. In the next row 9.4167 * 60 is 565.002, giving 9h 25m.
        QTest::newRow("4.6667") << 4.6667 << "4h 40m";
        QTest::newRow("9.4167") << 9.4167 << "9h 25m";
        // 1.9999 * 60 is 119.994, which rounds to 120 minutes and so to 2h 0m. Splitting off the
        // hour before rounding would leave 59.994 minutes and print "1h 60m".
        QTest::newRow("minutes carry") << 1.9999 << "2h 0m";
        QTest::newRow("zero") << 0.0 << "0h 0m";
    }

    void hours() {
        QFETCH(double, hours);
        QFETCH(QString, text);
        QCOMPARE(hoursText(hoursOrNone(hours)), text);
    }

    // Departure and arrival are full UTC times, so a leg past midnight needs no special case:
    // 22:00 to 01:30 the next day is 3.5 hours.
    void legDurations_data() {
        QTest::addColumn<QString>("departure");
        QTest::addColumn<QString>("arrival");
        QTest::addColumn<double>("hours");  // negative: none
        QTest::newRow("first leg") << "2025-03-05T06:30:00Z"
                                   << "2025-03-05T11:15:00Z" << 4.75;
        QTest::newRow("overnight") << "2025-03-05T22:00:00Z"
                                   << "2025-03-06T01:30:00Z" << 3.5;
        // Equal times count as no duration, not as zero hours, and so does an arrival before the
        // departure. The negative number is the table's sign for none.
        QTest::newRow("equal") << "2025-03-05T06:30:00Z"
                               << "2025-03-05T06:30:00Z" << -1.0;
        QTest::newRow("arrival first") << "2025-03-05T06:30:00Z"
                                       << "2025-03-05T05:00:00Z" << -1.0;
        QTest::newRow("no arrival") << "2025-03-05T06:30:00Z"
                                    << "" << -1.0;
    }

    void legDurations() {
        QFETCH(QString, departure);
        QFETCH(QString, arrival);
        QFETCH(double, hours);
        // An optional is compared with plain equality, not with the tolerance QCOMPARE gives to
        // bare doubles. The rows therefore use 4.75 and 3.5, which are exact in binary.
        QCOMPARE(legHours(localTimeOf(departure), localTimeOf(arrival)), hoursOrNone(hours));
    }

    // A missing leg adds nothing and the other leg's hours stand; only when both are missing is
    // there no total.
    void totalOfLegs() {
        QCOMPARE(totalHours(4.75, std::nullopt), std::optional<double>(4.75));
        QCOMPARE(totalHours(std::nullopt, std::nullopt), std::optional<double>());
        // 25 minutes is no exact binary fraction of an hour. The sum is about 0.8333 hours and has
        // to be rounded to 50 minutes, as cutting off could give 49.
        QCOMPARE(hoursText(totalHours(25.0 / 60, 25.0 / 60)), QString("0h 50m"));
    }

    // An invalid QDateTime is how a cleared time is held, and it must be sent as null. The second
    // check takes a UTC text to a local time and back unchanged.
    void clearedTimeIsNull() {
        QCOMPARE(utcValue(QDateTime()), QJsonValue());
        QCOMPARE(utcValue(localTimeOf("2025-03-05T06:30:00Z")), QJsonValue("2025-03-05T06:30:00Z"));
    }

    // Tracking cells show and read office time (UTC+1) whatever the machine's zone.
    void trackingCellsInOfficeTime() {
        const QDateTime sent = localTimeOf("2027-01-02T07:15:00Z");
        QCOMPARE(DateTimeInput::textOf(sent), QStringLiteral("2027-01-02 08:15"));
        // One hour on from 23:30 UTC is 00:30 on the next day, so the date has to move along with
        // the hour.
        QCOMPARE(DateTimeInput::textOf(localTimeOf("2027-01-02T23:30:00Z")),
                 QStringLiteral("2027-01-03 00:30"));
        bool readable = false;
        // Reads back the text produced above; 00:30 on 3 January must return to 23:30 UTC on the
        // 2nd. The flag starts as false, so parse() has to set it for the test to pass.
        const QDateTime typed = DateTimeInput::parse(QStringLiteral("2027-01-03 00:30"), &readable);
        QVERIFY(readable);
        QCOMPARE(utcValue(typed), QJsonValue("2027-01-02T23:30:00Z"));
    }

    // The weeks are ISO weeks, starting on Monday and belonging to the year that holds their
    // Thursday. The list runs from the current week back to week 1 of its year, and goes on into
    // the year before when that gives fewer than five.
    void weekList_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QDate>("firstMonday");
        // 2 January 2025 lies in week 1, which began on 30 December 2024. That is one entry, so
        // four weeks of 2024 fill the list up to five.
        QTest::newRow("2 Jan 2025") << QDate(2025, 1, 2)
                                    << QStringList{"Week 1, 2025", "Week 52, 2024", "Week 51, 2024",
                                                   "Week 50, 2024", "Week 49, 2024"}
                                    << QDate(2024, 12, 30);
        // 2020 has 53 ISO weeks, so week 53 and not week 52 comes before week 1 of 2021.
        QTest::newRow("4 Jan 2021") << QDate(2021, 1, 4)
                                    << QStringList{"Week 1, 2021", "Week 53, 2020", "Week 52, 2020",
                                                   "Week 51, 2020", "Week 50, 2020"}
                                    << QDate(2021, 1, 4);
        QStringList weeks2026;
        for (int w = 53; w >= 1; --w)
            weeks2026.append(QStringLiteral("Week %1, 2026").arg(w));
        // 1 January 2027 is a Friday and still belongs to week 53 of 2026. The list follows the
        // ISO year and not the calendar year, which gives all 53 weeks of 2026.
        QTest::newRow("1 Jan 2027") << QDate(2027, 1, 1) << weeks2026 << QDate(2026, 12, 28);
        // The border case: week 5 back to week 1 is exactly five entries, so no week of 2024 is
        // added.
        QTest::newRow("week 5") << QDate(2025, 1, 27)
                                << QStringList{"Week 5, 2025", "Week 4, 2025", "Week 3, 2025",
                                               "Week 2, 2025", "Week 1, 2025"}
                                << QDate(2025, 1, 27);
    }

    void weekList() {
        QFETCH(QDate, today);
        QFETCH(QStringList, labels);
        QFETCH(QDate, firstMonday);
        const QList<frame::WeekEntry> entries = offeredWeekEntries(today, WeekLabel::WithYear);
        QStringList shown;
        for (const frame::WeekEntry& e : entries)
            shown.append(e.label);
        QCOMPARE(shown, labels);
        QCOMPARE(entries.first().startDate, firstMonday);
        // The end date is the Sunday and belongs to the week, hence Monday plus six days.
        QCOMPARE(entries.first().endDate, firstMonday.addDays(6));
    }

    // Week 1 of 2025 starts on 30 December, yet its month is January, where five of its seven days
    // lie. Taking the month from the Monday would give December 2024.
    void monthOfWeek() {
        const TripWeek week = TripWeek::of(1, 2025);
        QCOMPARE(week.monday, QDate(2024, 12, 30));
        QCOMPARE(week.monthStart(), QDate(2025, 1, 1));
        QCOMPARE(week.monthEnd(), QDate(2025, 1, 31));
        QCOMPARE(week.monthLabel(), QString("January 2025"));
        // Week 10 begins nine weeks after 30 December, on 3 March. The two calls differ only in
        // the count, to check "1 trip" against "12 trips".
        QCOMPARE(weekSubtitle(TripWeek::of(10, 2025), 1),
                 QString("3 Mar \u2013 9 Mar \u00b7 1 trip"));
        QCOMPARE(weekSubtitle(TripWeek::of(10, 2025), 12),
                 QString("3 Mar \u2013 9 Mar \u00b7 12 trips"));
    }

    void chips() {
        const QJsonArray rows = fixture("week_trips.json").array();
        // The two chips cover four of the five trips in the file, so a row whose COD status is
        // neither of the two is left out and gets no chip of its own.
        QCOMPARE(texts(statusChips(rows, "cod_status", codStatuses())),
                 QStringList({"Pending: 2", "Confirmed: 2"}));
        QCOMPARE(texts(statusChips(rows, "status", deliveryStatuses())),
                 QStringList({"Pending: 4", "Delivered: 1"}));
        // Without trips there are no chips at all, rather than chips showing zero.
        QCOMPARE(texts(statusChips({}, "status", deliveryStatuses())), QStringList());
        QCOMPARE(texts(trackingChips(rows)), QStringList({"Tracked: 2/5", "KM Logged: 2/5"}));
        // The override's value comes as text, "1350.5", while the applicable rate is a number;
        // both have to end up in the same format, with a comma for thousands and no padded
        // decimals.
        const QJsonObject page = QJsonDocument::fromJson(R"({"data":[],
            "applicable_rate": 1200,
            "override_rates": [{"id": 3, "name": "New Sino Rate", "current_value": "1350.5"}]})")
                                     .object();
        QCOMPARE(texts(rateChips(page)),
                 QStringList({"Rate/KM: \u20a61,200", "New Sino Rate: \u20a61,350.5"}));
        QCOMPARE(texts(rateChips(QJsonObject{{"data", QJsonArray()}})), QStringList());
        const QJsonArray fleets = fixture("report_week.json").object().value("by_fleet").toArray();
        // "Fleet:" is a leading label that takes the form of a chip. It appears only when there is
        // a fleet to follow it, as the empty case below shows.
        QCOMPARE(texts(fleetChips(fleets)), QStringList({"Fleet:", "KT: 3"}));
        QCOMPARE(texts(fleetChips({})), QStringList());
    }

    // The trucks in the file share two fleets, and each is offered once. A choice pairs the slug
    // used as its key with the name shown, here "fnv" and "F&V".
    void fleetChoicesInOrderOfFirstAppearance() {
        const auto choices = fleetChoices(fixture("trucks.json").array());
        QCOMPARE(choices.size(), 2);
        QCOMPARE(choices.at(0).first, QString("kt"));
        QCOMPARE(choices.at(1), (QPair<QString, QString>("fnv", "F&V")));
    }

    void recalculate_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("message");
        // Zero has a sentence of its own instead of "0 trips updated"; one and three check
        // singular and plural.
        QTest::newRow("none") << qint64(0) << "All trips already have the correct rates";
        QTest::newRow("one") << qint64(1) << "1 trip updated with corrected rates";
        QTest::newRow("three") << qint64(3) << "3 trips updated with corrected rates";
    }

    void recalculate() {
        QFETCH(qint64, count);
        QFETCH(QString, message);
        QCOMPARE(recalculateMessage(count), message);
    }

    // The trip list writes "week9" in lower case and the reports write "Week9". The tab is stored
    // as an int so that -1 can stand for the list, which is no report tab.
    void fileNames_data() {
        QTest::addColumn<int>("tab");  // -1: the trip list's export
        QTest::addColumn<QString>("name");
        QTest::newRow("trips") << -1 << "trips_week9_2025.csv";
        QTest::newRow("driver") << int(ReportTab::Driver) << "trip_report_by_driver_Week9_2025.csv";
        QTest::newRow("truck") << int(ReportTab::Truck) << "trip_report_by_truck_Week9_2025.csv";
        QTest::newRow("fleet") << int(ReportTab::Fleet) << "trip_report_by_fleet_Week9_2025.csv";
    }

    void fileNames() {
        QFETCH(int, tab);
        QFETCH(QString, name);
        const TripWeek week = TripWeek::of(9, 2025);
        // The sign is tested before the cast, so -1 is not turned into a ReportTab.
        QCOMPARE(tab < 0 ? tripsExportFileName(week) : reportFileName(ReportTab(tab), week), name);
    }

    void reportMerge() {
        const QJsonObject weekly = fixture("report_week.json").object();
        const QJsonObject monthly = fixture("report_month.json").object();
        const QList<ReportRow> drivers = mergeReport(ReportTab::Driver, weekly, monthly);
        // Columns are the name, trips of the week and of the month, then income of the week and of
        // the month. Someone with trips in only one period still has a row, with zeros for the
        // other, and a driver without a name is shown by id as "Driver #11".
        QCOMPARE(reportCsvRows(ReportTab::Driver, drivers),
                 (QList<QVariantList>{{"Ada Eze", 0, 5, "0.00", "3000.25"},
                                      {"Musa Bello", 2, 4, "1000.00", "2000.00"},
                                      {"Driver #11", 1, 0, "250.50", "0.00"}}));
        const ReportRow total = reportTotals(drivers);
        // The totals add up the rows above: 0 + 2 + 1 is 3 trips in the week and 5 + 4 + 0 is 9 in
        // the month. Income is 1000.00 + 250.50 for the week and 3000.25 + 2000.00 for the month.
        QCOMPARE(reportCells(ReportTab::Driver, total),
                 QStringList({"Total", "3", "9", "\u20a61,250.5", "\u20a65,000.25"}));
        // The print writes every amount as its summary boxes do, with two decimals.
        QCOMPARE(reportCells(ReportTab::Driver, total, ReportAmounts::Print),
                 QStringList({"Total", "3", "9", "\u20a61,250.50", "\u20a65,000.25"}));

        const QList<ReportRow> trucks = mergeReport(ReportTab::Truck, weekly, monthly);
        // Each period ends in a net amount: 1250.50 - 2000.00 is -749.50 for the week and 5000.00
        // - 750.50 is 4249.50 for the month. Truck #7 made no trips but has 100.00 to subtract, so
        // it must keep its row with -100.00.
        QCOMPARE(reportCsvRows(ReportTab::Truck, trucks),
                 (QList<QVariantList>{{"KJA-1", "KT", 3, 9, "1250.50", "2000.00", "-749.50",
                                       "5000.00", "750.50", "4249.50"},
                                      {"Truck #7", "\u2014", 0, 0, "0.00", "0.00", "0.00", "0.00",
                                       "100.00", "-100.00"}}));
        QCOMPARE(reportSummary(weekly).trips, qint64(3));
        // Money is held in whole kobo, a hundred to the naira, so 1250.50 is 125050 and can be
        // compared exactly.
        QCOMPARE(reportSummary(weekly).income.kobo(), 125050);
        // Zero although the monthly driver rows come to 5000.25: the summary is not added up from
        // those rows.
        QCOMPARE(reportSummary(monthly).income.kobo(), 0);
        QCOMPARE(reportCsvHeader(ReportTab::Fleet).first(), QString("Fleet Type"));
    }

    // The model's slug is looked at first, and the brand divides only the "fnv" trucks. So "kt"
    // stays KT even with the brand Sino.
    void fleetTypes_data() {
        QTest::addColumn<QByteArray>("truck");
        QTest::addColumn<int>("type");
        QTest::newRow("kt") << QByteArray(
                                   R"({"truck_model":{"slug":"kt"},"truck_brand":{"name":"Sino"}})")
                            << int(FleetType::KT);
        // The brand only has to contain the word, in any case: "EICHER 11" and "SiNoTruk" both
        // match. "Hino" contains neither word and falls to the plain type.
        QTest::newRow("eicher")
            << QByteArray(R"({"truck_model":{"slug":"fnv"},"truck_brand":{"name":"EICHER 11"}})")
            << int(FleetType::FnVEicher);
        QTest::newRow("sino any case")
            << QByteArray(R"({"truck_model":{"slug":"fnv"},"truck_brand":{"name":"SiNoTruk"}})")
            << int(FleetType::FnVSino);
        QTest::newRow("other brand")
            << QByteArray(R"({"truck_model":{"slug":"fnv"},"truck_brand":{"name":"Hino"}})")
            << int(FleetType::FnV);
        // A trip without a truck still has to count somewhere, and it goes to the plain type.
        QTest::newRow("no truck") << QByteArray("null") << int(FleetType::FnV);
    }

    void fleetTypes() {
        QFETCH(QByteArray, truck);
        QFETCH(int, type);
        // A JSON document has to be an array or an object at the top, so the bare "null" of the
        // last row would not parse. Wrapping the text in brackets and taking the first element
        // works for all rows.
        const QJsonObject trip{{"truck", QJsonDocument::fromJson("[" + truck + "]").array().at(0)}};
        QCOMPARE(int(fleetTypeOf(trip)), type);
    }

    void homeFigures() {
        const QJsonArray trucks = fixture("trucks.json").array();
        // The drivers carry nothing but an id, so being assigned can only be found out from the
        // trucks. One of the three ids is held by a truck in the file.
        const QJsonArray drivers{QJsonObject{{"id", 10}}, QJsonObject{{"id", 11}},
                                 QJsonObject{{"id", 12}}};
        QCOMPARE(driversLine(driverFigures(drivers, trucks)),
                 QString("Assigned 1 \u00b7 Unassigned 2"));
        // Assigned 3 and Unassigned 2 account for all five trucks, but Active 3 and Maintenance 1
        // only for four: a truck in another state gets no figure.
        QCOMPARE(trucksLine(truckFigures(trucks)),
                 QString("Active 3 \u00b7 Maintenance 1 | Assigned 3 \u00b7 Unassigned 2"));

        const WeekTrips week = weekTrips(fixture("week_trips.json").array(), QDate(2025, 3, 3));
        QCOMPARE(week.total, qint64(5));
        QCOMPARE(week.pending, qint64(3));
        // Incomplete is everything not confirmed, 5 - 2 = 3. The COD chips show only 2 as pending
        // for the same file, because they leave out the trip with another status.
        QCOMPARE(codLine(week), QString("Confirmed 2 \u00b7 Incomplete 3"));
        QCOMPARE(week.byType, (std::array<qint64, 4>{2, 1, 1, 1}));
        // The seven places are the days from the given Monday on. The two arrays hold 3 + 1 trips,
        // one fewer than the total, so a trip can count in the week without falling on one of its
        // days.
        QCOMPARE(week.fnvPerDay, (std::array<qint64, 7>{1, 0, 1, 0, 0, 0, 1}));
        QCOMPARE(week.ktPerDay, (std::array<qint64, 7>{1, 0, 0, 0, 0, 0, 0}));
        const WeekTrips empty = weekTrips({}, QDate(2025, 3, 3));
        QCOMPARE(empty.fnvPerDay, (std::array<qint64, 7>{}));
    }

    void homeWeek() {
        // 9 March 2025 is a Sunday, day 7 in Qt, so the Monday is six days back. The next line
        // checks that a Monday is its own start.
        QCOMPARE(weekMonday(QDate(2025, 3, 9)), QDate(2025, 3, 3));
        QCOMPARE(weekMonday(QDate(2025, 3, 3)), QDate(2025, 3, 3));
        QCOMPARE(tripsWeekLine(QDate(2025, 3, 3)), QString("Week Mar 3 - Mar 9"));
        QCOMPARE(chartRange(QDate(2025, 3, 3)), QString("Mar 3 - Mar 9, 2025"));
    }

    void roles_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("adminType");
        QTest::addColumn<QString>("greeting");
        QTest::addColumn<QStringList>("actions");
        // A superadmin needs no admin type: the role alone opens every quick action.
        QTest::newRow("superadmin")
            << "superadmin"
            << ""
            << "You have full access to all features"
            << QStringList{"Create New Trip", "Add Staff Member", "Record Breakage",
                           "Log Maintenance", "Manage Admins"};
        // The greeting is made from the type: "admin_hr" loses its prefix and gets a capital,
        // giving "Hr Dashboard".
        QTest::newRow("hr") << "admin"
                            << "admin_hr"
                            << "Hr Dashboard" << QStringList{"Add Staff Member"};
        // A type can have its own greeting and still no quick action.
        QTest::newRow("maintenance") << "admin"
                                     << "admin_maintanance"
                                     << "Maintanance Dashboard" << QStringList{};
        QTest::newRow("logistic") << "admin"
                                  << "admin_logistic"
                                  << "Logistic Dashboard"
                                  << QStringList{"Create New Trip", "Record Breakage",
                                                 "Log Maintenance"};
        // An admin without a type gets the neutral greeting and no actions.
        QTest::newRow("no type") << "admin"
                                 << ""
                                 << "Welcome to your dashboard" << QStringList{};
    }

    void roles() {
        QFETCH(QString, role);
        QFETCH(QString, adminType);
        QFETCH(QString, greeting);
        QFETCH(QStringList, actions);
        const frame::Access access(role, adminType);
        QCOMPARE(greetingLine(access), greeting);
        QStringList titles;
        for (const QuickAction& a : quickActionsFor(access))
            titles.append(a.title);
        // The order of the actions is checked along with the choice, since the lists are compared
        // as a whole.
        QCOMPARE(titles, actions);
    }

    // Only hours are given as "about"; minutes and days are not. The 60-second row sits right on
    // the border, where the text changes from "less than a minute" to "1 minute".
    void timeAgo_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("now") << 10 << "less than a minute ago";
        QTest::newRow("minute") << 60 << "1 minute ago";
        QTest::newRow("minutes") << 5 * 60 << "5 minutes ago";
        QTest::newRow("hour") << 60 * 60 << "about 1 hour ago";
        QTest::newRow("hours") << 3 * 3600 << "about 3 hours ago";
        QTest::newRow("days") << 3 * 86400 << "3 days ago";
    }

    void timeAgo() {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        const QDateTime now(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC);
        // The namespace has to be named: inside the class, plain timeAgo means this slot and hides
        // the function under test.
        QCOMPARE(screens::timeAgo(now.addSecs(-seconds), now), text);
    }
};

// Starts with a QCoreApplication only, so no test here may create a widget. The .moc file is
// included below because the Q_OBJECT class is defined in this source file, where the generated
// code must be able to see it.
QTEST_GUILESS_MAIN(TestTripRules)
#include "tst_trip_rules.moc"
