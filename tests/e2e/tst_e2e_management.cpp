/*
 * Drives the program's own screens against a service started with demo data, and checks the
 * results on the screen and in what the service stores. One long test finalizes a week's
 * retirement, then the P&L of the same week, taking week and year from the first retirement the
 * service lists. Those two numbers are kept in members because the ledger check turns them into a
 * date range later. The steps build on each other: finalizing comes before the voucher look-ups,
 * and the voucher numbers found there are what the ledger statements are searched for.
 */
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "frame/controls/data_table.h"
#include "frame/controls/date_field.h"
#include "frame/controls/picker_popup.h"
#include "frame/controls/searchable_picker.h"
#include "frame/output/report_document.h"
#include "frame/weekly/inline_confirm.h"
#include "frame/weekly/weekly_screen.h"
#include "live_service.h"
#include "screens/accounting/ledger_statement_screen.h"
#include "screens/accounting/trial_balance_screen.h"
#include "screens/reports/pnl_screen.h"
#include "screens/reports/retirement_screen.h"
#include "ui_steps.h"

using namespace brenmoor;
using namespace brenmoor::e2e;

namespace {

// The posted voucher whose narration is `narration`, as the service lists it.
QJsonObject postedVoucher(LiveService& service, const QString& narration) {
    // One page of 100 vouchers is asked for, so a match beyond it counts as not found. The first
    // row that is posted and has exactly this narration wins; without one, the empty object
    // returned lets callers test isEmpty().
    for (const auto& v : rowsOf(service.get(QStringLiteral("/accounting/vouchers?per_page=100")))) {
        QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("narration")).toString() == narration &&
            o.value(QStringLiteral("status")).toString() == QStringLiteral("posted"))
            return o;
    }
    return {};
}

}  // namespace

// A manager closing a week's books from the program: the week's retirement saved and
// finalized, then the F&V P&L of the same week, each voucher found in the statement of the
// ledger it credits, and the trial balance still balanced.
class TestEndToEndManagement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void retirementThenPnlReachTheBooks();

private:
    // The print of a finalized report comes out of the shared report document as pages.
    bool printed(const QString& html, const QString& name) {
        // When the variable is set, the PDFs stay in that directory; the default one is temporary
        // and is deleted with the test object.
        const QString pdf =
            QDir(qEnvironmentVariable("BRENMOOR_E2E_PDF_DIR", dir_.path())).filePath(name);
        // Evaluated left to right: HTML without the word "finalized" fails before a PDF is
        // written, and a file left from an earlier run is not enough when writing fails.
        return html.contains(QStringLiteral("finalized")) &&
               frame::ReportDocument(html).writePdf(pdf) && QFileInfo(pdf).size() > 0;
    }
    bool statementShows(const QString& search, const QString& ledger, const QString& number);

    // Members are destroyed in reverse order, so the application goes first, then the service,
    // then the directory whose paths both were given.
    QTemporaryDir dir_;
    LiveService service_;
    std::unique_ptr<Application> app_;
    // Both stay 0 until the test reads them from the service; statementShows() computes its dates
    // from them and must not be called earlier.
    int week_ = 0;
    int year_ = 0;
};

// Qt Test runs this first and skips the test functions if a check here fails. The service has to
// be up before the application, which is given its base URL.
void TestEndToEndManagement::initTestCase() {
    QVERIFY(dir_.isValid());
    QString error;
    QVERIFY2(service_.start(dir_.path(), &error, {QStringLiteral("--demo-data")}),
             qPrintable(error));
    app_ = startSignedIn(service_.baseUrl(), dir_.filePath(QStringLiteral("local-storage.json")),
                         &error);
    QVERIFY2(app_, qPrintable(error));
}

// Also runs after a failed initTestCase(), when app_ may still be null; resetting a null pointer
// does nothing. The application goes before the service it talks to.
void TestEndToEndManagement::cleanupTestCase() {
    app_.reset();
    service_.stop();
}

// Searches the ledger picker for `search`, takes the entry `ledger`, requests the week's seven
// days and waits for a row containing `number`. A step that fails or times out gives false, so the
// caller gets a single verdict.
bool TestEndToEndManagement::statementShows(const QString& search, const QString& ledger,
                                            const QString& number) {
    auto* statement = openScreen<screens::LedgerStatementScreen>(
        *app_, QStringLiteral("/dashboard/accounting/ledger"));
    if (!statement || !waitFor([&]() { return !statement->ledgerPicker()->options().isEmpty(); }))
        return false;
    if (!pick(statement->ledgerPicker(), search, ledger))
        return false;
    // Vouchers are dated the week's Sunday.
    const QDate monday =
        QDate(year_, 1, 4).addDays((week_ - 1) * 7 - QDate(year_, 1, 4).dayOfWeek() + 1);
    // January 4 always lies in ISO week 1, so the week's Monday is counted from there. For week 10
    // of 2025, January 4 is a Saturday (6): 63 - 6 + 1 = 58 days later is Monday, March 3, and the
    // range ends on Sunday, March 9.
    statement->fromField()->setText(monday.toString(Qt::ISODate));
    statement->toField()->setText(monday.addDays(6).toString(Qt::ISODate));
    // The wait below ends when the pointer differs from this one, so a result still held from the
    // call for the first ledger is not taken for the second's.
    const auto* before = statement->statement();
    if (!click(buttonWithText(statement, QStringLiteral("View Statement"))) ||
        !waitFor([&]() { return statement->statement() && statement->statement() != before; }))
        return false;
    frame::DataTable* table = statement->table();
    // Rows may appear after the statement itself, so the whole table is searched again on each
    // try. Joining the cells finds the number in whatever column it stands, even inside a longer
    // text.
    return waitFor([&]() {
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            if (rowTexts(table, row).join(QLatin1Char('|')).contains(number))
                return true;
        }
        return false;
    });
}

void TestEndToEndManagement::retirementThenPnlReachTheBooks() {
    MainWindow& window = app_->window();
    // The newest week with a retirement still in draft.
    const QJsonObject open =
        rowsOf(service_.get(QStringLiteral("/reports/retirement"))).first().toObject();
    // An empty list gives an empty object with an empty status, so this also stops the test when
    // there is no retirement at all.
    QCOMPARE(open.value(QStringLiteral("status")).toString(), QStringLiteral("draft"));
    week_ = open.value(QStringLiteral("week_number")).toInt();
    year_ = open.value(QStringLiteral("year")).toInt();

    auto* retirement = openScreen<screens::RetirementScreen>(
        *app_, QStringLiteral("/dashboard/reports/retirement"));
    QVERIFY(retirement);
    retirement->weekly()->selectWeek(week_, year_);
    // Loading goes on after selectWeek() returns. Waiting for a saved report that is still open
    // keeps the typing from going into an unfinished screen, and gives the later isFinalized()
    // check its meaning.
    QTRY_VERIFY_WITH_TIMEOUT(retirement->hasSavedReport() && !retirement->isFinalized(), kWaitMs);
    QVERIFY(waitFor([&]() { return retirement->fundField()->isVisible(); }));
    QVERIFY(typeInto(retirement->fundField(), QStringLiteral("450000")));
    QVERIFY(click(retirement->saveButton()));
    QVERIFY(successShown(window, QStringLiteral("Draft saved successfully")));
    QVERIFY(click(retirement->finalizeButton()));
    // Finalize asks first: the question must be there right after the click, and its confirm
    // button carries the action out.
    QVERIFY(retirement->confirmation()->isVisible());
    QVERIFY(click(retirement->confirmation()->confirmButton()));
    QVERIFY(successShown(window, QStringLiteral("Report finalized successfully")));
    QTRY_VERIFY_WITH_TIMEOUT(retirement->isFinalized(), kWaitMs);
    QVERIFY(printed(retirement->printHtml(), QStringLiteral("retirement.pdf")));
    // Week 7 of 2025 gives "Wk7 2025", without a leading zero. The narrations looked for are then
    // "Auto: retirement Wk7 2025" and "Auto: P&L Wk7 2025 — F&V".
    const QString title = QStringLiteral("Wk%1 %2").arg(week_).arg(year_);
    const QJsonObject retired =
        postedVoucher(service_, QStringLiteral("Auto: retirement ") + title);
    QVERIFY2(!retired.isEmpty(), qPrintable(title));

    auto* pnl = openScreen<screens::PnlScreen>(*app_, QStringLiteral("/dashboard/accounting/pnl"));
    QVERIFY(pnl);
    pnl->selectSection(QStringLiteral("fnv"));
    pnl->weekly()->selectWeek(week_, year_);
    QTRY_VERIFY_WITH_TIMEOUT(pnl->hasSavedReport() && !pnl->isFinalized(), kWaitMs);
    // The week's answer may be refreshed once more after a kept copy was shown; the statement's
    // fields are shown again when it is in.
    QLineEdit* lease = waitFor([&]() -> QLineEdit* {
        // Looked up anew on each try, so a field that is missing, hidden or disabled during the
        // refresh is passed over until it can take typing.
        QLineEdit* f = pnl->figureField(screens::PnlStatement::LeaseRental);
        return f && f->isVisible() && f->isEnabled() ? f : nullptr;
    });
    QVERIFY(lease);
    QVERIFY(typeInto(lease, QStringLiteral("18000")));
    // The typed whole number must be held as money with two decimals before Save is clicked.
    QCOMPARE(pnl->statement().figure(screens::PnlStatement::LeaseRental).to_string(),
             std::string("18000.00"));
    QVERIFY(click(pnl->saveButton()));
    QVERIFY(successShown(window, QStringLiteral("P&L report saved successfully")));
    QVERIFY(click(pnl->finalizeButton()));
    QVERIFY(pnl->confirmation()->isVisible());
    QVERIFY(click(pnl->confirmation()->confirmButton()));
    QVERIFY(successShown(window, QStringLiteral("P&L report finalized successfully")));
    QTRY_VERIFY_WITH_TIMEOUT(pnl->isFinalized(), kWaitMs);
    QVERIFY(printed(pnl->printHtml(), QStringLiteral("pnl.pdf")));
    const QJsonObject posted =
        postedVoucher(service_, QStringLiteral("Auto: P&L %1 \u2014 F&V").arg(title));
    QVERIFY2(!posted.isEmpty(), qPrintable(title));
    // The voucher is fetched again by its id to get its `lines`, each with an amount and its
    // ledger account.
    const QJsonObject lines =
        service_.get(QStringLiteral("/accounting/vouchers/%1").arg(posted.value("id").toInteger()))
            .toObject();
    // One line debiting ledger 5802 with 18000 is enough, and |= keeps that result through the
    // lines after it. `seen` collects entries such as "5802 18000.00", so a failure prints what
    // was posted.
    bool leaseAsTyped = false;
    QStringList seen;
    for (const auto& line : lines.value(QStringLiteral("lines")).toArray()) {
        const QJsonObject o = line.toObject();
        seen << o.value("ledger_account").toObject().value("code").toString() + QLatin1Char(' ') +
                    QString::number(o.value("debit_amount").toDouble(), 'f', 2);
        leaseAsTyped |= o.value("ledger_account").toObject().value("code").toString() ==
                            QStringLiteral("5802") &&
                        o.value("debit_amount").toDouble() == 18000.0;
    }
    QVERIFY2(leaseAsTyped, qPrintable(seen.join(QStringLiteral(", "))));

    // The retirement pays out of the cash at hand; the P&L sets the brewery's fuel off against
    // its receivable. Neither voucher touches the other's ledgers.
    QVERIFY(statementShows(QStringLiteral("Cash"), QStringLiteral("1101 — Cash at Hand"),
                           retired.value(QStringLiteral("voucher_number")).toString()));
    QVERIFY(statementShows(QStringLiteral("Receivable"),
                           QStringLiteral("1201 — Accounts Receivable"),
                           posted.value(QStringLiteral("voucher_number")).toString()));

    auto* trial = openScreen<screens::TrialBalanceScreen>(
        *app_, QStringLiteral("/dashboard/accounting/trial-balance"));
    QVERIFY(trial);
    QVERIFY(click(buttonWithText(trial, QStringLiteral("Generate"))));
    // The click alone does not mean the answer is in; the verdict is read once a result exists.
    QTRY_VERIFY_WITH_TIMEOUT(trial->result() != nullptr, kWaitMs);
    QCOMPARE(trial->verdict()->text(), QStringLiteral("Balanced"));
}

// The .moc include below is needed because the Q_OBJECT class is declared in this .cpp and not in
// a header.
QTEST_MAIN(TestEndToEndManagement)
#include "tst_e2e_management.moc"
