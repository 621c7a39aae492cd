/*
 * Drives the real application against a private service through one trip's life: recorded,
 * tracked, reported and counted on the dashboard. Steps act through the widgets, and the results
 * on screen are compared with what the service returns over its API. They form one test because
 * each builds on what the step before left behind. The service has to be up before the application
 * signs in to it, and the application is taken down before the service stops.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "frame/controls/picker_popup.h"
#include "frame/controls/searchable_picker.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/summary_card.h"
#include "frame/format/formatters.h"
#include "frame/output/report_document.h"
#include "live_service.h"
#include "screens/home/home_screen.h"
#include "screens/trips/tracking_screen.h"
#include "screens/trips/trip_reports_screen.h"
#include "screens/trips/trips_screen.h"
#include "ui_steps.h"

using namespace brenmoor;
using namespace brenmoor::e2e;

namespace {

// Typed into the form, then used as the search key both at the service and in the tables, so it
// must match no trip of the demo fleet.
const QString kShipment = QStringLiteral("E2E-7731");

// The trip as the service keeps it.
QJsonObject storedTrip(LiveService& service) {
    // Anything but exactly one match gives an empty object, so a missing trip and a doubled one
    // both keep the polling caller waiting until it times out.
    const QJsonArray rows = rowsOf(service.get(QStringLiteral("/trips?search=") + kShipment));
    return rows.size() == 1 ? rows.first().toObject() : QJsonObject();
}

}  // namespace

// A logistics week in the real program against a service of its own with the demo fleet:
// record a trip, see its freight, enter its tracking, see the week's report and the dashboard's
// count move.
class TestEndToEndTrips : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void runATripThroughTheWeek();

private:
    // Members are destroyed in reverse order: the application, then the service, then the
    // directory the service was started on, even if the cleanup slot did not run to its end.
    QTemporaryDir dir_;
    LiveService service_;
    std::unique_ptr<Application> app_;
};

void TestEndToEndTrips::initTestCase() {
    QVERIFY(dir_.isValid());
    QString error;
    QVERIFY2(service_.start(dir_.path(), &error, {QStringLiteral("--demo-data")}),
             qPrintable(error));
    // The storage file lies in the temporary directory, so it goes away with the test.
    app_ = startSignedIn(service_.baseUrl(), dir_.filePath(QStringLiteral("local-storage.json")),
                         &error);
    QVERIFY2(app_, qPrintable(error));
}

void TestEndToEndTrips::cleanupTestCase() {
    app_.reset();
    service_.stop();
}

void TestEndToEndTrips::runATripThroughTheWeek() {
    MainWindow& window = app_->window();
    // One day serves the whole test: the form's preset date is compared with it and the tracking
    // times are built on it.
    const QString today = e2e::testDay().toString(Qt::ISODate);

    // The dashboard's count of this week's trips before.
    auto* home = openScreen<screens::HomeScreen>(*app_, QStringLiteral("/dashboard"));
    QVERIFY(home);
    frame::SummaryCard* weekCard = home->cards().at(2);
    // The card shows an ellipsis until its figure arrives. Read too early, toInt() would give 0
    // and the closing comparison would start from a wrong number.
    QTRY_VERIFY_WITH_TIMEOUT(weekCard->valueText() != QStringLiteral("\u2026"), kWaitMs);
    const int before = weekCard->valueText().toInt();

    // A truck of the demo fleet that is in service and has a driver, and a product.
    QJsonObject truck;
    for (const QJsonValue& t : rowsOf(service_.get(QStringLiteral("/trucks?per_page=200")))) {
        const QJsonObject o = t.toObject();
        // The driver must be an object because its name is read below and later expected in the
        // form, the report and the printed pages.
        if (o.value("status").toString() == QLatin1String("active") &&
            o.value("driver").isObject()) {
            truck = o;
            break;
        }
    }
    QVERIFY(!truck.isEmpty());
    const QString plate = truck.value("plate_number").toString();
    const QString driver = truck.value("driver").toObject().value("name").toString();
    const QJsonArray products = rowsOf(service_.get(QStringLiteral("/products?per_page=200")));
    QVERIFY(!products.isEmpty());
    const QString product = products.first().toObject().value("name").toString();

    // Record the trip.
    auto* trips = openScreen<screens::TripsScreen>(*app_, QStringLiteral("/dashboard/trips"));
    QVERIFY(trips);
    QVERIFY(click(waitFor([&]() { return buttonWithText(trips, QStringLiteral("Add Trip")); })));
    frame::SidePanel* panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    // The preset date is left alone, which puts the trip in the week that the dashboard card and
    // the report count.
    QCOMPARE(fieldText(panel, QStringLiteral("Date")), today);
    QVERIFY(fill(panel, QStringLiteral("Shipment No"), kShipment));
    QVERIFY(pick(panel->findChild<frame::SearchablePicker*>(QStringLiteral("truckPicker")), plate,
                 plate));
    // The driver is not typed: picking the truck fills it in, possibly a moment later, hence the
    // retry.
    QTRY_COMPARE(fieldText(panel, QStringLiteral("Driver")), driver);
    QVERIFY(pick(panel->findChild<frame::SearchablePicker*>(QStringLiteral("productPicker")),
                 product, product));
    QVERIFY(typeInto(panel->findChild<QLineEdit*>(QStringLiteral("productQuantity")), "40"));
    QVERIFY(fill(panel, QStringLiteral("Customer"), QStringLiteral("Shoprite Lekki")));
    QVERIFY(fill(panel, QStringLiteral("Location"), QStringLiteral("Lekki Phase 1")));
    // The service stores twice this figure as single_leg_km: 187.5 becomes the 375 checked below.
    QVERIFY(fill(panel, QStringLiteral("Kilometer"), QStringLiteral("187.5")));
    QVERIFY(fill(panel, QStringLiteral("Diesel (ltr)"), QStringLiteral("80")));
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Create Trip"))));
    QVERIFY(successShown(window, QStringLiteral("Trip created successfully!")));

    // Its freight, as the service computed it, on its row.
    QJsonObject stored;
    // The macro evaluates its condition again on each try, so every try fetches afresh, and the
    // assignment keeps the last reply for the checks that follow.
    QTRY_VERIFY_WITH_TIMEOUT(!(stored = storedTrip(service_)).isEmpty(), kWaitMs);
    QCOMPARE(stored.value("single_leg_km").toDouble(), 375.0);
    const double rate = stored.value("rate_per_km").toDouble();
    // With a rate of 0 the product below would be 0 on both sides and prove nothing.
    QVERIFY(rate > 0);
    QCOMPARE(stored.value("freight").toDouble(), 375.0 * rate);
    // The stored amount goes through the application's own formatter, so the row is searched for
    // the text a user would see, not for the raw number.
    const QString freight = frame::nairaGrouped(stored.value("freight").toVariant());
    QTableView* table = waitFor([&]() { return shownTable(trips); });
    // The index is negative while the shipment has no row, so the table must have caught up before
    // the row's texts are read.
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(table, kShipment) >= 0, kWaitMs);
    QVERIFY2(rowTexts(table, rowWith(table, kShipment)).contains(freight),
             qPrintable(rowTexts(table, rowWith(table, kShipment)).join(" | ")));

    // Its tracking: both first-leg times and the distance in the dialog.
    auto* tracking =
        openScreen<screens::TrackingScreen>(*app_, QStringLiteral("/dashboard/trips/tracking"));
    QVERIFY(tracking);
    table = waitFor([&]() { return shownTable(tracking); });
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(table, kShipment) >= 0, kWaitMs);
    QVERIFY(clickRowAction(table, kShipment, QStringLiteral("Edit tracking & KM")));
    panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    QVERIFY(typeInto(panel->findChild<QLineEdit*>(QStringLiteral("departure_time_1st_leg")),
                     today + QStringLiteral(" 06:30")));
    QVERIFY(typeInto(panel->findChild<QLineEdit*>(QStringLiteral("arrival_time_1st_leg")),
                     today + QStringLiteral(" 11:15")));
    // From 06:30 to 11:15 is 4 h 45 min. The panel shows it before saving, and the service later
    // returns it as 4.75 hours.
    QVERIFY(showsText(panel, QStringLiteral("Time spent: 4h 45m")));
    // Here the full leg is entered, unlike the trip form's Kilometer: 401 is stored as
    // single_leg_km and its half, 200.5, as kilometer.
    QVERIFY(typeInto(panel->findChild<QLineEdit*>(QStringLiteral("kmCovered")), "401"));
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Save Tracking"))));
    QVERIFY(successShown(window, QStringLiteral("Tracking updated successfully")));
    // The row is looked up anew on each try, so it may move when the table reloads.
    QTRY_VERIFY_WITH_TIMEOUT(
        rowTexts(table, rowWith(table, kShipment)).contains(QStringLiteral("4h 45m")), kWaitMs);
    const QJsonObject tracked = storedTrip(service_);
    QCOMPARE(tracked.value("time_spent_1st_leg").toDouble(), 4.75);
    QCOMPARE(tracked.value("single_leg_km").toDouble(), 401.0);
    QCOMPARE(tracked.value("kilometer").toDouble(), 200.5);

    // The week's report counts it under its driver.
    auto* reports =
        openScreen<screens::TripReportsScreen>(*app_, QStringLiteral("/dashboard/trips/reports"));
    QVERIFY(reports);
    // The bounds come from the screen itself, so the service is asked about the same Monday to
    // Sunday that the cards show.
    const QJsonObject report = service_
                                   .get(QStringLiteral("/trips/reports?start_date=%1&end_date=%2")
                                            .arg(reports->week().monday.toString(Qt::ISODate),
                                                 reports->week().sunday.toString(Qt::ISODate)))
                                   .toObject();
    const QString weekly = QString::number(
        report.value("summary").toObject().value("total_trips").toVariant().toLongLong());
    QTRY_COMPARE_WITH_TIMEOUT(reports->cards().at(0)->valueText(), weekly, kWaitMs);
    // The card and the service could agree on 0; the trip just recorded has to be in the total.
    QVERIFY(weekly.toInt() >= 1);
    table = waitFor([&]() { return shownTable(reports); });
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(table, driver) >= 0, kWaitMs);
    // Its printed pages name the driver and come out of the shared report document.
    QVERIFY(reports->printHtml().contains(driver.toHtmlEscaped()));
    // Setting BRENMOOR_E2E_PDF keeps the PDF at that path after the run; otherwise it is deleted
    // with the temporary directory.
    QVERIFY(frame::ReportDocument(reports->printHtml())
                .writePdf(qEnvironmentVariable("BRENMOOR_E2E_PDF",
                                               dir_.filePath(QStringLiteral("trips.pdf")))));

    // And the dashboard's count moved by one.
    home = openScreen<screens::HomeScreen>(*app_, QStringLiteral("/dashboard"));
    QVERIFY(home);
    // Waits for the new figure itself, since the card may first show something older. Exactly one
    // more can be expected because the service belongs to this test alone.
    QTRY_COMPARE_WITH_TIMEOUT(home->cards().at(2)->valueText(), QString::number(before + 1),
                              kWaitMs);
}

// Supplies main(). The moc include below is needed because the Q_OBJECT class is declared in a
// .cpp and not in a header.
QTEST_MAIN(TestEndToEndTrips)
#include "tst_e2e_trips.moc"
