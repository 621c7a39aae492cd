/*
 * Checks payroll arithmetic and the texts built from it: payslip totals, invoice lines, the yearly
 * summary and the printed documents. Amounts enter as JSON or typed text, pass through the figure
 * and form classes, and are compared as formatted money, as a compact request body or as the
 * visible text of the generated HTML. Each _data slot supplies named rows for the slot that
 * follows it, and each run builds its own forms and figures, so no row depends on another.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTextDocument>

#include "screens/payroll/invoice_document.h"
#include "screens/payroll/invoice_lines.h"
#include "screens/payroll/payroll_format.h"
#include "screens/payroll/payroll_summary.h"
#include "screens/payroll/payslip_document.h"
#include "screens/payroll/payslip_figures.h"
#include "screens/payroll/payslip_form.h"

using namespace brenmoor;
using namespace brenmoor::screens;

namespace {

// Text that doesn't parse gives an empty object. In most tests here a broken fixture would
// therefore look like a record with its fields missing, not like a parse error.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// QJsonObject keeps its keys sorted, so the compact text is the same whatever order the fields
// were inserted in. Expected bodies must list their keys alphabetically.
QString compact(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Turns the kind column into the matching PayslipKind. Any name other than the three tested here
// gives staff, so a misspelt kind in a row would silently test staff rules.
const PayslipKind& kindNamed(const QString& name) {
    if (name == QLatin1String("driver"))
        return PayslipKind::driver();
    if (name == QLatin1String("tmate"))
        return PayslipKind::tmate();
    if (name == QLatin1String("others"))
        return PayslipKind::others();
    return PayslipKind::staff();
}

// The text a printed document shows, without its markup.
QString plain(const QString& html) {
    // Rendering through QTextDocument drops tags and turns line breaks into \n, so tests can look
    // for "1 Marina\nLagos" without knowing the markup. It also makes this test need a GUI
    // application object.
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

}  // namespace

// The tests are written inside the class body, each table next to the slot that reads it. They
// have to remain private slots for Qt Test to find them.
class TestPayrollFigures : public QObject {
    Q_OBJECT

private slots:
    void money_data() {
        // A QJsonValue column lets one table mix numbers, strings and null. Each row wraps its
        // value explicitly because the streamed type has to match the column.
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("number") << QJsonValue(1234.5) << "1,234.50";
        QTest::newRow("numeric string") << QJsonValue("1250000") << "1,250,000.00";
        QTest::newRow("negative") << QJsonValue(-250) << "-250.00";
        // The whole part of -0.5 is 0 and carries no sign of its own, so the minus has to survive
        // separately.
        QTest::newRow("below one naira, negative") << QJsonValue("-0.5") << "-0.50";
        QTest::newRow("null counts as 0") << QJsonValue() << "0.00";
        QTest::newRow("words count as 0") << QJsonValue("abc") << "0.00";
        // Guards the top of the range below a million: 999999.99 must not round up to
        // 1,000,000.00.
        QTest::newRow("a kobo short of a million") << QJsonValue("999999.99") << "999,999.99";
    }
    void money() {
        QFETCH(QJsonValue, value);
        QFETCH(QString, shown);
        // Reading and formatting are tested as a pair, so a failure may come from either amountOf
        // or money.
        QCOMPARE(PayrollFormat::money(PayrollFormat::amountOf(value)), shown);
    }

    // Each entry of totals is key=shown. Only the totals listed in a row are checked.
    void payslipTotals_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<QStringList>("totals");  // key=shown
        // Gross is 100,000 + 20,000 = 120,000, and tripage_auto is left out of it. Deductions are
        // 5,000 + 10,000 + 4,000 = 19,000: they take the breakages deducted this time, not the
        // 5,000 total of 3,000 brought forward and 2,000 current. Payable is 120,000 - 19,000 =
        // 101,000.
        QTest::newRow("driver example")
            << "driver"
            << R"({"basic_salary":100000,"tripage":20000,"tax":5000,"salary_advance":10000,
                   "breakages_bf":3000,"current_breakages":2000,"breakages_deducted":4000,
                   "other_deductions":0,"tripage_auto":99999})"
            << QStringList{"gross_pay=120,000.00", "total_breakages=5,000.00",
                           "total_deductions=19,000.00", "salary_payable=101,000.00"};
        // Earnings are 80,000 + 5,000 = 85,000 and deductions 7,500 + 10,000 = 17,500, which
        // leaves 67,500.
        QTest::newRow("staff example")
            << "staff"
            << R"({"basic":80000,"kpi_incentive":5000,"others_earning":0,"paye":7500,
                   "advance":0,"loan":10000})"
            << QStringList{"total_earnings=85,000.00", "total_deductions=17,500.00",
                           "net_pay=67,500.00"};
        // Net pay may go below zero and isn't cut off at 0: 1,000.10 - 1,500.25 = -500.15.
        QTest::newRow("deductions above earnings")
            << "tmate"
            << R"({"basic":"1000.10","paye":"1500.25"})"
            << QStringList{"total_earnings=1,000.10", "total_deductions=1,500.25",
                           "net_pay=-500.15"};
        QTest::newRow("kobo add without drift")
            << "others"
            << R"({"basic":"0.10","kpi_incentive":"0.20","others_earning":"0.30"})"
            << QStringList{"total_earnings=0.60", "net_pay=0.60"};
        // A null salary and the absent fields add nothing, so the tax of 12.50 alone makes the
        // payable amount negative.
        QTest::newRow("absent and null count as 0")
            << "driver"
            << R"({"basic_salary":null,"tax":"12.5"})"
            << QStringList{"gross_pay=0.00", "total_deductions=12.50", "salary_payable=-12.50"};
    }
    void payslipTotals() {
        QFETCH(QString, kind);
        QFETCH(QString, figures);
        QFETCH(QStringList, totals);
        PayslipFigures f(kindNamed(kind));
        f.fill(object(figures.toUtf8().constData()));
        for (const QString& expected : totals) {
            const QString key = expected.section(QLatin1Char('='), 0, 0);
            // The key is put back in front of the computed amount so that a failure message names
            // the total that differs.
            QCOMPARE(key + QLatin1Char('=') + PayrollFormat::money(f.total(key)), expected);
        }
    }

    // The marker tells a typed tripage from the automatic one, and stays empty when the automatic
    // allowance is 0.
    void tripageMarker_data() {
        QTest::addColumn<QString>("tripage");
        QTest::addColumn<QString>("automatic");
        QTest::addColumn<QString>("marker");
        QTest::newRow("no automatic allowance") << "15000"
                                                << "0"
                                                << "";
        QTest::newRow("overridden") << "15000"
                                    << "12500.5"
                                    << "auto: 12,500.50";
        // 12500.50 and 12500.5 are the same amount, so the comparison is by value and not by the
        // text typed.
        QTest::newRow("typed equal to it again") << "12500.50"
                                                 << "12500.5"
                                                 << "\u26a1 auto";
    }
    void tripageMarker() {
        QFETCH(QString, tripage);
        QFETCH(QString, automatic);
        QFETCH(QString, marker);
        PayslipFigures f(PayslipKind::driver());
        // The record is filled in first and the typed tripage set afterwards, in the order of a
        // user editing a loaded payslip. The automatic figure arrives as text here.
        f.fill(QJsonObject{{"tripage_auto", automatic}});
        f.setAmount(QStringLiteral("tripage"), PayrollFormat::typedAmount(tripage));
        QCOMPARE(f.tripageMarker(), marker);
    }

    // The bodies are compared as exact text, so they are split into adjacent raw strings; a line
    // break inside one would become part of the expected body.
    void payslipBody_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("body");
        // An empty note leaves the notes key out of the body. Untouched amounts are sent as 0, and
        // the automatic tripage goes along with the typed figures.
        QTest::newRow("driver without notes")
            << "driver"
            << ""
            << R"({"basic_salary":150000.1,"breakages_bf":0,"breakages_deducted":0,)"
               R"("current_breakages":0,"driver_id":7,"month":3,"other_deductions":0,)"
               R"("salary_advance":0,"tax":0,"tripage":0,"tripage_auto":2500,"year":2025})";
        // Notes are not trimmed, so two spaces are sent as they are. The staff body has no
        // tripage_auto even though the test fills one in, and the id goes under staff_id instead
        // of driver_id.
        QTest::newRow("staff, notes of spaces sent as typed")
            << "staff"
            << "  "
            << R"({"advance":0,"basic":150000.1,"kpi_incentive":0,"loan":0,"month":3,)"
               R"("notes":"  ","others_earning":0,"paye":0,"staff_id":7,"year":2025})";
    }
    void payslipBody() {
        QFETCH(QString, kind);
        QFETCH(QString, notes);
        QFETCH(QString, body);
        const PayslipKind& k = kindNamed(kind);
        PayslipFigures f(k);
        f.fill(QJsonObject{{"tripage_auto", 2500}});
        // The first amount key differs by kind: the expected bodies show basic_salary for a driver
        // and basic for staff. The typed 150000.10 becomes the JSON number 150000.1.
        f.setAmount(k.amountKeys().first(),
                    PayrollFormat::typedAmount(QStringLiteral("150000.10")));
        QCOMPARE(compact(f.body(7, 2025, 3, notes)), body);
    }

    void formYear_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("year");
        QTest::newRow("a year") << "2025" << 2025;
        // Nothing readable is the current year (2031 here).
        QTest::newRow("empty") << "" << 2031;
        // 0 does parse as a number but is treated like unreadable input, so it falls back as well.
        QTest::newRow("zero") << "0" << 2031;
        QTest::newRow("words") << "next" << 2031;
        // Reading stops at the first character that isn't a digit, so "2024abc" still gives 2024
        // and not the fallback.
        QTest::newRow("leading whole number") << "2024abc" << 2024;
    }
    void formYear() {
        QFETCH(QString, typed);
        QFETCH(int, year);
        // The current year is passed in as an argument, which keeps the result independent of the
        // clock.
        QCOMPARE(PayslipForm::readYear(typed, 2031), year);
    }

    void invoiceTotal_data() {
        QTest::addColumn<QStringList>("lines");  // quantity x price
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("total");
        QTest::newRow("example") << QStringList{"2x1500", "0.5x3000"}
                                 << QStringList{"3,000.00", "1,500.00"} << "4,500.00";
        // 0.333 x 0.5 = 0.1665, which rounds to 0.17 per line and 0.34 in total. Rounding only the
        // sum, 0.333, would give 0.33 and disagree with the printed lines.
        QTest::newRow("each line rounded to kobo once")
            << QStringList{"0.333x0.5", "0.333x0.5"} << QStringList{"0.17", "0.17"} << "0.34";
        QTest::newRow("cleared quantity counts as 0")
            << QStringList{"x1500", "3xabc"} << QStringList{"0.00", "0.00"} << "0.00";
        // A negative quantity is allowed and lowers the total: 1,000 - 250 = 750.
        QTest::newRow("discount line")
            << QStringList{"1x1000", "-1x250"} << QStringList{"1,000.00", "-250.00"} << "750.00";
    }
    void invoiceTotal() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        InvoiceLines form;
        // Cleared so that only the row's lines count, whatever a new form starts with.
        form.lines.clear();
        // Text before the first x is the quantity and the rest is the price. A line is built in
        // the order quantity, description, unit price.
        for (const QString& line : lines)
            form.lines.append({line.section(QLatin1Char('x'), 0, 0), QStringLiteral("Item"),
                               line.section(QLatin1Char('x'), 1)});
        // Amounts are matched to lines by position, so a row needs at least as many amounts as
        // lines.
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(PayrollFormat::money(InvoiceLines::lineAmount(form.lines.at(i))),
                     amounts.at(i));
        QCOMPARE(PayrollFormat::money(form.total()), total);
    }

    // The refusal is a single message, the first problem found, and an empty string means the
    // invoice may be sent.
    void invoiceRefusal_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("fine") << "Haulage" << QStringList{"Lagos run"} << "";
        QTest::newRow("title of spaces")
            << "   " << QStringList{"Lagos run"} << "Title is required";
        // Title and description are both empty here, and only the title is reported.
        QTest::newRow("title checked first") << "" << QStringList{""} << "Title is required";
        // One blank description among good ones is enough to refuse, and spaces alone count as
        // blank.
        QTest::newRow("blank description") << "Haulage" << QStringList{"Lagos run", "  "}
                                           << "All line items must have a description";
        // An invoice without lines is accepted, because the description rule has no line to fail
        // on.
        QTest::newRow("no lines at all") << "Haulage" << QStringList{} << "";
    }
    void invoiceRefusal() {
        QFETCH(QString, title);
        QFETCH(QStringList, descriptions);
        QFETCH(QString, refusal);
        InvoiceLines form;
        form.title = title;
        form.lines.clear();
        for (const QString& d : descriptions)
            form.lines.append({QStringLiteral("1"), d, QStringLiteral("10")});
        QCOMPARE(form.refusal(), refusal);
    }

    void invoiceBody() {
        InvoiceLines form;
        form.date = QStringLiteral("2025-03-05");
        // The leading space is deliberate: the expected body still has it, so body() doesn't trim
        // the title.
        form.title = QStringLiteral(" Haulage");
        form.lines = {{QStringLiteral("2"), QStringLiteral("Lagos run"), QStringLiteral("1500")},
                      {QStringLiteral(""), QStringLiteral("Fuel"), QStringLiteral("0.5")}};
        // The typed strings leave as JSON numbers, and the empty quantity of the second line is
        // sent as 0. Lines are sent under line_items, whereas the stored record below holds them
        // under lines.
        QCOMPARE(compact(form.body()),
                 QStringLiteral(R"({"date":"2025-03-05","line_items":[)"
                                R"({"description":"Lagos run","quantity":2,"unit_price":1500},)"
                                R"({"description":"Fuel","quantity":0,"unit_price":0.5}],)"
                                R"("title":" Haulage"})"));
        // A stored draft comes back into the form with its own date and lines.
        const InvoiceLines back = InvoiceLines::fromRecord(object(
            R"({"date":"2025-03-05T00:00:00Z","title":"T","recipient_name":null,
                "lines":[{"quantity":"0.500","description":"Fuel","unit_price":"3000.00"}]})"));
        // Only the date part of the stored timestamp is kept.
        QCOMPARE(back.date, QStringLiteral("2025-03-05"));
        QCOMPARE(back.recipientName, QString());
        QCOMPARE(back.lines.size(), 1);
        // The stored "0.500" loses its trailing zeros before it reaches the field, and 0.5 x
        // 3,000.00 gives the total of 1,500.00 below.
        QCOMPARE(back.lines.first().quantity, QStringLiteral("0.5"));
        QCOMPARE(PayrollFormat::money(back.total()), QStringLiteral("1,500.00"));
    }

    // The cells run as month name, then count and amount for staff, drivers and invoices, then the
    // grand total. Amounts arrive as numbers or as text.
    void summaryCells_data() {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("greyed");
        // Zeros show as dashes in a month row, whether sent as 0 or "0.00", and a month with
        // nothing in it is marked for greying.
        QTest::newRow("empty month")
            << R"({"month":1,"staff_payslips":{"count":0,"total_net_pay":0},
                   "driver_payslips":{"count":0,"total_salary_payable":"0.00"},
                   "invoices":{"count":0,"total_amount":0},"grand_total":0})"
            << QStringList{"Jan", "-", "-", "-", "-", "-", "-", "-"} << true;
        // 598,000.00 + 1,361,703.34 - 50 = 1,959,653.34. The invoice amount below zero shows as a
        // dash like an empty one, while its count of 1 is still written.
        QTest::newRow("busy month")
            << R"({"month":11,"staff_payslips":{"count":2,"total_net_pay":"598000.00"},
                   "driver_payslips":{"count":12,"total_salary_payable":1361703.34},
                   "invoices":{"count":1,"total_amount":-50},"grand_total":"1959653.34"})"
            << QStringList{"Nov", "2", "598,000.00", "12", "1,361,703.34", "1", "-", "1,959,653.34"}
            << false;
    }
    void summaryCells() {
        QFETCH(QString, month);
        QFETCH(QStringList, cells);
        QFETCH(bool, greyed);
        // The single month is wrapped in a full summary because parsing starts from the whole
        // response. The empty totals object serves the checks on missing counts at the end.
        const QJsonObject summary{{"months", QJsonArray{object(month.toUtf8().constData())}},
                                  {"totals", QJsonObject{}}};
        const PayrollSummary s = PayrollSummary::fromJson(summary);
        QCOMPARE(s.months.first().cells(), cells);
        QCOMPARE(s.months.first().isEmpty(), greyed);
        // A summary without T-Mate or others counts shows 0 on their cards; the footer writes
        // zeros out.
        QCOMPARE(PayrollSummary::countLine(s.totals.tmateCount),
                 QStringLiteral("0 payslips this year"));
        QCOMPARE(s.totals.cells().at(2), QStringLiteral("0.00"));
    }

    // Millions are shown with one decimal and thousands with none.
    void axisLabel_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("millions") << 1500000.0 << "1.5M";
        QTest::newRow("thousands") << 250000.0 << "250K";
        QTest::newRow("small") << 750.0 << "750";
        // The switch to M includes the limit itself, so 1,000,000 isn't shown as 1000K, and the .0
        // is kept.
        QTest::newRow("exactly a million") << 1000000.0 << "1.0M";
    }
    void axisLabel() {
        QFETCH(double, value);
        QFETCH(QString, label);
        QCOMPARE(PayrollSummary::axisLabel(value), label);
    }

    // The hides column matters as much as shows: one record carries driver and staff fields
    // together, so it proves that the kind decides which of them are printed. Matching is
    // case-sensitive.
    void printedPayslip_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("shows");
        QTest::addColumn<QStringList>("hides");
        QTest::newRow("driver") << "driver"
                                << QStringList{"BRENMOOR LOGISTICS LTD.",
                                               "PAY SLIP",
                                               "#PS-DRV-2025-004",
                                               "Musa Bello",
                                               "March 2025",
                                               "DEDUCTION:",
                                               "BREAKAGES:",
                                               "Total Deduction",
                                               "101,000.00",
                                               "Driver's Signature",
                                               "12 Wharf Road, Apapa"}
                                << QStringList{"Designation", "NET PAY"};
        QTest::newRow("T-Mate")
            << "tmate" << QStringList{"T-MATE PAY SLIP", "Designation:", "T-Mate",
                                      "EARNINGS",        "DEDUCTIONS",   "KPI / Incentive Pay",
                                      "NET PAY",         "67,500.00",    "Employee's Signature"}
            << QStringList{"Driver's Signature", "Tripage"};
        // The role store_keeper is printed as "store keeper", in contrast to the fixed T-Mate
        // designation in the row above.
        QTest::newRow("staff designation from the role")
            << "staff" << QStringList{"PAY SLIP", "store keeper"} << QStringList{"T-Mate"};
    }
    void printedPayslip() {
        QFETCH(QString, kind);
        QFETCH(QStringList, shows);
        QFETCH(QStringList, hides);
        // The record leaves out every deduction, yet the rows expect 101,000.00 and 67,500.00.
        // Those are the stored salary_payable and net_pay; recomputing them from these fields
        // would give 120,000.00 and 85,000.00.
        const QJsonObject record = object(
            R"({"payslip_number":"PS-DRV-2025-004","year":2025,"month":3,
                "driver":{"name":"Musa Bello"},"staff":{"name":"Ngozi Eze","role":"store_keeper"},
                "basic_salary":100000,"tripage":20000,"gross_pay":120000,"salary_payable":101000,
                "basic":80000,"kpi_incentive":5000,"net_pay":67500})");
        PayrollLetterhead head;
        // The line break in the address is printed as a comma and a space, as the driver row
        // expects.
        head.address = QStringLiteral("12 Wharf Road\nApapa");
        const QString text = plain(PayslipDocument::html(kindNamed(kind), record, head));
        // The text looked for is passed as the failure message, since a bare contains() check
        // wouldn't say which one was missing.
        for (const QString& s : shows)
            QVERIFY2(text.contains(s), qPrintable(s));
        for (const QString& s : hides)
            QVERIFY2(!text.contains(s), qPrintable(s));
    }

    void printedInvoice_data() {
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QStringList>("shows");
        QTest::addColumn<QStringList>("hides");
        // The date is printed as the day written in the timestamp: 23:30 UTC on the 5th stays 5
        // March, though it is already the 6th at UTC+1. The title is put in upper case. The unit
        // price isn't printed, only the line amount, so 3,000.00 must not appear.
        QTest::newRow("full")
            << R"({"invoice_number":"INV-2025-0007","date":"2025-03-05T23:30:00Z","title":"Haulage",
                   "recipient_name":"Dangote","recipient_address":"1 Marina\nLagos","notes":"Pay in 7 days",
                   "lines":[{"quantity":"0.500","description":"Fuel","unit_price":3000,"amount":1500}],
                   "total_amount":"1500.00"})"
            << QStringList{"5 March 2025", "To: Dangote", "1 Marina\nLagos",
                           "Dear Sir/Ma,", "HAULAGE",     "QTY",
                           "0.5",          "1,500.00",    "Notes:",
                           "Thanks.",      "Prepared By", "Authorized Signature",
                           "INV-2025-0007"}
            << QStringList{"3,000.00"};
        // The "To:" line and the notes block drop out completely when their fields are absent,
        // while the greeting and the total line remain even without invoice lines.
        QTest::newRow("no recipient, no notes")
            << R"({"invoice_number":"INV-2025-0008","date":"2025-03-05","title":"T","lines":[],
                   "total_amount":0})"
            << QStringList{"Dear Sir/Ma,", "Total"} << QStringList{"To:", "Notes:"};
    }
    void printedInvoice() {
        QFETCH(QString, invoice);
        QFETCH(QStringList, shows);
        QFETCH(QStringList, hides);
        const QString text =
            plain(InvoiceDocument::html(object(invoice.toUtf8().constData()), PayrollLetterhead{}));
        for (const QString& s : shows)
            QVERIFY2(text.contains(s), qPrintable(s));
        for (const QString& s : hides)
            QVERIFY2(!text.contains(s), qPrintable(s));
    }
};

QTEST_MAIN(TestPayrollFigures)
#include "tst_payroll_figures.moc"
