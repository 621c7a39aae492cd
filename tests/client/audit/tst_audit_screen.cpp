/*
 * Checks how audit entries are put into words and how the audit screen lists, filters, verifies
 * and exports them. The first two tests call the functions in audit:: directly with JSON values.
 * The rest build an AuditScreen on a fake service that returns one fixed page, wait for its two
 * rows, and then work through the controller or the buttons. The same wording of a change is
 * expected from the text function, the table cell and the CSV file, so a new format has to be
 * changed in all three places.
 */
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include "fake_service.h"
#include "frame/controls/record_table_model.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "frame/output/export_button.h"
#include "screen_harness.h"
#include "screens/audit/audit_entries.h"
#include "screens/audit/audit_screen.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using brenmoor::test::FakeService;
using brenmoor::test::ScreenHarness;

namespace {

// One page of two: a truck's rate moved, a voucher deleted by no one known.
const char* kPage = R"({"data":{"data":[
  {"id":12,"at":"2026-03-20T09:30:00Z","user_id":1,"user_name":"Ada Eze","kind":"trucks",
   "record_id":4,"action":"update","reason":null,
   "changes":{"rate_per_km":{"before":"1150.000","after":"1200.000"}}},
  {"id":11,"at":"2026-03-19T08:00:00Z","user_id":null,"user_name":null,"kind":"vouchers",
   "record_id":9,"action":"delete","reason":"Entered twice","changes":{}}],
  "total":2,"current_page":1,"last_page":1,"per_page":50}})";

// The default answer for a whole chain; its 12 entries are the number that the note in the verify
// test repeats.
const char* verifyAnswer = R"({"data":{"intact":true,"entries_checked":12,"broken_at":null}})";

// Text that does not parse gives an empty object, so a slip in a fixture shows up as missing
// values.
QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

}  // namespace

// The functions ending in _data supply the rows for the test of the same name. Qt Test pairs them
// by that name, so both have to be renamed together.
class TestAuditScreen : public QObject {
    Q_OBJECT

private slots:
    void changesReadInPlainWords_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("text");
        // Decimals arrive as text and keep their three places; only the whole part is grouped, so
        // "1150.000" reads "1,150.000".
        QTest::newRow("decimal text grouped") << "rate_per_km"
                                              << R"({"before":"1150.000","after":"1200.000"})"
                                              << "Rate per km: 1,150.000 \u2192 1,200.000";
        // JSON numbers are grouped too. 999 needs no comma, and 1234567 must not turn into
        // exponent form.
        QTest::newRow("whole numbers") << "mileage"
                                       << R"({"before":999,"after":1234567})"
                                       << "Mileage: 999 \u2192 1,234,567";
        // The minus sign stays outside the grouping: -25000.50 becomes -25,000.50, with its last
        // zero kept.
        QTest::newRow("negative") << "amount"
                                  << R"({"before":"-25000.50","after":"0"})"
                                  << "Amount: -25,000.50 \u2192 0";
        // Null before the change shows as a dash. The next row expects the same dash for an empty
        // string, so both read as "nothing there".
        QTest::newRow("came") << "plate_number"
                              << R"({"before":null,"after":"KJA-555-XY"})"
                              << "Plate number: \u2014 \u2192 KJA-555-XY";
        QTest::newRow("went") << "notes"
                              << R"({"before":"late","after":""})"
                              << "Notes: late \u2192 \u2014";
        QTest::newRow("yes no") << "is_active"
                                << R"({"before":true,"after":false})"
                                << "Is active: Yes \u2192 No";
        // A code made of digits is not an amount: 0012 keeps its leading zeros and gets no
        // grouping.
        QTest::newRow("code keeps zeros") << "account_code"
                                          << R"({"before":"0012","after":"0013"})"
                                          << "Account code: 0012 \u2192 0013";
        QTest::newRow("dates as written") << "lock_date"
                                          << R"({"before":"2026-01-31","after":"2026-02-28"})"
                                          << "Lock date: 2026-01-31 \u2192 2026-02-28";
        // Objects are shown as compact JSON, without spaces, since there is no plainer wording for
        // them.
        QTest::newRow("nested") << "truck"
                                << R"({"before":{"id":1},"after":{"id":2}})"
                                << "Truck: {\"id\":1} \u2192 {\"id\":2}";
    }
    void changesReadInPlainWords() {
        QFETCH(QString, member);
        QFETCH(QString, change);
        QFETCH(QString, text);
        const QJsonObject c = QJsonDocument::fromJson(change.toUtf8()).object();
        QCOMPARE(audit::changeText(member, c.value("before"), c.value("after")), text);
    }

    // An entry without changes says what happened; nobody known is the system.
    void entryWithoutChangesNamesItsAction() {
        const QJsonObject entry = json(R"({"action":"status change","changes":{},"user_id":null})");
        // With no changes there is still one line, the action with a capital first letter, so the
        // column is not left blank.
        QCOMPARE(audit::changeLines(entry), QStringList{"Status change"});
        QCOMPARE(audit::whoText(entry), QStringLiteral("System"));
        // An id without a name is still somebody, so the number is shown. "System" is kept for
        // entries without a known user.
        QCOMPARE(audit::whoText(json(R"({"user_id":3})")), QStringLiteral("User #3"));
    }

    // The rows read in plain words; each filter is sent as its name, a cleared one not at all.
    void listsFiltersAndPages() {
        ScreenHarness h(
            [](const FakeService::Request&) -> FakeService::Reply {
                return {200, kPage};
            },
            "superadmin");
        AuditScreen screen(h.context(), AuditService(h.client()));
        frame::ListScreen* list = screen.list();
        // Both rows come from kPage: row 0 is the rate change and row 1 the deletion without a
        // user. The cell checks below depend on that order.
        QTRY_COMPARE(list->model()->rowCount(), 2);
        QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("Ada Eze"));
        QCOMPARE(list->model()->index(0, 5).data().toString(),
                 QStringLiteral("Rate per km: 1,150.000 \u2192 1,200.000"));
        QCOMPARE(list->model()->index(1, 1).data().toString(), QStringLiteral("System"));
        QCOMPARE(list->model()->index(1, 4).data().toString(), QStringLiteral("Delete"));
        QCOMPARE(list->model()->index(1, 6).data().toString(), QStringLiteral("Entered twice"));
        const QUrlQuery first = ScreenHarness::queryOf(h.requestsTo("/audit").last());
        QCOMPARE(first.queryItemValue("per_page"), QStringLiteral("50"));
        // A filter that was never set must be absent from the query, not sent with an empty value.
        QVERIFY(!first.hasQueryItem("kind"));

        list->controller()->setFilter("kind", "trucks");
        list->controller()->setFilter("action", "update");
        list->controller()->setFilter("from", "2026-03-01");
        // Setting three filters may send more than one request. "from" is set last, so once the
        // latest request carries it, the other two must be there as well.
        QTRY_VERIFY(ScreenHarness::queryOf(h.requestsTo("/audit").last()).hasQueryItem("from"));
        const QUrlQuery filtered = ScreenHarness::queryOf(h.requestsTo("/audit").last());
        QCOMPARE(filtered.queryItemValue("kind"), QStringLiteral("trucks"));
        QCOMPARE(filtered.queryItemValue("action"), QStringLiteral("update"));
        QCOMPARE(filtered.queryItemValue("from"), QStringLiteral("2026-03-01"));
    }

    void verifySaysWhetherTheChainHolds_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("note");
        QTest::newRow("intact") << verifyAnswer << "ok: Audit trail intact: 12 entries checked";
        // The position in broken_at, 7, is what the user is told; the number of checked entries is
        // left out of the error.
        QTest::newRow("broken") << R"({"data":{"intact":false,"entries_checked":12,"broken_at":7}})"
                                << "error: Audit trail altered at entry #7";
    }
    void verifySaysWhetherTheChainHolds() {
        QFETCH(QString, answer);
        QFETCH(QString, note);
        ScreenHarness h(
            [answer](const FakeService::Request& r) -> FakeService::Reply {
                if (r.target.split('?').first().endsWith("/audit/verify"))
                    return {200, answer.toUtf8()};
                return {200, kPage};
            },
            "superadmin");
        AuditScreen screen(h.context(), AuditService(h.client()));
        QTRY_COMPARE(screen.list()->model()->rowCount(), 2);
        screen.verifyButton()->click();
        QTRY_COMPARE(h.notes(), QStringList{note});
        // One click must lead to one check, counted after its note has appeared.
        QCOMPARE(h.requestsTo("/audit/verify").size(), 1);
    }

    // The export holds the listed entries with their changes in words.
    void exportsTheListedEntries() {
        ScreenHarness h(
            [](const FakeService::Request&) -> FakeService::Reply {
                return {200, kPage};
            },
            "superadmin");
        AuditScreen screen(h.context(), AuditService(h.client()));
        QTRY_COMPARE(screen.list()->model()->rowCount(), 2);
        // The export is started directly, without a click.
        screen.exportButton()->run();
        // The path is empty until a file has been saved, so waiting for it keeps the test from
        // opening a file that is not there yet.
        QTRY_VERIFY(!screen.exportButton()->lastSavedPath().isEmpty());
        QFile file(screen.exportButton()->lastSavedPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString csv = QString::fromUtf8(file.readAll());
        QVERIFY(csv.startsWith(QStringLiteral("When,Who,Kind,Record,Action,Changes,Reason")));
        // The change contains commas of its own, so the test looks for the whole text and does not
        // split the line at commas.
        QVERIFY(csv.contains(QStringLiteral("Rate per km: 1,150.000 \u2192 1,200.000")));
        QVERIFY(csv.contains(QStringLiteral("Entered twice")));
    }
};

// Creates the application object the widgets need and runs the private slots as tests.
QTEST_MAIN(TestAuditScreen)
#include "tst_audit_screen.moc"
