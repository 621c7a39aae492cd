/*
 * Checks how deleted records of seven kinds are named, listed in tabs and restored. The first two
 * tests call the text functions in archive:: directly with small JSON records. The others build an
 * ArchiveScreen on a fake service, wait for its single fetch to fill the table, and then switch
 * tabs or trigger a restore. A restore runs from the row's action through a confirm dialog to a
 * POST, a note and, on success, a second fetch. The tests that open the dialog show the main
 * window first, since the dialog is looked up there.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include "fake_service.h"
#include "frame/controls/confirm_dialog.h"
#include "frame/controls/data_table.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/query_view.h"
#include "frame/controls/record_table_model.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "frame/list/row_delegate.h"
#include "screen_harness.h"
#include "screens/archive/archive_rows.h"
#include "screens/archive/archive_screen.h"
#include "service/service_client.h"
#include "shell/main_window.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using brenmoor::test::FakeService;
using brenmoor::test::ScreenHarness;

namespace {

// Two deleted staff, one truck, nothing else.
const char* kArchive = R"({"data":{
  "staff":[{"id":7,"deleted_at":"2026-03-20T09:30:00Z","name":"Emeka Obi","role":"t_mate"},
           {"id":3,"deleted_at":"2026-03-19T08:00:00Z","name":"","role":null}],
  "trucks":[{"id":4,"deleted_at":"2026-03-18T10:00:00Z","plate_number":"KJA-555-XY",
             "truck_brand":{"id":1,"name":"Hino"},"truck_model":null}],
  "trips":[],"products":[],"breakages":[],"maintenance":[],"admins":[]}})";

// The method alone decides. Every POST succeeds and everything else gets the full archive, also
// after a restore, so the tests recognise a refresh by the number of requests and not by a missing
// row.
FakeService::Reply archiveAnswer(const FakeService::Request& r) {
    if (r.method == "POST")
        return {200, R"({"data":null,"message":"Record restored successfully"})"};
    return {200, kArchive};
}

// Gives the text a user would see in the cell, after the column's formatting, and not the raw
// value of the record.
QString cell(const frame::ListScreen* list, int row, int column) {
    return list->model()->index(row, column).data().toString();
}

}  // namespace

// The text tests need no harness; the others each build their own, so request counts start at
// zero.
class TestArchiveScreen : public QObject {
    Q_OBJECT

private slots:
    void namesAndDetailsByKind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("details");
        QTest::newRow("staff") << "staff"
                               << R"({"name":"Musa Bello","role":"t_mate"})"
                               << "Musa Bello"
                               << "t mate";
        // A null name becomes a dash, while a missing role leaves the details empty. The two
        // columns treat absence differently.
        QTest::newRow("staff without name") << "staff"
                                            << R"({"name":null})"
                                            << "-"
                                            << "";
        // Brand and model are joined by a space, and the ampersand has to come through as written.
        QTest::newRow("truck") << "trucks"
                               << R"({"plate_number":"ABC-123","truck_brand":{"name":"Hino"},
                                      "truck_model":{"name":"F&V"}})"
                               << "ABC-123"
                               << "Hino F&V";
        // Without a model the brand stands alone, with no space left behind it.
        QTest::newRow("truck without model")
            << "trucks"
            << R"({"plate_number":"ABC-123","truck_brand":{"name":"Hino"}})"
            << "ABC-123"
            << "Hino";
        QTest::newRow("trip") << "trips"
                              << R"({"waybill_number":"SH-1","truck":{"plate_number":"ABC-123"},
                                     "customer":"Nigerian Breweries","location":"Ikeja"})"
                              << "SH-1 \u2014 ABC-123"
                              << "Nigerian Breweries \u2014 Ikeja";
        // The name keeps its separator even with both parts missing: the waybill becomes "-" and
        // the truck becomes nothing, which leaves a trailing space. The details drop the separator
        // when the customer is absent.
        QTest::newRow("trip without customer")
            << "trips"
            << R"({"waybill_number":null,"truck":null,"location":"Ikeja"})"
            << "- \u2014 "
            << "Ikeja";
        QTest::newRow("product") << "products"
                                 << R"({"name":"Star Lager","unit":"crate of 12"})"
                                 << "Star Lager"
                                 << "crate of 12";
        QTest::newRow("breakage") << "breakages"
                                  << R"({"trip_id":12,"driver":{"name":"Musa Bello"},
                   "description":"Star Lager 60cl \u2014 \u20a67,300.00"})"
                                  << "Trip #12 \u2014 Musa Bello"
                                  << "Star Lager 60cl \u2014 \u20a67,300.00";
        // An empty description counts as missing, so the type takes its place in the name. The
        // status keeps its underscore, unlike staff roles and admin types, where it becomes a
        // space.
        QTest::newRow("maintenance")
            << "maintenance"
            << R"({"truck":{"plate_number":"ABC-123"},"description":"","type":"Tyre Burst",
                   "status":"in_progress"})"
            << "ABC-123 \u2014 Tyre Burst"
            << "in_progress";
        // An empty name falls back to the email address, and the admin type is preferred to the
        // role. The next row has no type and so shows the role.
        QTest::newRow("admin") << "admins"
                               << R"({"name":"","email":"ngozi@brenmoor.test","role":"admin",
                                      "admin_type":"admin_accounting"})"
                               << "ngozi@brenmoor.test"
                               << "admin accounting";
        QTest::newRow("superadmin") << "admins"
                                    << R"({"name":"Ada","role":"superadmin"})"
                                    << "Ada"
                                    << "superadmin";
    }
    void namesAndDetailsByKind() {
        QFETCH(QString, kind);
        QFETCH(QString, record);
        QFETCH(QString, name);
        QFETCH(QString, details);
        const QJsonObject o = QJsonDocument::fromJson(record.toUtf8()).object();
        QCOMPARE(archive::nameOf(kind, o), name);
        QCOMPARE(archive::detailsOf(kind, o), details);
    }

    void questionsAndHints() {
        // The question uses the singular, so "trucks" becomes "truck", while "staff" and
        // "maintenance" stay as they are. The empty hint below keeps the plural key.
        QCOMPARE(archive::restoreQuestion("staff"), QStringLiteral("Restore this staff record?"));
        QCOMPARE(archive::restoreQuestion("trucks"), QStringLiteral("Restore this truck record?"));
        QCOMPARE(archive::restoreQuestion("maintenance"),
                 QStringLiteral("Restore this maintenance record?"));
        QCOMPARE(archive::emptyHint("trucks"),
                 QStringLiteral("Deleted trucks records will appear here"));
        QStringList labels;
        // The order matters as well as the words: the tab test below reaches Staff, Trucks and
        // Trips by the indexes 0, 1 and 2.
        for (const ArchiveKind& k : archive::kinds())
            labels.append(k.label);
        QCOMPARE(labels, (QStringList{"Staff", "Trucks", "Trips", "Products", "Breakages",
                                      "Maintenance", "Admins"}));
    }

    // One request answers every tab; a tab shows its count only when it has records, and an
    // empty kind names itself in the empty state.
    void tabsCountAndSwitchWithoutFetching() {
        ScreenHarness h(archiveAnswer, "superadmin");
        ArchiveScreen screen(h.context(), ArchiveService(h.client()));
        frame::ListScreen* list = screen.list();
        // Staff is the first tab, so its two records are the ones that show the fetch has arrived.
        QTRY_COMPARE(list->model()->rowCount(), 2);
        QCOMPARE(h.requestsTo("/archive").size(), 1);
        QCOMPARE(ScreenHarness::queryOf(h.requestsTo("/archive").first()).queryItemValue("type"),
                 QStringLiteral("all"));
        QCOMPARE(screen.tabs()->tabText(0), QStringLiteral("Staff (2)"));
        QCOMPARE(screen.tabs()->tabText(1), QStringLiteral("Trucks (1)"));
        QCOMPARE(screen.tabs()->tabText(2), QStringLiteral("Trips"));
        // Column 0 is a running number from 1, not the id; the records shown here have the ids 7
        // and 3.
        QCOMPARE(cell(list, 0, 0), QStringLiteral("1"));
        QCOMPARE(cell(list, 1, 0), QStringLiteral("2"));
        QCOMPARE(cell(list, 0, 1), QStringLiteral("Emeka Obi"));
        QCOMPARE(cell(list, 0, 2), QStringLiteral("t mate"));
        // The record says 09:30 UTC and the cell shows 10:30 am, one hour ahead.
        QCOMPARE(cell(list, 0, 3), QStringLiteral("20 Mar 2026, 10:30 am"));
        QCOMPARE(cell(list, 1, 1), QStringLiteral("-"));
        QCOMPARE(list->queryView()->face(), frame::QueryView::Face::Content);

        // Nothing is waited for after the switch. The records of every kind came with the first
        // answer, so the table must change at once.
        screen.tabs()->setCurrentIndex(1);
        QCOMPARE(screen.kind(), QStringLiteral("trucks"));
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(cell(list, 0, 1), QStringLiteral("KJA-555-XY"));
        QCOMPARE(cell(list, 0, 2), QStringLiteral("Hino"));

        screen.tabs()->setCurrentIndex(2);
        // The trips array is present but empty, which has to show the empty face and not an empty
        // table.
        QCOMPARE(list->queryView()->face(), frame::QueryView::Face::Empty);
        bool named = false;
        for (const QLabel* label : list->emptyState()->findChildren<QLabel*>())
            named =
                named || label->text() == QLatin1String("Deleted trips records will appear here");
        QVERIFY(named);
        // Still one request after two switches, which proves that the tabs read from the answer
        // already held.
        QCOMPARE(h.requestsTo("/archive").size(), 1);
    }

    // Restore asks first, then posts for the open kind, says so and fetches the archive again.
    void restoreConfirmsThenPostsAndRefreshes() {
        ScreenHarness h(archiveAnswer, "superadmin");
        h.showWindow();
        ArchiveScreen screen(h.context(), ArchiveService(h.client()));
        frame::ListScreen* list = screen.list();
        QTRY_COMPARE(list->model()->rowCount(), 2);
        screen.selectKind(QStringLiteral("trucks"));
        // RecordRole hands over the whole JSON record behind the row, which is what the action
        // signal carries.
        const QJsonObject truck = list->model()->index(0, 0).data(frame::RecordRole).toJsonObject();
        // Emitting the delegate's signal takes the place of a mouse click on the row's button, so
        // the test does not depend on where the button is drawn.
        emit list->table()->rowDelegate()->actionTriggered(0, QStringLiteral("restore"), truck);
        auto* dialog = h.f.window().findChild<frame::ConfirmDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        bool asked = false;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            asked = asked || label->text() == QLatin1String("Restore this truck record?");
        QVERIFY(asked);
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Restore"));
        // The path is made of the open kind and the record's id, here trucks and 4. It must not be
        // requested while the question is still open.
        QCOMPARE(h.requestsTo("POST", "/archive/trucks/4/restore").size(), 0);
        dialog->confirmButton()->click();
        QTRY_COMPARE(h.requestsTo("POST", "/archive/trucks/4/restore").size(), 1);
        QTRY_COMPARE(h.notes(), QStringList{"ok: Record restored successfully"});
        // One GET came from opening the screen and the second from the refresh after the restore.
        QTRY_COMPARE(h.requestsTo("GET", "/archive").size(), 2);
    }

    void failedRestoreSaysWhy() {
        ScreenHarness h(
            [](const FakeService::Request& r) -> FakeService::Reply {
                if (r.method == "POST")
                    return {
                        // The refusal carries its reason in the message, which the note below must
                        // repeat word for word after "error: ".
                        409,
                        R"({"message":"Truck ABC-123 is deleted; restore truck ABC-123 first."})"};
                return {200, kArchive};
            },
            "superadmin");
        h.showWindow();
        ArchiveScreen screen(h.context(), ArchiveService(h.client()));
        frame::ListScreen* list = screen.list();
        QTRY_COMPARE(list->model()->rowCount(), 2);
        const QJsonObject staff = list->model()->index(0, 0).data(frame::RecordRole).toJsonObject();
        emit list->table()->rowDelegate()->actionTriggered(0, QStringLiteral("restore"), staff);
        auto* dialog = h.f.window().findChild<frame::ConfirmDialog*>();
        QVERIFY(dialog);
        dialog->confirmButton()->click();
        QTRY_COMPARE(h.notes(),
                     QStringList{"error: Truck ABC-123 is deleted; restore truck ABC-123 first."});
        // Row 0 of the staff tab is the record with id 7. The refused restore is posted once and
        // not tried again by the time its note shows.
        QCOMPARE(h.requestsTo("POST", "/archive/staff/7/restore").size(), 1);
    }
};

// Supplies main() with the application object that widgets need; the moc file for the class above
// is included after it.
QTEST_MAIN(TestArchiveScreen)
#include "tst_archive_screen.moc"
