// The retirement figures: totals and closing balance, what a week loads from its saved report,
// the local draft or the preview, and the body a save sends.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "screens/reports/retirement_sheet.h"

using namespace brenmoor::screens;
using brenmoor::common::Money;
using S = RetirementSheet;

namespace {

// Malformed text, or JSON that is not an object, silently becomes an empty object, so a typo in a
// fixture looks like missing keys.
QJsonObject json(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object();
}

// Money is built from kobo, 100 to the naira: naira(20000) holds 2,000,000 kobo. Amounts with a
// fraction have to call from_kobo directly.
Money naira(qint64 n) {
    return Money::from_kobo(n * 100);
}

}  // namespace

// Exercises the sheet as plain values, with no service or screen. JSON goes in through load() and
// tripCounts(), figures come out through totals(), and draft() and body() turn the sheet back into
// JSON. Each test starts from a fresh sheet.
class TestRetirementSheet : public QObject {
    Q_OBJECT

private slots:
    // Amounts are whole naira. The qint64 casts are needed because QTest requires the streamed
    // type to match the column's type exactly.
    void totals_data() {
        QTest::addColumn<qint64>("fund");
        QTest::addColumn<qint64>("fuelKt");
        QTest::addColumn<qint64>("totalKt");
        QTest::addColumn<qint64>("totalFnv");
        QTest::addColumn<qint64>("grand");
        QTest::addColumn<qint64>("closing");
        // kt is 120,000 + 100,000 = 220,000 and fnv is 30,000 + 80,000 = 110,000, together
        // 330,000. Closing is 500,000 + 20,000 - 330,000 = 190,000.
        QTest::newRow("the worked week") << qint64(500000) << qint64(100000) << qint64(220000)
                                         << qint64(110000) << qint64(330000) << qint64(190000);
        // Same costs with less money: 100,000 + 20,000 - 330,000 = -210,000. The balance goes
        // negative rather than stopping at zero.
        QTest::newRow("overspent") << qint64(100000) << qint64(100000) << qint64(220000)
                                   << qint64(110000) << qint64(330000) << qint64(-210000);
    }
    void totals() {
        QFETCH(qint64, fund);
        QFETCH(qint64, fuelKt);
        QFETCH(qint64, totalKt);
        QFETCH(qint64, totalFnv);
        QFETCH(qint64, grand);
        QFETCH(qint64, closing);
        S s;
        s.fundRelease = naira(fund);
        s.balanceBf = naira(20000);
        s.majorCosts.append({QStringLiteral("Engine"), naira(120000), QStringLiteral("kt")});
        s.minorCosts.append({QStringLiteral("Bulbs"), naira(30000), QStringLiteral("fnv")});
        // Looked up by name so the test does not depend on the row's position. An unknown name
        // would give -1, which is no valid index.
        const int fuel = int(S::categories().indexOf(QStringLiteral("fuel")));
        s.standard[fuel] = {naira(fuelKt), naira(80000)};
        const S::Totals t = s.totals();
        QCOMPARE(t.totalKt, naira(totalKt));
        QCOMPARE(t.totalFnv, naira(totalFnv));
        QCOMPARE(t.grandTotal, naira(grand));
        QCOMPARE(t.closingBalance, naira(closing));
        QCOMPARE(S::amountText(t.closingBalance),
                 closing < 0 ? QStringLiteral("-210,000.00") : QStringLiteral("190,000.00"));
    }

    // The rows cover the order of precedence: a saved report first, then the local draft, then the
    // bare preview.
    void loading_data() {
        QTest::addColumn<QByteArray>("preview");
        QTest::addColumn<bool>("withDraft");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<qint64>("fund");
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<int>("majors");
        // A draft is passed as well and must lose: the fund is 1000 and not the draft's 300, with
        // one major cost instead of two. The balance is the report's 7, not the preview's 5. The
        // fund arrives as a string, so text amounts have to be read too.
        QTest::newRow("saved report") << QByteArray(R"({"bal_bf":5,"existing_report":{
              "status":"draft","fund_release":"1000","bal_bf":7,"lines":[
              {"category":"major_cost","name":"Tyre","kt_amount":0,"fnv_amount":"45000"},
              {"category":"fuel","kt_amount":10,"fnv_amount":20}]}})")
                                      << true << true << qint64(1000) << qint64(7) << 1;
        // The draft has no bal_bf, so the balance falls back to the preview's 5 while the rest
        // comes from the draft.
        QTest::newRow("draft, its balance missing")
            << QByteArray(R"({"bal_bf":5})") << true << false << qint64(300) << qint64(5) << 2;
        QTest::newRow("neither") << QByteArray(R"({"bal_bf":5})") << false << false << qint64(0)
                                 << qint64(5) << 0;
    }
    // load() returns true only for the rows with a saved report; a draft alone gives false.
    void loading() {
        QFETCH(QByteArray, preview);
        QFETCH(bool, withDraft);
        QFETCH(bool, saved);
        QFETCH(qint64, fund);
        QFETCH(qint64, balance);
        QFETCH(int, majors);
        // Mixes a numeric and a text amount, and names the fleet under "type" where a saved report
        // has one amount column per fleet.
        const QJsonObject draft = json(R"({"fund_release":300,"major_costs":[
            {"name":"A","amount":10,"type":"fnv"},{"name":"B","amount":"20","type":"kt"}],
            "standard_lines":[{"category":"ticket","kt_amount":1,"fnv_amount":2}]})");
        S s;
        QCOMPARE(s.load(json(preview), withDraft ? std::optional<QJsonValue>(draft) : std::nullopt),
                 saved);
        QCOMPARE(s.fundRelease, naira(fund));
        QCOMPARE(s.balanceBf, naira(balance));
        QCOMPARE(s.majorCosts.size(), majors);
        if (saved) {
            QCOMPARE(s.majorCosts.first().fleet, QStringLiteral("fnv"));
            QCOMPARE(s.majorCosts.first().amount, naira(45000));
            QCOMPARE(s.standard[S::categories().indexOf(QStringLiteral("fuel"))].fnv, naira(20));
        } else if (withDraft) {
            QCOMPARE(s.majorCosts.first().fleet, QStringLiteral("fnv"));
            QCOMPARE(s.standard[S::categories().indexOf(QStringLiteral("ticket"))].kt, naira(1));
            // The draft written back reads the same.
            S again;
            // Loads the sheet's own draft into a second sheet. Both should total 10 + 20 + 1 + 2 =
            // 33 naira, and the costs must keep their order, so B is still second.
            again.load(json(preview), QJsonValue(s.draft()));
            QCOMPARE(again.totals().grandTotal, s.totals().grandTotal);
            QCOMPARE(again.majorCosts.at(1).name, QStringLiteral("B"));
        }
    }

    // A count of -1 stands for no result at all, which the test tells apart from a real count by
    // its sign.
    void liveTripCounts_data() {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<int>("kt");
        QTest::addColumn<int>("fnv");
        // The second figure joins fnv and sino: 9 + 3 = 12.
        QTest::newRow("three fleets") << QByteArray(R"({"by_fleet":[
            {"fleet_slug":"kt","trip_count":14},{"fleet_slug":"fnv","trip_count":9},
            {"fleet_slug":"sino","trip_count":3}]})")
                                      << 14 << 12;
        // Without by_fleet the result is empty rather than a pair of zeros.
        QTest::newRow("no list") << QByteArray(R"({"trips":[]})") << -1 << -1;
    }
    void liveTripCounts() {
        QFETCH(QByteArray, report);
        QFETCH(int, kt);
        QFETCH(int, fnv);
        const auto counts = S::tripCounts(json(report));
        QCOMPARE(counts.has_value(), kt >= 0);
        if (counts) {
            QCOMPARE(counts->first, kt);
            QCOMPARE(counts->second, fnv);
        }
    }

    // No standard amount is set, yet the body still lists all eleven categories in fixed order,
    // with zeros. Each cost carries both amount columns, with zero for the fleet it does not
    // belong to.
    void bodyCarriesElevenLinesAndOneFleetPerCost() {
        S s;
        s.majorCosts.append({QStringLiteral("Engine"), naira(120000), QStringLiteral("kt")});
        // 3050 kobo is 30.50 naira, which shows that the body sends naira with the fraction kept:
        // 30.5, not 3050.
        s.minorCosts.append(
            {QStringLiteral("Bulbs"), Money::from_kobo(3050), QStringLiteral("fnv")});
        const QJsonObject body = s.body(12, 2026);
        const QJsonArray lines = body["standard_lines"].toArray();
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines.first()["category"].toString(), QStringLiteral("minor_repair"));
        QCOMPARE(lines.last()["category"].toString(), QStringLiteral("extra_budget"));
        QCOMPARE(lines.at(3)["kt_amount"].toDouble(), 0.0);
        const QJsonObject major = body["major_costs"].toArray().first().toObject();
        QCOMPARE(major["kt_amount"].toDouble(), 120000.0);
        QCOMPARE(major["fnv_amount"].toDouble(), 0.0);
        const QJsonObject minor = body["minor_costs"].toArray().first().toObject();
        QCOMPARE(minor["kt_amount"].toDouble(), 0.0);
        QCOMPARE(minor["fnv_amount"].toDouble(), 30.5);
        // The arguments are week then year, but the key puts the year first.
        QCOMPARE(S::draftKey(12, 2026), QStringLiteral("retirement_draft_2026_12"));
    }
};

// The sheet needs no widgets, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestRetirementSheet)
#include "tst_retirement_sheet.moc"
