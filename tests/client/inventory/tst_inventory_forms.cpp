/*
 * Checks the inventory code that sits beneath the widgets: number and form validation, request
 * bodies, display texts, month arithmetic, and the report's query, CSV and print output. Most
 * tests are table driven: Qt Test first calls the slot ending in _data to fill named columns, then
 * runs the slot of the same name once per row, which fetches them by that name and type. The form
 * tests flatten the error list to "field:message" joined with semicolons and compare request
 * bodies as compact JSON text. No service takes part, so each result follows from the values in
 * the row and the default locale set in initTestCase.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTest>

#include "screens/inventory/category_form.h"
#include "screens/inventory/inventory_labels.h"
#include "screens/inventory/item_form.h"
#include "screens/inventory/monthly_report.h"
#include "screens/inventory/number_rules.h"
#include "screens/inventory/stock_movement_form.h"

using namespace brenmoor;
using namespace brenmoor::screens;

namespace {

// Text that does not parse gives a null document and so an empty object. A typo in one of the
// literals therefore shows up as failed comparisons further on, not as a parse error here.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// QJsonObject keeps its keys sorted, so the expected strings list them alphabetically whatever
// order the form inserted them in. A key that was left out and a key set to null also stay
// distinct in this text.
QString compact(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

}  // namespace

class TestInventoryForms : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function. It fixes what a default-constructed
    // QLocale gives, so separators and month names taken from it do not vary with the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // An empty message means the text is accepted. The minimum is passed as text and appears in
    // the message as given: "0.01" yields "Must be at least 0.01", while "0" yields "Must be at
    // least 0".
    void numberRules_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("least");
        QTest::addColumn<QString>("message");
        // The minimum itself is allowed; the bound is inclusive.
        QTest::newRow("0.01 at least 0.01") << "0.01"
                                            << "0.01"
                                            << "";
        QTest::newRow("0 below 0.01") << "0"
                                      << "0.01"
                                      << "Must be at least 0.01";
        QTest::newRow("-1 below 0.01") << "-1"
                                       << "0.01"
                                       << "Must be at least 0.01";
        // 1.005 lies above the minimum, so the limit on decimals is the rule that refuses it.
        QTest::newRow("three decimals") << "1.005"
                                        << "0.01"
                                        << "Use at most two decimals";
        // Three digits follow the point, but the value is 2.5, which fits into two decimals.
        // Counting typed digits instead would refuse it.
        QTest::newRow("trailing zeros count not") << "2.500"
                                                  << "0"
                                                  << "";
        QTest::newRow("negative cost") << "-0.5"
                                       << "0"
                                       << "Must be at least 0";
        QTest::newRow("words") << "ten"
                               << "0"
                               << "Must be a number";
        // Group separators are refused even though the locale set in initTestCase groups with
        // commas. Text filled into a number field must therefore be ungrouped.
        QTest::newRow("grouped") << "1,000"
                                 << "0"
                                 << "Must be a number";
        // Blank text passes because requiring a value is a separate rule: a movement reports an
        // empty quantity itself, while an item takes an empty quantity as 0.
        QTest::newRow("blank passes") << "  "
                                      << "0"
                                      << "";
    }
    void numberRules() {
        QFETCH(QString, typed);
        QFETCH(QString, least);
        QFETCH(QString, message);
        QCOMPARE(NumberRules::check(typed, least), message);
    }

    // A row with errors leaves its body empty, since the test builds a body only for values that
    // pass.
    void stockMovement_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("unitCost");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<QString>("body");
        // The column holds int, and the test casts it back to StockDirection, so the enum itself
        // need not be a column type.
        const int in = int(StockDirection::In);
        const int out = int(StockDirection::Out);
        // One error is expected here, not two: an empty quantity is reported as required and not
        // also as below the minimum.
        QTest::newRow("empty quantity") << ""
                                        << "" << in << "quantity:Quantity is required"
                                        << "";
        // A movement has to move something, so 0 fails here, although the item form accepts 0 as
        // an opening quantity.
        QTest::newRow("zero refused") << "0"
                                      << "" << in << "quantity:Must be at least 0.01"
                                      << "";
        QTest::newRow("minus refused") << "-1"
                                       << "" << in << "quantity:Must be at least 0.01"
                                       << "";
        // An empty cost leaves the key out of the body; sending 0 instead would state a cost of
        // nothing. The issued_to value that the test sets is dropped too, because this row is a
        // stock in.
        QTest::newRow("0.01 sent, empty cost left out") << "0.01"
                                                        << "" << in << ""
                                                        << R"({"quantity":0.01,"vendor":"Dunlop"})";
        QTest::newRow("cost sent") << "6"
                                   << "28000" << in << ""
                                   << R"({"quantity":6,"unit_cost":28000,"vendor":"Dunlop"})";
        QTest::newRow("issued to only on stock out")
            << "3"
            << "" << out << ""
            << R"({"issued_to":"Musa","quantity":3,"vendor":"Dunlop"})";
        // The error names the field by its JSON key, unit_cost, and not by the member name
        // unitCost.
        QTest::newRow("cost with three decimals")
            << "1"
            << "1.005" << in << "unit_cost:Use at most two decimals"
            << "";
    }
    // The vendor and the recipient are the same for each row. The spaces around "Dunlop" show that
    // the body is trimmed, and the recipient is set for both directions so that the stock-in rows
    // prove it is left out there.
    void stockMovement() {
        QFETCH(QString, quantity);
        QFETCH(QString, unitCost);
        QFETCH(int, direction);
        QFETCH(QString, errors);
        QFETCH(QString, body);
        MovementValues v;
        v.quantity = quantity;
        v.unitCost = unitCost;
        v.vendor = QStringLiteral(" Dunlop ");
        v.issuedTo = QStringLiteral("Musa");
        QStringList found;
        // The errors are joined in the order validate returns them, so that order is part of what
        // the rows check.
        for (const frame::FieldError& e : StockMovementForm::validate(v))
            found.append(e.field + QLatin1Char(':') + e.message);
        QCOMPARE(found.join(QLatin1Char(';')), errors);
        if (errors.isEmpty())
            QCOMPARE(compact(StockMovementForm::body(v, StockDirection(direction))), body);
    }

    // Also covers the prefilled cost: the number 26800 becomes the plain text "26800". Written as
    // "26,800" it would not pass NumberRules::check.
    void stockMovementTitles() {
        QCOMPARE(StockMovementForm::title(StockDirection::In), QStringLiteral("Stock In"));
        QCOMPARE(StockMovementForm::title(StockDirection::Out), QStringLiteral("Stock Out"));
        QCOMPARE(StockMovementForm::forItem(object(R"({"unit_cost":26800})")).unitCost,
                 QStringLiteral("26800"));
    }

    // The category id 2 and the SKU are set in the test itself, which is why they appear in each
    // expected body without having a column.
    void itemForm_data() {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("unitCost");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<QString>("body");
        QTest::newRow("add with opening stock")
            << true << "Front Tyre"
            << "pieces"
            << "12"
            << "285000"
            << ""
            << R"({"category_id":2,"description":null,"name":"Front Tyre","quantity":12,"sku":"TYR-001","unit":"pieces","unit_cost":285000})";
        // Unlike a movement's empty cost, an item's empty numbers are sent as 0 and their keys
        // stay in the body.
        QTest::newRow("empty numbers are 0")
            << true << "Front Tyre"
            << "pieces"
            << ""
            << ""
            << ""
            << R"({"category_id":2,"description":null,"name":"Front Tyre","quantity":0,"sku":"TYR-001","unit":"pieces","unit_cost":0})";
        // The 99 must not reach the body: when editing, the quantity key is left out altogether,
        // not sent unchanged.
        QTest::newRow("edit sends no quantity")
            << false << "Front Tyre"
            << "pieces"
            << "99"
            << "1.5"
            << ""
            << R"({"category_id":2,"description":null,"name":"Front Tyre","sku":"TYR-001","unit":"pieces","unit_cost":1.5})";
        // Both problems are reported in one pass, and a name made of a space counts as empty.
        QTest::newRow("name and unit required") << true << " "
                                                << ""
                                                << "0"
                                                << "0"
                                                << "name:Name is required;unit:Unit is required"
                                                << "";
        QTest::newRow("negative opening stock") << true << "X"
                                                << "kg"
                                                << "-1"
                                                << "0"
                                                << "quantity:Must be at least 0"
                                                << "";
        // The same -1 that fails when adding passes here, because validate skips the quantity when
        // adding is false. Otherwise a user would be stopped by a field that is not on the form.
        QTest::newRow("edit ignores the hidden quantity") << false << "X"
                                                          << "kg"
                                                          << "-1"
                                                          << "0"
                                                          << ""
                                                          << "";
    }
    void itemForm() {
        QFETCH(bool, adding);
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(QString, quantity);
        QFETCH(QString, unitCost);
        QFETCH(QString, errors);
        QFETCH(QString, body);
        ItemValues v;
        v.name = name;
        v.unit = unit;
        v.quantity = quantity;
        v.unitCost = unitCost;
        v.categoryId = 2;
        v.sku = QStringLiteral("TYR-001");
        QStringList found;
        for (const frame::FieldError& e : ItemForm::validate(v, adding))
            found.append(e.field + QLatin1Char(':') + e.message);
        QCOMPARE(found.join(QLatin1Char(';')), errors);
        // The guard looks at the expected body, not at the errors, because the last row has
        // neither: it checks validation alone.
        if (!body.isEmpty())
            QCOMPARE(compact(ItemForm::body(v, adding)), body);
    }

    // A category that is no longer active opens as "No category": saved so, it is cleared.
    void itemInInactiveCategory() {
        const QJsonObject item = object(
            R"({"id":4,"name":"Side Mirror","category_id":6,"sku":null,"unit":"pieces",
                "quantity":0,"unit_cost":18000,"description":null})");
        // The second argument lists the category ids the form can offer. Category 6 is not in {1,
        // 2}, so it becomes 0, and body turns 0 into null; with {6} it is kept.
        const ItemValues open = ItemForm::fromRecord(item, {1, 2});
        QCOMPARE(open.categoryId, 0);
        QVERIFY(ItemForm::body(open, false).value(QStringLiteral("category_id")).isNull());
        QCOMPARE(ItemForm::fromRecord(item, {6}).categoryId, 6);
        QCOMPARE(open.unitCost, QStringLiteral("18000"));
        // isNull is false for an absent key, so this also proves that sku is present in the body
        // with an explicit null.
        QVERIFY(ItemForm::body(open, false).value(QStringLiteral("sku")).isNull());
    }

    // value(0) returns a default error when the list is empty, so a lost validation fails the
    // comparison without reading past the end. The body trims the name and turns an empty
    // description into null, not into an empty string.
    void categoryForm() {
        QCOMPARE(CategoryForm::validate({QStringLiteral(" "), QString()}).value(0).message,
                 QStringLiteral("Name is required"));
        QCOMPARE(compact(CategoryForm::body({QStringLiteral(" Tyres "), QString()})),
                 QStringLiteral(R"({"description":null,"name":"Tyres"})"));
    }

    void labels_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tone");
        QTest::newRow("in") << "stock_in"
                            << "Stock In"
                            << "green";
        QTest::newRow("out") << "stock_out"
                             << "Stock Out"
                             << "red";
        QTest::newRow("adjustment") << "adjustment"
                                    << "Adjustment"
                                    << "blue";
        // A type without a label of its own is shown as it came, in gray, so a new kind of
        // movement still gets readable text.
        QTest::newRow("other") << "count_fix"
                               << "count_fix"
                               << "gray";
    }
    void labels() {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(QString, tone);
        QCOMPARE(InventoryLabels::movementText(type), text);
        QCOMPARE(InventoryLabels::movementTone(type), tone);
    }

    // Amounts are quantity times unit cost: 3 x 26,800 gives ₦80,400.00.
    void figures_data() {
        QTest::addColumn<QString>("movement");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("notes");
        QTest::newRow("issue") << R"({"quantity":3,"unit_cost":26800,"notes":"Brakes"})"
                               << "3"
                               << "₦80,400.00"
                               << "Brakes";
        // Numbers may arrive as text. 1250.5 x 100.01 is 125,062.505, and the half kobo rounds up
        // to .51. Without notes, the reference takes their place.
        QTest::newRow("thousandths")
            << R"({"quantity":"1250.5","unit_cost":"100.01","reference":"PO-1"})"
            << "1,250.5"
            << "₦125,062.51"
            << "PO-1";
        QTest::newRow("no cost") << R"({"quantity":2,"unit_cost":null})"
                                 << "2"
                                 << "-"
                                 << "-";
        // A cost of 0 reads like no cost at all, a dash and not ₦0.00. Notes made of spaces count
        // as empty, and with no reference to fall back on they become a dash too.
        QTest::newRow("zero cost") << R"({"quantity":2,"unit_cost":0,"notes":"  "})"
                                   << "2"
                                   << "-"
                                   << "-";
    }
    void figures() {
        QFETCH(QString, movement);
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        QFETCH(QString, notes);
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid while object() parses it.
        const QJsonObject m = object(movement.toUtf8().constData());
        QCOMPARE(InventoryLabels::quantity(m.value(QStringLiteral("quantity"))), quantity);
        QCOMPARE(InventoryLabels::ledgerAmount(m), amount);
        QCOMPARE(InventoryLabels::ledgerNotes(m), notes);
    }

    // Zero and below count as out of stock, also when the number comes as text, while as little as
    // 0.001 is still stock. In the value check the row comes to 4 x 2,500 = 10,000, so ₦11,500.00
    // can only come from total_stock_value.
    void outOfStockAndValue() {
        QVERIFY(InventoryLabels::isOutOfStock(object(R"({"quantity":0})")));
        QVERIFY(InventoryLabels::isOutOfStock(object(R"({"quantity":"-1.5"})")));
        QVERIFY(!InventoryLabels::isOutOfStock(object(R"({"quantity":0.001})")));
        // The service's figure over the whole filtered store, however the rows of the page add up.
        QCOMPARE(
            InventoryLabels::stockValue(object(
                R"({"data":[{"quantity":4,"unit_cost":2500}],"total_stock_value":"11500.00"})")),
            QStringLiteral("₦11,500.00"));
        QCOMPARE(InventoryLabels::stockValue(object(R"({"total_stock_value":1250300.5})")),
                 QStringLiteral("₦1,250,300.50"));
        // An answer without a total reads as zero, so the caller needs no check of its own.
        QCOMPARE(InventoryLabels::stockValue({}), QStringLiteral("₦0.00"));
    }

    void dates() {
        // Office time (UTC+1), though the tests run on a machine in New York.
        QCOMPARE(InventoryLabels::historyDate(QStringLiteral("2025-03-05T13:30:00Z")),
                 QStringLiteral("Mar 05, 14:30"));
        // 23:30 UTC on March 4 is 00:30 on March 5 in the office, so the day moves on as well. The
        // text is month, day, year, without leading zeros.
        QCOMPARE(InventoryLabels::ledgerDate(QStringLiteral("2025-03-04T23:30:00Z")),
                 QStringLiteral("3.5.2025"));
    }

    void months_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("forward");
        // January and December are the rows where the year has to change along with the month.
        QTest::newRow("January") << 1 << 2025 << "December 2024"
                                 << "February 2025";
        QTest::newRow("December") << 12 << 2025 << "November 2025"
                                  << "January 2026";
        QTest::newRow("March") << 3 << 2025 << "February 2025"
                               << "April 2025";
    }
    void months() {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(QString, back);
        QFETCH(QString, forward);
        const ReportMonth m{month, year};
        QCOMPARE(m.previous().label(), back);
        QCOMPARE(m.next().label(), forward);
        // Going forward and back must return to the same month, also across the turn of the year.
        QCOMPARE(m.next().previous(), m);
    }

    void reportQueryAndFile() {
        const ReportMonth march{3, 2025};
        // Empty filters add no parameters, which leaves the two that name the month.
        QCOMPARE(MonthlyReport::query(march, QString(), QString()).size(), 2);
        // The order of the parameters is fixed: the type comes third and the search text fourth,
        // after those for the month.
        const QueryParams q =
            MonthlyReport::query(march, QStringLiteral("stock_out"), QStringLiteral("tyre"));
        QCOMPARE(q.value(2).second.toString(), QStringLiteral("stock_out"));
        QCOMPARE(q.value(3).second.toString(), QStringLiteral("tyre"));
        // The month is padded to two digits, so file names sort by date.
        QCOMPARE(MonthlyReport::csvFileName(march), QStringLiteral("inventory-ledger-2025-03.csv"));
        const QJsonArray movements = QJsonDocument::fromJson(R"([
            {"type":"stock_out","quantity":3,"unit_cost":26800,"created_at":"2025-03-05T13:30:00Z",
             "item":{"name":"Brake Pads"},"issued_to":"Musa, Bello","reference":"JOB-1"},
            {"type":"adjustment","quantity":4,"unit_cost":null,"created_at":"2025-03-01T08:00:00Z",
             "item":{"name":"Brake Pads"},"notes":"Opening stock"}])")
                                         .array();
        const QList<QVariantList> rows = MonthlyReport::csvRows(movements);
        QCOMPARE(rows.size(), 2);
        // Rows and header are built separately; equal widths keep each value under its heading.
        QCOMPARE(rows[0].size(), MonthlyReport::csvHeader().size());
        QCOMPARE(rows[0][0].toString(), QStringLiteral("2025-03-05"));
        // The CSV carries 3 x 26,800 as a bare number, without the currency sign or group
        // separators the ledger shows, so a spreadsheet can calculate with it.
        QCOMPARE(rows[0][6].toString(), QStringLiteral("80400.00"));
        QCOMPARE(rows[0][9].toString(), QStringLiteral("Stock Out"));
        QCOMPARE(rows[0][10].toString(), QStringLiteral("JOB-1"));
        // With a null cost the cell is empty, where the ledger on screen shows a dash.
        QCOMPARE(rows[1][6].toString(), QString());
        // The page takes the summary and the movements from one answer object, and the print time
        // comes from the caller. The dash and the naira sign are expected as HTML entities, so
        // they do not depend on the encoding of the page.
        const QString html = MonthlyReport::printHtml(
            QJsonObject{
                {QStringLiteral("summary"), object(R"({"total_received":0,"total_received_value":0,
                                    "total_issued":3,"total_issued_value":80400})")},
                {QStringLiteral("movements"), movements}},
            march, QString(), QDateTime(QDate(2025, 4, 1), QTime(9, 0)));
        QVERIFY(html.contains(QStringLiteral("Inventory Ledger &mdash; March 2025")));
        QVERIFY(html.contains(QStringLiteral("&#8358;80,400.00")));
        QVERIFY(html.contains(QStringLiteral("Musa, Bello")));
    }
};

// Supplies main() for this test class. The class is declared in a .cpp file, so the moc output has
// to be included after it.
QTEST_MAIN(TestInventoryForms)
#include "tst_inventory_forms.moc"
