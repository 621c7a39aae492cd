/*
 * Follows one payslip from preview to posted journal, through the payroll screen of the running
 * program and through the service's own answers. The setup starts a service, adds one driver and
 * signs in; the test then saves a draft, finalizes it and prints it. The payslip number read from
 * the stored draft ties the stages together: it finds the table row and must appear on the printed
 * page. The voucher number stored after finalizing leads on to the journal.
 */
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "frame/controls/side_panel.h"
#include "frame/output/print_area.h"
#include "live_service.h"
#include "screens/payroll/payslip_screen.h"
#include "ui_steps.h"

using namespace brenmoor;
using namespace brenmoor::e2e;

namespace {
const QString kDriver = QStringLiteral("Musa Bello");
}

// A payroll clerk's path through a driver's month against the real service: the preview, the
// draft with an override, the finalize, the printed payslip, and its journal in the books.
class TestEndToEndPayroll : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void payADriversMonth();

private:
    // Destroyed in reverse order: application, service, then the directory they were given paths
    // in.
    QTemporaryDir dir_;
    LiveService service_;
    std::unique_ptr<Application> app_;
};

void TestEndToEndPayroll::initTestCase() {
    QVERIFY(dir_.isValid());
    QString error;
    QVERIFY2(service_.start(dir_.path(), &error), qPrintable(error));
    // No demo data is requested, so the test supplies its own driver, and does so before the
    // application starts and can load a list.
    QVERIFY(service_.addDriver(kDriver, QStringLiteral("08031234567")) > 0);
    app_ = startSignedIn(service_.baseUrl(), dir_.filePath(QStringLiteral("local-storage.json")),
                         &error);
    QVERIFY2(app_, qPrintable(error));
}

// The application is gone before the service stops answering it.
void TestEndToEndPayroll::cleanupTestCase() {
    app_.reset();
    service_.stop();
}

void TestEndToEndPayroll::payADriversMonth() {
    MainWindow& window = app_->window();
    auto* screen = openScreen<screens::PayslipScreen>(
        *app_, QStringLiteral("/dashboard/payroll/driver-payslip"));
    QVERIFY(screen);
    // The print callback captures this path and the string below by reference. Print, clicked near
    // the end, makes it fill both the file and the text that are checked there.
    const QString pdf = dir_.filePath(QStringLiteral("payslip.pdf"));
    QString printed;
    // The system print dialog is the user's; the test prints the same page to a PDF file.
    screen->setPrinter([&](const QString& html) {
        printed = html;
        frame::PrintArea::writePdf(html, pdf);
    });

    // The month's figures from the service, one overridden, saved as a draft.
    QVERIFY(click(buttonWithText(screen, QStringLiteral("Create Payslip"))));
    frame::SidePanel* panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    QVERIFY(choose(field<QComboBox>(panel, QStringLiteral("Driver")), kDriver));
    QVERIFY(
        click(waitFor([&]() { return buttonWithText(panel, QStringLiteral("Load Preview")); })));
    // The button's appearance is taken as the sign that the preview has loaded; the deduction is
    // typed after that.
    QVERIFY(waitFor([&]() { return buttonWithText(panel, QStringLiteral("Save Draft")); }));
    QVERIFY(fill(panel, QStringLiteral("Other Deductions"), QStringLiteral("1234.56")));
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Save Draft"))));
    QVERIFY(successShown(window, QStringLiteral("Driver payslip saved")));

    // The same query is used before and after finalizing, so the first row is expected to be the
    // same payslip. The month has no leading zero, as in `year=2025&month=3`.
    const QDate today = e2e::testDay();
    const QString listPath = QStringLiteral("/payroll/driver-payslips?year=%1&month=%2")
                                 .arg(today.year())
                                 .arg(today.month());
    QJsonObject stored = rowsOf(service_.get(listPath)).first().toObject();
    QCOMPARE(stored.value("status").toString(), QStringLiteral("draft"));
    // QCOMPARE allows doubles a tiny relative difference, so the decimal fraction needs no exact
    // binary match.
    QCOMPARE(stored.value("other_deductions").toDouble(), 1234.56);
    const QString number = stored.value("payslip_number").toString();
    QVERIFY(number.startsWith(QStringLiteral("PS-DRV-%1-").arg(today.year())));

    // Finalized after the question; only printing is offered then.
    QTRY_VERIFY_WITH_TIMEOUT(!openPanel(&window), kWaitMs);
    QTableView* table = waitFor([&]() { return shownTable(screen); });
    // The list may take a moment to show the new payslip, and the row action needs its row.
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(table, number) >= 0, kWaitMs);
    QVERIFY(clickRowAction(table, number, QStringLiteral("Finalize")));
    // The row action opens a question; the button of the same name found in the window answers it.
    QVERIFY(click(waitFor([&]() { return buttonWithText(&window, QStringLiteral("Finalize")); })));
    QVERIFY(successShown(window, QStringLiteral("Payslip finalized")));
    // The row is found by number on each try, as a refresh may move it.
    QTRY_VERIFY_WITH_TIMEOUT(
        rowTexts(table, rowWith(table, number)).contains(QStringLiteral("Finalized")), kWaitMs);

    // The printed payslip carries the service's figures.
    stored = rowsOf(service_.get(listPath)).first().toObject();
    // Fetched again because the copy read as a draft does not change; this one also carries the
    // voucher number.
    QCOMPARE(stored.value("status").toString(), QStringLiteral("finalized"));
    QVERIFY(clickRowAction(table, number, QStringLiteral("Print")));
    // QFile::size() is 0 for a file that does not exist, so the wait covers a missing file as well
    // as an empty one.
    QTRY_VERIFY_WITH_TIMEOUT(QFile(pdf).size() > 0, kWaitMs);
    QVERIFY(printed.contains(number));
    QVERIFY(printed.contains(kDriver));
    QVERIFY(printed.contains(QStringLiteral("1,234.56")));

    // Its journal is in the books.
    const QString voucher = stored.value("voucher_number").toString();
    QVERIFY2(!voucher.isEmpty(), "the finalized payslip names no voucher");
    const QJsonArray vouchers =
        rowsOf(service_.get(QStringLiteral("/accounting/vouchers?search=") + voucher));
    // A search may match more loosely than by equality, so exactly one voucher must come back and
    // its number is then compared in full.
    QCOMPARE(vouchers.size(), 1);
    const QJsonObject posted = vouchers.first().toObject();
    QCOMPARE(posted.value("voucher_number").toString(), voucher);
    QCOMPARE(posted.value("status").toString(), QStringLiteral("posted"));
    QVERIFY(posted.value("is_auto_posted").toBool());
}

QTEST_MAIN(TestEndToEndPayroll)
#include "tst_e2e_payroll.moc"
