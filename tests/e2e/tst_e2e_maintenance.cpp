/*
 * Follows one demo truck through a repair and a service, using the maintenance and compliance
 * screens. The truck's state has to move in a set order: due for service, in maintenance, active
 * again, and at last compliant. After the changes made on screen, the service is asked for the
 * truck's status or its compliance, so effects beyond the edited record are checked too. The steps
 * build on each other and therefore stand in one test.
 */
#include <QComboBox>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "frame/controls/side_panel.h"
#include "live_service.h"
#include "screens/compliance/compliance_screen.h"
#include "screens/maintenance/maintenance_screen.h"
#include "ui_steps.h"

using namespace brenmoor;
using namespace brenmoor::e2e;

namespace {

// A demo truck inside its service's due band, with no maintenance record of its own.
const QString kPlate = QStringLiteral("APP-789-BD");

// The search may return other trucks as well, so the plate is compared in full. Without a match
// the result is an empty object, whose fields read as empty text or zero.
QJsonObject truckByPlate(LiveService& service, const QString& plate) {
    for (const QJsonValue& t : rowsOf(service.get(QStringLiteral("/trucks?search=") + plate))) {
        if (t.toObject().value("plate_number").toString() == plate)
            return t.toObject();
    }
    return {};
}

// Takes the status from the first row of the report filtered by the full plate, and gives empty
// text if the report has no row.
QString complianceStatus(LiveService& service, const QString& plate) {
    const QJsonArray rows =
        rowsOf(service.get(QStringLiteral("/reports/service-compliance?truck_no=") + plate));
    return rows.isEmpty() ? QString() : rows.first().toObject().value("status").toString();
}

}  // namespace

// A truck breaks down, is logged off the road, comes back, and has its service recorded: the
// manager's morning round through Maintenance and Service Compliance against the real service.
class TestEndToEndMaintenance : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void offTheRoadAndBackThenServiced();

private:
    QTemporaryDir dir_;
    LiveService service_;
    std::unique_ptr<Application> app_;
};

void TestEndToEndMaintenance::initTestCase() {
    QVERIFY(dir_.isValid());
    QString error;
    // The truck under test comes from the demo data; the test doesn't create it.
    QVERIFY2(service_.start(dir_.path(), &error, {QStringLiteral("--demo-data")}),
             qPrintable(error));
    app_ = startSignedIn(service_.baseUrl(), dir_.filePath(QStringLiteral("local-storage.json")),
                         &error);
    QVERIFY2(app_, qPrintable(error));
}

void TestEndToEndMaintenance::cleanupTestCase() {
    app_.reset();
    service_.stop();
}

void TestEndToEndMaintenance::offTheRoadAndBackThenServiced() {
    MainWindow& window = app_->window();
    const QString today = e2e::testDay().toString(Qt::ISODate);
    // Confirms the starting point. If the demo truck weren't due, the change to COMPLIANT at the
    // end would prove nothing.
    QCOMPARE(complianceStatus(service_, kPlate), QStringLiteral("DUE"));

    // Logged off the road: the record is listed and the truck is in maintenance.
    auto* maintenance =
        openScreen<screens::MaintenanceScreen>(*app_, QStringLiteral("/dashboard/maintenance"));
    QVERIFY(maintenance);
    QVERIFY(click(buttonWithText(maintenance, QStringLiteral("Add Maintenance Record"))));
    frame::SidePanel* panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    // The list joins plate and brand, here "APP-789-BD - Eicher F&V", and the whole entry has to
    // be given.
    QVERIFY(choose(field<QComboBox>(panel, QStringLiteral("Truck")),
                   kPlate + QStringLiteral(" - Eicher F&V")));
    QVERIFY(choose(field<QComboBox>(panel, QStringLiteral("Off-Road Reason")),
                   QStringLiteral("Tyre Burst")));
    // This time and the return time of 00:35 entered later decide the off-road hours that the list
    // must show.
    QVERIFY(fill(panel, QStringLiteral("Log Date"), today + QStringLiteral(" 00:05")));
    QVERIFY(fill(panel, QStringLiteral("Maintenance Cost (\u20a6)"), QStringLiteral("45000")));
    QVERIFY(fill(panel, QStringLiteral("Complaint"), QStringLiteral("Front tyre burst")));
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Create Record"))));
    QVERIFY(successShown(window, QStringLiteral("Maintenance record created successfully!")));
    QTableView* records = waitFor([&]() { return shownTable(maintenance); });
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(records, kPlate) >= 0, kWaitMs);
    QStringList row;
    // Cells are trimmed because the check below compares whole cells, and padding around a status
    // would make it miss.
    for (const QString& cell : rowTexts(records, rowWith(records, kPlate)))
        row << cell.trimmed();
    QVERIFY2(row.contains(QStringLiteral("Tyre Burst")) && row.contains(QStringLiteral("PENDING")),
             qPrintable(row.join(" | ")));
    // No one set the truck's status on screen: it follows from the open maintenance record.
    QCOMPARE(truckByPlate(service_, kPlate).value("status").toString(),
             QStringLiteral("maintenance"));

    // Back on the road: the record is closed and the truck active again.
    QVERIFY(clickRowAction(records, kPlate, QStringLiteral("Edit")));
    panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    // The edit panel must bring back the time as well as the day; the off-road period is counted
    // from it.
    QCOMPARE(fieldText(panel, QStringLiteral("Log Date")), today + QStringLiteral(" 00:05"));
    QVERIFY(fill(panel, QStringLiteral("Back to Service Date"), today + QStringLiteral(" 00:35")));
    QVERIFY(choose(field<QComboBox>(panel, QStringLiteral("Repair Status")),
                   QStringLiteral("Completed")));
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Update Record"))));
    QVERIFY(successShown(window, QStringLiteral("Maintenance record updated successfully!")));
    // From 00:05 to 00:35 is 30 minutes, shown as 0.5 hours.
    QTRY_VERIFY_WITH_TIMEOUT(
        rowTexts(records, rowWith(records, kPlate)).contains(QStringLiteral("0.5")), kWaitMs);
    // Closing the record also puts the truck back to active.
    QCOMPARE(truckByPlate(service_, kPlate).value("status").toString(), QStringLiteral("active"));

    // Serviced: the truck leaves the due band.
    auto* compliance = openScreen<screens::ComplianceScreen>(
        *app_, QStringLiteral("/dashboard/service-compliance"));
    QVERIFY(compliance);
    QTableView* list = waitFor([&]() { return shownTable(compliance); });
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(list, kPlate) >= 0, kWaitMs);
    QVERIFY2(rowTexts(list, rowWith(list, kPlate)).contains(QStringLiteral("DUE")),
             qPrintable(rowTexts(list, rowWith(list, kPlate)).join(" | ")));
    QVERIFY(clickRowAction(list, kPlate, QStringLiteral("Record Service")));
    panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    // The odometer is read from the service at this point, so the panel's suggested value is
    // compared with the truck's current one and not with a fixed number.
    const qint64 odometer = truckByPlate(service_, kPlate).value("current_odometer").toInteger();
    QCOMPARE(fieldText(panel, QStringLiteral("Service Odometer (KM)")), QString::number(odometer));
    QCOMPARE(fieldText(panel, QStringLiteral("Service Date")), today);
    // The row action and the panel's button have the same text, so the button is searched for
    // inside the panel. Nothing is typed first: the suggested odometer and date are what gets
    // recorded.
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Record Service"))));
    QVERIFY(successShown(window, QStringLiteral("Service recorded successfully")));
    // The same row is read again until the list has caught up with the recorded service; the
    // service's own report is asked afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(
        rowTexts(list, rowWith(list, kPlate)).contains(QStringLiteral("COMPLIANT")), kWaitMs);
    QCOMPARE(complianceStatus(service_, kPlate), QStringLiteral("COMPLIANT"));
}

QTEST_MAIN(TestEndToEndMaintenance)
#include "tst_e2e_maintenance.moc"
