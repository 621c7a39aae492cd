// The profit and loss figures the screen works out: totals and net, what a week loads from the
// preview, the saved report and the local draft, the body a save sends, and the printed net.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "screens/reports/pnl_monthly.h"
#include "screens/reports/pnl_print.h"
#include "screens/reports/pnl_statement.h"

using namespace brenmoor::screens;
using brenmoor::common::Money;
using F = PnlStatement;

namespace {

// Malformed text, or text whose root is not an object, comes back as an empty object rather than
// an error, so a slip in a fixture shows up later as figures of 0.
QJsonObject json(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object();
}

// The amounts mix numbers, number strings and an empty string on purpose, since all three forms
// have to load. The diesel and breakages entries under lines repeat figures that also stand as
// members of their own, which makes counting them twice visible in the totals.
const QByteArray kPreview = R"({"week":12,"year":2026,"section":"fnv",
  "period":{"start":"2026-03-16","end":"2026-03-22"},
  "loading_income":"400000","brewery_fuel":100000,"yard_diesel":"50000.00","new_sino_fuel":"",
  "tripage":20000,"breakages":10000,"md_ed_salary":0,"lease_rental":0,
  "lines":[{"category":"diesel","label":"Diesel","amount":150000,"is_auto":true,"sort_order":1},
           {"category":"ticket","label":"Ticket","amount":5000,"is_auto":true,"sort_order":2},
           {"category":"breakages","label":"Breakages","amount":10000,"is_auto":true,"sort_order":100}],
  "repair_lines":[{"repair_category_name_id":4,"label":"Engine","amount":30000}]})";

}  // namespace

// Qt Test runs each private slot as a test and, where a slot of the same name with _data exists,
// runs it once per row. QFETCH finds a column by its name and type, so renaming a column means
// changing both slots.
class TestPnlStatement : public QObject {
    Q_OBJECT

private slots:
    void totals_data() {
        QTest::addColumn<QByteArray>("figures");
        QTest::addColumn<qint64>("totalDiesel");
        QTest::addColumn<qint64>("totalExpenses");
        QTest::addColumn<qint64>("net");
        // Diesel is 100,000 + 50,000 + 0 = 150,000. Expenses add tripage 20,000, ticket 5,000,
        // breakages 10,000 and repairs 30,000, which makes 215,000, with diesel and breakages
        // counted once each. Net is 400,000 - 215,000 - 40,000 = 145,000. The expected values are
        // in kobo, a hundred to the naira.
        QTest::newRow("the worked week")
            << kPreview << qint64(15000000) << qint64(21500000) << qint64(14500000);
        // Net is 1,000 - 2,234.50 - 40,000 = -41,234.50.
        QTest::newRow("a loss")
            << QByteArray(
                   R"({"loading_income":1000,"tripage":"2234.5","lines":[],"repair_lines":[]})")
            << qint64(0) << qint64(223450) << qint64(-4123450);
        // A thousands separator makes a text unreadable, so "1,000" counts 0 and not 1,000. The
        // tripage of 0.015 is 1.5 kobo and rounds up to 2, leaving a net of 0 - 2 - 4,000,000
        // kobo.
        QTest::newRow("unreadable counts 0")
            << QByteArray(R"({"loading_income":"abc","brewery_fuel":"1,000","yard_diesel":null,
                             "tripage":0.015,"lines":[{"category":"x","amount":"?"}],
                             "repair_lines":[]})")
            << qint64(0) << qint64(2) << qint64(-4000002);
    }
    void totals() {
        QFETCH(QByteArray, figures);
        QFETCH(qint64, totalDiesel);
        QFETCH(qint64, totalExpenses);
        QFETCH(qint64, net);
        F s;
        // The arguments are the saved report, the preview and the local draft, in that order. The
        // empty first object means that no report is saved, so the figures come from the preview
        // and the two charges from the draft.
        QVERIFY(s.load({}, json(figures), QJsonValue(json(R"({"md_ed_salary":25000,
                                                               "lease_rental":"15000"})"))));
        const F::Totals t = s.totals();
        QCOMPARE(t.totalDiesel.kobo(), totalDiesel);
        QCOMPARE(t.totalExpenses.kobo(), totalExpenses);
        // The two charges below the line (40,000 from the draft) come off the net.
        QCOMPARE(t.netProfitLoss.kobo(), net);
    }

    void loading_data() {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("withDraft");
        QTest::addColumn<qint64>("mdEd");
        QTest::addColumn<int>("lines");
        // Only the ticket line stays in lines(). Diesel and breakages are fixed lines, kept as
        // figures and put back by body().
        QTest::newRow("preview, no draft") << false << false << qint64(0) << 1;
        QTest::newRow("preview with draft") << false << true << qint64(2500000) << 1;
        // A saved report shuts out both the preview and the draft: the charge is its own 1 naira,
        // 100 kobo, and not the draft's 25,000. Its single line is tripage, a fixed one, so no
        // free line is left.
        QTest::newRow("saved report wins") << true << true << qint64(100) << 0;
    }
    void loading() {
        QFETCH(bool, saved);
        QFETCH(bool, withDraft);
        QFETCH(qint64, mdEd);
        QFETCH(int, lines);
        const QJsonObject report = json(R"({"status":"draft","loading_income":7,"md_ed_salary":1,
            "lines":[{"category":"tripage","label":"Tripage","amount":3}],"repair_lines":[]})");
        F s;
        // A value set before load() must not survive it. The saved report has no tripage member,
        // so the check below would find 99 if load() only overwrote the members it was given.
        s.setFigure(F::Tripage, Money::from_kobo(99));
        s.load(saved ? report : QJsonObject(), json(kPreview),
               withDraft ? std::optional<QJsonValue>(json(R"({"md_ed_salary":"25000"})"))
                         : std::nullopt);
        QCOMPARE(s.figure(F::MdEdSalary).kobo(), mdEd);
        QCOMPARE(s.lines().size(), lines);
        // The saved report's tripage line of 3 does not fill the figure: that comes from the
        // member of the same name, and a missing member counts 0.
        QCOMPARE(s.figure(F::Tripage).kobo(), saved ? 0 : 2000000);
        if (lines == 1)
            QCOMPARE(s.lines().first().label, QStringLiteral("Ticket"));
    }

    // Loading drops the fixed lines and body() makes them anew from the figures, so the two must
    // agree on which categories are fixed. Otherwise a line would be sent twice or be lost.
    void bodyRebuildsTheFixedLines() {
        F s;
        s.load({}, json(kPreview), std::nullopt);
        const QJsonObject body = s.body(12, 2026, QStringLiteral("kt"));
        QCOMPARE(body.value("section").toString(), QStringLiteral("kt"));
        QCOMPARE(body.value("yard_diesel").toDouble(), 50000.0);
        QCOMPARE(body.value("new_sino_fuel").toDouble(), 0.0);
        const QJsonArray lines = body.value("lines").toArray();
        QCOMPARE(lines.size(), 4);
        // Free lines are numbered after diesel and tripage, so the ticket moves from the 2 it had
        // in the preview to 3. Breakages keeps 100 and so stays last.
        const QList<std::pair<QString, int>> expected{
            {"diesel", 1}, {"tripage", 2}, {"ticket", 3}, {"breakages", 100}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(lines.at(i)["category"].toString(), expected.at(i).first);
            QCOMPARE(lines.at(i)["sort_order"].toInt(), expected.at(i).second);
        }
        QCOMPARE(lines.at(0)["amount"].toDouble(), 150000.0);
        const QJsonArray repairs = body.value("repair_lines").toArray();
        QCOMPARE(repairs.size(), 1);
        QCOMPARE(repairs.at(0)["repair_category_name_id"].toInt(), 4);
        QCOMPARE(repairs.at(0)["sort_order"].toInt(), 1);
        // repairLines() gives access to the statement's own list, so the next body() includes the
        // addition. A repair without a category id must send an explicit null, since isNull() is
        // false for a member that is absent. Its 150 kobo go out as 1.5 naira.
        s.repairLines().append({std::nullopt, QStringLiteral("Tyres"), Money::from_kobo(150)});
        const QJsonArray two = s.body(12, 2026, QStringLiteral("kt"))["repair_lines"].toArray();
        QVERIFY(two.at(1)["repair_category_name_id"].isNull());
        QCOMPARE(two.at(1)["amount"].toDouble(), 1.5);
    }

    // Each row goes from typed text to kobo and back to the field's text. Zero is shown as an
    // empty field, so a typed "0" and an unreadable text both end up blank.
    void fieldsAndKeys_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("kobo");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero is empty") << "0" << qint64(0) << "";
        QTest::newRow("decimal") << " 12.5 " << qint64(1250) << "12.50";
        QTest::newRow("unreadable") << "1,000" << qint64(0) << "";
        // 0.015 naira is 1.5 kobo, rounded up to 2, so the field shows 0.02 and not what was
        // typed.
        QTest::newRow("rounded") << "0.015" << qint64(2) << "0.02";
    }
    void fieldsAndKeys() {
        QFETCH(QString, typed);
        QFETCH(qint64, kobo);
        QFETCH(QString, shown);
        QCOMPARE(F::typedAmount(typed).kobo(), kobo);
        QCOMPARE(F::fieldText(F::typedAmount(typed)), shown);
        // The key puts the year before the week, the reverse of the argument order, and does not
        // pad the week with a zero. Drafts are found by this exact text, so another format would
        // leave those already stored unread.
        QCOMPARE(F::draftKey(9, 2026, QStringLiteral("kt")), QStringLiteral("pnl_draft_2026_9_kt"));
    }

    void printedNet_data() {
        QTest::addColumn<QString>("tripage");
        QTest::addColumn<QString>("rowClass");
        QTest::addColumn<QString>("amount");
        // 1,000 - 2,234.50 is a loss of 1,234.50, printed in brackets instead of with a minus
        // sign.
        QTest::newRow("loss") << "2234.5"
                              << "net-neg"
                              << "(";
        // A net of exactly 0 takes the class of a profit. The last column only matters when it is
        // "(": with another value no bracket is asked for.
        QTest::newRow("break even") << "1000"
                                    << "net-pos"
                                    << "<b>";
    }
    void printedNet() {
        QFETCH(QString, tripage);
        QFETCH(QString, rowClass);
        QFETCH(QString, amount);
        F s;
        s.setFigure(F::LoadingIncome, Money::from_kobo(100000));
        s.setFigure(F::Tripage, F::typedAmount(tripage));
        PnlPrintHeading heading{QStringLiteral("KT"), 12, 2026, {}, {}, QStringLiteral("draft")};
        const QString html = pnlPrintHtml(s, heading, QDateTime(QDate(2026, 3, 18), QTime(9, 0)));
        QVERIFY(html.contains(QStringLiteral("Profit &amp; Loss \u2014 KT")) ||
                html.contains(QStringLiteral("Profit & Loss \u2014 KT")));
        QVERIFY(html.contains(QStringLiteral("<tr class=\"%1\">").arg(rowClass)));
        QVERIFY(html.contains(QStringLiteral("<td class=\"r\"><b>") + (amount == "(" ? "(" : "")));
        // Without repair lines the print leaves out their total row altogether instead of showing
        // a zero.
        QVERIFY(!html.contains(QStringLiteral("Total Repairs")));
        if (amount == "(")
            QVERIFY(html.contains(QStringLiteral("1,234.50)</b>")));
    }

    // The unit is picked by size and a million itself already counts as millions. Thousands are
    // shown without decimals, so 12,499 becomes 12K, and 999.4 stays below the first step as 999.
    void monthlyAxisAndLine_data() {
        QTest::addColumn<double>("naira");
        QTest::addColumn<QString>("axis");
        QTest::newRow("millions") << 1500000.0 << "1.5M";
        QTest::newRow("exactly a million") << 1000000.0 << "1.0M";
        QTest::newRow("thousands") << 12499.0 << "12K";
        QTest::newRow("small") << 999.4 << "999";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void monthlyAxisAndLine() {
        QFETCH(double, naira);
        QFETCH(QString, axis);
        QCOMPARE(PnlMonthly::axisLabel(naira), axis);
        QCOMPARE(PnlMonthly::weeksLine(QStringLiteral("F&V"), 1),
                 QStringLiteral("F&V Fleet — 1 week of data"));
        QCOMPARE(PnlMonthly::weeksLine(QStringLiteral("KT"), 3),
                 QStringLiteral("KT Fleet — 3 weeks of data"));
    }

    // Amounts may arrive as strings or numbers, and the second week has an empty income and no net
    // at all. The totals are read from the service's own object: "-20" naira gives -2000 kobo.
    void monthlyReadsStringAmounts() {
        const PnlMonthly m = PnlMonthly::fromJson(json(R"({"weeks":[
            {"id":1,"week":9,"loading_income":"1000.50","net_profit_loss":-20,"status":"finalized"},
            {"id":2,"week":10,"loading_income":"","status":"draft"}],
            "totals":{"loading_income":1000.5,"net_profit_loss":"-20"}})"));
        QCOMPARE(m.weeks.size(), 2);
        QCOMPARE(m.weeks.at(0).loadingIncome.kobo(), qint64(100050));
        QVERIFY(m.weeks.at(0).finalized);
        QVERIFY(!m.weeks.at(1).finalized);
        QCOMPARE(m.weeks.at(1).loadingIncome.kobo(), qint64(0));
        QCOMPARE(m.totals.netProfitLoss.kobo(), qint64(-2000));
        // On screen a negative amount has its minus before the naira sign, unlike the brackets of
        // the print.
        QCOMPARE(F::signedMoneyText(F::typedAmount(QStringLiteral("-1234.5"))),
                 QStringLiteral("-\u20a61,234.50"));
    }
};

// This main creates no GUI application, which is enough while the tests only handle values and
// HTML text. A test that builds a widget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestPnlStatement)
#include "tst_pnl_statement.moc"
