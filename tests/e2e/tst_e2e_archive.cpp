/*
 * Deletes one staff record and restores it, checking each step twice: on screen, by the
 * notification and the table rows, and at the service, by asking for its staff list directly. The
 * driver is added through the service before the staff screen opens, and his id ties the service's
 * answers to the row found by name. Both actions pass through a confirmation dialog that must be
 * accepted.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "frame/controls/confirm_dialog.h"
#include "live_service.h"
#include "screens/archive/archive_screen.h"
#include "screens/personnel/staff_screen.h"
#include "shell/main_window.h"
#include "ui_steps.h"

using namespace brenmoor;
using namespace brenmoor::e2e;

namespace {
const QString kDriver = QStringLiteral("Garba Lawal");

// The confirmation on screen, once it is shown.
frame::ConfirmDialog* shownConfirmation(MainWindow& window) {
    // Hidden dialogs may still be children of the window, so only a visible one counts. Null lets
    // waitFor() keep trying.
    for (auto* dialog : window.findChildren<frame::ConfirmDialog*>())
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

// Asks the service itself, not the screen. Only the first page of up to 100 records is searched,
// and an answer without a "data" array counts as not listed.
bool listedLive(LiveService& service, qint64 id) {
    const QJsonArray staff = service.get(QStringLiteral("/staff?per_page=100"))
                                 .toObject()
                                 .value(QStringLiteral("data"))
                                 .toArray();
    for (const QJsonValue& s : staff)
        if (s.toObject().value(QStringLiteral("id")).toInteger() == id)
            return true;
    return false;
}
}  // namespace

// A superadmin deletes a driver by mistake on the staff screen and brings him back from the
// archive, against the real service.
class TestEndToEndArchive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void deleteThenRestoreFromTheArchive();

private:
    QTemporaryDir dir_;
    LiveService service_;
    std::unique_ptr<Application> app_;
};

void TestEndToEndArchive::initTestCase() {
    QVERIFY(dir_.isValid());
    QString error;
    QVERIFY2(service_.start(dir_.path(), &error), qPrintable(error));
    app_ = startSignedIn(service_.baseUrl(), dir_.filePath(QStringLiteral("local-storage.json")),
                         &error);
    QVERIFY2(app_, qPrintable(error));
}

void TestEndToEndArchive::cleanupTestCase() {
    // The program is closed before the service it talks to is stopped.
    app_.reset();
    service_.stop();
}

void TestEndToEndArchive::deleteThenRestoreFromTheArchive() {
    MainWindow& window = app_->window();
    const qint64 id = service_.addDriver(kDriver, QStringLiteral("08035550101"));
    // The id must be real, as listedLive() would otherwise find no such record and the check after
    // the deletion would pass at once.
    QVERIFY(id > 0);

    auto* staff = openScreen<screens::StaffScreen>(*app_, QStringLiteral("/dashboard/staff"));
    QVERIFY(staff);
    QTableView* rows = waitFor([&]() { return shownTable(staff); });
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(rows, kDriver) >= 0, kWaitMs);
    QVERIFY(clickRowAction(rows, kDriver, QStringLiteral("Delete")));
    frame::ConfirmDialog* question = waitFor([&]() { return shownConfirmation(window); });
    QVERIFY(question);
    QVERIFY(click(question->confirmButton()));
    QVERIFY(successShown(window, QStringLiteral("Staff deleted successfully")));
    QTRY_VERIFY_WITH_TIMEOUT(!listedLive(service_, id), kWaitMs);

    auto* archive = openScreen<screens::ArchiveScreen>(*app_, QStringLiteral("/dashboard/archive"));
    QVERIFY(archive);
    QTableView* deleted = waitFor([&]() { return shownTable(archive); });
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(deleted, kDriver) >= 0, kWaitMs);
    QVERIFY(clickRowAction(deleted, kDriver, QStringLiteral("Restore")));
    // Looked up afresh, because `question` still points to the dialog of the deletion; the text
    // checked next shows that this is the archive's own.
    question = waitFor([&]() { return shownConfirmation(window); });
    QVERIFY(question);
    QVERIFY(showsText(question, QStringLiteral("Restore this staff record?")));
    QVERIFY(click(question->confirmButton()));
    QVERIFY(successShown(window, QStringLiteral("Record restored successfully")));
    // Waits for the archive to drop the row; the service is then asked just once, as the restore
    // must be complete by now.
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(deleted, kDriver) < 0, kWaitMs);
    QVERIFY(listedLive(service_, id));
}

QTEST_MAIN(TestEndToEndArchive)
#include "tst_e2e_archive.moc"
