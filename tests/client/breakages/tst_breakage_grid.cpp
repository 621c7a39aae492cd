// The weekly breakage grid: which rows count as bottle or can rows, how its cells read, the
// cards' totals, what survives arriving data while a row is typed in, and the CSV files.
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "screens/breakages/breakage_grid.h"
#include "screens/breakages/breakage_grid_csv.h"

using brenmoor::common::Decimal;
using brenmoor::common::Money;
using brenmoor::screens::BreakageGrid;
using brenmoor::screens::BreakageGridCsv;
using brenmoor::screens::BreakageMode;
using brenmoor::screens::EntryField;

namespace {

// The prices are per crate or case and per single crate and bottle: 9600 at 12 to a crate makes
// 800 for one unit.
QJsonObject product(int id, double q, double price, double crate, double bottle) {
    return {{"id", id},
            {"quantity_per_crate", q},
            {"product_price", price},
            {"crate_price", crate},
            {"bottle_price", bottle}};
}

// Star Lager (bottle), Malta Can (can), and a product priced without a bottle price.
QJsonArray products() {
    // Product 2 is a can because its bottle price is 0. Id 9, used further down, is left out on
    // purpose to stand for a product that was not fetched.
    return {product(1, 12, 9600, 1500, 60), product(2, 24, 7200, 0, 0)};
}

// Without a breakage the row carries null, meaning nothing saved. An undefined value is turned
// into null as well, since QJsonObject would otherwise drop the key altogether.
QJsonObject row(int trip, int tripProduct, int productId, const QJsonValue& breakage = {}) {
    return {{"id", trip},
            {"trip_product_id", tripProduct},
            {"product_id", productId},
            {"product_name", productId == 1 ? "Star Lager 60cl" : "Malta Can"},
            {"quantity", 120},
            {"date", "2026-03-10"},
            {"truck_no", "LAG-101"},
            {"driver_name", "Musa Bello"},
            {"customer", "Shoprite Lekki"},
            {"location", "Lekki"},
            {"waybill_number", QString("W-%1").arg(trip)},
            {"breakage", breakage.isUndefined() ? QJsonValue(QJsonValue::Null) : breakage}};
}

// The names are the service's and fit bottles. For cans the same fields carry other things:
// full_bottle_return the good units that came back, crates_shortage the damaged ones and
// empties_bottle_shortage the missing ones.
QJsonObject entry(double reject, double fullReturn, double allowance, double crates, double empties,
                  double debt) {
    return {{"customer_reject", reject},
            {"full_bottle_return", fullReturn},
            {"allowance", allowance},
            {"crates_shortage", crates},
            {"empties_bottle_shortage", empties},
            {"driver_debt_payment", debt}};
}

// Looks a column up by its exact heading, as the two modes have different columns; -1 means there
// is no such heading in that mode.
int column(BreakageMode mode, const QString& head) {
    const auto& columns = BreakageGrid::columns(mode);
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).head == head)
            return i;
    }
    return -1;
}

}  // namespace

class TestBreakageGrid : public QObject {
    Q_OBJECT

private slots:
    void countAndMoneyText_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("money");
        QTest::newRow("zero is a dash") << "0"
                                        << "\u2014"
                                        << "\u2014";
        QTest::newRow("grouped") << "1250"
                                 << "1,250"
                                 << "\u20a61,250.00";
        // A count keeps just the decimals it has, while money is filled up to two.
        QTest::newRow("up to two decimals") << "33.5"
                                            << "33.5"
                                            << "\u20a633.50";
        QTest::newRow("negative in parentheses") << "-1250"
                                                 << "(1,250)"
                                                 << "(\u20a61,250.00)";
    }
    void countAndMoneyText() {
        QFETCH(QString, value);
        QFETCH(QString, count);
        QFETCH(QString, money);
        // The parsed results are dereferenced without a check, so a value added to the rows above
        // must be a number that both parsers accept.
        QCOMPARE(BreakageGrid::countText(*Decimal::parse(value.toStdString())), count);
        QCOMPARE(BreakageGrid::moneyText(*Money::parse(value.toStdString())), money);
    }

    void rowsOfMode_data() {
        QTest::addColumn<int>("productId");
        QTest::addColumn<bool>("can");
        QTest::newRow("bottle price makes a bottle row") << 1 << false;
        QTest::newRow("no bottle price makes a can row") << 2 << true;
        QTest::newRow("a product not fetched is a can row") << 9 << true;
    }
    // Both modes are counted, which proves that a row lands in one of them and is not shown twice
    // or lost.
    void rowsOfMode() {
        QFETCH(int, productId);
        QFETCH(bool, can);
        BreakageGrid grid;
        grid.setProducts(products());
        grid.setRows({row(1, 10, productId)});
        QCOMPARE(grid.rowsOf(BreakageMode::Can).size(), can ? 1 : 0);
        QCOMPARE(grid.rowsOf(BreakageMode::Bottle).size(), can ? 0 : 1);
    }

    void unknownProductShowsNoFigures() {
        BreakageGrid grid;
        grid.setProducts(products());
        // The row does have an entry, so the dashes expected below come from the unknown product
        // and not from missing input.
        grid.setRows({row(1, 10, 9, entry(2, 10, 0, 5, 0, 0))});
        for (const char* head : {"Qty Rejected (Units)", "Missing", "Unit Price", "Total Net Debt"})
            QCOMPARE(grid.cellText(0, BreakageMode::Can, column(BreakageMode::Can, head)),
                     QStringLiteral("\u2014"));
        // Still the missing units at 24 to a case, saved as the empties shortage.
        QCOMPARE(grid.entryText(0, EntryField::EmptiesShortage), QStringLiteral("33"));
    }

    // Every row checks one cell of the same entry, so the figures build on one another: a change
    // to the entry or to product 1 means working all of them out again.
    void bottleCells_data() {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tone");
        // Worked example: reject 3, full return 20, allowance 1, crates 2, empties 10, debt 500.
        QTest::newRow("qty rejected") << "Qty Rejected"
                                      << "36"
                                      << "";
        // 36 rejected bottles less the 20 that came back full.
        QTest::newRow("shortage") << "Shortage"
                                  << "16"
                                  << "";
        // This fits an allowance counted in crates: 16 short less 1 crate of 12 leaves 4.
        QTest::newRow("short per crate") << "Short/Crate"
                                         << "4"
                                         << "";
        // 9600 for a crate of 12 is 800 a bottle, written without the currency sign.
        QTest::newRow("price per qty is a count") << "Price/Qty"
                                                  << "800"
                                                  << "";
        // The 4 bottles left after the allowance, at 800 each.
        QTest::newRow("content net") << "Content Net"
                                     << "\u20a63,200.00"
                                     << "";
        // 2 crates at 1,500; the empties below are 10 bottles at 60.
        QTest::newRow("crates") << "Crates Val"
                                << "\u20a63,000.00"
                                << "";
        QTest::newRow("empties") << "Empties Val"
                                 << "\u20a6600.00"
                                 << "";
        // 3,200 for content, 3,000 for crates and 600 for empties, with the driver's debt of 500
        // added on top and not taken off.
        QTest::newRow("total owed is red") << "Total Breakages"
                                           << "\u20a67,300.00"
                                           << "red";
        QTest::newRow("date day and month") << "Date"
                                            << "10 Mar"
                                            << "";
    }
    void bottleCells() {
        QFETCH(QString, head);
        QFETCH(QString, text);
        QFETCH(QString, tone);
        BreakageGrid grid;
        grid.setProducts(products());
        grid.setRows({row(1, 10, 1, entry(3, 20, 1, 2, 10, 500))});
        const int c = column(BreakageMode::Bottle, head);
        // Stops at a heading that is not found, before -1 is used as a column.
        QVERIFY(c >= 0);
        QCOMPARE(grid.cellText(0, BreakageMode::Bottle, c), text);
        QCOMPARE(grid.cellTone(0, BreakageMode::Bottle, c), tone);
    }

    // 1 crate is 12 bottles and 20 came back full, so the shortage is 12 - 20 = -8 and the net -8
    // × 800 = -6,400. Bottle figures may go below zero, and a negative net is toned green.
    void fullBottlesAboveRejectedAreACredit() {
        BreakageGrid grid;
        grid.setProducts(products());
        grid.setRows({row(1, 10, 1)});
        grid.setEntry(0, EntryField::CustomerReject, "1");
        grid.setEntry(0, EntryField::FullBottleReturn, "20");
        const int net = column(BreakageMode::Bottle, "Content Net");
        QCOMPARE(grid.cellText(0, BreakageMode::Bottle, column(BreakageMode::Bottle, "Shortage")),
                 QStringLiteral("(8)"));
        QCOMPARE(grid.cellText(0, BreakageMode::Bottle, net), QStringLiteral("(\u20a66,400.00)"));
        QCOMPARE(grid.cellTone(0, BreakageMode::Bottle, net), QStringLiteral("green"));
    }

    // The missing units of a can row follow from what is typed in its other cells: 2 cases of 24
    // are 48, and 48 - 10 - 5 = 33.
    void canEntryFollowsMissingUnits_data() {
        QTest::addColumn<QString>("goodReturn");
        QTest::addColumn<QString>("damaged");
        QTest::addColumn<QString>("missing");
        QTest::newRow("worked example") << "10"
                                        << "5"
                                        << "33";
        // 48 - 40 - 20 would be -12, but missing units stop at 0, unlike the shortage of a bottle
        // row, which turns into a credit.
        QTest::newRow("more back than rejected") << "40"
                                                 << "20"
                                                 << "0";
    }
    void canEntryFollowsMissingUnits() {
        QFETCH(QString, goodReturn);
        QFETCH(QString, damaged);
        QFETCH(QString, missing);
        BreakageGrid grid;
        grid.setProducts(products());
        grid.setRows({row(1, 10, 2)});
        grid.setEntry(0, EntryField::CustomerReject, "2");
        grid.setEntry(0, EntryField::FullBottleReturn, goodReturn);
        grid.setEntry(0, EntryField::CratesShortage, damaged);
        QCOMPARE(grid.entryText(0, EntryField::EmptiesShortage), missing);
        // The body must carry the worked-out figure too, although nobody typed it, so that what is
        // saved agrees with what the grid shows.
        const QJsonObject body = *grid.saveBody(0);
        QCOMPARE(body.value("empties_bottle_shortage").toDouble(), missing.toDouble());
        QCOMPARE(body.value("product_id").toInt(), 2);
    }

    void typedTextThatIsNoNumberCountsAsZero() {
        BreakageGrid grid;
        grid.setProducts(products());
        // Starts from a saved 3, so that reading 0 afterwards proves the text was taken as zero
        // and the old count was not kept.
        grid.setRows({row(1, 10, 1, entry(3, 0, 0, 0, 0, 0))});
        grid.setEntry(0, EntryField::CustomerReject, "");
        QCOMPARE(grid.entryText(0, EntryField::CustomerReject), QStringLiteral("0"));
        // A lone point is what a cell holds while somebody begins to type a decimal, so it has to
        // be accepted without an error.
        grid.setEntry(0, EntryField::CustomerReject, ".");
        QCOMPARE(grid.entryText(0, EntryField::CustomerReject), QStringLiteral("0"));
    }

    void totalsOverTheMode() {
        BreakageGrid grid;
        grid.setProducts(products());
        // Two bottle rows of one trip (one saved), one of another, and a can row.
        grid.setRows({row(1, 10, 1, entry(3, 20, 1, 2, 10, 500)), row(1, 11, 1),
                      row(2, 12, 1, entry(0, 0, 0, 0, 0, 250)),
                      row(2, 13, 2, entry(2, 10, 0.5, 5, 0, 0))});
        // The three bottle rows belong to two trips, and a trip with two rows counts once. Two of
        // the rows have an entry, one in each trip.
        const BreakageGrid::Totals bottle = grid.totals(BreakageMode::Bottle);
        QCOMPARE(bottle.trips, 2);
        QCOMPARE(bottle.withData, 2);
        // 7,300 from the worked example and 250 from the row that has nothing but a driver's debt;
        // the row without an entry adds nothing.
        QCOMPARE(QString::fromStdString(bottle.value.to_string()), QStringLiteral("7550.00"));
        const BreakageGrid::Totals can = grid.totals(BreakageMode::Can);
        QCOMPARE(can.trips, 1);
        // This fits 48 units less 10 good ones and an allowance of half a case, 12: the 26 left,
        // damaged ones included, at 7200 / 24 = 300 each make 7,800.
        QCOMPARE(QString::fromStdString(can.value.to_string()), QStringLiteral("7800.00"));
        // Row 2 is the first of trip 2, while row 1 is the second of trip 1.
        QVERIFY(grid.startsTrip(2, BreakageMode::Bottle));
        QVERIFY(!grid.startsTrip(1, BreakageMode::Bottle));
    }

    void busyRowKeepsWhatWasTyped_data() {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("reject");
        QTest::newRow("typed, save pending") << true << "5";
        QTest::newRow("idle row reads the service") << false << "1";
    }
    // Plays a reply that arrives after typing: 5 is typed, then the service reports 1. A busy row
    // keeps the 5; an idle one takes the service's figure.
    void busyRowKeepsWhatWasTyped() {
        QFETCH(bool, busy);
        QFETCH(QString, reject);
        BreakageGrid grid;
        grid.setProducts(products());
        grid.setRows({row(1, 10, 1)});
        grid.setEntry(0, EntryField::CustomerReject, "5");
        // A busy row is named by its trip product id, here 10, and not by its place in the grid,
        // so the mark still fits after the rows are set anew.
        grid.setBusy(10, busy);
        grid.setRows({row(1, 10, 1, entry(1, 0, 0, 0, 0, 0))});
        // New products must not undo the typing either, so they are set once more before the
        // check.
        grid.setProducts(products());
        QCOMPARE(grid.entryText(0, EntryField::CustomerReject), reject);
    }

    // With a null product_id there is nothing to save the row under, so saveBody gives no body and
    // a caller has to test for that before using it.
    void rowWithoutProductIsNotSaved() {
        BreakageGrid grid;
        QJsonObject r = row(1, 10, 1);
        r.insert("product_id", QJsonValue::Null);
        grid.setRows({r});
        QVERIFY(!grid.saveBody(0).has_value());
    }

    // The mode is carried as an int and turned back into a BreakageMode in the test. Both files
    // are written from one grid that holds a row of either kind.
    void csvFiles_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("last");
        QTest::newRow("bottle") << int(BreakageMode::Bottle) << "bottle_breakages_week11_2026.csv"
                                << 25 << "7300.00";
        QTest::newRow("can") << int(BreakageMode::Can) << "can_breakages_week11_2026.csv" << 23
                             << "7800.00";
    }
    void csvFiles() {
        QFETCH(int, mode);
        QFETCH(QString, file);
        QFETCH(int, columns);
        QFETCH(QString, last);
        const auto m = BreakageMode(mode);
        BreakageGrid grid;
        grid.setProducts(products());
        grid.setRows({row(1, 10, 1, entry(3, 20, 1, 2, 10, 500)),
                      row(2, 13, 2, entry(2, 10, 0.5, 5, 0, 0))});
        QCOMPARE(BreakageGrid::fileName(m, 11, 2026), file);
        QCOMPARE(BreakageGridCsv::header(m).size(), columns);
        const QList<QVariantList> rows = BreakageGridCsv::rows(grid, m);
        // The grid has two rows, but a file takes those of its own mode.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().size(), columns);
        // The file holds the full date and a plain total, where the screen shows 10 Mar and an
        // amount with currency sign and grouping.
        QCOMPARE(rows.first().first().toString(), QStringLiteral("2026-03-10"));
        QCOMPARE(rows.first().last().toString(), last);
    }

    // The breakage entry screen shows this text for a week without trips, and its own test
    // compares the bottle wording too, so a change here has to be made there as well.
    void emptyText() {
        QCOMPARE(BreakageGrid::emptyText(BreakageMode::Bottle),
                 QStringLiteral("No trips found for this week (Bottles)"));
        QCOMPARE(BreakageGrid::emptyText(BreakageMode::Can),
                 QStringLiteral("No trips found for this week (Cans)"));
    }
};

// Runs with a QCoreApplication and no GUI, which is enough because the grid and its CSV are tested
// without widgets; a test that builds a widget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestBreakageGrid)
#include "tst_breakage_grid.moc"
