/*
 * Tests the screen that moves an accounting period lock and grants or revokes exceptions to it,
 * along with the check that decides whether a new lock date may be sent. Data rows call the check
 * directly; the other tests build a screen on a harness, wait for the first load to fill the list,
 * then work the fields and buttons. Results are read back as recorded requests and notes. The fake
 * service answers every request with the same lock, so these tests can prove what was sent and
 * that the lock was read again, not that a change shows on screen.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "fake_service.h"
#include "frame/controls/confirm_dialog.h"
#include "frame/controls/data_table.h"
#include "frame/controls/record_table_model.h"
#include "frame/list/list_screen.h"
#include "frame/list/row_delegate.h"
#include "screen_harness.h"
#include "screens/accounting/period_lock_rows.h"
#include "screens/accounting/period_lock_screen.h"
#include "shell/main_window.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using brenmoor::test::FakeService;
using brenmoor::test::ScreenHarness;

namespace {

// Locked to the end of February; one exception in force, one revoked.
const char* kLock = R"({"data":{"locked_until":"2026-02-28",
  "history":[{"id":2,"locked_until":"2026-02-28","previous":"2026-01-31","reason":null,
              "set_at":"2026-03-01T08:00:00Z","set_by":"Ada Eze"}],
  "exceptions":[
    {"id":5,"user_id":3,"user_name":"Tunde Bako","reason":"Late fuel invoice",
     "expires_at":"2026-03-05T17:00:00Z","granted_at":"2026-03-02T08:00:00Z",
     "granted_by":"Ada Eze","revoked_at":null},
    {"id":4,"user_id":null,"user_name":null,"reason":"Old","expires_at":"2026-03-01T17:00:00Z",
     "granted_at":"2026-02-28T08:00:00Z","granted_by":"Ada Eze",
     "revoked_at":"2026-02-28T09:00:00Z"}]}})";

// Writes get this answer too: a PUT, POST or DELETE succeeds with status 200, yet the next read
// still says February and still lists exception 5.
FakeService::Reply lockAnswer(const FakeService::Request&) {
    return {200, kLock};
}

// A body that is no JSON object gives an empty object, whose values read as "" or 0, so the
// comparisons fail in the ordinary way.
QJsonObject bodyOf(const FakeService::Request& r) {
    return QJsonDocument::fromJson(r.body).object();
}

}  // namespace

class TestPeriodLockScreen : public QObject {
    Q_OBJECT

private slots:
    // Dates travel as yyyy-mm-dd text, an empty date means no lock, and an empty problem means the
    // move may go ahead. Qt Test runs lockChecks once per row and stores a streamed literal as a
    // QString, which suits these columns.
    void lockChecks_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("problem");
        QTest::newRow("forward needs none") << "2026-01-31"
                                            << "2026-02-28"
                                            << ""
                                            << "";
        QTest::newRow("first lock") << ""
                                    << "2026-01-31"
                                    << ""
                                    << "";
        // The reason is a single blank, not an empty text: blanks alone do not count as a reason.
        QTest::newRow("back without reason") << "2026-02-28"
                                             << "2026-01-31"
                                             << " "
                                             << "A reason is required to move the lock back";
        QTest::newRow("back with reason") << "2026-02-28"
                                          << "2026-01-31"
                                          << "Wrong rate"
                                          << "";
        // An empty next date takes the lock away, which needs a reason just as an earlier date
        // does.
        QTest::newRow("opening is back") << "2026-02-28"
                                         << ""
                                         << ""
                                         << "A reason is required to move the lock back";
        QTest::newRow("bad date") << ""
                                  << "28/02/2026"
                                  << ""
                                  << "The lock date must read yyyy-mm-dd";
    }
    void lockChecks() {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, reason);
        QFETCH(QString, problem);
        QCOMPARE(period_lock::lockProblem(current, next, reason), problem);
    }

    // The state, the history in words and only the exceptions still in force.
    void showsStateHistoryAndOpenExceptions() {
        // Declared before the screen, which is given its context and client: locals are destroyed
        // in reverse order, so the screen goes first.
        ScreenHarness h(lockAnswer, "superadmin");
        PeriodLockScreen screen(h.context(), PeriodLockService(h.client()));
        // Retried because the rows come with the service's reply. Of the two exceptions in the
        // answer, number 4 has a revoked_at and is left out.
        QTRY_COMPARE(screen.list()->model()->rowCount(), 1);
        QCOMPARE(screen.stateLabel()->text(), QStringLiteral("Locked up to 28 Feb 2026"));
        // The comparison stops after "on ", so the way the time of the change is written stays
        // open.
        QVERIFY(screen.historyLabel()->text().startsWith(
            QStringLiteral("31 Jan 2026 \u2192 28 Feb 2026 by Ada Eze on ")));
        QCOMPARE(screen.list()->model()->index(0, 0).data().toString(),
                 QStringLiteral("Tunde Bako"));
        QCOMPARE(screen.list()->model()->index(0, 1).data().toString(),
                 QStringLiteral("Late fuel invoice"));
    }

    // A move back without a reason is stopped before it is sent; with one it goes.
    void movingBackNeedsAReason() {
        ScreenHarness h(lockAnswer, "superadmin");
        PeriodLockScreen screen(h.context(), PeriodLockService(h.client()));
        QTRY_COMPARE(screen.list()->model()->rowCount(), 1);
        screen.dateField()->setText(QStringLiteral("2026-01-31"));
        screen.setButton()->click();
        // The whole list is compared, so a second note would fail the test as well.
        QTRY_COMPARE(h.notes(), QStringList{"error: A reason is required to move the lock back"});
        QCOMPARE(h.requestsTo("PUT", "/accounting/lock").size(), 0);
        screen.reasonField()->setText(QStringLiteral("Wrong fuel rate"));
        screen.setButton()->click();
        // The date is still in its field after the refusal, so adding the reason is enough for the
        // second click to send.
        QTRY_COMPARE(h.requestsTo("PUT", "/accounting/lock").size(), 1);
        const QJsonObject body = bodyOf(h.requestsTo("PUT", "/accounting/lock").first());
        QCOMPARE(body.value("locked_until").toString(), QStringLiteral("2026-01-31"));
        QCOMPARE(body.value("reason").toString(), QStringLiteral("Wrong fuel rate"));
        // One GET is the first load, the other the reload that follows a successful move.
        QTRY_COMPARE(h.requestsTo("GET", "/accounting/lock").size(), 2);
    }

    void grantsAndRevokes() {
        ScreenHarness h(lockAnswer, "superadmin");
        h.showWindow();
        PeriodLockScreen screen(h.context(), PeriodLockService(h.client()));
        QTRY_COMPARE(screen.list()->model()->rowCount(), 1);
        screen.grantUserField()->setText(QStringLiteral("3"));
        screen.grantReasonField()->setText(QStringLiteral("Late invoice"));
        screen.grantExpiryField()->setText(QStringLiteral("2026-03-06T17:00:00Z"));
        screen.grantButton()->click();
        QTRY_COMPARE(h.requestsTo("POST", "/accounting/lock/exceptions").size(), 1);
        const QJsonObject body =
            bodyOf(h.requestsTo("POST", "/accounting/lock/exceptions").first());
        // toInteger gives 0 for a JSON string, so this also proves that the typed "3" was sent as
        // a number.
        QCOMPARE(body.value("user_id").toInteger(), 3);
        QCOMPARE(body.value("reason").toString(), QStringLiteral("Late invoice"));
        QCOMPARE(body.value("expires_at").toString(), QStringLiteral("2026-03-06T17:00:00Z"));

        // The record is taken from the model because the signal carries it along with the row; its
        // id, 5, is what the DELETE path must end on.
        const QJsonObject exception =
            screen.list()->model()->index(0, 0).data(frame::RecordRole).toJsonObject();
        // Emitting the delegate's signal by hand stands in for a click on the row's painted
        // action, which is no widget that could be clicked.
        emit screen.list()->table()->rowDelegate()->actionTriggered(0, QStringLiteral("revoke"),
                                                                    exception);
        // Looked up once, without a retry: the dialog must exist by the time the emit returns, and
        // opening it must not block, or this line would not be reached.
        auto* dialog = h.f.window().findChild<frame::ConfirmDialog*>();
        QVERIFY(dialog);
        dialog->confirmButton()->click();
        QTRY_COMPARE(h.requestsTo("DELETE", "/accounting/lock/exceptions/5").size(), 1);
    }
};

QTEST_MAIN(TestPeriodLockScreen)
#include "tst_period_lock_screen.moc"
