// The operational budget figures: subtotals, grand totals and variance, what a week loads from
// its saved report, the local draft or the preview, and the body a save sends.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "screens/reports/budget_sheet.h"

using namespace brenmoor::screens;
using brenmoor::common::Money;
using B = BudgetSheet;

namespace {

// Text that does not parse gives an empty object and no error, so a typing mistake in a test's
// JSON looks like missing members.
QJsonObject json(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object();
}

// Money is built from kobo, 100 to the naira: naira(5000) is 500000 kobo.
Money naira(qint64 n) {
    return Money::from_kobo(n * 100);
}

// One tripage actual is a string and the other a number on purpose; loading has to read both
// forms.
const QByteArray kPreview = R"({"week":12,"year":2026,"tripage_fnv_trips":8,
  "tripage_kt_trips":5,"tripage_fnv_actual":"41000","tripage_kt_actual":36000})";

}  // namespace

// Checks the sheet's arithmetic and its JSON without a screen or a service; every test starts from
// a fresh sheet.
class TestBudgetSheet : public QObject {
    Q_OBJECT

private slots:
    void totals_data() {
        QTest::addColumn<qint64>("extraActual");
        QTest::addColumn<qint64>("variance");
        QTest::newRow("over budget") << qint64(20000) << qint64(20000);
        QTest::newRow("on budget") << qint64(0) << qint64(0);
    }
    void totals() {
        QFETCH(qint64, extraActual);
        QFETCH(qint64, variance);
        B b;
        // One amount for each row, in the order of the row enumeration. The first five add up to
        // 450000 and all nine to 540000.
        const qint64 expected[] = {200000, 150000, 50000, 30000, 20000, 10000, 40000, 35000, 5000};
        for (int r = 0; r < B::RowCount; ++r)
            b.rows[r] = {naira(expected[r]), naira(expected[r])};
        // The extra item has an actual but no expected amount, so it alone makes the variance:
        // 560000 - 540000 = 20000 in the first case.
        b.extras.append({QStringLiteral("Tarpaulin"), {Money(), naira(extraActual)}});
        const B::Totals t = b.totals();
        QCOMPARE(t.operations.expected, naira(450000));
        QCOMPARE(t.budget.expected, naira(540000));
        QCOMPARE(t.grand.actual, naira(540000 + extraActual));
        QCOMPARE(t.variance, naira(variance));
    }

    // The order of precedence is saved report, then draft, then preview. A blank actual in a draft
    // falls back to the preview's 41000, while one missing from a saved report counts as 0 and
    // takes neither the preview's 36000 nor the draft's 100.
    void loading_data() {
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<bool>("withDraft");
        QTest::addColumn<qint64>("tripageFnvActual");
        QTest::addColumn<qint64>("tripageKtActual");
        QTest::addColumn<int>("trucks");
        QTest::newRow("neither") << QByteArray() << false << qint64(41000) << qint64(36000) << 0;
        QTest::newRow("draft without tripage actuals")
            << QByteArray() << true << qint64(41000) << qint64(100) << 3;
        QTest::newRow("saved report")
            << QByteArray(R"("existing_report":{"status":"draft","tripage_fnv_actual":7,
                   "repair_fnv_trucks":2,"extra_items":[{"name":"X","expected":1,"actual":2}]})")
            << true << qint64(7) << qint64(0) << 2;
    }
    void loading() {
        QFETCH(QByteArray, saved);
        QFETCH(bool, withDraft);
        QFETCH(qint64, tripageFnvActual);
        QFETCH(qint64, tripageKtActual);
        QFETCH(int, trucks);
        QByteArray preview = kPreview;
        // Position size - 1 is just before the closing brace, so the saved report becomes one more
        // member of the preview object.
        if (!saved.isEmpty())
            preview.insert(preview.size() - 1, "," + saved);
        const QJsonObject draft = json(R"({"tyres_expected":"500","tripage_kt_actual":100,
            "tripage_fnv_actual":"","repair_fnv_trucks":3,"extra_items":[]})");
        B b;
        // load() returns true only for the case with a saved report; a draft alone gives false.
        QCOMPARE(b.load(json(preview), withDraft ? std::optional<QJsonValue>(draft) : std::nullopt),
                 !saved.isEmpty());
        // The trip counts come from the preview in all three cases.
        QCOMPARE(b.fnvTrips, 8);
        QCOMPARE(b.ktTrips, 5);
        QCOMPARE(b.rows[B::TripageFnv].actual, naira(tripageFnvActual));
        QCOMPARE(b.rows[B::TripageKt].actual, naira(tripageKtActual));
        QCOMPARE(b.repairFnvTrucks, trucks);
        QCOMPARE(b.extras.size(), saved.isEmpty() ? 0 : 1);
    }

    void bodyAndDraft() {
        B b;
        b.rows[B::Ticket] = {naira(5000), Money::from_kobo(123)};
        b.repairKtTrucks = 4;
        b.extras.append({QStringLiteral("A"), {naira(1), naira(2)}});
        // An item without amounts is still sent, so the list must have two entries.
        b.extras.append({QStringLiteral("B"), {}});
        const QJsonObject body = b.body(12, 2026);
        QCOMPARE(body["week"].toInt(), 12);
        QCOMPARE(body["ticket_expected"].toDouble(), 5000.0);
        QCOMPARE(body["ticket_actual"].toDouble(), 1.23);
        QCOMPARE(body["tyres_actual"].toDouble(), 0.0);
        QCOMPARE(body["repair_kt_trucks"].toInt(), 4);
        const QJsonArray items = body["extra_items"].toArray();
        QCOMPARE(items.size(), 2);
        // sort_order counts from 1, so the item at index 1 has 2.
        QCOMPARE(items.at(1).toObject()["sort_order"].toInt(), 2);
        // Nine rows with an expected and an actual amount make 18, then come two truck counts, the
        // item list, and the week and year: 23 in all. This also catches a member that is missing
        // where the checks above would read it as 0.
        QCOMPARE(body.size(), 18 + 2 + 1 + 2);
        // A draft does not name its week inside; the week is in the key it is stored under, year
        // first.
        QVERIFY(!b.draft().contains(QStringLiteral("week")));
        QCOMPARE(B::draftKey(12, 2026), QStringLiteral("budget_draft_2026_12"));
    }
};

// No widgets are used, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestBudgetSheet)
#include "tst_budget_sheet.moc"
