#pragma once

#include "frame/list/column_kind.h"
#include "screens/breakages/breakage_figures.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace brenmoor::screens {

enum class BreakageMode { Bottle, Can };

// The six fields a row's cells enter.
enum class EntryField {
    CustomerReject,
    FullBottleReturn,
    Allowance,
    CratesShortage,
    EmptiesShortage,
    DriverDebt
};

// One column of the weekly grid: an entered field or a figure worked out from them.
struct GridColumn {
    QString head;
    std::optional<EntryField> entry;
    frame::ColumnKind kind = frame::ColumnKind::Number;
};

// The rows of one week's breakage entry and their working values: what the office has typed
// (or what was stored), kept per trip product so a row being typed in or saved is never
// overwritten by rows arriving from the service. Everything the grid, its cards and its CSV
// files show is read from here.
class BreakageGrid {
public:
    struct Totals {
        int trips = 0;        // distinct trips of the mode
        int withData = 0;     // rows with a stored entry
        common::Money value;  // Total Breakages / Total Net Debt over the working values
    };

    static const QList<GridColumn>& columns(BreakageMode mode);
    // The unlabelled status column is the last one of either mode.
    static int statusColumn(BreakageMode mode) { return int(columns(mode).size()) - 1; }

    // "—" for 0; the absolute value with up to two decimals, grouped, in parentheses below 0.
    static QString countText(common::Decimal value);
    // "—" for 0; "₦" and the absolute value with two decimals, grouped; "(₦1,250.00)" below 0.
    static QString moneyText(common::Money value);
    static QString fileName(BreakageMode mode, int week, int year);
    // "No trips found for this week (Bottles)".
    static QString emptyText(BreakageMode mode);

    // The product list (prices by id); the working values of rows that are not busy are read
    // again from their stored entries.
    void setProducts(const QJsonArray& products);
    // The week's rows as the service sent them.
    void setRows(const QJsonArray& rows);
    // Forgets the week (another week was chosen).
    void clear();

    int rowCount() const { return int(rows_.size()); }
    const QJsonObject& row(int index) const { return rows_.at(index); }
    // Indexes of the rows of one mode, in the order received (a trip's rows together).
    QList<int> rowsOf(BreakageMode mode) const;
    int indexOf(qint64 tripProductId) const;
    static qint64 tripProductIdOf(const QJsonObject& row);
    BreakageMode modeOf(int index) const;
    std::optional<BreakageFigures::Prices> pricesOf(int index) const;
    BreakageFigures::Values values(int index) const;

    // A typed cell; a can row's empties shortage follows.
    void setEntry(int index, EntryField field, const QString& text);
    // The text an entry cell starts with.
    QString entryText(int index, EntryField field) const;
    // A cell of the grid as shown, and its colour tone ("green", "red" or none).
    QString cellText(int index, BreakageMode mode, int column) const;
    QString cellTone(int index, BreakageMode mode, int column) const;
    // Whether the row is the first of its trip (a heavier rule separates trips).
    bool startsTrip(int index, BreakageMode mode) const;

    Totals totals(BreakageMode mode) const;

    // PUT body of a row; none when the row has no product.
    std::optional<QJsonObject> saveBody(int index) const;
    qint64 tripIdOf(int index) const;

    // Rows whose working values outlive arriving data: a save is pending or running.
    void setBusy(qint64 tripProductId, bool busy);
    bool isBusy(qint64 tripProductId) const { return busy_.contains(tripProductId); }

private:
    void readValues(bool keepBusy);

    QList<QJsonObject> rows_;
    QHash<qint64, QJsonObject> products_;
    QHash<qint64, BreakageFigures::Values> values_;
    QSet<qint64> busy_;
};

}  // namespace brenmoor::screens
