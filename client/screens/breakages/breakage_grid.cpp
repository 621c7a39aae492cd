/*
 * Keeps one week's trip product rows as JSON next to the working values typed for them, and
 * derives the grid's texts, tones, totals and save bodies from both. Rows are addressed by
 * position, but values and busy marks are keyed by trip product id, so an edit stays with its row
 * when a refetch moves it. Products and rows may be set in either order, since each reads the
 * values again. Computed figures are not stored: they are worked out from the current values
 * whenever they are asked for. The column numbers used for texts and tones must match the lists in
 * columns().
 */
#include "screens/breakages/breakage_grid.h"

#include "common/money_format.h"
#include "frame/format/formatters.h"
#include "screens/breakages/breakage_entry_values.h"

#include <QJsonValue>

namespace brenmoor::screens {

namespace {

using common::Decimal;
using common::Money;
using frame::ColumnKind;

// Follows from the seven entries of tripColumns(), numbered 0 to 6, and has to change with them.
constexpr int kFirstFigure = 7;  // the columns before it describe the trip

// A missing key, a null or a number gives empty text.
QString textOf(const QJsonObject& row, const char* key) {
    return row.value(QLatin1String(key)).toString();
}

QString orDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

// Ids may come as text or as numbers. Text keeps all 64 bits, while a double is exact only up to
// 2^53. A missing value gives 0, so callers that must tell "none" apart check for it first.
qint64 integerOf(const QJsonValue& v) {
    return v.isString() ? v.toString().toLongLong() : qint64(v.toDouble());
}

QString plain(Decimal d) {
    return QString::fromStdString(d.to_string());
}

// The trip's columns, shared by both modes.
QList<GridColumn> tripColumns() {
    return {{QStringLiteral("Date"), std::nullopt, ColumnKind::Date},
            {QStringLiteral("Truck"), std::nullopt, ColumnKind::Code},
            {QStringLiteral("Driver"), std::nullopt, ColumnKind::Name},
            {QStringLiteral("Customer"), std::nullopt, ColumnKind::Text},
            {QStringLiteral("Location"), std::nullopt, ColumnKind::Text},
            {QStringLiteral("Shipment NO"), std::nullopt, ColumnKind::Code},
            {QStringLiteral("Product"), std::nullopt, ColumnKind::Text}};
}

GridColumn entry(const char* head, EntryField field) {
    return {QString::fromUtf8(head), field, ColumnKind::Number};
}

GridColumn count(const char* head) {
    return {QString::fromUtf8(head), std::nullopt, ColumnKind::Number};
}

GridColumn money(const char* head) {
    return {QString::fromUtf8(head), std::nullopt, ColumnKind::Amount};
}

GridColumn status() {
    return {QString(), std::nullopt, ColumnKind::Badge};
}

// Negative totals are a credit to the driver (green); positive totals are owed (red).
QString creditTone(Money m, bool total) {
    // Zero has no tone. With total false, a positive amount has none either and only a credit is
    // coloured.
    if (m < Money{})
        return QStringLiteral("green");
    if (total && Money{} < m)
        return QStringLiteral("red");
    return {};
}

}  // namespace

// Each list is built on the first call and then shared. A column's place is its number in
// cellText() and cellTone(), so inserting one here shifts the cases there: bottles use 0 to 25 and
// cans 0 to 23, the status column last in both.
const QList<GridColumn>& BreakageGrid::columns(BreakageMode mode) {
    static const QList<GridColumn> bottle = [] {
        QList<GridColumn> c = tripColumns();
        c += {count("Qty"),
              entry("Cust. Reject", EntryField::CustomerReject),
              count("Qty/Crate"),
              count("Qty Rejected"),
              entry("Full Bottle", EntryField::FullBottleReturn),
              count("Shortage"),
              entry("Allowance", EntryField::Allowance),
              count("Total Allow."),
              entry("Crates Short.", EntryField::CratesShortage),
              entry("Empties Short.", EntryField::EmptiesShortage),
              count("Short/Crate"),
              count("Price/Qty"),
              money("Content Net"),
              money("Allow. Price"),
              money("Crates Val"),
              money("Empties Val"),
              entry("Driver Debt", EntryField::DriverDebt),
              money("Total Breakages"),
              status()};
        return c;
    }();
    // Cans reuse the stored fields under other heads: Good Return is FullBottleReturn and Damaged
    // is CratesShortage. EmptiesShortage has no cell, as setEntry() computes it for can rows.
    static const QList<GridColumn> can = [] {
        QList<GridColumn> c = tripColumns();
        c += {entry("Customer Reject", EntryField::CustomerReject),
              count("Qty Rejected (Units)"),
              count("Drivers Return"),
              entry("Good Return", EntryField::FullBottleReturn),
              entry("Damaged", EntryField::CratesShortage),
              money("Shortage (Debited)"),
              count("Missing"),
              entry("Allowance (Cases)", EntryField::Allowance),
              money("Prices"),
              money("Unit Price"),
              money("Drivers Breakages"),
              money("Total Breakages"),
              money("Allowance (Naira)"),
              money("Total Driver Breakages"),
              entry("Driver Debt", EntryField::DriverDebt),
              money("Total Net Debt"),
              status()};
        return c;
    }();
    return mode == BreakageMode::Bottle ? bottle : can;
}

QString BreakageGrid::countText(Decimal value) {
    // Tested after rounding, so 0.004 shows the dash and -0.004 does not become a bracketed zero.
    if (value.rounded(2).is_zero())
        return QStringLiteral("\u2014");
    // The sign is taken off before formatting and shown as brackets: -12.5 becomes (12.5).
    const bool negative = value < Decimal{};
    const QString text =
        QString::fromStdString(common::format_grouped(negative ? -value : value, 0, 2));
    return negative ? QStringLiteral("(%1)").arg(text) : text;
}

QString BreakageGrid::moneyText(Money value) {
    if (value.is_zero())
        return QStringLiteral("\u2014");
    const bool negative = value < Money{};
    // The naira sign goes inside the brackets: -250 becomes (₦250.00), always with two decimals.
    const QString text = QStringLiteral("\u20a6") + QString::fromStdString(common::format_grouped(
                                                        negative ? -value : value, 2, 2));
    return negative ? QStringLiteral("(%1)").arg(text) : text;
}

// Week 7 of 2030 gives bottle_breakages_week7_2030.csv; the week number is not padded.
QString BreakageGrid::fileName(BreakageMode mode, int week, int year) {
    return QStringLiteral("%1_breakages_week%2_%3.csv")
        .arg(mode == BreakageMode::Bottle ? QStringLiteral("bottle") : QStringLiteral("can"))
        .arg(week)
        .arg(year);
}

QString BreakageGrid::emptyText(BreakageMode mode) {
    return QStringLiteral("No trips found for this week (%1)")
        .arg(mode == BreakageMode::Bottle ? QStringLiteral("Bottles") : QStringLiteral("Cans"));
}

void BreakageGrid::setProducts(const QJsonArray& products) {
    products_.clear();
    for (const auto& p : products) {
        const QJsonObject product = p.toObject();
        // If an id occurs twice, the later product wins.
        products_.insert(integerOf(product.value(QLatin1String("id"))), product);
    }
    // Prices take part in reading a can row's empties shortage, so the values are read again when
    // the products change.
    readValues(true);
}

void BreakageGrid::setRows(const QJsonArray& rows) {
    rows_.clear();
    for (const auto& r : rows)
        rows_.append(r.toObject());
    readValues(true);
}

// The products stay, since they do not belong to a week. The busy marks must go along with the
// values they protect.
void BreakageGrid::clear() {
    rows_.clear();
    values_.clear();
    busy_.clear();
}

// Rebuilds the values from the stored entries. With keepBusy, a row being edited keeps what was
// typed: if 5 was typed where 3 is stored, it stays 5.
void BreakageGrid::readValues(bool keepBusy) {
    // Collected in a new hash, so values of rows that are no longer in the week drop out.
    QHash<qint64, BreakageFigures::Values> read;
    for (int i = 0; i < rows_.size(); ++i) {
        const qint64 id = tripProductIdOf(rows_.at(i));
        // A busy mark alone is not enough: without earlier values there is nothing to keep, and
        // the stored entry is read.
        if (keepBusy && busy_.contains(id) && values_.contains(id)) {
            read.insert(id, values_.value(id));
            continue;
        }
        // A row without a stored entry gives an empty object here, which reads as six zeros.
        read.insert(id, BreakageEntryValues::fromEntry(
                            rows_.at(i).value(QLatin1String("breakage")).toObject(), pricesOf(i)));
    }
    values_ = read;
}

// Gives positions in rows_, in the service's order. Each row falls into exactly one mode, so the
// two lists never overlap.
QList<int> BreakageGrid::rowsOf(BreakageMode mode) const {
    QList<int> list;
    for (int i = 0; i < rows_.size(); ++i) {
        if (modeOf(i) == mode)
            list.append(i);
    }
    return list;
}

// Searches from the start; -1 tells the caller that the row is no longer in the week.
int BreakageGrid::indexOf(qint64 tripProductId) const {
    for (int i = 0; i < rows_.size(); ++i) {
        if (tripProductIdOf(rows_.at(i)) == tripProductId)
            return i;
    }
    return -1;
}

qint64 BreakageGrid::tripProductIdOf(const QJsonObject& row) {
    return integerOf(row.value(QLatin1String("trip_product_id")));
}

// A row's "id" is that of the trip and is shared by all products of the trip, so it cannot
// identify a row; trip_product_id does that.
qint64 BreakageGrid::tripIdOf(int index) const {
    return integerOf(rows_.at(index).value(QLatin1String("id")));
}

// Worked out from the prices each time, so a row can change mode when the product list arrives or
// a bottle price becomes 0.
BreakageMode BreakageGrid::modeOf(int index) const {
    return BreakageFigures::isCanRow(pricesOf(index)) ? BreakageMode::Can : BreakageMode::Bottle;
}

std::optional<BreakageFigures::Prices> BreakageGrid::pricesOf(int index) const {
    const QJsonValue id = rows_.at(index).value(QLatin1String("product_id"));
    // Checked before the lookup, because integerOf() would turn a missing id into 0 and search for
    // that product.
    if (id.isNull() || id.isUndefined())
        return std::nullopt;
    return BreakageEntryValues::pricesOf(products_.value(integerOf(id)));
}

BreakageFigures::Values BreakageGrid::values(int index) const {
    // An id without values gives a default set and adds nothing to the hash.
    return values_.value(tripProductIdOf(rows_.at(index)));
}

void BreakageGrid::setEntry(int index, EntryField field, const QString& text) {
    // A reference into values_, so the assignments below change the stored working values
    // directly.
    BreakageFigures::Values& v = values_[tripProductIdOf(rows_.at(index))];
    switch (field) {
        case EntryField::CustomerReject:
            v.customerReject = BreakageEntryValues::typedCount(text);
            break;
        case EntryField::FullBottleReturn:
            v.fullBottleReturn = BreakageEntryValues::typedCount(text);
            break;
        case EntryField::Allowance:
            v.allowance = BreakageEntryValues::typedCount(text);
            break;
        case EntryField::CratesShortage:
            v.cratesShortage = BreakageEntryValues::typedCount(text);
            break;
        case EntryField::EmptiesShortage:
            v.emptiesBottleShortage = BreakageEntryValues::typedCount(text);
            break;
        case EntryField::DriverDebt:
            v.driverDebt = BreakageEntryValues::typedAmount(text);
            break;
    }
    // A can row's missing units depend on reject, good return and damaged, so they are worked out
    // after the new value is in. With 24 to a case, 2 cases rejected, 40 good and 3 damaged leave
    // 48 - 43 = 5; with 50 good the result is 0, not -5. Anything set as EmptiesShortage on a can
    // row is replaced here.
    const std::optional<BreakageFigures::Prices> prices = pricesOf(index);
    if (BreakageFigures::isCanRow(prices))
        v.emptiesBottleShortage = BreakageFigures::missingUnits(prices, v);
}

// Avoids countText() and moneyText(), whose dash, brackets and naira sign the entry cell's
// validator would refuse.
QString BreakageGrid::entryText(int index, EntryField field) const {
    const BreakageFigures::Values v = values(index);
    switch (field) {
        case EntryField::CustomerReject:
            return plain(v.customerReject);
        case EntryField::FullBottleReturn:
            return plain(v.fullBottleReturn);
        case EntryField::Allowance:
            return plain(v.allowance);
        case EntryField::CratesShortage:
            return plain(v.cratesShortage);
        case EntryField::EmptiesShortage:
            return plain(v.emptiesBottleShortage);
        case EntryField::DriverDebt:
            return plain(Decimal::from_money(v.driverDebt));
    }
    return {};
}

QString BreakageGrid::cellText(int index, BreakageMode mode, int column) const {
    const QJsonObject& r = rows_.at(index);
    const GridColumn& col = columns(mode).at(column);
    // Entry columns are answered first, which is why their numbers, such as 8 and 11 for bottles,
    // are absent from the cases below.
    if (col.entry)
        return entryText(index, *col.entry);
    // Columns 0 to 6 are the same in both modes and need no prices, so they are settled before any
    // figure is computed.
    switch (column) {
        case 0:
            return frame::formatDayMonth(textOf(r, "date"));
        case 1:
            return orDash(textOf(r, "truck_no"));
        case 2:
            return orDash(textOf(r, "driver_name"));
        case 3:
            return textOf(r, "customer");
        case 4:
            return textOf(r, "location");
        case 5:
            return textOf(r, "waybill_number");
        case 6:
            return orDash(textOf(r, "product_name"));
        default:
            break;
    }
    if (column == statusColumn(mode))
        return {};
    const auto prices = pricesOf(index);
    const BreakageFigures::Values v = values(index);
    if (mode == BreakageMode::Bottle) {
        // Example with 12 to a crate: 2 crates rejected are 24 bottles; less 10 full ones the
        // shortage is 14, less an allowance of 0.5 crate (6 bottles) 8 remain. At 6000 a crate a
        // bottle is 500, so the content net is 4000.
        const BreakageFigures::Bottle b = BreakageFigures::bottle(prices, v);
        switch (column) {
            case kFirstFigure:
                // The quantity comes from the trip row itself, not from the breakage figures.
                return frame::numberText(r.value(QLatin1String("quantity")).toVariant());
            case 9:
                return countText(b.qtyPerCrate);
            case 10:
                return countText(b.qtyRejected);
            case 12:
                return countText(b.shortage);
            case 14:
                return countText(b.totalAllowance);
            case 17:
                return countText(b.shortPerCrate);
            case 18:
                // A price, but shown as a count: no naira sign and up to two decimals.
                return countText(b.pricePerQty);
            case 19:
                return moneyText(b.contentNet);
            case 20:
                return moneyText(b.allowancePrice);
            case 21:
                return moneyText(b.cratesValue);
            case 22:
                return moneyText(b.emptiesValue);
            case 24:
                return moneyText(b.totalBreakages);
            default:
                return {};
        }
    }
    // Example with 24 to a case at 4800, so 200 a unit: 2 cases rejected are 48 units; 40 good and
    // 3 damaged make a return of 43 and leave 5 missing. The damaged units debit 600 and the total
    // breakages are (3 + 5) × 200 = 1600.
    const BreakageFigures::Can c = BreakageFigures::can(prices, v);
    switch (column) {
        case 8:
            return countText(c.qtyRejected);
        case 9:
            return countText(c.driversReturn);
        case 12:
            return moneyText(c.shortageDebited);
        case 13:
            return countText(c.missing);
        case 15:
            return moneyText(c.prices);
        case 16:
            return moneyText(c.unitPrice);
        case 17:
            return moneyText(c.driversBreakages);
        case 18:
            return moneyText(c.totalBreakages);
        case 19:
            return moneyText(c.allowanceNaira);
        case 20:
            return moneyText(c.totalDriverBreakages);
        case 22:
            return moneyText(c.totalNetDebt);
        default:
            return {};
    }
}

// Tones go by the same column numbers and figures as cellText(), so the two must be changed
// together.
QString BreakageGrid::cellTone(int index, BreakageMode mode, int column) const {
    const auto prices = pricesOf(index);
    const BreakageFigures::Values v = values(index);
    if (mode == BreakageMode::Bottle) {
        const BreakageFigures::Bottle b = BreakageFigures::bottle(prices, v);
        // Content net is only an interim amount: a credit turns green, while a positive one stays
        // plain, unlike the total in column 24.
        if (column == 19)
            return creditTone(b.contentNet, false);
        if (column == 24)
            return creditTone(b.totalBreakages, true);
        return {};
    }
    const BreakageFigures::Can c = BreakageFigures::can(prices, v);
    switch (column) {
        case 17:
            return creditTone(c.driversBreakages, false);
        case 18:
            return creditTone(c.totalBreakages, true);
        case 20:
            return creditTone(c.totalDriverBreakages, true);
        case 22:
            return creditTone(c.totalNetDebt, true);
        default:
            return {};
    }
}

// Compares a row with the one before it in the same mode, so rows of the other mode in between do
// not matter. Trips 5, 5, 6 give false, false, true; the first row and a row of another mode give
// false. It relies on a trip's rows standing together.
bool BreakageGrid::startsTrip(int index, BreakageMode mode) const {
    const QList<int> list = rowsOf(mode);
    const qsizetype at = list.indexOf(index);
    return at > 0 && tripIdOf(list.at(at - 1)) != tripIdOf(index);
}

BreakageGrid::Totals BreakageGrid::totals(BreakageMode mode) const {
    Totals t;
    QSet<qint64> trips;
    for (int i : rowsOf(mode)) {
        // The set counts a trip once however many products it has, whereas withData counts rows:
        // one trip with two stored entries gives 1 trip and 2 with data.
        trips.insert(tripIdOf(i));
        // Looks at the stored entry, so a row typed in for the first time counts only after it has
        // been saved and fetched again.
        if (rows_.at(i).value(QLatin1String("breakage")).isObject())
            ++t.withData;
        const auto prices = pricesOf(i);
        // For cans the driver debt is included through the net debt.
        t.value += mode == BreakageMode::Bottle
                       ? BreakageFigures::bottle(prices, values(i)).totalBreakages
                       : BreakageFigures::can(prices, values(i)).totalNetDebt;
    }
    t.trips = int(trips.size());
    return t;
}

// Without a product there is nothing to store the entry under; the empty result tells the caller
// to send nothing. Otherwise the body holds the working values as they are now.
std::optional<QJsonObject> BreakageGrid::saveBody(int index) const {
    const QJsonValue product = rows_.at(index).value(QLatin1String("product_id"));
    if (product.isNull() || product.isUndefined())
        return std::nullopt;
    return BreakageEntryValues::saveBody(integerOf(product), values(index));
}

// A mark, not a counter: setting it twice still needs only one call to lift it. readValues() is
// where it takes effect.
void BreakageGrid::setBusy(qint64 tripProductId, bool busy) {
    if (busy)
        busy_.insert(tripProductId);
    else
        busy_.remove(tripProductId);
}

}  // namespace brenmoor::screens
