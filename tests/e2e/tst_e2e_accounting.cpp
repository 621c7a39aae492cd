/*
 * Posts one journal voucher through the program's own window and follows its amount into the
 * voucher list, one ledger's statement and the trial balance. The checks form one chain in a
 * single test function: the statement is searched for the voucher number the service stored in the
 * first part, and the trial balance expects the amounts posted there. The service and the program
 * start once, before that function, and are shared through the members.
 */
#include <QDate>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/data_table.h"
#include "frame/controls/picker_popup.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/searchable_picker.h"
#include "frame/controls/side_panel.h"
#include "live_service.h"
#include "screens/accounting/ledger_statement_screen.h"
#include "screens/accounting/trial_balance_screen.h"
#include "screens/accounting/voucher_form.h"
#include "screens/accounting/vouchers_screen.h"
#include "ui_steps.h"

using namespace brenmoor;
using namespace brenmoor::e2e;

namespace {

// The new voucher is found in the list by this text, and the statement's third cell is compared
// with it, so no other cell may read the same.
const QString kNarration = QStringLiteral("E2E diesel for the Kano run");

// Picks the option whose label starts with `label` after typing `search` into the picker.

}  // namespace

// A bookkeeper's path against the real service: a balanced journal posted in the program, then
// found in the cash ledger's statement and in a trial balance that still balances.
class TestEndToEndAccounting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void postThenReport();

private:
    QTemporaryDir dir_;
    LiveService service_;
    // Declared last and so destroyed first, before the service it talks to and the folder holding
    // its storage file.
    std::unique_ptr<Application> app_;
};

void TestEndToEndAccounting::initTestCase() {
    QVERIFY(dir_.isValid());
    qputenv("BRENMOOR_DOWNLOAD_DIR", dir_.filePath(QStringLiteral("downloads")).toUtf8());
    QString error;
    QVERIFY2(service_.start(dir_.path(), &error), qPrintable(error));
    app_ = startSignedIn(service_.baseUrl(), dir_.filePath(QStringLiteral("local-storage.json")),
                         &error);
    QVERIFY2(app_, qPrintable(error));
}

void TestEndToEndAccounting::cleanupTestCase() {
    // The program goes first, while the service can still answer it. Qt Test also comes here after
    // a failed setup, when app_ may be null, which reset() accepts.
    app_.reset();
    service_.stop();
}

void TestEndToEndAccounting::postThenReport() {
    MainWindow& window = app_->window();
    auto* vouchers = openScreen<screens::VouchersScreen>(
        *app_, QStringLiteral("/dashboard/accounting/vouchers"));
    QVERIFY(vouchers);

    // Diesel bought for cash: 50,000.00 on both sides.
    QVERIFY(
        click(waitFor([&]() { return buttonWithText(vouchers, QStringLiteral("New Voucher")); })));
    frame::SidePanel* panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    screens::VoucherForm* form = vouchers->form();
    // The options may arrive after the panel has opened, and pick() needs one to click, so wait
    // for the first.
    QTRY_VERIFY_WITH_TIMEOUT(!form->ledgerPicker(0)->options().isEmpty(), kWaitMs);
    QVERIFY(fill(panel, QStringLiteral("Narration"), kNarration));
    QVERIFY(pick(form->ledgerPicker(0), QStringLiteral("5201"), QStringLiteral("5201 — Diesel")));
    QVERIFY(typeInto(form->debitField(0), QStringLiteral("50000")));
    QVERIFY(
        pick(form->ledgerPicker(1), QStringLiteral("1101"), QStringLiteral("1101 — Cash at Hand")));
    // One kobo short on purpose: 50,000.00 − 49,999.99 = 0.01, which the bar must name and which
    // must keep the submit button disabled.
    QVERIFY(typeInto(form->creditField(1), QStringLiteral("49999.99")));
    QVERIFY(form->balanceBar()->text().endsWith(QStringLiteral("Difference: ₦0.01")));
    QVERIFY(!form->submitButton()->isEnabled());
    // typeInto() selects the old text before typing, so this replaces 49999.99 and does not add to
    // it.
    QVERIFY(typeInto(form->creditField(1), QStringLiteral("50000")));
    QCOMPARE(form->balanceBar()->text(), QStringLiteral("Balanced — Debit = Credit"));
    QCOMPARE(form->totalDebit()->text(), QStringLiteral("50,000.00"));
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Create Voucher"))));
    QVERIFY(successShown(window, QStringLiteral("Voucher created")));
    QTRY_VERIFY_WITH_TIMEOUT(!openPanel(&window), kWaitMs);

    QTableView* list = waitFor([&]() { return shownTable(vouchers); });
    QVERIFY(list);
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(list, kNarration) >= 0, kWaitMs);
    const QStringList row = rowTexts(list, rowWith(list, kNarration));
    QVERIFY2(row.count(QStringLiteral("₦50,000.00")) == 2 && row.contains(QStringLiteral("posted")),
             qPrintable(row.join(" | ")));
    const QJsonArray stored = rowsOf(service_.get(QStringLiteral("/accounting/vouchers")));
    // The service was started on this test's new temporary folder, so the voucher posted above
    // must be the only one, and first() below is that voucher.
    QCOMPARE(stored.size(), 1);
    const QString number = stored.first().toObject().value("voucher_number").toString();
    QVERIFY(number.startsWith(QStringLiteral("JV-")));

    // The cash ledger's statement shows the credit and the balance it leaves.
    auto* statement = openScreen<screens::LedgerStatementScreen>(
        *app_, QStringLiteral("/dashboard/accounting/ledger"));
    QVERIFY(statement);
    QTRY_VERIFY_WITH_TIMEOUT(!statement->ledgerPicker()->options().isEmpty(), kWaitMs);
    QVERIFY(pick(statement->ledgerPicker(), QStringLiteral("Cash at Hand"),
                 QStringLiteral("1101 — Cash at Hand")));
    QVERIFY(click(buttonWithText(statement, QStringLiteral("View Statement"))));
    QTRY_VERIFY_WITH_TIMEOUT(statement->statement() != nullptr, kWaitMs);
    QTableView* lines = statement->table();
    const int entry = rowWith(lines, QStringLiteral("JV ") + number);
    // Row 0 fails here as well as -1: the statement must have a line ahead of the posting.
    QVERIFY(entry > 0);
    // Cash was credited, so the fourth cell holds a dash and the fifth the amount. With nothing
    // posted before, the balance is 0 − 50,000.00, shown as a credit. The second cell is "JV "
    // plus the stored number, which itself begins with "JV-".
    QCOMPARE(rowTexts(lines, entry),
             QStringList({e2e::testDay().toString(Qt::ISODate), "JV " + number, kNarration, "—",
                          "₦50,000.00", "Cr ₦50,000.00"}));
    QCOMPARE(rowTexts(lines, lines->model()->rowCount() - 1).value(5),
             QStringLiteral("Cr ₦50,000.00"));
    const QString workbook = statement->exportWorkbook();
    QVERIFY(QFileInfo(workbook).size() > 0);
    QVERIFY(QFileInfo(workbook).fileName().startsWith(QStringLiteral("ledger-Cash_at_Hand-")));

    // The trial balance holds both ledgers and balances.
    auto* trial = openScreen<screens::TrialBalanceScreen>(
        *app_, QStringLiteral("/dashboard/accounting/trial-balance"));
    QVERIFY(trial);
    QVERIFY(click(buttonWithText(trial, QStringLiteral("Generate"))));
    QTRY_VERIFY_WITH_TIMEOUT(trial->result() != nullptr, kWaitMs);
    QCOMPARE(trial->verdict()->text(), QStringLiteral("Balanced"));
    QTableView* tb = trial->table();
    const QStringList diesel =
        rowTexts(tb, rowWith(tb, QStringLiteral("5201  Diesel & Fuel Expense")));
    // Diesel was debited, so its amount stands in cells 3 and 5, counted from 0; cash was
    // credited, so its amount is looked for in cell 4.
    QVERIFY2(diesel.value(3) == QStringLiteral("50,000.00") &&
                 diesel.value(5) == QStringLiteral("50,000.00"),
             qPrintable(diesel.join(" | ")));
    const QStringList cash = rowTexts(tb, rowWith(tb, QStringLiteral("1101  Cash at Hand")));
    QVERIFY2(cash.value(4) == QStringLiteral("50,000.00"), qPrintable(cash.join(" | ")));
    const QStringList total = rowTexts(tb, rowWith(tb, QStringLiteral("Grand Total")));
    QCOMPARE(total.value(5), total.value(6));
    // The ampersand in the ledger's name must be escaped in the printed HTML, hence the entity in
    // the expected text.
    QVERIFY(trial->printHtml().contains(QStringLiteral("Diesel &amp; Fuel Expense")));
}

QTEST_MAIN(TestEndToEndAccounting)
#include "tst_e2e_accounting.moc"
