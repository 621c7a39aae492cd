/*
 * Checks the figures behind the accounting screens: how typed text and JSON answers become totals,
 * table rows, workbook and print output, and request bodies. Most tests build an input, call one
 * class and compare exact texts or kobo amounts. Where a test has a partner ending in `_data`,
 * that one fills a table and the test runs once per row, reading its columns with QFETCH. The
 * small helpers at the top turn short text into inputs, and the tests share nothing but those and
 * a constant list of ledgers.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "screens/accounting/accounting_labels.h"
#include "screens/accounting/chart_tree.h"
#include "screens/accounting/mapping_rows.h"
#include "screens/accounting/statement_rows.h"
#include "screens/accounting/trial_balance_rows.h"
#include "screens/accounting/voucher_figures.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using common::Money;

namespace {

// Text that does not parse, or holds an array at the top, gives an empty object and no error, so a
// slip in a test's JSON shows up as failed comparisons further on.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}
QJsonArray array(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

// "1:50000:" is a line on ledger 1 with a debit of 50000 and no credit; "-" for no ledger.
QList<VoucherLineInput> linesOf(const QStringList& specs) {
    QList<VoucherLineInput> lines;
    for (const QString& spec : specs) {
        // Splitting keeps empty parts, so "1::50000" gives "1", "" and "50000", which is a credit.
        // `value` returns an empty string past the end, so a short spec is allowed too. The fourth
        // field, the narration, starts empty.
        const QStringList p = spec.split(QLatin1Char(':'));
        lines.append({p.value(0) == QLatin1String("-") ? QString() : p.value(0), p.value(1),
                      p.value(2), QString()});
    }
    return lines;
}

// One ledger each for asset, income and liability and two for expense, so a filter by nature can
// be read off the ids it lets through: 3 and 5 are the expenses. Changing an id or a nature here
// changes the lists `mappingOptions` expects.
const char* kLedgers = R"([
  {"id":1,"code":"1101","name":"Cash at Hand","account_group":{"name":"Cash & Bank","nature":"asset"}},
  {"id":2,"code":"4001","name":"Freight Income","account_group":{"name":"Revenue","nature":"income"}},
  {"id":3,"code":"5201","name":"Diesel & Fuel Expense","account_group":{"name":"Fuel","nature":"expense"}},
  {"id":4,"code":"2101","name":"Accounts Payable","account_group":{"name":"Payables","nature":"liability"}},
  {"id":5,"code":null,"name":"Driver Wages","account_group":{"name":"Wages","nature":"expense"}}])";

}  // namespace

Q_DECLARE_METATYPE(QList<VoucherLineInput>)

class TestAccountingFigures : public QObject {
    Q_OBJECT

private slots:
    // QTest finds tests through these slots, so a function not declared here never runs. A name
    // ending in `_data` is not a test itself but supplies the rows for the slot it is named after.
    void voucherTotals_data();
    void voucherTotals();
    void voucherBody();
    void voucherInForm_data();
    void voucherInForm();
    void signedBalance_data();
    void signedBalance();
    void statementRows();
    void statementWithoutEntries();
    void statementFiles_data();
    void statementFiles();
    void trialSections();
    void trialRowsInCodeOrder();
    void trialWorkbookVerdict_data();
    void trialWorkbookVerdict();
    void mappingCategory_data();
    void mappingCategory();
    void mappingOptions_data();
    void mappingOptions();
    void mappingBody();
    void chartTree();
    void chartBodies();
    void openingBalanceRule_data();
    void openingBalanceRule();
};

void TestAccountingFigures::voucherTotals_data() {
    QTest::addColumn<QStringList>("lines");
    // The values below are wrapped in qint64 because QTest compares the type of each streamed
    // value with its column and stops on a plain int.
    QTest::addColumn<qint64>("debitKobo");
    QTest::addColumn<qint64>("creditKobo");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<bool>("submit");

    QTest::newRow("diesel against cash")
        << QStringList{"3:50000:", "1::50000"} << qint64(5000000) << qint64(5000000)
        << QStringLiteral("Balanced — Debit = Credit") << true;
    // 0.10 + 0.20 against 0.30 is exact in kobo.
    QTest::newRow("tenths sum exactly")
        << QStringList{"3:0.10:", "5:0.20:", "1::0.30"} << qint64(30) << qint64(30)
        << QStringLiteral("Balanced — Debit = Credit") << true;
    // 10000 less 9999 leaves 1 kobo, the smallest gap there is, and it already blocks the submit.
    QTest::newRow("one kobo short") << QStringList{"3:100.00:", "1::99.99"} << qint64(10000)
                                    << qint64(9999) << QStringLiteral("Difference: ₦0.01") << false;
    // The 9999 has no ledger and is dropped, so the debit stays 500.00, or 50000 kobo. Were it
    // counted, the debit would be 1049900 and the voucher out of balance.
    QTest::newRow("amount without ledger counts nowhere")
        << QStringList{"3:500:", "1::500", "-:9999:"} << qint64(50000) << qint64(50000)
        << QStringLiteral("Balanced — Debit = Credit") << true;
    // Zero equals zero, so empty amounts count as balanced, and two lines with ledgers are enough
    // to submit.
    QTest::newRow("two ledgers, no amounts") << QStringList{"3::", "1::"} << qint64(0) << qint64(0)
                                             << QStringLiteral("Balanced — Debit = Credit") << true;
    // The line balances with itself at 1000 kobo each way, yet it is the only one with a ledger.
    // Balance and the number of ledger lines are separate conditions.
    QTest::newRow("one ledger is not enough")
        << QStringList{"3:10:10", "-::"} << qint64(1000) << qint64(1000)
        << QStringLiteral("Balanced — Debit = Credit") << false;
    // A thousands comma makes the amount unreadable, so "1,000" counts as 0 just as "abc" does,
    // not as 1 or 1000.
    QTest::newRow("unreadable counts zero")
        << QStringList{"3:1,000:", "1::abc"} << qint64(0) << qint64(0)
        << QStringLiteral("Balanced — Debit = Credit") << true;
    // 1234567.5 is 123456750 kobo. The text pads the single decimal to two and groups the
    // thousands.
    QTest::newRow("large gap grouped")
        << QStringList{"3:1234567.5:", "1::"} << qint64(123456750) << qint64(0)
        << QStringLiteral("Difference: ₦1,234,567.50") << false;
}

void TestAccountingFigures::voucherTotals() {
    QFETCH(QStringList, lines);
    QFETCH(qint64, debitKobo);
    QFETCH(qint64, creditKobo);
    QFETCH(QString, bar);
    QFETCH(bool, submit);
    // `fresh` supplies a date and a complete form, so the lines set next are what decides the
    // first `canSubmit`.
    VoucherInput input = VoucherFigures::fresh(QStringLiteral("2026-03-05"));
    input.lines = linesOf(lines);
    const VoucherTotals t = VoucherFigures::totals(input.lines);
    QCOMPARE(t.debit.kobo(), debitKobo);
    QCOMPARE(t.credit.kobo(), creditKobo);
    QCOMPARE(VoucherFigures::balanceText(t), bar);
    QCOMPARE(VoucherFigures::canSubmit(input, false), submit);
    // A running save or a missing date holds the button whatever the lines.
    QVERIFY(!VoucherFigures::canSubmit(input, true));
    // Cleared last, since the submit check on the lines needs the date in place.
    input.date.clear();
    QVERIFY(!VoucherFigures::canSubmit(input, false));
}

void TestAccountingFigures::voucherBody() {
    VoucherInput input = VoucherFigures::fresh(QStringLiteral("2026-03-05"));
    // The middle line has an amount but no ledger and must not reach the body, which is why two
    // lines are expected from three.
    input.lines = linesOf({"3:1234.56:", "-:5:", "1::1234.56"});
    input.lines[0].narration = QStringLiteral("Week 10 diesel");
    const QJsonObject body = VoucherFigures::body(input);
    // Type and status were not set above, so these are the defaults of `fresh`.
    QCOMPARE(body.value("voucher_type").toString(), QStringLiteral("journal"));
    QCOMPARE(body.value("status").toString(), QStringLiteral("posted"));
    QCOMPARE(body.value("date").toString(), QStringLiteral("2026-03-05"));
    // An empty narration is left out of the body altogether, not sent as an empty string. The same
    // holds for a line's narration below.
    QVERIFY(!body.contains("narration"));
    const QJsonArray lines = body.value("lines").toArray();
    QCOMPARE(lines.size(), 2);
    // The form holds the id as the text "3", and the body must carry a number: `toInteger` would
    // return 0 for a JSON string.
    QCOMPARE(lines.at(0).toObject().value("ledger_account_id").toInteger(), 3);
    QCOMPARE(lines.at(0).toObject().value("debit_amount").toDouble(), 1234.56);
    QCOMPARE(lines.at(0).toObject().value("credit_amount").toDouble(), 0.0);
    QCOMPARE(lines.at(0).toObject().value("line_narration").toString(),
             QStringLiteral("Week 10 diesel"));
    // Index 1 is the third line typed, because the one without a ledger is gone.
    QVERIFY(!lines.at(1).toObject().contains("line_narration"));
    // The number written is the decimal typed, not a near double.
    QVERIFY(QJsonDocument(lines.at(1).toObject()).toJson().contains("1234.56"));
}

void TestAccountingFigures::voucherInForm_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    // A zero side becomes an empty field, so the form does not show a 0 the user would have to
    // delete.
    QTest::newRow("credit only")
        << R"({"ledger_account_id":7,"debit_amount":0,"credit_amount":1200})" << QString()
        << QStringLiteral("1200");
    // Amounts may also arrive as decimal text. "0.00" still counts as zero and empties the field,
    // while "50000.50" keeps its last 0.
    QTest::newRow("numeric text")
        << R"({"ledger_account_id":7,"debit_amount":"50000.50","credit_amount":"0.00"})"
        << QStringLiteral("50000.50") << QString();
}

void TestAccountingFigures::voucherInForm() {
    QFETCH(QString, line);
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    // One line is given on purpose, so that the filling up to two lines can be seen, and the null
    // narration has to come out as empty text.
    const QJsonObject voucher{{"voucher_type", "payment"},
                              {"date", "2026-02-01"},
                              {"narration", QJsonValue::Null},
                              {"status", "draft"},
                              {"lines", QJsonArray{object(line.toUtf8().constData())}}};
    const VoucherInput input = VoucherFigures::fromRecord(voucher);
    QCOMPARE(input.type, QStringLiteral("payment"));
    QCOMPARE(input.status, QStringLiteral("draft"));
    QCOMPARE(input.narration, QString());
    QCOMPARE(input.lines.size(), 2);  // never fewer than two lines
    // The numeric id 7 becomes text, the form in which `VoucherLineInput` holds a ledger.
    QCOMPARE(input.lines.at(0).ledgerId, QStringLiteral("7"));
    QCOMPARE(input.lines.at(0).debit, debit);
    QCOMPARE(input.lines.at(0).credit, credit);
}

void TestAccountingFigures::signedBalance_data() {
    QTest::addColumn<qint64>("kobo");
    QTest::addColumn<QString>("text");
    // The sign gives the side and is not printed: -185000000 kobo is a credit of 1,850,000.00. A
    // positive balance is a debit.
    QTest::newRow("credit") << qint64(-185000000) << QStringLiteral("Cr ₦1,850,000.00");
    QTest::newRow("debit") << qint64(20500000) << QStringLiteral("Dr ₦205,000.00");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("—");
    // Only an exact zero becomes a dash; a single kobo still shows its side and amount.
    QTest::newRow("one kobo") << qint64(-1) << QStringLiteral("Cr ₦0.01");
}

void TestAccountingFigures::signedBalance() {
    QFETCH(qint64, kobo);
    QFETCH(QString, text);
    QCOMPARE(AccountingLabels::signedBalance(Money::from_kobo(kobo)), text);
}

// The three entries cover the cases that differ in a row: a null narration with a balance of zero,
// a credit sent as text, and a voucher type with no abbreviation of its own.
void TestAccountingFigures::statementRows() {
    const LedgerStatement s(object(R"({
        "ledger":{"code":"1101","name":"Cash at Hand","account_group":{"name":"Cash & Bank"}},
        "from":"2026-01-01","to":"2026-01-31","opening_balance":-1850000,
        "entries":[
          {"date":"2026-01-05","voucher_number":"RV-0001","voucher_type":"receipt","narration":null,
           "debit":1850000,"credit":0,"balance":0},
          {"date":"2026-01-09","voucher_number":"PV-0002","voucher_type":"payment","narration":"Diesel",
           "debit":0,"credit":"500.5","balance":-500.5},
          {"date":"2026-01-10","voucher_number":"XX-1","voucher_type":"odd","narration":"",
           "debit":0.1,"credit":0,"balance":-500.4}],
        "closing_balance":-500.4})"));
    QCOMPARE(s.ledgerLabel(), QStringLiteral("1101 — Cash at Hand"));
    // Three entries framed by an opening and a closing row make five.
    QCOMPARE(s.rows().size(), 5);
    // The cells are date, voucher, narration, debit, credit and balance. A balance row leaves
    // debit and credit blank, where an entry shows a dash for a zero amount.
    QCOMPARE(LedgerStatement::cells(s.rows().at(0)),
             QStringList({"2026-01-01", "—", "Opening Balance", "", "", "Cr ₦1,850,000.00"}));
    // The missing narration, the zero credit and the zero balance each turn into a dash.
    QCOMPARE(LedgerStatement::cells(s.rows().at(1)),
             QStringList({"2026-01-05", "RV RV-0001", "—", "₦1,850,000.00", "—", "—"}));
    QCOMPARE(LedgerStatement::cells(s.rows().at(2)),
             QStringList({"2026-01-09", "PV PV-0002", "Diesel", "—", "₦500.50", "Cr ₦500.50"}));
    // A receipt is shortened to RV and a payment to PV, while an unknown type is written in
    // capitals in front of the number.
    QCOMPARE(LedgerStatement::cells(s.rows().at(3)).value(1), QStringLiteral("ODD XX-1"));
    // The closing row takes its date from the end of the period, as the opening row takes its from
    // the start.
    QCOMPARE(LedgerStatement::cells(s.rows().at(4)),
             QStringList({"2026-01-31", "—", "Closing Balance", "", "", "Cr ₦500.40"}));

    // The rows are checked by position: title at 0, period at 2, date at 3, a blank at 4, the
    // opening balance at 6, entries from 7 to 9, a blank at 10 and the closing balance at 11. A
    // row added to the layout shifts everything after it.
    const QList<QVariantList> book = s.workbookRows(QDate(2026, 2, 3));
    QCOMPARE(book.at(0).value(0).toString(), QStringLiteral("LEDGER STATEMENT"));
    QCOMPARE(book.at(2).value(0).toString(), QStringLiteral("Period: 2026-01-01 to 2026-01-31"));
    QCOMPARE(book.at(3).value(0).toString(), QStringLiteral("Generated: 03/02/2026"));
    QVERIFY(book.at(4).isEmpty());
    // The workbook holds balances as signed numbers, so a credit of 1,850,000.00 is -1850000 here,
    // not a "Cr" text.
    QCOMPARE(book.at(6).value(6).toDouble(), -1850000.0);
    // The type is spelled out in the workbook, where the screen writes PV.
    QCOMPARE(book.at(8).value(2).toString(), QStringLiteral("PAYMENT"));
    QCOMPARE(book.at(8).value(5).toDouble(), 500.5);
    // An empty narration leaves the cell empty in the workbook.
    QCOMPARE(book.at(9).value(3).toString(), QString());
    QVERIFY(book.at(10).isEmpty());
    QCOMPARE(book.at(11).value(3).toString(), QStringLiteral("Closing Balance"));
    QCOMPARE(book.at(11).value(6).toDouble(), -500.4);

    // The print is the statement's own page: the ledger's code and name as its heading, the
    // voucher type on a badge, the balance rows in italics.
    const QString html = s.printHtml(QDateTime(QDate(2026, 2, 3), QTime(9, 0)));
    QVERIFY(html.contains(QStringLiteral(
        "<div class=\"doc-heading\"><span class=\"doc-heading-code\">1101</span>&nbsp; Cash at "
        "Hand</div>")));
    QVERIFY(!html.contains(QStringLiteral("Ledger Statement")));
    QVERIFY(
        html.contains(QStringLiteral("<span class=\"type-badge\">&nbsp;RV&nbsp;</span> RV-0001")));
    QVERIFY(html.contains(QStringLiteral("<i>Opening Balance</i>")));
    // The ampersand in "Cash & Bank" must come out escaped, since names are placed into HTML.
    QVERIFY(html.contains(QStringLiteral("Cash &amp; Bank | Generated: 03/02/2026")));
}

void TestAccountingFigures::statementWithoutEntries() {
    const LedgerStatement s(object(R"({"ledger":{"code":null,"name":"Petty Cash"},
        "from":"2026-01-01","to":"2026-01-31","opening_balance":250.5,"entries":[],
        "closing_balance":250.5})"));
    // With no entries there are no rows at all, not even the opening and closing ones. The opening
    // balance can still be read, as the last check shows.
    QVERIFY(!s.hasEntries());
    QVERIFY(s.rows().isEmpty());
    // Without a code the label is the name alone, with no dash in front of it.
    QCOMPARE(s.ledgerLabel(), QStringLiteral("Petty Cash"));
    QCOMPARE(AccountingLabels::signedBalance(s.opening()), QStringLiteral("Dr ₦250.50"));
}

void TestAccountingFigures::statementFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    // Each character that cannot stay becomes one underscore and runs are not merged, so space,
    // dash and space give three.
    QTest::newRow("dash and spaces")
        << QStringLiteral("Petty Cash — Yard")
        << QStringLiteral("ledger-Petty_Cash___Yard-2026-01-01-2026-01-31.xlsx");
    // "Vehicle_Maintenance___Rep" is exactly 25 characters: 7 + 1 + 11 + 3 + 3. The cut applies to
    // the name, not to the dates or the extension.
    QTest::newRow("cut to 25")
        << QStringLiteral("Vehicle Maintenance & Repairs Account")
        << QStringLiteral("ledger-Vehicle_Maintenance___Rep-2026-01-01-2026-01-31.xlsx");
}

void TestAccountingFigures::statementFiles() {
    QFETCH(QString, name);
    QFETCH(QString, file);
    QJsonObject answer = object(R"({"from":"2026-01-01","to":"2026-01-31","entries":[]})");
    // Inserted as a value rather than written into the JSON text, so a name needs no escaping.
    answer.insert("ledger", QJsonObject{{"name", name}});
    QCOMPARE(LedgerStatement(answer).fileName(QStringLiteral("xlsx")), file);
}

void TestAccountingFigures::trialSections() {
    // The rows arrive as expense, asset, expense and one of an unknown nature, so both grouping
    // and section order are put to the test.
    const TrialBalance tb(object(R"({"from":"2026-01-01","to":"2026-01-31","rows":[
        {"ledger_id":9,"ledger_code":"5201","ledger_name":"Diesel","group_name":"Fuel","group_nature":"expense",
         "opening_dr":0,"opening_cr":0,"period_dr":100.1,"period_cr":0,"closing_dr":100.1,"closing_cr":0},
        {"ledger_id":1,"ledger_code":"1101","ledger_name":"Cash","group_name":"Cash","group_nature":"asset",
         "opening_dr":500,"opening_cr":0,"period_dr":0,"period_cr":100.3,"closing_dr":399.7,"closing_cr":0},
        {"ledger_id":8,"ledger_code":null,"ledger_name":"Tyres","group_name":"Fuel","group_nature":"expense",
         "opening_dr":0,"opening_cr":0,"period_dr":0.2,"period_cr":0,"closing_dr":0.2,"closing_cr":0},
        {"ledger_id":7,"ledger_code":"9","ledger_name":"Odd","group_name":"X","group_nature":"other",
         "opening_dr":0,"opening_cr":0,"period_dr":1,"period_cr":0,"closing_dr":1,"closing_cr":0}],
        "totals":{"closing_dr":500,"closing_cr":500,"balanced":true}})"));
    // The row with nature "other" belongs to no section and is left out, and natures without rows
    // get no section.
    QCOMPARE(tb.sections().size(), 2);
    QCOMPARE(tb.sections().at(0).heading, QStringLiteral("Assets"));
    QCOMPARE(tb.sections().at(1).heading, QStringLiteral("Expenses"));
    QCOMPARE(tb.sections().at(1).rows.size(), 2);
    QCOMPARE(tb.sections().at(1).rows.at(0).name, QStringLiteral("Diesel"));
    // 100.10 and 0.20 are added as 10010 + 20 kobo, which gives exactly 10030.
    QCOMPARE(tb.sections().at(1).closingDr.kobo(), 10030);
    QVERIFY(tb.balanced());
    QCOMPARE(tb.fileName(QStringLiteral("xlsx")),
             QStringLiteral("trial-balance-2026-01-01-2026-01-31.xlsx"));
    const QString html = tb.printHtml(QDateTime(QDate(2026, 2, 1), QTime(9, 0)));
    // The heading carries the number of ledgers in the section and the section's own closing sums.
    QVERIFY(html.contains(QStringLiteral("Expenses (2) — Closing: Dr ₦100.30 / Cr ₦0.00")));
    QVERIFY(html.contains(QStringLiteral("✓ Balanced")));
    // Headed "Trial Balance" as written, not in the capitals of the shared report frame.
    QVERIFY(html.startsWith(QStringLiteral("<div class=\"doc-heading\">Trial Balance</div>")));
    QVERIFY(!html.contains(QStringLiteral("report-title")));
}

void TestAccountingFigures::trialRowsInCodeOrder() {
    // As the service sends them, by group: codes out of order within each section.
    QJsonArray rows;
    // The codes include one with five digits and one that is empty, the two cases where sorting by
    // text would go wrong.
    const std::pair<const char*, const char*> ledgers[] = {
        {"1101", "asset"},   {"1102", "asset"},   {"1601", "asset"},   {"1201", "asset"},
        {"5101", "expense"}, {"5102", "expense"}, {"5502", "expense"}, {"", "expense"},
        {"5201", "expense"}, {"10001", "asset"}};
    for (const auto& [code, nature] : ledgers) {
        // An empty code is sent as null, the way a ledger without a code arrives.
        rows.append(QJsonObject{{"ledger_code", *code ? QJsonValue(code) : QJsonValue()},
                                {"ledger_name", QStringLiteral("Ledger %1").arg(code)},
                                {"group_name", "G"},
                                {"group_nature", nature},
                                {"closing_dr", 1}});
    }
    const TrialBalance tb(
        QJsonObject{{"from", "2026-01-01"}, {"to", "2026-01-31"}, {"rows", rows}});
    // Codes are ordered by their value: 10001 comes after 1601, though as text it would come
    // before 1101.
    const QStringList assets{"1101", "1102", "1201", "1601", "10001"};
    // The ledger without a code goes to the end of its own section, not to the end of the report.
    const QStringList expenses{"5101", "5102", "5201", "5502", ""};
    QStringList onScreen;
    for (const TrialSection& section : tb.sections())
        for (const TrialRow& r : section.rows)
            onScreen.append(r.code);
    QCOMPARE(onScreen, assets + expenses);
    // The workbook and the print list them the same way.
    QStringList inWorkbook;
    for (const QVariantList& r : tb.workbookRows(QDate(2026, 2, 1))) {
        // The group name in column 2 marks the ledger rows. The size is tested first, because the
        // sheet also has blank and short rows and `at` must not go past their end.
        if (r.size() > 3 && r.at(2).toString() == QLatin1String("G"))
            inWorkbook.append(r.at(0).toString());
    }
    QCOMPARE(inWorkbook, assets + expenses);
    const QString html = tb.printHtml(QDateTime(QDate(2026, 2, 1), QTime(9, 0)));
    // Starting at -1 makes a missing code fail as well: `indexOf` then returns -1, which is never
    // greater than `last`. Otherwise each code has to appear after the one before it.
    qsizetype last = -1;
    for (const QString& code : assets + expenses) {
        // An empty code has no cell text that could be told apart, so its place is checked only on
        // screen and in the workbook.
        if (code.isEmpty())
            continue;
        const qsizetype at = html.indexOf(QStringLiteral("<td>%1</td>").arg(code));
        QVERIFY2(at > last, qPrintable(code));
        last = at;
    }
}

void TestAccountingFigures::trialWorkbookVerdict_data() {
    QTest::addColumn<bool>("balanced");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("balanced") << true << QStringLiteral("BALANCED ✓");
    QTest::newRow("out") << false << QStringLiteral("OUT OF BALANCE ✗");
}

void TestAccountingFigures::trialWorkbookVerdict() {
    QFETCH(bool, balanced);
    QFETCH(QString, verdict);
    QJsonObject answer = object(R"({"from":"2026-01-01","to":"2026-01-31","rows":[
        {"ledger_id":9,"ledger_code":"5201","ledger_name":"Diesel","group_name":"Fuel","group_nature":"expense",
         "opening_dr":0,"opening_cr":0,"period_dr":10,"period_cr":0,"closing_dr":10,"closing_cr":0}]})");
    // The closing sums are 10 and 9 in both runs, so the verdict can come only from the `balanced`
    // flag in the answer, not from comparing the sums.
    answer.insert("totals",
                  QJsonObject{{"closing_dr", 10}, {"closing_cr", 9}, {"balanced", balanced}});
    const QList<QVariantList> rows = TrialBalance(answer).workbookRows(QDate(2026, 2, 1));
    // Row 5 is the section heading, row 6 its one ledger and row 8 the grand total. Columns 7 and
    // 8 hold the closing debit and credit.
    QCOMPARE(rows.at(5).value(0).toString(), QStringLiteral("Expenses"));
    QCOMPARE(rows.at(6).value(8).toDouble(), 0.0);
    QCOMPARE(rows.at(8).value(0).toString(), QStringLiteral("GRAND TOTAL"));
    QCOMPARE(rows.at(8).value(7).toDouble(), 10.0);
    // The verdict is looked up as the last row, so it has to end the sheet.
    QCOMPARE(rows.last().value(7).toString(), verdict);
}

void TestAccountingFigures::mappingCategory_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("category");
    // The category is the text before the dot. A key without a dot is its own category, and a key
    // with nothing before the dot falls back to "system".
    QTest::newRow("dotted") << QStringLiteral("retirement.diesel") << QStringLiteral("retirement");
    QTest::newRow("no dot") << QStringLiteral("cash") << QStringLiteral("cash");
    QTest::newRow("leading dot") << QStringLiteral(".cash") << QStringLiteral("system");
}

void TestAccountingFigures::mappingCategory() {
    QFETCH(QString, key);
    QFETCH(QString, category);
    QCOMPARE(MappingRows::categoryOf(key), category);
}

void TestAccountingFigures::mappingOptions_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("offered");
    // The category decides which natures are offered: income ledgers for income, liabilities for
    // invoices, expenses for retirement and salary, and everything for system or an unknown
    // category.
    QTest::newRow("income") << QStringLiteral("income.freight") << QString() << QStringList{"2"};
    QTest::newRow("invoice") << QStringLiteral("invoice.payable") << QString() << QStringList{"4"};
    QTest::newRow("system") << QStringLiteral("system.cash") << QString()
                            << QStringList{"1", "2", "3", "4", "5"};
    QTest::newRow("retirement") << QStringLiteral("retirement.diesel") << QString()
                                << QStringList{"3", "5"};
    // An assignment to another nature still shows, after the offered ledgers.
    QTest::newRow("salary on a liability") << QStringLiteral("salary.driver_wages")
                                           << QStringLiteral("4") << QStringList{"3", "5", "4"};
    // An inactive ledger is not offered.
    QTest::newRow("inactive choice")
        << QStringLiteral("salary.driver_wages") << QStringLiteral("99") << QStringList{"3", "5"};
    QTest::newRow("unknown category")
        << QStringLiteral("cash") << QString() << QStringList{"1", "2", "3", "4", "5"};
}

void TestAccountingFigures::mappingOptions() {
    QFETCH(QString, key);
    QFETCH(QString, chosen);
    QFETCH(QStringList, offered);
    // A single mapping makes a single group, so `groups.first()` below is the group of the key
    // under test.
    QJsonArray mappings{QJsonObject{{"mapping_key", key}, {"label", "x"}}};
    const QList<MappingGroup> groups = MappingRows::groups(mappings);
    QCOMPARE(groups.size(), 1);
    QStringList ids;
    for (const frame::PickerOption& o :
         MappingRows::options(groups.first(), chosen, array(kLedgers)))
        ids.append(o.value.toString());
    // Order counts here: the offered ledgers keep the order of `kLedgers`, and a chosen one of
    // another nature comes after them.
    QCOMPARE(ids, offered);
}

void TestAccountingFigures::mappingBody() {
    const QJsonArray mappings = array(R"([
        {"mapping_key":"cash","label":"Cash","ledger_account_id":null},
        {"mapping_key":"system.cash","label":"Cash","ledger_account_id":1},
        {"mapping_key":"income.freight","label":"Freight","ledger_account_id":2},
        {"mapping_key":"salary.paye","label":"PAYE","ledger_account_id":null},
        {"mapping_key":"salary.net","label":"Net","ledger_account_id":null}])");
    const QList<MappingGroup> groups = MappingRows::groups(mappings);
    QStringList headings;
    for (const MappingGroup& g : groups)
        headings.append(g.heading);
    // The groups follow a fixed order, not that of the answer: "cash" arrives first but ends last,
    // under its own key, as its category is unknown. The two salary mappings share one heading, so
    // five mappings make four.
    QCOMPARE(headings,
             QStringList({"System Accounts", "Income Reports", "Payroll / Salary", "cash"}));
    // The edits hold the ledger id as text under each mapping key, with an empty text for no
    // ledger.
    QHash<QString, QString> edits = MappingRows::edits(mappings);
    QCOMPARE(edits.value("cash"), QString());
    QCOMPARE(edits.value("system.cash"), QStringLiteral("1"));
    edits.insert("salary.paye", "4");
    const QJsonArray sent = MappingRows::body(mappings, edits).value("mappings").toArray();
    // Of the five mappings, the two that had a ledger and the one just edited are sent. "cash" and
    // "salary.net" have none and are left out.
    QCOMPARE(sent.size(), 3);
    // The body keeps the order of the mappings, so the edited one comes third.
    QCOMPARE(sent.at(2).toObject().value("mapping_key").toString(), QStringLiteral("salary.paye"));
    QCOMPARE(sent.at(2).toObject().value("ledger_account_id").toInteger(), 4);
}

void TestAccountingFigures::chartTree() {
    ChartTree tree;
    tree.setGroups(array(R"([
      {"id":1,"name":"Assets","nature":"asset","children":[
        {"id":2,"name":"Current Assets","nature":"asset","children":[
          {"id":3,"name":"Cash & Bank","nature":"asset","children":[],"ledger_accounts":[
            {"id":10,"name":"Cash at Hand","code":"1101"}]}],"ledger_accounts":[]}],
       "ledger_accounts":[]},
      {"id":4,"name":"Empty","nature":"expense","children":[],"ledger_accounts":[]}])"));
    // Top groups and their sub-groups open; deeper ones closed; an empty group cannot open.
    QList<ChartRow> rows = tree.rows();
    // These are Assets, Current Assets, Cash & Bank and Empty. The ledger stays hidden because its
    // group, at the third level, starts closed.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(2).record.value("name").toString(), QStringLiteral("Cash & Bank"));
    QVERIFY(!rows.at(2).expanded);
    QVERIFY(!rows.at(3).expandable);
    // The argument is the id of the group, not its row, which is 2.
    tree.toggle(3);
    // `rows` is a list taken earlier, so it has to be fetched again to see the change.
    rows = tree.rows();
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows.at(3).kind, ChartRow::Kind::Ledger);
    // The ledger sits directly below its group and one level deeper, with top groups at depth 0.
    QCOMPARE(rows.at(3).depth, 3);
    // A later answer keeps what the user opened.
    tree.setGroups(tree.groups());
    QCOMPARE(tree.rows().size(), 5);
    QStringList names;
    for (const frame::PickerOption& o : tree.groupOptions())
        names.append(o.label);
    // The picker lists the groups in tree order, parents before children, without ledgers.
    QCOMPARE(names, QStringList({"Assets", "Current Assets", "Cash & Bank", "Empty"}));
}

void TestAccountingFigures::chartBodies() {
    GroupInput group;
    group.name = QStringLiteral("  Motor Vehicle Expenses ");
    QJsonObject body = ChartTree::groupBody(group, true);
    // With the flag true the body includes the nature, which is "expense" unless set. With false,
    // further down, it is left out.
    QCOMPARE(body.value("nature").toString(), QStringLiteral("expense"));
    // `isNull` is false for a missing key, so a top group must send `parent_id` as an explicit
    // null.
    QVERIFY(body.value("parent_id").isNull());
    group.parentId = 7;
    body = ChartTree::groupBody(group, false);
    QVERIFY(!body.contains("nature"));
    QCOMPARE(body.value("parent_id").toInt(), 7);

    LedgerInput ledger;
    ledger.groupId = QStringLiteral("3");
    ledger.name = QStringLiteral("Petty Cash");
    std::optional<QJsonObject> l = ChartTree::ledgerBody(ledger);
    // The body is optional and empty when the input is not valid, so this has to pass before `l`
    // is dereferenced.
    QVERIFY(l);
    QVERIFY(!l->contains("code"));
    QVERIFY(!l->contains("account_type"));
    QCOMPARE(l->value("opening_balance").toDouble(), 0.0);
    QCOMPARE(l->value("account_group_id").toInteger(), 3);
    ledger.openingBalance = QStringLiteral("250.5");
    ledger.side = QStringLiteral("Cr");
    l = ChartTree::ledgerBody(ledger);
    // The amount stays positive for a credit, since the side is kept apart from it.
    QCOMPARE(l->value("opening_balance").toDouble(), 250.5);
    const QJsonObject row{{"opening_balance", 250.5}, {"opening_balance_type", "Cr"}};
    QCOMPARE(AccountingLabels::openingBalance(row), QStringLiteral("Cr ₦250.50"));
    // A zero opening balance gives empty text here, unlike the dash of `signedBalance`.
    QCOMPARE(AccountingLabels::openingBalance(QJsonObject{{"opening_balance", 0}}), QString());
    ledger.openingBalance = QStringLiteral("1,000");
    // As in a voucher line, a thousands comma is not read, but here the whole body is refused
    // instead of counting 0.
    QVERIFY(!ChartTree::ledgerBody(ledger));
}

void TestAccountingFigures::openingBalanceRule_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem");
    // An empty problem means the text is accepted, so nothing typed is as good as 0.
    QTest::newRow("empty is 0") << ""
                                << "";
    QTest::newRow("zero") << "0"
                          << "";
    QTest::newRow("amount") << "500000.25"
                            << "";
    QTest::newRow("negative") << "-100"
                              << "Opening balance cannot be negative";
    // The sign is what counts, even at a single kobo.
    QTest::newRow("negative kobo") << "-0.01"
                                   << "Opening balance cannot be negative";
    QTest::newRow("not an amount") << "abc"
                                   << "Opening balance must be an amount";
}

void TestAccountingFigures::openingBalanceRule() {
    QFETCH(QString, typed);
    QFETCH(QString, problem);
    QCOMPARE(ChartTree::openingBalanceProblem(typed), problem);
    LedgerInput ledger;
    ledger.groupId = QStringLiteral("3");
    ledger.name = QStringLiteral("Petty Cash");
    ledger.openingBalance = typed;
    // The message and the body have to agree: a body exists exactly when there is no problem.
    // Group and name are filled in, so the balance alone decides.
    QCOMPARE(ChartTree::ledgerBody(ledger).has_value(), problem.isEmpty());
    // The balance is the one at the end of the year before today's.
    QCOMPARE(ChartTree::openingBalanceLabel(QDate(2027, 1, 3)),
             QStringLiteral("Opening Balance as at Dec 31, 2026 (₦)"));
}

// Supplies `main` for this one class. The include after it is needed because a class with Q_OBJECT
// is defined in a .cpp, so its generated code has to be compiled along with it.
QTEST_MAIN(TestAccountingFigures)
#include "tst_accounting_figures.moc"
