#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/summary_card.h"
#include "frame/format/formatters.h"
#include "frame/output/report_document.h"
#include "live_service.h"
#include "screens/breakages/breakage_entry_screen.h"
#include "screens/breakages/breakage_grid_model.h"
#include "screens/breakages/breakage_report.h"
#include "screens/breakages/breakage_reports_screen.h"
#include "ui_steps.h"

using namespace brenmoor;
using namespace brenmoor::e2e;
using screens::BreakageMode;
using screens::EntryField;

namespace {

const QString kShipment = QStringLiteral("E2E-BRK-4410");

// The table row of the entry grid showing the shipment, or -1.
int rowOfShipment(screens::BreakageEntryScreen* screen) {
    screens::BreakageGridModel* model = screen->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QJsonObject r = model->data(model->index(row, 0), frame::RecordRole).toJsonObject();
        if (r.value("waybill_number").toString() == kShipment)
            return row;
    }
    return -1;
}

// The stored entry of the shipment's row this week.
QJsonObject storedEntry(LiveService& service, int week, int year) {
    const QJsonObject weekly =
        service.get(QStringLiteral("/breakages/weekly?week=%1&year=%2").arg(week).arg(year))
            .toObject();
    for (const QJsonValue& r : weekly.value("trips").toArray()) {
        if (r.toObject().value("waybill_number").toString() == kShipment)
            return r.toObject().value("breakage").toObject();
    }
    return {};
}

}  // namespace

// An accounting week in the real program against a service of its own with the demo fleet:
// a trip of this week comes back with rejected crates; the clerk types them into the weekly
// breakage grid, the row saves by itself, and the weekly breakage report shows the same total.
class TestEndToEndBreakages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void enterAWeeksBreakagesAndReportThem();

private:
    QTemporaryDir dir_;
    LiveService service_;
    std::unique_ptr<Application> app_;
};

void TestEndToEndBreakages::initTestCase() {
    QVERIFY(dir_.isValid());
    QString error;
    QVERIFY2(service_.start(dir_.path(), &error, {QStringLiteral("--demo-data")}),
             qPrintable(error));
    app_ = startSignedIn(service_.baseUrl(), dir_.filePath(QStringLiteral("local-storage.json")),
                         &error);
    QVERIFY2(app_, qPrintable(error));
}

void TestEndToEndBreakages::cleanupTestCase() {
    app_.reset();
    service_.stop();
}

void TestEndToEndBreakages::enterAWeeksBreakagesAndReportThem() {
    // Today's trip of a demo truck with its driver, carrying a bottled product.
    QJsonObject truck;
    for (const QJsonValue& t : rowsOf(service_.get(QStringLiteral("/trucks?per_page=200")))) {
        const QJsonObject o = t.toObject();
        if (o.value("status").toString() == QLatin1String("active") &&
            o.value("driver").isObject()) {
            truck = o;
            break;
        }
    }
    QVERIFY(!truck.isEmpty());
    QJsonObject bottled;
    for (const QJsonValue& p : rowsOf(service_.get(QStringLiteral("/products?per_page=100")))) {
        if (p.toObject().value("bottle_price").toDouble() > 0) {
            bottled = p.toObject();
            break;
        }
    }
    QVERIFY(!bottled.isEmpty());
    const QJsonObject trip{{"date", e2e::testDay().toString(Qt::ISODate)},
                           {"waybill_number", kShipment},
                           {"shipment_number", kShipment},
                           {"truck_id", truck.value("id")},
                           {"driver_id", truck.value("driver").toObject().value("id")},
                           {"products", QJsonArray{QJsonObject{{"product_id", bottled.value("id")},
                                                               {"quantity", 40}}}},
                           {"diesel", 80},
                           {"customer", "Shoprite Lekki"},
                           {"location", "Lekki Phase 1"},
                           {"trip_leg", 2},
                           {"no_of_trip", 1}};
    QVERIFY(service_.post(QStringLiteral("/trips"), trip).isObject());

    // The grid opens on this week with the trip's row among the bottle rows.
    auto* entry =
        openScreen<screens::BreakageEntryScreen>(*app_, QStringLiteral("/dashboard/breakages"));
    QVERIFY(entry);
    const int week = entry->week().week;
    const int year = entry->week().year;
    QCOMPARE(entry->mode(), BreakageMode::Bottle);
    const int row = waitFor([&]() { return rowOfShipment(entry) + 1; }) - 1;
    QVERIFY(row >= 0);
    const int savedBefore = entry->cards().at(1)->valueText().toInt();

    // Three crates rejected, twenty full bottles back, two crates short.
    QVERIFY(typeInto(entry->entryCell(row, EntryField::CustomerReject), QStringLiteral("3")));
    QVERIFY(typeInto(entry->entryCell(row, EntryField::FullBottleReturn), QStringLiteral("20")));
    QVERIFY(typeInto(entry->entryCell(row, EntryField::CratesShortage), QStringLiteral("2")));
    // Figures follow the typing before anything is saved.
    QVERIFY(entry->pendingSaves() == 1);
    // Leaving the cell saves the row at once.
    entry->entryCell(row, EntryField::CratesShortage)->clearFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!storedEntry(service_, week, year).isEmpty(), kWaitMs);
    const QJsonObject stored = storedEntry(service_, week, year);
    QCOMPARE(stored.value("customer_reject").toDouble(), 3.0);
    QCOMPARE(stored.value("full_bottle_return").toDouble(), 20.0);
    QCOMPARE(stored.value("crates_shortage").toDouble(), 2.0);
    // Read back: one more row with breakage data.
    QTRY_COMPARE_WITH_TIMEOUT(entry->cards().at(1)->valueText().toInt(), savedBefore + 1, kWaitMs);

    // The week's entry total over both modes, as the grid shows it.
    const auto entryTotal = entry->grid().totals(BreakageMode::Bottle).value +
                            entry->grid().totals(BreakageMode::Can).value;

    // The weekly report of the same week shows the same total.
    auto* reports = openScreen<screens::BreakageReportsScreen>(
        *app_, QStringLiteral("/dashboard/reports/breakages"));
    QVERIFY(reports);
    QTRY_VERIFY_WITH_TIMEOUT(reports->week().weekNumber != 0, kWaitMs);
    reports->selectWeek(week, year);
    QTRY_VERIFY_WITH_TIMEOUT(!reports->report().isEmpty(), kWaitMs);
    QCOMPARE(reports->period(), screens::ReportPeriod::Weekly);
    const QString expected = frame::nairaCurrency(QString::fromStdString(entryTotal.to_string()));
    QTRY_COMPARE_WITH_TIMEOUT(reports->cards().at(1)->valueText(), expected, kWaitMs);
    QVERIFY(!reports->fleetTitles().isEmpty());
    const QString driver = truck.value("driver").toObject().value("name").toString();
    QVERIFY(reports->printHtml().contains(driver.toHtmlEscaped()));
    // The printed pages come out of the shared report document.
    const QString pdf = qEnvironmentVariable("BRENMOOR_E2E_PDF", dir_.filePath("breakages.pdf"));
    QVERIFY(frame::ReportDocument(reports->printHtml()).writePdf(pdf));
    QVERIFY(QFileInfo(pdf).size() > 0);

    // The month of the week: its report holds at least the week's figures.
    reports->selectPeriod(screens::ReportPeriod::Monthly);
    QTRY_VERIFY_WITH_TIMEOUT(!reports->report().isEmpty(), kWaitMs);
    QCOMPARE(reports->week().weekNumber, week);
    QVERIFY(reports->report().value("total_trips").toInt() >= 1);
}

QTEST_MAIN(TestEndToEndBreakages)
#include "tst_e2e_breakages.moc"
