#pragma once

#include <QAbstractTableModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <functional>

#include "frame/list/column_kind.h"

namespace brenmoor::frame {

// One column of a record list: its head and how a record shows in it.
struct TableColumn {
    QString header{};
    std::function<QVariant(const QJsonObject&)> display{};
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Optional hover text of the cell.
    std::function<QString(const QJsonObject&)> toolTip = nullptr;
    // What the column holds: decides its width, alignment and how its cells are drawn.
    ColumnKind kind = ColumnKind::Text;
    // Badge columns: the colour tone of a record's pill ("green", "gray", ...).
    std::function<QString(const QJsonObject&)> tone = nullptr;
    // Name columns: a muted second line under the name (a product's description).
    std::function<QString(const QJsonObject&)> subtext = nullptr;
    // Cells edited in place through the column's delegate (a select, a time, a count).
    bool editable = false;
};

// The roles a list model answers beside the display text.
enum ListRole {
    RecordRole = Qt::UserRole,  // the whole record of a row
    KindRole,                   // the column's ColumnKind (as int), on cells and heads
    ToneRole,                   // a badge cell's tone; "muted" on a text cell
    SubtextRole,                // the muted second line of a name cell
    RowKeyRole,                 // what names a row across refreshes (the record's id)
    HeavyRuleRole,              // true: a heavier rule under the row ends a group (a trip)
    TotalRowRole,               // true: the row totals the rows above it (strong weight)
};

// The rows of a list screen, as the service sent them, under the screen's columns. Heads are
// shown in upper case. RecordRole (Qt::UserRole) gives the whole record of a row; amounts and
// numbers are right-aligned whatever the column says.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit RecordTableModel(QList<TableColumn> columns, QObject* parent = nullptr);

    void setRecords(const QJsonArray& records);
    // Takes a cached result: a page object (its `data` array) or a plain array.
    void setResult(const QVariant& result);
    QJsonObject record(int row) const;
    const QJsonArray& records() const { return records_; }
    // Which records total the rows above them (a month's sums under its weeks).
    void setTotalRows(std::function<bool(const QJsonObject&)> isTotal) {
        totalRow_ = std::move(isTotal);
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<TableColumn> columns_;
    QJsonArray records_;
    std::function<bool(const QJsonObject&)> totalRow_;
};

}  // namespace brenmoor::frame
