/*
 * Turns one mode of a week's grid into the heads and cells of a CSV file. The heads and the row
 * cells are listed separately, so both lists must keep the same order and length: 25 columns for
 * bottles, 23 for cans. A line starts with seven trip fields read from the row's JSON, followed by
 * the working values and the figures that BreakageFigures derives from them and the prices. The
 * grid is only read, and no state is kept between calls.
 */
#include "screens/breakages/breakage_grid_csv.h"

#include "common/money_format.h"
#include "frame/format/formatters.h"

#include <QJsonValue>

namespace brenmoor::screens {

namespace {

using common::Decimal;
using common::Money;

// A key that is missing or holds something other than a string gives an empty cell.
QString csvText(const QJsonObject& row, const char* key) {
    return row.value(QLatin1String(key)).toString();
}

QString csvPlain(Decimal d) {
    return QString::fromStdString(d.to_string());
}

QString csvTwo(Decimal d) {
    return QString::fromStdString(d.to_string(2));
}

// Having both overloads lets rows() write csvTwo() for a Decimal or a Money figure alike; the
// Decimal one asks for two places itself, while this one takes Money's own text.
QString csvTwo(Money m) {
    return QString::fromStdString(m.to_string());
}

}  // namespace

QStringList BreakageGridCsv::header(BreakageMode mode) {
    // Index 5 stays blank here because its head differs by mode; rows() puts waybill_number in
    // that place for both.
    const QStringList trip{QStringLiteral("Date"),     QStringLiteral("Truck"),
                           QStringLiteral("Driver"),   QStringLiteral("Customer"),
                           QStringLiteral("Location"), QString(),
                           QStringLiteral("Product")};
    QStringList head = trip;
    if (mode == BreakageMode::Bottle) {
        head[5] = QStringLiteral("Shipment");
        head += QStringList{"Qty",           "Cust. Reject",   "Qty/Crate",  "Qty Rejected",
                            "Full Bottle",   "Shortage",       "Allowance",  "Total Allow.",
                            "Crates Short.", "Empties Short.", "Short/Qty",  "Price/Qty",
                            "Content Net",   "Allow. Price",   "Crates Val", "Empties Val",
                            "Driver Debt",   "Total Breakages"};
        return head;
    }
    head[5] = QStringLiteral("Shipment NO");
    head += QStringList{"CUSTOMER REJECT",
                        "QUANTITY REJECTED IN UNITS",
                        "DRIVERS RETURN",
                        "GOOD PRODUCTS",
                        "TOTAL DAMAGED",
                        "SHORTAGE(DEBITED)",
                        "MISSING",
                        "ALLOWANCE",
                        "PRICES",
                        "UNIT PRICE",
                        "DRIVERS BREAKAGES",
                        "TOTAL BREAKAGES",
                        "ALLOWANCE IN UNIT",
                        "TOTAL DRIVER BREAKAGES",
                        "Driver Debt",
                        "TOTAL NET DEBT"};
    return head;
}

// Lines follow the order of rowsOf(). Entries typed but not yet stored are exported too, because
// values() returns the working values.
QList<QVariantList> BreakageGridCsv::rows(const BreakageGrid& grid, BreakageMode mode) {
    QList<QVariantList> out;
    for (int i : grid.rowsOf(mode)) {
        const QJsonObject& r = grid.row(i);
        QVariantList cells{csvText(r, "date"),        csvText(r, "truck_no"),
                           csvText(r, "driver_name"), csvText(r, "customer"),
                           csvText(r, "location"),    csvText(r, "waybill_number"),
                           csvText(r, "product_name")};
        // The optional is handed on as it is, so a row without prices still gets its line.
        const auto prices = grid.pricesOf(i);
        const BreakageFigures::Values v = grid.values(i);
        // Converted to Decimal so that csvPlain() writes it instead of Money's own text; both
        // modes place it just before their last column.
        const QString debt = csvPlain(Decimal::from_money(v.driverDebt));
        if (mode == BreakageMode::Bottle) {
            const BreakageFigures::Bottle b = BreakageFigures::bottle(prices, v);
            // The quantity comes from the service's row, while the rest of this block are entries
            // or figures. These 18 cells must stay in step with the bottle heads.
            cells += QVariantList{frame::numberText(r.value(QLatin1String("quantity")).toVariant()),
                                  csvPlain(v.customerReject),
                                  csvPlain(b.qtyPerCrate),
                                  csvPlain(b.qtyRejected),
                                  csvPlain(v.fullBottleReturn),
                                  csvPlain(b.shortage),
                                  csvPlain(v.allowance),
                                  csvPlain(b.totalAllowance),
                                  csvPlain(v.cratesShortage),
                                  csvPlain(v.emptiesBottleShortage),
                                  csvPlain(b.shortPerCrate),
                                  csvTwo(b.pricePerQty),
                                  csvTwo(b.contentNet),
                                  csvTwo(b.allowancePrice),
                                  csvTwo(b.cratesValue),
                                  csvTwo(b.emptiesValue),
                                  debt,
                                  csvTwo(b.totalBreakages)};
        } else {
            const BreakageFigures::Can c = BreakageFigures::can(prices, v);
            // Can rows reuse fields named for bottles: fullBottleReturn goes under GOOD PRODUCTS
            // and cratesShortage under TOTAL DAMAGED. These 16 cells must stay in step with the
            // can heads.
            cells += QVariantList{csvPlain(v.customerReject),
                                  csvPlain(c.qtyRejected),
                                  csvPlain(c.driversReturn),
                                  csvPlain(v.fullBottleReturn),
                                  csvPlain(v.cratesShortage),
                                  csvTwo(c.shortageDebited),
                                  csvPlain(c.missing),
                                  csvPlain(v.allowance),
                                  csvPlain(Decimal::from_money(c.prices)),
                                  csvTwo(c.unitPrice),
                                  csvTwo(c.driversBreakages),
                                  csvTwo(c.totalBreakages),
                                  csvTwo(c.allowanceNaira),
                                  csvTwo(c.totalDriverBreakages),
                                  debt,
                                  csvTwo(c.totalNetDebt)};
        }
        out.append(cells);
    }
    return out;
}

}  // namespace brenmoor::screens
