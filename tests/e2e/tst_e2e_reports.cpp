/*
 * Prices one trip by hand, finalizes its section of the week and follows the amount into the
 * accounts. The income the service works out from the draft becomes the expected amount: it is
 * compared with the summary card, then picks the posted sales voucher out of the list. The
 * voucher's number in turn finds the entry in the receivables statement, where the amount is
 * checked once more. All steps share one signed-in application and depend on their order, since
 * the voucher is looked for once the section is finalized.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "frame/controls/data_table.h"
#include "frame/controls/date_field.h"
#include "frame/controls/picker_popup.h"
#include "frame/controls/searchable_picker.h"
#include "frame/format/formatters.h"
#include "frame/weekly/inline_confirm.h"
#include "frame/weekly/weekly_screen.h"
#include "live_service.h"
#include "screens/accounting/ledger_statement_screen.h"
#include "screens/accounting/trial_balance_screen.h"
#include "screens/reports/income_cards.h"
#include "screens/reports/income_lines_model.h"
#include "screens/reports/income_report.h"
#include "screens/reports/income_screen.h"
#include "ui_steps.h"

using namespace brenmoor;
using namespace brenmoor::e2e;

namespace {

// A fraction of one half is exact in a double, so the service's number can be compared with
// 312345.5 without rounding.
const QString kHandPriced = QStringLiteral("312345.5");

// The KT section of the newest week in the service's own preview.
QJsonObject ktSection(LiveService& service, int week, int year) {
    // toObject() on a missing value gives an empty object, so an absent section raises no error
    // here: callers would read false, no lines or 0. That is why the test checks for lines before
    // it goes on.
    return service
        .get(QStringLiteral("/reports/income/preview?week=%1&year=%2").arg(week).arg(year))
        .toObject()
        .value(QStringLiteral("sections"))
        .toObject()
        .value(QStringLiteral("kt"))
        .toObject();
}

}  // namespace

// An office closing a week's KT trips into the books: a trip priced by hand on the income
// screen, the section finalized, and the sales voucher it posts found in the receivables
// statement and as freight income in the trial balance.
class TestEndToEndReports : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void priceFinalizeAndBook();

private:
    // Destroyed in reverse order: the application, the service, then the directory.
    QTemporaryDir dir_;
    LiveService service_;
    std::unique_ptr<Application> app_;
};

void TestEndToEndReports::initTestCase() {
    QVERIFY(dir_.isValid());
    // Set before the application starts, so the program has it from the outset. The path lies in
    // the temporary directory and is removed with it.
    qputenv("BRENMOOR_DOWNLOAD_DIR", dir_.filePath(QStringLiteral("downloads")).toUtf8());
    QString error;
    QVERIFY2(service_.start(dir_.path(), &error, {QStringLiteral("--demo-data")}),
             qPrintable(error));
    app_ = startSignedIn(service_.baseUrl(), dir_.filePath(QStringLiteral("local-storage.json")),
                         &error);
    QVERIFY2(app_, qPrintable(error));
}

// The application goes first, while its service is still running.
void TestEndToEndReports::cleanupTestCase() {
    app_.reset();
    service_.stop();
}

void TestEndToEndReports::priceFinalizeAndBook() {
    MainWindow& window = app_->window();
    auto* income =
        openScreen<screens::IncomeScreen>(*app_, QStringLiteral("/dashboard/reports/income"));
    QVERIFY(income);
    QTRY_VERIFY_WITH_TIMEOUT(income->weekly()->hasDocument(), kWaitMs);
    // The test does not choose a week. It takes the one the screen has loaded and uses it in its
    // later queries, so that screen and service are compared for the same week.
    const int week = income->weekly()->week();
    const int year = income->weekly()->year();
    const QJsonObject before = ktSection(service_, week, year);
    QVERIFY2(!before.value(QStringLiteral("is_finalized")).toBool(), "the newest week is open");
    const QJsonArray lines = before.value(QStringLiteral("lines")).toArray();
    QVERIFY(!lines.isEmpty());

    QVERIFY(click(buttonWithText(income, QStringLiteral("KT — Yard"))));
    // The section must have changed before a cell is taken from the model, as row 0 is meant to be
    // a KT trip.
    QCOMPARE(income->activeKey(), QStringLiteral("kt"));
    QVERIFY(income->manualFreightBadge()->isVisible());

    // The first trip's freight typed into its cell, as a user types it.
    QTableView* table = income->table();
    const QModelIndex cell = income->model()->index(0, screens::IncomeLinesModel::Freight);
    // The click goes to a point in the viewport, and visualRect() of a cell scrolled out of view
    // would put that point outside it.
    table->scrollTo(cell);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    auto* editor = waitFor(
        [&]() { return table->findChild<QLineEdit*>(QStringLiteral("incomeFreightField")); });
    QVERIFY(editor);
    QVERIFY(typeInto(editor, kHandPriced));
    // The badge tells that the draft has been saved; asking the service sooner could return the
    // old freight.
    QTRY_VERIFY_WITH_TIMEOUT(income->draftSavedBadge()->isVisible(), kWaitMs);
    const QJsonObject drafted = ktSection(service_, week, year);
    QCOMPARE(drafted.value(QStringLiteral("lines"))
                 .toArray()
                 .first()
                 .toObject()
                 .value("freight")
                 .toDouble(),
             312345.5);

    // The figures worked out on the screen from the typing match the service's with the draft.
    const QJsonValue serviceIncome =
        drafted.value(QStringLiteral("summary")).toObject().value(QStringLiteral("loading_income"));
    // Kept before finalizing and used to the end as the reference for card, voucher and statement
    // entry. It is compared as money, not as a double.
    const common::Money expected = screens::moneyOf(serviceIncome);
    QCOMPARE(income->summaryCard()->valueText(QStringLiteral("Loading Income")),
             screens::groupedText(expected));

    QVERIFY(click(buttonWithText(income, QStringLiteral("Finalize KT — Yard"))));
    QVERIFY(income->confirmation()->isVisible());
    QVERIFY(click(income->confirmation()->confirmButton()));
    QVERIFY(successShown(window, QStringLiteral("KT — Yard section finalized successfully")));
    // The message alone proves neither side, so the service is asked until it reports the section
    // finalized, and then the screen's own state is awaited.
    QTRY_VERIFY_WITH_TIMEOUT(ktSection(service_, week, year).value("is_finalized").toBool(),
                             kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(income->finalizeButton()->isHidden() &&
                                 income->report().section(QStringLiteral("kt"))->isFinalized,
                             kWaitMs);
    // The hand-typed price is part of the finalized section now; none may stay behind as a pending
    // edit.
    QVERIFY(income->edits().isEmpty());

    // The sales voucher of the section: receivables debited, KT freight income credited.
    QJsonObject voucher;
    for (const QJsonValue& v :
         rowsOf(service_.get(QStringLiteral("/accounting/vouchers?per_page=100")))) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("voucher_type")).toString() == QStringLiteral("sales") &&
            o.value(QStringLiteral("status")).toString() == QStringLiteral("posted") &&
            screens::moneyOf(o.value(QStringLiteral("total_debit"))) == expected)
            voucher = o;
    }
    QVERIFY2(!voucher.isEmpty(), "a posted sales voucher of the section's income");
    const QString number = voucher.value(QStringLiteral("voucher_number")).toString();
    QVERIFY2(number.startsWith(QStringLiteral("SaV")), qPrintable(number));

    auto* statement = openScreen<screens::LedgerStatementScreen>(
        *app_, QStringLiteral("/dashboard/accounting/ledger"));
    QVERIFY(statement);
    QTRY_VERIFY_WITH_TIMEOUT(!statement->ledgerPicker()->options().isEmpty(), kWaitMs);
    QVERIFY(pick(statement->ledgerPicker(), QStringLiteral("Receivable"),
                 QStringLiteral("1201 — Accounts Receivable")));
    // The voucher is dated the week's Sunday, which may lie after today: the range must reach it.
    const QDate sunday =
        QDate(year, 1, 4).addDays((week - 1) * 7 - QDate(year, 1, 4).dayOfWeek() + 7);
    // January 4 lies in ISO week 1, and + 7 moves from that week's start to its Sunday. In 2026
    // January 4 is itself a Sunday (7): week 1 gives 0 - 7 + 7 = 0 days, and week 10 gives 63,
    // which is March 8.
    statement->toField()->setText(sunday.toString(Qt::ISODate));
    QVERIFY(click(buttonWithText(statement, QStringLiteral("View Statement"))));
    QTRY_VERIFY_WITH_TIMEOUT(statement->statement() != nullptr, kWaitMs);
    // The statement names an entry by its type and number ("SaV SaV-0012").
    int entry = -1;
    // The loop ends at the first row that contains the number; without one, entry keeps its -1.
    for (int row = 0; row < statement->table()->model()->rowCount() && entry < 0; ++row) {
        if (rowTexts(statement->table(), row).join(QLatin1Char('|')).contains(number))
            entry = row;
    }
    // Asks for more than 0, so a match in the first row is refused as well as no match.
    QVERIFY2(entry > 0, qPrintable(number));
    const QString amount = frame::nairaTwoDecimals(QString::fromStdString(expected.to_string()));
    // The amount must fill a whole cell, written as the program's own formatter writes it.
    QVERIFY2(rowTexts(statement->table(), entry).contains(amount),
             qPrintable(rowTexts(statement->table(), entry).join(" | ")));

    auto* trial = openScreen<screens::TrialBalanceScreen>(
        *app_, QStringLiteral("/dashboard/accounting/trial-balance"));
    QVERIFY(trial);
    QVERIFY(click(buttonWithText(trial, QStringLiteral("Generate"))));
    QTRY_VERIFY_WITH_TIMEOUT(trial->result() != nullptr, kWaitMs);
    QCOMPARE(trial->verdict()->text(), QStringLiteral("Balanced"));
    const QStringList kt = rowTexts(
        trial->table(), rowWith(trial->table(), QStringLiteral("4002  Freight Income — KT")));
    // The fifth cell must hold an amount, neither empty nor a dash. Its size is not compared,
    // since the ledger may contain more than this voucher. value(4) gives an empty text when the
    // row is too short.
    QVERIFY2(kt.size() > 4 && !kt.value(4).isEmpty() && kt.value(4) != QStringLiteral("—"),
             qPrintable(kt.join(" | ")));
}

// QTEST_MAIN supplies main(); the .moc below holds the meta-object code for the class above.
QTEST_MAIN(TestEndToEndReports)
#include "tst_e2e_reports.moc"
