/*
 * Checks the rules and texts behind the maintenance and compliance screens by calling their
 * functions on plain values and JSON, without opening a window. Slots whose names end in _data
 * fill a table of named rows, and Qt Test then runs the slot with the same name minus that suffix
 * once per row, where QFETCH reads the columns back by name. Slots without such a table run once.
 * Rows pass nothing to each other, so a row can be added or reordered freely as long as it fills
 * its columns in the order they were declared.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "screens/compliance/compliance_rows.h"
#include "screens/maintenance/maintenance_labels.h"
#include "screens/maintenance/maintenance_record_form.h"

using namespace brenmoor;
using namespace brenmoor::screens;

namespace {

// Malformed text yields an empty object instead of an error, so a typo in an expected body shows
// up as a failed comparison against {}.
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// Flattens the error list to field:message pairs joined by '|'. One string comparison then pins
// the fields, the wording and the order of the errors together, and a form without errors gives
// the empty string.
QString errorsText(const frame::FieldErrors& errors) {
    QStringList parts;
    for (const frame::FieldError& e : errors)
        parts << e.field + QLatin1Char(':') + e.message;
    return parts.join(QLatin1Char('|'));
}

}  // namespace

// The slots must stay private slots under Q_OBJECT, because Qt Test finds both the tests and their
// _data tables by name through the meta-object.
class TestMaintenanceForms : public QObject {
    Q_OBJECT

private slots:
    void recordRules_data();
    void recordRules();
    void recordBody_data();
    void recordBody();
    void serviceDateTimes_data();
    void serviceDateTimes();
    void recordLabels_data();
    void recordLabels();
    void reasonRules();
    void complianceCells_data();
    void complianceCells();
    void complianceFilters();
    void recordService_data();
    void recordService();
};

// The errors column holds the exact text that errorsText builds, so rewording a message in the
// form means changing it here as well.
void TestMaintenanceForms::recordRules_data() {
    // Qt Test checks the type of each streamed value against its column at run time, which is why
    // the rows write qint64(3) and not a bare 3.
    QTest::addColumn<qint64>("truck");
    QTest::addColumn<QString>("logDate");
    QTest::addColumn<QString>("backDate");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("errors");
    // The empty back-to-service date and cost show that both are optional. The log date is
    // accepted with a T here and with a space in later rows.
    QTest::newRow("valid") << qint64(3) << "2026-03-10T08:00"
                           << ""
                           << ""
                           << "";
    QTest::newRow("no truck") << qint64(0) << "2026-03-10T08:00"
                              << ""
                              << ""
                              << "truck_id:Truck is required";
    // A log date made only of spaces counts as missing.
    QTest::newRow("no log date") << qint64(3) << " "
                                 << ""
                                 << ""
                                 << "log_date:Log date is required";
    // Both errors are reported in one pass, truck first, so validation doesn't stop at the first
    // problem.
    QTest::newRow("both missing") << qint64(0) << ""
                                  << ""
                                  << ""
                                  << "truck_id:Truck is required|log_date:Log date is required";
    QTest::newRow("negative cost") << qint64(3) << "2026-03-10 08:00"
                                   << ""
                                   << "-1"
                                   << "cost:Cost must be positive";
    // Zero passes even though the message for -1 says the cost must be positive; only amounts
    // below zero are refused with it.
    QTest::newRow("zero cost") << qint64(3) << "2026-03-10 08:00"
                               << ""
                               << "0"
                               << "";
    // The limit is on the decimals typed: 1.005 is refused rather than rounded to a whole kobo.
    QTest::newRow("three decimals") << qint64(3) << "2026-03-10 08:00"
                                    << ""
                                    << "1.005"
                                    << "cost:Enter an amount with at most two decimals";
    QTest::newRow("unreadable back date")
        << qint64(3) << "2026-03-10 08:00"
        << "12/03/2026"
        << ""
        << "back_to_service_date:Enter the date and time as YYYY-MM-DD HH:MM";
}

void TestMaintenanceForms::recordRules() {
    QFETCH(qint64, truck);
    QFETCH(QString, logDate);
    QFETCH(QString, backDate);
    QFETCH(QString, cost);
    QFETCH(QString, errors);
    MaintenanceRecordValues v;
    v.truckId = truck;
    v.logDate = logDate;
    v.backToServiceDate = backDate;
    v.cost = cost;
    QCOMPARE(errorsText(MaintenanceRecordForm::validate(v)), errors);
}

// The expected bodies list their keys alphabetically because QJsonObject keeps keys sorted, which
// makes the compact text predictable enough to compare byte for byte.
void TestMaintenanceForms::recordBody_data() {
    QTest::addColumn<qint64>("reason");
    QTest::addColumn<QString>("logDate");
    QTest::addColumn<QString>("backDate");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QByteArray>("body");
    // Empty optionals are not all sent alike: reason 0 and an empty cost become null, while an
    // empty back-to-service date stays an empty string.
    QTest::newRow("empty optionals")
        << qint64(0) << "2026-03-10T08:00"
        << ""
        << ""
        << QByteArray(
               "{\"artisan_name\":\"\",\"back_to_service_date\":\"\",\"complaint\":\"\","
               "\"cost\":null,\"incident_repair_location\":\"\",\"log_date\":"
               "\"2026-03-10T08:00\",\"off_road_reason_id\":null,\"remark\":\"\","
               "\"repair_status\":\"pending\",\"truck_id\":7}");
    // Typed dates are normalised on the way out, so "2026-03-10 8:05" leaves as "2026-03-10T08:05"
    // with the hour padded. The cost travels as the string "25000.5", not as a JSON number.
    QTest::newRow("everything")
        << qint64(4) << "2026-03-10 8:05"
        << "2026-03-12 14:30"
        << "25000.5"
        << QByteArray(
               "{\"artisan_name\":\"\",\"back_to_service_date\":\"2026-03-12T14:30\","
               "\"complaint\":\"\",\"cost\":\"25000.5\",\"incident_repair_location\":\"\","
               "\"log_date\":\"2026-03-10T08:05\",\"off_road_reason_id\":4,\"remark\":\"\","
               "\"repair_status\":\"pending\",\"truck_id\":7}");
}

void TestMaintenanceForms::recordBody() {
    QFETCH(qint64, reason);
    QFETCH(QString, logDate);
    QFETCH(QString, backDate);
    QFETCH(QString, cost);
    QFETCH(QByteArray, body);
    // Fields not set here keep their defaults, which is where the "pending" status and the empty
    // artisan, complaint, location and remark in the expected bodies come from.
    MaintenanceRecordValues v;
    v.truckId = 7;
    v.reasonId = reason;
    v.logDate = logDate;
    v.backToServiceDate = backDate;
    v.cost = cost;
    QCOMPARE(QJsonDocument(MaintenanceRecordForm::body(v)).toJson(QJsonDocument::Compact), body);
}

// The field column is wall-clock time at UTC+1. Times with another offset are converted and may
// land on the next day.
void TestMaintenanceForms::serviceDateTimes_data() {
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("field");
    QTest::newRow("office offset") << "2026-03-10T08:00:00+01:00"
                                   << "2026-03-10 08:00";
    // 23:30 UTC is 00:30 on the 11th at UTC+1, so the date must move along with the hour.
    QTest::newRow("utc") << "2026-03-10T23:30:00Z"
                         << "2026-03-11 00:30";
    // 20:30 at -05:00 is 01:30 UTC on the 11th, hence 02:30 at UTC+1.
    QTest::newRow("other zone") << "2026-03-10T20:30:00-05:00"
                                << "2026-03-11 02:30";
    // Without an offset there is nothing to convert from, so the time is kept and only the T
    // becomes a space.
    QTest::newRow("no zone") << "2026-03-10T08:00"
                             << "2026-03-10 08:00";
    QTest::newRow("missing") << ""
                             << "";
    QTest::newRow("unreadable") << "next week"
                                << "";
}

void TestMaintenanceForms::serviceDateTimes() {
    QFETCH(QString, service);
    QFETCH(QString, field);
    // An empty service column is passed as JSON null, so the "missing" row covers a null field and
    // not an empty string.
    QCOMPARE(MaintenanceRecordForm::localDateTime(service.isEmpty() ? QJsonValue()
                                                                    : QJsonValue(service)),
             field);
}

void TestMaintenanceForms::recordLabels_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("tat");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QString>("tone");
    QTest::newRow("full")
        << QByteArray(
               "{\"truck\":{\"plate_number\":\"ABC-123\"},\"off_road_reason\":{\"reason\":"
               "\"Engine\"},"
               "\"cost\":1500.5,\"truck_tat\":54.5,\"repair_status\":\"in_progress\"}")
        << "ABC-123"
        << "Engine"
        << "\u20a61,500.50"
        << "54.5"
        << "IN PROGRESS"
        << "blue";
    // A null cost gives a dash while a turnaround of 0 gives N/A. An unknown status is still shown
    // in upper case and falls back to gray.
    QTest::newRow("bare") << QByteArray("{\"cost\":null,\"truck_tat\":0,\"repair_status\":\"x\"}")
                          << "N/A"
                          << "N/A"
                          << "\u2014"
                          << "N/A"
                          << "X"
                          << "gray";
    // A cost sent as text is formatted like a number. The record has no truck_tat, so value()
    // hands over an undefined value, which also reads N/A.
    QTest::newRow("text cost") << QByteArray("{\"cost\":\"1500.5\",\"repair_status\":\"on_hold\"}")
                               << "N/A"
                               << "N/A"
                               << "\u20a61,500.50"
                               << "N/A"
                               << "ON HOLD"
                               << "yellow";
    // Zero is a real cost and prints as an amount, unlike the null in the "bare" row.
    QTest::newRow("zero cost") << QByteArray("{\"cost\":0,\"repair_status\":\"completed\"}")
                               << "N/A"
                               << "N/A"
                               << "\u20a60.00"
                               << "N/A"
                               << "COMPLETED"
                               << "green";
}

void TestMaintenanceForms::recordLabels() {
    QFETCH(QByteArray, record);
    QFETCH(QString, plate);
    QFETCH(QString, reason);
    QFETCH(QString, cost);
    QFETCH(QString, tat);
    QFETCH(QString, badge);
    QFETCH(QString, tone);
    const QJsonObject o = QJsonDocument::fromJson(record).object();
    const QString status = o.value("repair_status").toString();
    QCOMPARE(MaintenanceLabels::plate(o), plate);
    QCOMPARE(MaintenanceLabels::reason(o), reason);
    QCOMPARE(MaintenanceLabels::cost(o.value("cost")), cost);
    QCOMPARE(MaintenanceLabels::hours(o.value("truck_tat")), tat);
    QCOMPARE(MaintenanceLabels::badgeText(status), badge);
    QCOMPARE(MaintenanceLabels::badgeTone(status), tone);
}

// A reason of spaces is refused, and the spaces around a valid one are trimmed before sending. The
// empty second value is still sent as an empty description. Parsed objects are compared, so key
// order plays no part.
void TestMaintenanceForms::reasonRules() {
    QCOMPARE(errorsText(OffRoadReasonForm::validate({"  ", "x"})), "reason:Reason is required");
    QCOMPARE(OffRoadReasonForm::body({" Tyre Burst ", ""}),
             parse("{\"reason\":\"Tyre Burst\",\"description\":\"\"}"));
}

// Amounts here drop trailing zeros, unlike the two fixed decimals of the maintenance cost label.
void TestMaintenanceForms::complianceCells_data() {
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("income");
    QTest::addColumn<QString>("profit");
    QTest::addColumn<bool>("loss");
    QTest::addColumn<QString>("current");
    // 150,000 - 200,000 = -50,000, with the minus sign after the currency sign.
    QTest::newRow("loss") << QByteArray(
                                 "{\"total_income\":150000,\"total_maintenance_cost\":200000,"
                                 "\"current_odometer\":125400}")
                          << "\u20a6150,000"
                          << "\u20a6-50,000" << true << "125,400";
    // Absent amounts count as 0, but an absent odometer stays blank. The next row shows that an
    // odometer of 0 is written out.
    QTest::newRow("absent") << QByteArray("{}") << "\u20a60"
                            << "\u20a60" << false << "";
    // Text and number amounts mix in one subtraction: 1000.10 - 0.2 = 999.90, shown as 999.9.
    QTest::newRow("kobo") << QByteArray(
                                 "{\"total_income\":\"1000.10\",\"total_maintenance_cost\":0.2,"
                                 "\"current_odometer\":0}")
                          << "\u20a61,000.1"
                          << "\u20a6999.9" << false << "0";
}

void TestMaintenanceForms::complianceCells() {
    QFETCH(QByteArray, row);
    QFETCH(QString, income);
    QFETCH(QString, profit);
    QFETCH(bool, loss);
    QFETCH(QString, current);
    const QJsonObject o = QJsonDocument::fromJson(row).object();
    QCOMPARE(ComplianceRows::naira(o.value("total_income")), income);
    QCOMPARE(ComplianceRows::netProfit(o), profit);
    // Only the sign of the kobo figure is checked, since the loss column just says whether profit
    // is below zero.
    QCOMPARE(ComplianceRows::netProfitKobo(o) < 0, loss);
    QCOMPARE(ComplianceRows::km(o.value("current_odometer")), current);
}

// The steps build on one filter set, so their order matters: each comparison expects what the
// earlier set calls left behind.
void TestMaintenanceForms::complianceFilters() {
    ComplianceFilters filters;
    QVERIFY(filters.isEmpty());
    filters.set("status", "");  // "All"
    QVERIFY(filters.isEmpty());
    filters.set("status", "DUE");
    // Setting a key again replaces its value, as when a search box is typed into, so only "Is"
    // reaches the query.
    filters.set("make", "I");
    filters.set("make", "Is");
    // "0" is a real limit and is kept; only an empty value clears a filter.
    filters.set("min_km", "0");
    QCOMPARE(filters.listQuery(1),
             (QueryParams{{"make", "Is"}, {"status", "DUE"}, {"min_km", "0"}, {"page", 1}}));
    // The export takes the same filters as the list but no page number.
    QCOMPARE(filters.exportQuery(),
             (QueryParams{{"make", "Is"}, {"status", "DUE"}, {"min_km", "0"}}));
    filters.set("make", "");
    QCOMPARE(filters.exportQuery(), (QueryParams{{"status", "DUE"}, {"min_km", "0"}}));
    QCOMPARE(ComplianceRows::statusTone("OVERDUE"), "red");
    // A status the function doesn't know gets gray, not an error.
    QCOMPARE(ComplianceRows::statusTone("LATE"), "gray");
}

void TestMaintenanceForms::recordService_data() {
    QTest::addColumn<QString>("odometer");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("problem");
    QTest::newRow("empty odometer") << ""
                                    << "2026-03-01"
                                    << "Please fill in all fields";
    QTest::newRow("empty date") << "95800"
                                << ""
                                << "Please fill in all fields";
    // "0" counts as filled in, so the check is for empty text and not for a zero reading.
    QTest::newRow("zero is sent") << "0"
                                  << "2026-03-01"
                                  << "";
    QTest::newRow("fraction") << "1.5"
                              << "2026-03-01"
                              << "Enter the odometer as a whole number of kilometres";
}

void TestMaintenanceForms::recordService() {
    QFETCH(QString, odometer);
    QFETCH(QString, date);
    QFETCH(QString, problem);
    QCOMPARE(RecordServiceForm::check(odometer, date), problem);
    // The body is compared only for input that passes the check. The expected object is fixed at
    // odometer 0 and 2026-03-01, so another accepted row with different values would need its own
    // expected body.
    if (problem.isEmpty())
        QCOMPARE(RecordServiceForm::body(odometer, date),
                 parse("{\"last_service_odometer\":0,\"last_service_date\":\"2026-03-01\"}"));
}

// Runs with a QCoreApplication only, so a test that needs widgets or fonts can't be added under
// this macro. The moc file is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMaintenanceForms)
#include "tst_maintenance_forms.moc"
