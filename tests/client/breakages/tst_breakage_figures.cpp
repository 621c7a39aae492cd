// The weekly breakage grid's live figures on the worked examples and the edge cases the office
// meets, and the bodies its rows save.
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "screens/breakages/breakage_entry_values.h"

using brenmoor::common::Decimal;
using brenmoor::common::Money;
using brenmoor::screens::BreakageEntryValues;
using brenmoor::screens::BreakageFigures;

namespace {

// The parse result is dereferenced unchecked, so pass only literals that are valid numbers. Input
// that may be malformed goes through typedCount and typedAmount instead.
Decimal dec(const char* text) {
    return *Decimal::parse(text);
}
Money naira(const char* text) {
    return *Money::parse(text);
}
// Comparing text pins the printed form as well as the value: money keeps two decimals, as in
// "3200.00", while a count prints as "16" or "-8".
QString money(Money m) {
    return QString::fromStdString(m.to_string());
}
QString count(Decimal d) {
    return QString::fromStdString(d.to_string());
}

// The fields are units per crate, product price, crate price and bottle price. The bottle price
// decides the kind of row: 60 makes this one a bottle row, and the 0 below makes the other a can
// row.
const BreakageFigures::Prices kStarLager{dec("12"), naira("9600"), naira("1500"), naira("60")};
const BreakageFigures::Prices kMaltaCan{dec("24"), naira("7200"), naira("0"), naira("0")};

// Arguments follow the field order of Values. For a can row the fourth one, crates, carries the
// damaged units.
BreakageFigures::Values values(const char* reject, const char* fullReturn, const char* allowance,
                               const char* crates, const char* empties, const char* debt) {
    return {dec(reject), dec(fullReturn), dec(allowance), dec(crates), dec(empties), naira(debt)};
}

}  // namespace

// The figures are pure functions of prices and values, so the tests need no service, grid or event
// loop.
class TestBreakageFigures : public QObject {
    Q_OBJECT

private slots:
    // The first six columns are what the office types and the other five are the figures expected
    // from them. They are strings so that the inputs can pass through the same parsing as typed
    // text.
    void bottleRow_data() {
        QTest::addColumn<QString>("reject");
        QTest::addColumn<QString>("fullReturn");
        QTest::addColumn<QString>("allowance");
        QTest::addColumn<QString>("crates");
        QTest::addColumn<QString>("empties");
        QTest::addColumn<QString>("debt");
        QTest::addColumn<QString>("shortage");
        QTest::addColumn<QString>("shortPerCrate");
        QTest::addColumn<QString>("contentNet");
        QTest::addColumn<QString>("allowancePrice");
        QTest::addColumn<QString>("total");
        // Star Lager 60cl, q 12, P 9,600, C 1,500, B 60.
        QTest::newRow("worked example") << "3"
                                        << "20"
                                        << "1"
                                        << "2"
                                        << "10"
                                        << "500"
                                        << "16"
                                        << "4"
                                        << "3200.00"
                                        << "9600.00"
                                        << "7300.00";
        // More full bottles back than rejected: a credit, shown negative.
        QTest::newRow("full bottles above rejected") << "1"
                                                     << "20"
                                                     << "0"
                                                     << "0"
                                                     << "0"
                                                     << "0"
                                                     << "-8"
                                                     << "-8"
                                                     << "-6400.00"
                                                     << "0.00"
                                                     << "-6400.00";
        // With nothing typed each of these figures is a plain zero, without a minus sign or a
        // blank.
        QTest::newRow("empty row") << "0"
                                   << "0"
                                   << "0"
                                   << "0"
                                   << "0"
                                   << "0"
                                   << "0"
                                   << "0"
                                   << "0.00"
                                   << "0.00"
                                   << "0.00";
    }
    void bottleRow() {
        QFETCH(QString, reject);
        QFETCH(QString, fullReturn);
        QFETCH(QString, allowance);
        QFETCH(QString, crates);
        QFETCH(QString, empties);
        QFETCH(QString, debt);
        QFETCH(QString, shortage);
        QFETCH(QString, shortPerCrate);
        QFETCH(QString, contentNet);
        QFETCH(QString, allowancePrice);
        QFETCH(QString, total);
        // Reads the text with the typed-text helpers and not with dec(), so this test covers the
        // way from a cell's text to its figures. The order must match Values, since nothing in the
        // initialiser names the fields.
        const auto v = BreakageFigures::Values{
            BreakageEntryValues::typedCount(reject),    BreakageEntryValues::typedCount(fullReturn),
            BreakageEntryValues::typedCount(allowance), BreakageEntryValues::typedCount(crates),
            BreakageEntryValues::typedCount(empties),   BreakageEntryValues::typedAmount(debt)};
        QVERIFY(!BreakageFigures::isCanRow(kStarLager));
        // For the worked example, 3 crates of 12 are 36 bottles, less 20 returned is a shortage of
        // 16, less an allowance of 1 crate leaves 4. At 800 a bottle that is 3,200. Adding 2
        // crates at 1,500, 10 empties at 60 and the debt of 500 gives 7,300.
        const auto b = BreakageFigures::bottle(kStarLager, v);
        QCOMPARE(count(b.shortage), shortage);
        QCOMPARE(count(b.shortPerCrate), shortPerCrate);
        // Depends on the prices alone, 9,600 / 12, so it is the same for every data row, the empty
        // one included.
        QCOMPARE(count(b.pricePerQty), QStringLiteral("800"));
        QCOMPARE(money(b.contentNet), contentNet);
        // Shown for information: the 9,600 is not part of the total, because the allowance has
        // already lowered the bottles charged.
        QCOMPARE(money(b.allowancePrice), allowancePrice);
        QCOMPARE(money(b.totalBreakages), total);
    }

    // Damaged stands before allowance here, the reverse of the order in Values, so the test body
    // has to swap them.
    void canRow_data() {
        QTest::addColumn<QString>("reject");
        QTest::addColumn<QString>("goodReturn");
        QTest::addColumn<QString>("damaged");
        QTest::addColumn<QString>("allowance");
        QTest::addColumn<QString>("rejected");
        QTest::addColumn<QString>("driversReturn");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("totalBreakages");
        QTest::addColumn<QString>("allowanceNaira");
        QTest::addColumn<QString>("totalDriver");
        // Malta Can 33cl, q 24, P 7,200: U 300.
        QTest::newRow("worked example") << "2"
                                        << "10"
                                        << "5"
                                        << "0.5"
                                        << "48"
                                        << "15"
                                        << "33"
                                        << "11400.00"
                                        << "3600.00"
                                        << "7800.00";
        // 24 rejected against 30 returned would give -6, but missing units stop at 0, unlike a
        // bottle row's shortage, which may go negative. The 10 damaged units are still charged, 10
        // x 300 = 3,000.
        QTest::newRow("returns above rejected") << "1"
                                                << "20"
                                                << "10"
                                                << "0"
                                                << "24"
                                                << "30"
                                                << "0"
                                                << "3000.00"
                                                << "0.00"
                                                << "3000.00";
    }
    void canRow() {
        QFETCH(QString, reject);
        QFETCH(QString, goodReturn);
        QFETCH(QString, damaged);
        QFETCH(QString, allowance);
        QFETCH(QString, rejected);
        QFETCH(QString, driversReturn);
        QFETCH(QString, missing);
        QFETCH(QString, totalBreakages);
        QFETCH(QString, allowanceNaira);
        QFETCH(QString, totalDriver);
        // The damaged units go into the crates field, which a can row uses for them. Empties and
        // debt stay zero: the missing units are worked out from the other fields, not read from
        // the empties.
        const BreakageFigures::Values v{dec(reject.toLatin1()),
                                        dec(goodReturn.toLatin1()),
                                        dec(allowance.toLatin1()),
                                        dec(damaged.toLatin1()),
                                        Decimal{},
                                        Money{}};
        QVERIFY(BreakageFigures::isCanRow(kMaltaCan));
        // For the worked example, 2 cases of 24 are 48 units, less 10 good and 5 damaged leaves 33
        // missing. Missing and damaged are both charged, 38 x 300 = 11,400, and the allowance of
        // half a case takes off 3,600, which leaves 7,800.
        const auto c = BreakageFigures::can(kMaltaCan, v);
        QCOMPARE(count(c.qtyRejected), rejected);
        QCOMPARE(count(c.driversReturn), driversReturn);
        QCOMPARE(count(c.missing), missing);
        // The standalone function must agree with the figure inside can(), because its result is
        // what gets stored as the empties shortage.
        QCOMPARE(count(BreakageFigures::missingUnits(kMaltaCan, v)), missing);
        QCOMPARE(money(c.unitPrice), QStringLiteral("300.00"));
        QCOMPARE(money(c.totalBreakages), totalBreakages);
        QCOMPARE(money(c.allowanceNaira), allowanceNaira);
        QCOMPARE(money(c.totalDriverBreakages), totalDriver);
        // Equal to the driver's total here because the debt is zero.
        QCOMPARE(money(c.totalNetDebt), totalDriver);
    }

    // A product missing from the product list is a can row with every figure zero; its missing
    // units still count 24 to a case.
    void unknownProductIsAZeroCanRow() {
        // Even the typed debt of 100 adds nothing to the totals while the prices are unknown.
        const auto v = values("2", "10", "0", "5", "0", "100");
        QVERIFY(BreakageFigures::isCanRow(std::nullopt));
        QCOMPARE(money(BreakageFigures::can(std::nullopt, v).totalNetDebt), QStringLiteral("0.00"));
        QCOMPARE(money(BreakageFigures::bottle(std::nullopt, v).totalBreakages),
                 QStringLiteral("0.00"));
        // 2 x 24 - 10 - 5 = 33, with 24 standing in for the unknown case size.
        QCOMPARE(count(BreakageFigures::missingUnits(std::nullopt, v)), QStringLiteral("33"));
        // Having prices is not enough: 12 to a crate at 5,000 is still a can row when the bottle
        // price is 0.
        const BreakageFigures::Prices noBottle{dec("12"), naira("5000"), naira("0"), naira("0")};
        QVERIFY(BreakageFigures::isCanRow(noBottle));
    }

    void typedText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::newRow("number") << "12.5"
                                << "12.5";
        QTest::newRow("blanks around") << " 3 "
                                       << "3";
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("not a number") << "abc"
                                      << "0";
    }
    // Text that cannot be read gives 0 and not an error, so a half-typed cell never stops the live
    // figures.
    void typedText() {
        QFETCH(QString, typed);
        QFETCH(QString, value);
        QCOMPARE(count(BreakageEntryValues::typedCount(typed)), value);
    }

    // The stored entry becomes the working values; a can row's empties are the missing units.
    void workingValuesAndSaveBody() {
        // The stored empties are 0 on purpose. Loading must replace them with 2 x 24 - 10 - 5 =
        // 33, so a stale stored value does not survive for a can row.
        const QJsonObject stored{
            {"customer_reject", 2}, {"full_bottle_return", 10},     {"allowance", 0.5},
            {"crates_shortage", 5}, {"empties_bottle_shortage", 0}, {"driver_debt_payment", 250.5}};
        const auto v = BreakageEntryValues::fromEntry(stored, kMaltaCan);
        QCOMPARE(count(v.emptiesBottleShortage), QStringLiteral("33"));
        QCOMPARE(money(v.driverDebt), QStringLiteral("250.50"));
        const auto body = BreakageEntryValues::saveBody(7, v);
        // QJsonObject keeps its keys sorted, which makes the compact text stable enough to compare
        // byte for byte. It also pins the numbers as JSON numbers, not strings, and the replaced
        // 33 as the empties sent.
        QCOMPARE(QJsonDocument(body).toJson(QJsonDocument::Compact),
                 QByteArray("{\"allowance\":0.5,\"crates_shortage\":5,\"customer_reject\":2,"
                            "\"driver_debt_payment\":250.5,\"empties_bottle_shortage\":33,"
                            "\"full_bottle_return\":10,\"product_id\":7}"));
        // The prices come from a product record, and the total below repeats the worked bottle
        // example to show that each price reached its own field. A crate price swapped with a
        // bottle price would change the 7,300.
        const auto prices = BreakageEntryValues::pricesOf({{"quantity_per_crate", 12},
                                                           {"product_price", 9600},
                                                           {"crate_price", 1500},
                                                           {"bottle_price", 60}});
        // The presence check has to come first, since an absent price set counts as a can row.
        QVERIFY(prices && !BreakageFigures::isCanRow(prices));
        QCOMPARE(money(BreakageFigures::bottle(prices, values("3", "20", "1", "2", "10", "500"))
                           .totalBreakages),
                 QStringLiteral("7300.00"));
    }
};

// No application object is created, so a test added here must not depend on an event loop.
QTEST_APPLESS_MAIN(TestBreakageFigures)
#include "tst_breakage_figures.moc"
