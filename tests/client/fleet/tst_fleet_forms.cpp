/*
 * Checks how the fleet screens' form code turns typed text into error messages and JSON bodies,
 * and which HTTP requests the fleet service object sends. A form test fills a values struct with
 * text, runs validate() on it and, in some tests, passes it on to body(); the reverse way, from a
 * service record to form text, is covered for trucks. The request test builds a real client
 * against a local fake service and reads back what arrived. Most cases are data tables, where an
 * empty message means the input is accepted. No test leaves state for another.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

#include "fake_service.h"
#include "screens/fleet/driver_choices.h"
#include "screens/fleet/fleet_labels.h"
#include "screens/fleet/fleet_service.h"
#include "screens/fleet/product_form.h"
#include "screens/fleet/settings_rules.h"
#include "screens/fleet/truck_form.h"
#include "screens/fleet/truck_model_form.h"
#include "service/session.h"
#include "shell/local_storage.h"

using namespace brenmoor;
using namespace brenmoor::screens;

namespace {

// Malformed JSON gives an empty object rather than a failure, so a slip in a test's literal shows
// up only as missing values.
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

QJsonArray parseArray(const char* json) {
    return QJsonDocument::fromJson(json).array();
}

// The calls of the fleet service object the table below sends, by number.
using FleetCall = std::function<ServiceReply*(FleetService&)>;
// The position in this list is the number in the "call" column of fleetCallPaths_data(). Add new
// calls at the end: one put in the middle shifts those after it away from their expected paths.
const QList<FleetCall>& fleetCalls() {
    static const QList<FleetCall> calls{
        [](FleetService& s) {
            return s.list(FleetRecord::Truck, {{"page", 2}});
        },
        [](FleetService& s) {
            // The empty first argument leaves nothing in the query; only is_active=true is sent.
            return s.list(FleetRecord::TruckModel, FleetService::activeFilter("", "true"));
        },
        [](FleetService& s) { return s.list(FleetRecord::RateOverride); },
        [](FleetService& s) {
            return s.create(FleetRecord::Product, {{"name", "Malta"}});
        },
        [](FleetService& s) {
            return s.update(FleetRecord::Truck, 5, {{"year", 2020}});
        },
        [](FleetService& s) { return s.remove(FleetRecord::TruckBrand, 4); },
        [](FleetService& s) { return s.toggle(FleetRecord::Product, 3); },
        [](FleetService& s) { return s.toggle(FleetRecord::TruckModel, 2); },
        [](FleetService& s) { return s.rateOverrideHistory(9); },
        [](FleetService& s) {
            // The override comes first and its history entry second, which gives
            // /rate-overrides/9/history/2.
            return s.correctRateOverrideHistory(9, 2, {{"value", 1}});
        },
        [](FleetService& s) { return s.attachBrand(9, 4); },
        [](FleetService& s) { return s.detachBrand(9, 4); },
        [](FleetService& s) { return s.assignDriver(1, 10); },
        [](FleetService& s) { return s.updateSetting("rate/km", "450"); },
    };
    return calls;
}

// A blank form fails on plate and brand alone; with those two filled it passes, so a test can
// spoil one field and expect exactly one error. The 2026 given to blank() becomes the truck's
// year.
TruckFormValues validTruck() {
    TruckFormValues v = TruckForm::blank(2026);
    v.plateNumber = QStringLiteral("KJA-123XY");
    v.brandId = 4;
    return v;
}

}  // namespace

class TestFleetForms : public QObject {
    Q_OBJECT

private slots:
    void truckValidation_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");  // empty: accepted
        QTest::newRow("plate of 3") << "plate"
                                    << "ABC"
                                    << "";
        // Three characters are the minimum, and a shorter plate gets the same message as a missing
        // one.
        QTest::newRow("plate of 2") << "plate"
                                    << "AB"
                                    << "Plate number is required";
        // Brand id 0 stands for no choice.
        QTest::newRow("no brand") << "brand"
                                  << "0"
                                  << "Model/Brand is required";
        // The upper limit is the year passed to validate() plus one: with 2026, 2027 is accepted
        // and 2028 is refused. The lower limit of 1990 is fixed, and both ends are included.
        QTest::newRow("year next year") << "year"
                                        << "2027"
                                        << "";
        QTest::newRow("year 1990") << "year"
                                   << "1990"
                                   << "";
        QTest::newRow("year 1989") << "year"
                                   << "1989"
                                   << "Must be at least 1990";
        QTest::newRow("year after next") << "year"
                                         << "2028"
                                         << "Must be at most 2027";
        QTest::newRow("year missing") << "year"
                                      << ""
                                      << "Required";
        // An empty odometer is allowed because body() sends it as 0.
        QTest::newRow("odometer empty") << "odometer"
                                        << ""
                                        << "";
        QTest::newRow("odometer zero") << "odometer"
                                       << "0"
                                       << "";
        QTest::newRow("odometer negative") << "odometer"
                                           << "-5"
                                           << "Odometer must be positive";
        QTest::newRow("odometer fraction") << "odometer"
                                           << "10.5"
                                           << "Must be a whole number";
        // An empty next service distance is allowed too, but it is sent as null and not as 0.
        QTest::newRow("next due empty") << "due"
                                        << ""
                                        << "";
        QTest::newRow("next due negative") << "due"
                                           << "-1"
                                           << "Must be at least 0";
        QTest::newRow("next due fraction") << "due"
                                           << "2.5"
                                           << "Must be a whole number";
    }

    void truckValidation() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TruckFormValues v = validTruck();
        // The name under which validate() files the error, which is also the field's key in the
        // request body.
        QString key;
        if (field == "plate") {
            v.plateNumber = value;
            key = "plate_number";
        } else if (field == "brand") {
            v.brandId = value.toLongLong();
            key = "brand_id";
        } else if (field == "year") {
            v.year = value;
            key = "year";
        } else if (field == "odometer") {
            v.odometer = value;
            key = "current_odometer";
        } else {
            // Catches any other field name, so a misspelt one in the table would silently test the
            // next due distance.
            v.nextDueAtKm = value;
            key = "next_due_at_km";
        }
        // The current year is passed in, so the limits in the table do not move with the calendar.
        const frame::FieldErrors errors = TruckForm::validate(v, 2026);
        // messageFor() gives an empty text when the field has no error, which is what the accepted
        // rows compare with.
        QCOMPARE(frame::messageFor(errors, key), message);
        // The count makes sure that no other field complained as well.
        QCOMPARE(errors.size(), message.isEmpty() ? 0 : 1);
    }

    // The blank form lacks plate and brand, and 1800 is below 1990: three errors. The plate must
    // come first, since a caller that shows only the first error relies on the order.
    void truckErrorsKeepFormOrder() {
        TruckFormValues v = TruckForm::blank(2026);
        v.year = "1800";
        const frame::FieldErrors errors = TruckForm::validate(v, 2026);
        QCOMPARE(errors.size(), 3);
        QCOMPARE(errors.first().message, QStringLiteral("Plate number is required"));
    }

    void truckBodyTakesTheBrandsModel_data() {
        QTest::addColumn<QByteArray>("brands");
        QTest::addColumn<int>("model");
        // The brand's own model_id is used when it has one; the rows after this step down to the
        // id inside truck_model, and then to 0.
        QTest::newRow("model_id") << QByteArray(R"([{"id":4,"name":"Hino","model_id":2}])") << 2;
        QTest::newRow("truck_model only")
            << QByteArray(R"([{"id":4,"name":"Hino","model_id":null,"truck_model":{"id":7}}])")
            << 7;
        QTest::newRow("no model") << QByteArray(R"([{"id":4,"name":"Hino","model_id":null}])") << 0;
        // The form holds brand 4 and the list only brand 5; the model of another brand must not be
        // taken.
        QTest::newRow("brand not listed") << QByteArray(R"([{"id":5,"model_id":3}])") << 0;
    }

    void truckBodyTakesTheBrandsModel() {
        QFETCH(QByteArray, brands);
        QFETCH(int, model);
        const QJsonObject body = TruckForm::body(validTruck(), parseArray(brands.constData()));
        // The default of -1 tells a model_id sent as 0 from one that is missing or null, which
        // would otherwise both read as 0.
        QCOMPARE(body.value("model_id").toInt(-1), model);
    }

    void truckBody() {
        TruckFormValues v = validTruck();
        // Emptied on purpose, to see it sent as 0 in the body below.
        v.odometer = "";
        v.vehicleLicenseNumber = "VLN-1";
        const QJsonObject body = TruckForm::body(v, parseArray(R"([{"id":4,"model_id":1}])"));
        // Compared as a whole, so an extra or missing key fails too. Unset choices, distances and
        // dates go out as null, but unset texts as "".
        const QJsonObject expected = parse(R"({
            "plate_number":"KJA-123XY","brand_id":4,"model_id":1,"fuel_source":null,"year":2026,
            "current_odometer":0,"status":"active","vehicle_license_number":"VLN-1",
            "model_number":"","engine_number":"","chassis_number":"","next_due_at_km":null,
            "initial_last_service_date":null})");
        QCOMPARE(body, expected);

        v.fuelSource = "yard";
        v.nextDueAtKm = "60000";
        v.initialLastServiceDate = "2025-03-05";
        // The brand list can be empty here because none of the three values checked depends on it.
        const QJsonObject second = TruckForm::body(v, {});
        QCOMPARE(second.value("fuel_source").toString(), QStringLiteral("yard"));
        QCOMPARE(second.value("next_due_at_km").toInt(), 60000);
        QCOMPARE(second.value("initial_last_service_date").toString(),
                 QStringLiteral("2025-03-05"));
    }

    // Null becomes text a form can show: "0" for the odometer, but empty for the next due distance
    // and the licence. The time is cut from the service date, which leaves the form's own
    // yyyy-MM-dd.
    void truckFromRecord() {
        const TruckFormValues v = TruckForm::fromRecord(parse(R"({
            "id":3,"plate_number":"ABC-1","brand_id":4,"year":2019,"current_odometer":null,
            "status":"maintenance","fuel_source":null,"vehicle_license_number":null,
            "next_due_at_km":null,"initial_last_service_date":"2024-01-02T00:00:00Z"})"));
        QCOMPARE(v.odometer, QStringLiteral("0"));
        QCOMPARE(v.nextDueAtKm, QString());
        QCOMPARE(v.vehicleLicenseNumber, QString());
        QCOMPARE(v.year, QStringLiteral("2019"));
        QCOMPARE(v.status, QStringLiteral("maintenance"));
        QCOMPARE(v.initialLastServiceDate, QStringLiteral("2024-01-02"));
        // A brand without a model shows a dash in the model's place, so the label keeps its two
        // parts.
        QCOMPARE(TruckForm::brandChoiceLabel(parse(R"({"name":"Hino","truck_model":null})")),
                 QStringLiteral("\u2014 / Hino"));
        QCOMPARE(
            TruckForm::brandChoiceLabel(parse(R"({"name":"Hino","truck_model":{"name":"KT"}})")),
            QStringLiteral("KT / Hino"));
    }

    // The free drivers come from the service; the truck's own driver (read from
    // `current_driver_id`, else from `driver`) is offered first, and only once.
    void driverChoices_data() {
        QTest::addColumn<QByteArray>("truck");
        QTest::addColumn<QList<qint64>>("offered");
        // Driver 10 is not among the free drivers 11 and 12, so he is put in front of them.
        QTest::newRow("own driver by id")
            << QByteArray(R"({"id":1,"current_driver_id":10,"driver":{"id":10,"name":"Musa"}})")
            << QList<qint64>{10, 11, 12};
        // With current_driver_id null, the id is taken from the driver object: 9 goes in front.
        QTest::newRow("own driver by object")
            << QByteArray(R"({"id":2,"current_driver_id":null,"driver":{"id":9,"name":"Chinedu"}})")
            << QList<qint64>{9, 11, 12};
        QTest::newRow("no driver")
            << QByteArray(R"({"id":3,"current_driver_id":null,"driver":null})")
            << QList<qint64>{11, 12};
        // Driver 11 is both the truck's own and listed free; offering him as own must drop the
        // second entry.
        QTest::newRow("own driver also listed free")
            << QByteArray(R"({"id":4,"current_driver_id":11,"driver":{"id":11,"name":"Tunde"}})")
            << QList<qint64>{11, 12};
    }

    void driverChoices() {
        QFETCH(QByteArray, truck);
        QFETCH(QList<qint64>, offered);
        // The same two free drivers for each row; only the truck changes.
        const QJsonArray free =
            parseArray(R"([{"id":11,"name":"Tunde"},{"id":12,"name":"Ngozi"}])");
        QList<qint64> ids;
        for (const auto& o : DriverChoices::options(free, parse(truck.constData())))
            ids.append(o.value.toLongLong());
        QCOMPARE(ids, offered);
    }

    void labels_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // The ampersand and the blank each become one underscore, and letters go to lower case.
        QTest::newRow("slug") << "slug"
                              << "F&V Trucks"
                              << "f_v_trucks";
        // Blanks and the exclamation mark at the edges leave no underscore behind.
        QTest::newRow("slug edges") << "slug"
                                    << "  KT! "
                                    << "kt";
        QTest::newRow("status") << "status"
                                << "out_of_service"
                                << "Out Of Service";
        // Known keys have wording of their own; splitting the key into words would not give the
        // brackets or the capitals of (KM).
        QTest::newRow("known key") << "setting"
                                   << "service_interval_km"
                                   << "Service Interval (KM)";
        QTest::newRow("rate key") << "setting"
                                  << "rate_per_km"
                                  << "Rate Per Kilometer";
        // A key without wording of its own is split at the underscores, and each word gets a
        // capital.
        QTest::newRow("other key") << "setting"
                                   << "night_rate"
                                   << "Night Rate";
        QTest::newRow("date") << "date"
                              << "2025-03-05"
                              << "05 Mar 2025";
        QTest::newRow("date-time") << "date"
                                   << "2025-09-15T10:00:00Z"
                                   << "15 Sep 2025";
        // Text that does not read as a date is shown unchanged, not blanked.
        QTest::newRow("odd date") << "date"
                                  << "March 2025"
                                  << "March 2025";
    }

    void labels() {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // QCOMPARE expands to a single statement, which is why these branches work without braces.
        // A kind that matches none of the three names is read as a date.
        if (kind == "slug")
            QCOMPARE(slugFromName(input), expected);
        else if (kind == "status")
            QCOMPARE(statusLabel(input), expected);
        else if (kind == "setting")
            QCOMPARE(settingDisplayName(input), expected);
        else
            QCOMPARE(historyDate(input), expected);
    }

    void modelForm_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("message");
        QTest::newRow("fine") << "F&V"
                              << "fnv"
                              << "";
        QTest::newRow("no name") << ""
                                 << "fnv"
                                 << "Name is required";
        QTest::newRow("no slug") << "KT"
                                 << ""
                                 << "Slug is required";
        // The slug is checked but not corrected: a capital is refused here, whereas slugFromName()
        // would have lowered it.
        QTest::newRow("capital") << "KT"
                                 << "Kt"
                                 << "Slug must be lowercase alphanumeric with underscores";
        QTest::newRow("space") << "KT"
                               << "k t"
                               << "Slug must be lowercase alphanumeric with underscores";
        QTest::newRow("hyphen") << "KT"
                                << "k-t"
                                << "Slug must be lowercase alphanumeric with underscores";
    }

    void modelForm() {
        QFETCH(QString, name);
        QFETCH(QString, slug);
        QFETCH(QString, message);
        TruckModelValues v;
        v.name = name;
        v.slug = slug;
        const frame::FieldErrors errors = TruckModelForm::validate(v);
        // Only the first error counts, and an empty list reads as the empty message of the
        // accepted row.
        QCOMPARE(errors.isEmpty() ? QString() : errors.first().message, message);
    }

    void modelNameWritesSlugOnlyWhileAdding() {
        TruckModelValues v;
        v.slug = "kt";
        // The last argument says whether the model is being added. While it is, a new name
        // replaces the slug, even one already filled in.
        QCOMPARE(TruckModelForm::nameChanged(v, "F&V Trucks", true).slug,
                 QStringLiteral("f_v_trucks"));
        // An existing model keeps its slug when renamed. The same v is used again, so this also
        // shows that the first call left it alone.
        QCOMPARE(TruckModelForm::nameChanged(v, "F&V Trucks", false).slug, QStringLiteral("kt"));
    }

    void brandForm_data() {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QJsonValue>("sent");
        // A blank interval is accepted and sent as JSON null, which is what a default QJsonValue
        // holds.
        QTest::newRow("blank") << ""
                               << "" << QJsonValue();
        QTest::newRow("1000") << "1000"
                              << "" << QJsonValue(1000);
        // The null here is never compared: the test builds a body only for accepted input.
        QTest::newRow("999") << "999"
                             << "Must be at least 1,000 km" << QJsonValue();
    }

    void brandForm() {
        QFETCH(QString, interval);
        QFETCH(QString, message);
        QFETCH(QJsonValue, sent);
        TruckBrandValues v;
        v.name = "Hino";
        v.serviceInterval = interval;
        const frame::FieldErrors errors = TruckBrandForm::validate(v);
        QCOMPARE(frame::messageFor(errors, "service_interval_km"), message);
        if (message.isEmpty()) {
            const QJsonObject body = TruckBrandForm::body(v);
            QCOMPARE(body.value("service_interval_km"), sent);
            // isNull() is false for a key that is absent, so this asks for model_id to be in the
            // body with an explicit null, as the next check does for fuel_source.
            QVERIFY(body.value("model_id").isNull());
            QVERIFY(body.value("fuel_source").isNull());
            QCOMPARE(body.value("is_active").toBool(), true);
        }
    }

    void productForm_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("name of 1") << "name"
                                   << "A"
                                   << "Name must be at least 2 characters";
        QTest::newRow("quantity 1") << "quantity"
                                    << "1"
                                    << "";
        QTest::newRow("quantity 0") << "quantity"
                                    << "0"
                                    << "Must be at least 1";
        // Unlike the odometer, a quantity per crate may be a fraction, as long as it is at least
        // 1.
        QTest::newRow("quantity fraction") << "quantity"
                                           << "1.5"
                                           << "";
        QTest::newRow("quantity emptied") << "quantity"
                                          << ""
                                          << "Must be a number";
        QTest::newRow("price negative") << "price"
                                        << "-1"
                                        << "Price must be positive";
        QTest::newRow("price emptied") << "price"
                                       << ""
                                       << "Must be a number";
        QTest::newRow("price kobo") << "price"
                                    << "5000.55"
                                    << "";
        // Prices take two decimals at most; 1.005 is refused rather than rounded.
        QTest::newRow("price too fine") << "price"
                                        << "1.005"
                                        << "Use at most two decimals";
        // Typed numbers may not contain grouping commas, though amounts elsewhere are displayed
        // with them.
        QTest::newRow("price grouped") << "price"
                                       << "1,234.5"
                                       << "Must be a number";
        // The limit counts the digits on both sides of the point: 13 + 2 = 15 pass and 14 + 2 = 16
        // do not. A double holds any decimal of 15 significant digits well enough to give it back
        // unchanged, but not always one of 16.
        QTest::newRow("price of 15 digits") << "price"
                                            << "9999999999999.99"
                                            << "";
        QTest::newRow("price of 16 digits") << "price"
                                            << "12345678901234.56"
                                            << "Price is too large";
        // Quantities share the 15-digit limit (13 + 3 = 16 here) with a message of their own.
        // Three decimals are not what is refused.
        QTest::newRow("quantity of 16 digits") << "quantity"
                                               << "1234567890123.456"
                                               << "Number is too large";
    }

    void productForm() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        // The fields left at their defaults must be valid, since the count at the end allows no
        // error but the one under test.
        ProductValues v;
        v.name = "Star Lager 60cl";
        QString key;
        if (field == "name") {
            v.name = value;
            key = "name";
        } else if (field == "quantity") {
            v.quantityPerCrate = value;
            key = "quantity_per_crate";
        } else {
            v.bottlePrice = value;
            key = "bottle_price";
        }
        const frame::FieldErrors errors = ProductForm::validate(v);
        QCOMPARE(frame::messageFor(errors, key), message);
        QCOMPARE(errors.size(), message.isEmpty() ? 0 : 1);
    }

    void productBodySendsTypedPrices_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("kobo") << "5000.55" << QByteArray("5000.55");
        QTest::newRow("0.1") << "0.1" << QByteArray("0.1");
        QTest::newRow("0.29") << "0.29" << QByteArray("0.29");
        QTest::newRow("1234.56") << "1234.56" << QByteArray("1234.56");
        QTest::newRow("99999999.99") << "99999999.99" << QByteArray("99999999.99");
        // JSON numbers carry no trailing zero, so 1500.10 goes out as 1500.1, the same value.
        QTest::newRow("trailing zero") << "1500.10" << QByteArray("1500.1");
        // Blanks around the number are accepted by validate() and dropped by body().
        QTest::newRow("blanks, no decimals") << " 250 " << QByteArray("250");
        QTest::newRow("a point, no decimals") << "12." << QByteArray("12");
        // The longest price that validate() accepts must still come out digit for digit.
        QTest::newRow("15 digits") << "9999999999999.99" << QByteArray("9999999999999.99");
    }

    // The body as the service client writes it carries the decimal typed.
    void productBodySendsTypedPrices() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, sent);
        ProductValues v;
        v.name = "Star Lager 60cl";
        v.productPrice = typed;
        v.bottlePrice = "0";
        QVERIFY(ProductForm::validate(v).isEmpty());
        const QJsonObject body = ProductForm::body(v);
        // Compact form has no blanks after colons or commas, which the text searches below count
        // on.
        const QByteArray written = QJsonDocument(body).toJson(QJsonDocument::Compact);
        // The comma ends the number: without it, 0.29 would also be found in 0.29000000000000004.
        // It is there because QJsonObject writes its keys in sorted order and quantity_per_crate
        // follows product_price.
        QVERIFY2(written.contains("\"product_price\":" + sent + ","), written.constData());
        QVERIFY(written.contains(R"("bottle_price":0,)"));
        // The test never sets the quantity; 12 is the default of a new product.
        QVERIFY(written.contains(R"("quantity_per_crate":12,)"));
        QCOMPARE(body.value("sku").toString(), QString());
    }

    void fleetCallPaths_data() {
        QTest::addColumn<int>("call");  // in fleetCalls()
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("truck list") << 0 << QByteArray("GET") << QByteArray("/trucks?page=2");
        QTest::newRow("active models")
            << 1 << QByteArray("GET") << QByteArray("/truck-models?is_active=true");
        QTest::newRow("rate overrides") << 2 << QByteArray("GET") << QByteArray("/rate-overrides");
        QTest::newRow("new product") << 3 << QByteArray("POST") << QByteArray("/products");
        QTest::newRow("truck update") << 4 << QByteArray("PUT") << QByteArray("/trucks/5");
        QTest::newRow("brand delete") << 5 << QByteArray("DELETE") << QByteArray("/truck-brands/4");
        // Products toggle at /toggle-status, but truck models at /toggle, as the next row shows;
        // the two are easily confused.
        QTest::newRow("product toggle")
            << 6 << QByteArray("PATCH") << QByteArray("/products/3/toggle-status");
        QTest::newRow("model toggle")
            << 7 << QByteArray("PATCH") << QByteArray("/truck-models/2/toggle");
        QTest::newRow("override history")
            << 8 << QByteArray("GET") << QByteArray("/rate-overrides/9/history");
        QTest::newRow("override correction")
            << 9 << QByteArray("PUT") << QByteArray("/rate-overrides/9/history/2");
        // Attaching names only the override in the path, whereas detaching puts the brand id there
        // as well.
        QTest::newRow("attach") << 10 << QByteArray("POST")
                                << QByteArray("/rate-overrides/9/attach-brand");
        QTest::newRow("detach") << 11 << QByteArray("DELETE")
                                << QByteArray("/rate-overrides/9/detach-brand/4");
        QTest::newRow("assign") << 12 << QByteArray("POST")
                                << QByteArray("/trucks/1/assign-driver");
        // The slash inside the key must be encoded as %2F; sent bare, it would split the key into
        // two path segments.
        QTest::newRow("setting key encoded")
            << 13 << QByteArray("PUT") << QByteArray("/settings/rate%2Fkm");
    }

    void fleetCallPaths() {
        QFETCH(int, call);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QTemporaryDir dir;
        // The session's storage file lies in a temporary folder, so a run neither reads nor
        // changes stored data of a real sign-in. Each object below is built on the ones before it,
        // and the reverse order of destruction keeps those alive long enough.
        LocalStorage storage(dir.filePath("s.json"));
        Session session(storage);
        test::FakeService fake;
        ServiceClient client(fake.baseUrl(), session);
        FleetService service(client);
        fleetCalls().at(call)(service);
        // The request goes out only while the event loop runs; QTRY_COMPARE keeps it turning until
        // the request arrives or the wait times out. The size of 1 must hold before first() is
        // called.
        QTRY_COMPARE(fake.requests().size(), 1);
        QCOMPARE(fake.requests().first().method, method);
        // The table leaves out the /api/v1 prefix, which is the same for each call.
        QCOMPARE(fake.requests().first().target, "/api/v1" + target);
    }

    void overrideBody() {
        // A name of blanks counts as missing, and so does an empty value on the next line.
        QVERIFY(!SettingsRules::overrideSubmittable("  ", "450"));
        QVERIFY(!SettingsRules::overrideSubmittable("Sino", ""));
        // The name is trimmed, the value becomes a number and a blank description is left out
        // altogether instead of being sent as "". Three decimals pass here, unlike in product
        // prices.
        QCOMPARE(SettingsRules::overrideBody(" New Sino Rate ", "450.125", "  "),
                 parse(R"({"name":"New Sino Rate","value":450.125})"));
        QCOMPARE(SettingsRules::overrideBody("A", "1", " x "),
                 parse(R"({"name":"A","value":1,"description":"x"})"));
        QVERIFY(!SettingsRules::settingSubmittable("   "));
    }

    void historyBody() {
        // The last argument chooses the type of the value: false sends the text "450", true the
        // number 450.5. QJsonObject comparison tells the two apart. An empty end date becomes
        // null, and the key stays in the body.
        QCOMPARE(SettingsRules::historyBody("450", "2026-01-01", "", false),
                 parse(R"({"value":"450","effective_from":"2026-01-01","effective_until":null})"));
        QCOMPARE(
            SettingsRules::historyBody("450.5", "2026-01-01", "2026-02-01", true),
            parse(
                R"({"value":450.5,"effective_from":"2026-01-01","effective_until":"2026-02-01"})"));
    }

    void unattachedBrands() {
        const QJsonArray all = parseArray(R"([{"id":1,"name":"Hino"},{"id":2,"name":"Sino"}])");
        // Brands are matched by id: the attached entry has no name, yet Sino (2) is taken out and
        // only Hino (1) is left.
        QCOMPARE(
            SettingsRules::unattachedBrands(all, parse(R"({"truck_brands":[{"id":2}]})")).size(),
            1);
        // With both attached, the result is an empty list.
        QVERIFY(
            SettingsRules::unattachedBrands(all, parse(R"({"truck_brands":[{"id":1},{"id":2}]})"))
                .isEmpty());
    }
};

// The main made here creates the application object that the event loop in fleetCallPaths() needs.
QTEST_MAIN(TestFleetForms)
#include "tst_fleet_forms.moc"
