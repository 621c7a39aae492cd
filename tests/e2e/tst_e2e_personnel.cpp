/*
 * Takes one driver through two screens of the running program and compares what they show with
 * what the service keeps. The first test adds the driver, finds it by search and suspends it; the
 * second moves the same driver from suspended to on leave on another screen. Both share one
 * application and one service, and the second starts from the status and history the first left
 * behind. That history is the thread through the tests: two entries after the suspension, three
 * after the leave.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "frame/controls/side_panel.h"
#include "live_service.h"
#include "screens/personnel/field_staff_screen.h"
#include "screens/personnel/staff_screen.h"
#include "screens/personnel/status_history_dialog.h"
#include "ui_steps.h"

using namespace brenmoor;
using namespace brenmoor::e2e;

namespace {

// Typed into the forms and compared later with tables and JSON. The employment date is also the
// date expected on the first history entry.
const QString kName = QStringLiteral("Obinna Adeyemi-Cole");
const QString kEmployed = QStringLiteral("2024-03-01");
const QString kReason = QStringLiteral("Medical leave approved by HR");

// ISO form, such as 2025-03-09, compares directly with the first ten characters of the service's
// timestamps.
QString today() {
    return e2e::testDay().toString(Qt::ISODate);
}

// A date as the history dialog shows it: the machine's short form.
QString shortDate(const QString& iso) {
    // The system locale decides the text: 2024-03-01 may read 3/1/24 on one machine and 01/03/2024
    // on another, so the expected text is computed and not written out.
    return QLocale::system().toString(QDate::fromString(iso, Qt::ISODate), QLocale::ShortFormat);
}

// The status-history dialog that is open, once its list has `rows` entries.
QTableView* historyTable(MainWindow& window, int rows) {
    // Closed dialogs can still be children of the window, so hidden ones are passed over. Waiting
    // for an exact row count keeps a list that is still loading from being taken as complete.
    // Callers check the result for null.
    return waitFor([&]() -> QTableView* {
        for (auto* dialog : window.findChildren<screens::StatusHistoryDialog*>()) {
            QTableView* table = dialog->isVisible() ? shownTable(dialog) : nullptr;
            if (table && table->model()->rowCount() == rows)
                return table;
        }
        return nullptr;
    });
}

// Looks at pixels because an icon holding a fully transparent picture is not null, yet shows
// nothing. One pixel with alpha above 0 gives false. A null icon gives an empty image, so the
// loops do not run and the answer is true. The bounds come from the image, whose size can differ
// from the 16 by 16 asked for.
bool drawsNothing(const QIcon& icon) {
    const QImage image = icon.pixmap(16, 16).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

// historyTable() skips invisible dialogs, so closing them here keeps a later call from picking up
// an old list.
void closeHistory(MainWindow& window) {
    for (auto* dialog : window.findChildren<screens::StatusHistoryDialog*>())
        dialog->close();
}

}  // namespace

// A driver's life on the personnel screens of the real program against a service of its own:
// added through the Drivers form, found by search, suspended, and given leave with a reason
// on Staff Management; each step read back from the service.
class TestEndToEndPersonnel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test runs these in the order of declaration. Naming only the second on the command line
    // starts it without the driver the first one adds, and its search then finds no row to edit.
    void addFindAndSuspendADriver();
    void statusChangeWithReasonOnStaffManagement();

private:
    QJsonObject storedDriver();

    // Destroyed in reverse order, so the directory outlasts the service and the application.
    QTemporaryDir dir_;
    LiveService service_;
    std::unique_ptr<Application> app_;
};

void TestEndToEndPersonnel::initTestCase() {
    QVERIFY(dir_.isValid());
    QString error;
    // Started without demo data, which the row counts of the first test rely on: two drivers after
    // the form is saved, one after the search.
    QVERIFY2(service_.start(dir_.path(), &error), qPrintable(error));
    // A second driver, so that the search has something to leave out.
    QVERIFY(service_.addDriver(QStringLiteral("Musa Bello"), QStringLiteral("08020000001")));

    app_ = startSignedIn(service_.baseUrl(), dir_.filePath(QStringLiteral("local-storage.json")),
                         &error);
    QVERIFY2(app_, qPrintable(error));
}

// The application is taken down while the service can still answer it.
void TestEndToEndPersonnel::cleanupTestCase() {
    app_.reset();
    service_.stop();
}

// Gives the driver only when the search finds exactly one. None or several give an empty object,
// so the callers' comparisons fail instead of reading someone else's record.
QJsonObject TestEndToEndPersonnel::storedDriver() {
    const QJsonArray found =
        rowsOf(service_.get(QStringLiteral("/staff?role=driver&search=Adeyemi")));
    return found.size() == 1 ? found.first().toObject() : QJsonObject();
}

void TestEndToEndPersonnel::addFindAndSuspendADriver() {
    MainWindow& window = app_->window();
    auto* screen =
        openScreen<screens::FieldStaffScreen>(*app_, QStringLiteral("/dashboard/drivers"));
    QVERIFY(screen);

    // Add, typing as a user would.
    QVERIFY(click(buttonWithText(screen, QStringLiteral("Add Driver"))));
    frame::SidePanel* panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    QVERIFY(fill(panel, QStringLiteral("Full Name"), kName));
    QVERIFY(fill(panel, QStringLiteral("Phone Number"), QStringLiteral("08031234567")));
    QVERIFY(fill(panel, QStringLiteral("Address"), QStringLiteral("12 Creek Road, Apapa")));
    QVERIFY(fill(panel, QStringLiteral("Employment Date"), kEmployed));
    QVERIFY(fill(panel, QStringLiteral("Base Salary"), QStringLiteral("185000.50")));
    QVERIFY(fill(panel, QStringLiteral("License Number"), QStringLiteral("LAG-DRV-55821")));
    QVERIFY(fill(panel, QStringLiteral("License Expiry"), QStringLiteral("2028-06-30")));
    // The test does not fill in the status: the form must offer Active by itself, and the first
    // history entry later shows it.
    QCOMPARE(fieldText(panel, QStringLiteral("Status")), QStringLiteral("Active"));
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Add Driver"))));
    QVERIFY(successShown(window, QStringLiteral("Driver created successfully!")));
    QTRY_VERIFY(!panel->isOpen());

    // Found by part of the name; the other driver is left out.
    QTableView* table = waitFor([&]() { return shownTable(screen); });
    QVERIFY(table);
    // Both drivers have to be listed before the search is typed; otherwise a half-loaded table
    // with one row could pass for the filtered one.
    QTRY_COMPARE_WITH_TIMEOUT(table->model()->rowCount(), 2, kWaitMs);
    QVERIFY(typeInto(inputWithPlaceholder(screen, QStringLiteral("Search drivers...")),
                     QStringLiteral("adeyemi")));
    // Typed in small letters, "adeyemi" must still find "Obinna Adeyemi-Cole". Asking for the name
    // in row 0 makes sure the right driver is the one left.
    QTRY_VERIFY_WITH_TIMEOUT(table->model()->rowCount() == 1 && rowWith(table, kName) == 0,
                             kWaitMs);
    const QStringList cells = rowTexts(table, 0);
    // Whole cells are compared, not parts of them. The salary typed as 185000.50 is expected as
    // 185,000.5: grouped, with the last zero dropped.
    for (const char* shown : {"LAG-DRV-55821", "Unassigned", "Active", "185,000.5"})
        QVERIFY2(cells.contains(QLatin1String(shown)), qPrintable(cells.join(" | ")));

    // Suspend it. The drivers form has no effective date or reason: the change counts from
    // today.
    QVERIFY(clickRowAction(table, kName, QStringLiteral("Edit")));
    // The earlier pointer is to the panel that was closed, which need not be the one now open.
    panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    QCOMPARE(fieldText(panel, QStringLiteral("Base Salary")), QStringLiteral("185000.5"));
    // The button's loader ring shows only while saving, not after the save that came before.
    QVERIFY(drawsNothing(buttonWithText(panel, QStringLiteral("Update Driver"))->icon()));
    QVERIFY(choose(field<QComboBox>(panel, QStringLiteral("Status")), QStringLiteral("Suspended")));
    // The form on the staff screen does show this section after a status change, as the second
    // test checks.
    QVERIFY(!showsText(panel, QStringLiteral("Status Change Details")));
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Update Driver"))));
    QVERIFY(successShown(window, QStringLiteral("Driver updated successfully!")));
    // The search is still in force, so row 0 is the suspended driver.
    QTRY_VERIFY_WITH_TIMEOUT(rowTexts(table, 0).contains(QStringLiteral("Suspended")), kWaitMs);

    // The history: the first entry and the suspension, newest first.
    QVERIFY(clickRowAction(table, kName, QStringLiteral("Status History")));
    QTableView* history = historyTable(window, 2);
    QVERIFY(history);
    // The cells are date, change, reason and person. A dash stands for a value that is not there:
    // the reason here, and the earlier status in the entry below.
    QCOMPARE(rowTexts(history, 0),
             QStringList({shortDate(today()), QStringLiteral("active \u2192 suspended"),
                          QStringLiteral("\u2014"), Admin::name()}));
    // mid(0, 3) leaves the person out of the comparison. The date is that of employment, not the
    // day the driver was entered.
    QCOMPARE(rowTexts(history, 1).mid(0, 3),
             QStringList({shortDate(kEmployed), QStringLiteral("\u2014 \u2192 active"),
                          QStringLiteral("\u2014")}));
    closeHistory(window);

    // What the service keeps.
    const QJsonObject stored = storedDriver();
    QCOMPARE(stored.value("status").toString(), QStringLiteral("suspended"));
    QCOMPARE(stored.value("phone_number").toString(), QStringLiteral("08031234567"));
    QCOMPARE(stored.value("address").toString(), QStringLiteral("12 Creek Road, Apapa"));
    QCOMPARE(stored.value("base_salary").toDouble(), 185000.50);
    QCOMPARE(stored.value("license_number").toString(), QStringLiteral("LAG-DRV-55821"));
    // left(10) keeps the date of a value that may carry a time: "2028-06-30T00:00:00" becomes
    // "2028-06-30".
    QCOMPARE(stored.value("license_expiry").toString().left(10), QStringLiteral("2028-06-30"));
    QCOMPARE(stored.value("employment_date").toString().left(10), kEmployed);
    const QJsonArray entries =
        service_.get(QStringLiteral("/staff/%1/status-history").arg(stored.value("id").toInteger()))
            .toArray();
    QCOMPARE(entries.size(), 2);
    const QJsonObject change = entries.at(0).toObject();
    QCOMPARE(change.value("old_status").toString(), QStringLiteral("active"));
    QCOMPARE(change.value("new_status").toString(), QStringLiteral("suspended"));
    QCOMPARE(change.value("changed_at").toString().left(10), today());
    // isNull() holds for a JSON null alone. A missing key reads as undefined and an empty text as
    // a string, so the service has to send the key with null in it.
    QVERIFY(change.value("notes").isNull());
    QVERIFY(entries.at(1).toObject().value("old_status").isNull());
}

void TestEndToEndPersonnel::statusChangeWithReasonOnStaffManagement() {
    MainWindow& window = app_->window();
    auto* screen = openScreen<screens::StaffScreen>(*app_, QStringLiteral("/dashboard/staff"));
    QVERIFY(screen);
    QTableView* table = waitFor([&]() { return shownTable(screen); });
    QVERIFY(table);
    QVERIFY(typeInto(inputWithPlaceholder(screen, QStringLiteral("Search staff...")),
                     QStringLiteral("Adeyemi")));
    QTRY_VERIFY_WITH_TIMEOUT(table->model()->rowCount() == 1 && rowWith(table, kName) == 0,
                             kWaitMs);

    QVERIFY(clickRowAction(table, kName, QStringLiteral("Edit")));
    frame::SidePanel* panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    // The suspension made on the drivers screen must have reached this one; it is also the old
    // status the new history entry has to name.
    QCOMPARE(fieldText(panel, QStringLiteral("Status")), QStringLiteral("Suspended"));
    QVERIFY(choose(field<QComboBox>(panel, QStringLiteral("Status")), QStringLiteral("On Leave")));
    QVERIFY(showsText(panel, QStringLiteral("Status Change Details")));
    // The form must offer today by itself; the test leaves the date as it is.
    QCOMPARE(fieldText(panel, QStringLiteral("Date this change took effect")), today());
    QVERIFY(fill(panel, QStringLiteral("Reason / Notes"), kReason));
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Update Staff"))));
    QVERIFY(successShown(window, QStringLiteral("Staff updated successfully!")));
    QTRY_VERIFY(!panel->isOpen());

    QVERIFY(clickRowAction(table, kName, QStringLiteral("Status History")));
    QTableView* history = historyTable(window, 3);
    QVERIFY(history);
    // Searched for by its text because both changes are dated today, and the test does not rely on
    // the order of entries with equal dates.
    const int leave = rowWith(history, QStringLiteral("suspended \u2192 on_leave"));
    QVERIFY(leave >= 0);
    QCOMPARE(rowTexts(history, leave),
             QStringList({shortDate(today()), QStringLiteral("suspended \u2192 on_leave"), kReason,
                          Admin::name()}));
    closeHistory(window);

    const QJsonObject stored = storedDriver();
    QCOMPARE(stored.value("status").toString(), QStringLiteral("on_leave"));
    // Saving from this form must keep the role. storedDriver() asks for drivers, so a changed role
    // would already have given an empty object.
    QCOMPARE(stored.value("role").toString(), QStringLiteral("driver"));
    const QJsonArray entries =
        service_.get(QStringLiteral("/staff/%1/status-history").arg(stored.value("id").toInteger()))
            .toArray();
    QCOMPARE(entries.size(), 3);
    // Without this flag the test would pass when no entry matches, as the comparisons inside the
    // loop would never run.
    bool found = false;
    for (const QJsonValue& e : entries) {
        const QJsonObject entry = e.toObject();
        if (entry.value("new_status").toString() != QLatin1String("on_leave"))
            continue;
        found = true;
        QCOMPARE(entry.value("old_status").toString(), QStringLiteral("suspended"));
        QCOMPARE(entry.value("changed_at").toString().left(10), today());
        QCOMPARE(entry.value("notes").toString(), kReason);
    }
    QVERIFY(found);
}

// The generated .moc is included because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestEndToEndPersonnel)
#include "tst_e2e_personnel.moc"
