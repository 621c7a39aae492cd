/*
 * Serves a flat array of JSON records to Qt views, computing each cell on demand from its row's
 * record through the functions of its column. The columns are fixed at construction, while the
 * rows change as a whole through setRecords(), which setResult() feeds with the rows of a cached
 * answer. Views then ask role by role, and an optional function that a column lacks yields an
 * invalid value.
 */
#include "frame/controls/record_table_model.h"

#include "frame/format/json_fields.h"

#include <QJsonValue>

namespace brenmoor::frame {

namespace {

// Shared by cells and heads so that both line up: an Amount column left at the default left
// alignment is right-aligned in both.
Qt::Alignment alignmentOf(const TableColumn& column) {
    if (column.kind == ColumnKind::Amount || column.kind == ColumnKind::Number)
        return Qt::AlignRight | Qt::AlignVCenter;
    return column.alignment;
}

}  // namespace

RecordTableModel::RecordTableModel(QList<TableColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

void RecordTableModel::setRecords(const QJsonArray& records) {
    // The reset clears the views' selection and the fixed columns' widths, so callers give the
    // widths back with keepColumnWidths().
    beginResetModel();
    records_ = records;
    endResetModel();
}

void RecordTableModel::setResult(const QVariant& result) {
    setRecords(answerRows(result));
}

QJsonObject RecordTableModel::record(int row) const {
    // A row out of range, such as -1 for no current row, gives an empty object.
    if (row < 0 || row >= records_.size())
        return {};
    return records_.at(row).toObject();
}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(records_.size());
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
    // A valid index has no negative row or column, so the upper ends are all that is left to
    // check.
    if (!index.isValid() || index.row() >= records_.size() || index.column() >= columns_.size())
        return {};
    const TableColumn& column = columns_.at(index.column());
    // An array entry that is not an object becomes an empty record here, yet still counts as a
    // row.
    const QJsonObject rec = records_.at(index.row()).toObject();
    switch (role) {
        case Qt::DisplayRole:
            return column.display ? column.display(rec) : QVariant();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignmentOf(column));
        case Qt::ToolTipRole:
            return column.toolTip ? QVariant(column.toolTip(rec)) : QVariant();
        case RecordRole:
            return rec;
        case KindRole:
            return int(column.kind);
        case ToneRole:
            return column.tone ? QVariant(column.tone(rec)) : QVariant();
        case SubtextRole:
            return column.subtext ? QVariant(column.subtext(rec)) : QVariant();
        case RowKeyRole:
            return recordId(rec);
        case TotalRowRole:
            // Without a setTotalRows() function this is false for every row.
            return totalRow_ && totalRow_(rec);
        default:
            return {};
    }
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The flag lets a view open the column's delegate. This class does not override setData(), and
    // the base version stores nothing.
    if (index.isValid() && index.column() < columns_.size() && columns_.at(index.column()).editable)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return columns_.at(section).header.toUpper();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(columns_.at(section)));
    if (role == KindRole)
        return int(columns_.at(section).kind);
    return {};
}

}  // namespace brenmoor::frame
