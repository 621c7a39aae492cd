/*
 * Presents the rows of one mode of a BreakageGrid to a Qt table view. The model keeps a list of
 * grid indexes, so a table row is first translated to a grid row and its content is then read live
 * from the grid. The owner changes the grid first and then tells the model: show() when rows or
 * mode changed, rowChanged() or allChanged() when only figures did. Save progress is held here by
 * trip product id, apart from the grid.
 */
#include "screens/breakages/breakage_grid_model.h"

#include "frame/controls/record_table_model.h"

namespace brenmoor::screens {

// The grid is held by reference and must outlive the model. The table is empty until the first
// show().
BreakageGridModel::BreakageGridModel(const BreakageGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {}

// The indexes are a snapshot and go stale once the grid's rows are replaced. With grid rows
// bottle, can, bottle, showing bottles stores {0, 2}, so tableRow(2) is 1 and tableRow(1) is -1.
void BreakageGridModel::show(BreakageMode mode) {
    beginResetModel();
    mode_ = mode;
    rows_ = grid_.rowsOf(mode);
    endResetModel();
}

// The whole row is announced because one entry can alter several worked-out figures. A row of the
// other mode gives -1 and is skipped.
void BreakageGridModel::rowChanged(int gridIndex) {
    const int row = tableRow(gridIndex);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void BreakageGridModel::allChanged() {
    // Without rows the last index would be row -1, which is no valid range to announce.
    if (!rows_.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Keyed by id and not by row, so the mark survives a show() that moves the row.
void BreakageGridModel::setSaving(qint64 tripProductId, bool saving) {
    if (saving)
        saving_.insert(tripProductId);
    else
        saving_.remove(tripProductId);
    statusChanged(tripProductId);
}

void BreakageGridModel::setSaved(qint64 tripProductId, bool saved) {
    if (saved)
        saved_.insert(tripProductId);
    else
        saved_.remove(tripProductId);
    statusChanged(tripProductId);
}

void BreakageGridModel::statusChanged(qint64 tripProductId) {
    const int row = tableRow(grid_.indexOf(tripProductId));
    if (row >= 0) {
        const QModelIndex cell = index(row, BreakageGrid::statusColumn(mode_));
        emit dataChanged(cell, cell);
    }
}

// Takes a table row. A running save wins over an earlier "Saved" mark when both are set. The tone
// in data() depends on the leading check mark, so the two must change together.
QString BreakageGridModel::statusText(int row) const {
    const qint64 id = BreakageGrid::tripProductIdOf(grid_.row(rows_.at(row)));
    if (saving_.contains(id))
        return QStringLiteral("Saving\u2026");
    if (saved_.contains(id))
        return QStringLiteral("\u2713 Saved");
    return {};
}

// A table has no child rows, so a valid parent gets 0, as Qt expects of flat models.
int BreakageGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int BreakageGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(BreakageGrid::columns(mode_).size());
}

QVariant BreakageGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const int at = rows_.at(index.row());
    const bool status = index.column() == BreakageGrid::statusColumn(mode_);
    const frame::ColumnKind kind = BreakageGrid::columns(mode_).at(index.column()).kind;
    switch (role) {
        case Qt::DisplayRole:
            return status ? statusText(index.row()) : grid_.cellText(at, mode_, index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(kind == frame::ColumnKind::Number ||
                                               kind == frame::ColumnKind::Amount
                                           ? Qt::AlignRight | Qt::AlignVCenter
                                           : Qt::AlignLeft | Qt::AlignVCenter);
        case frame::RecordRole:
            return grid_.row(at);
        case frame::RowKeyRole:
            return BreakageGrid::tripProductIdOf(grid_.row(at));
        case frame::HeavyRuleRole:
            // True where the next table row belongs to another trip: for trips 7, 7, 9 only the
            // second row gets it. The table's last row has no successor and gets none. This needs
            // a trip's rows to stand together.
            return index.row() + 1 < rows_.size() &&
                   grid_.tripIdOf(rows_.at(index.row() + 1)) != grid_.tripIdOf(at);
        case frame::KindRole:
            return int(kind);
        case frame::ToneRole:
            if (status) {
                return statusText(index.row()).startsWith(QChar(0x2713)) ? QStringLiteral("green")
                                                                         : QStringLiteral("blue");
            }
            return grid_.cellTone(at, mode_, index.column());
        default:
            return {};
    }
}

// Only columns bound to an entry field can be edited; worked-out figures and the status column
// cannot.
Qt::ItemFlags BreakageGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && BreakageGrid::columns(mode_).at(index.column()).entry)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant BreakageGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The range check must come before the at() calls below, which need a valid section.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const frame::ColumnKind kind = BreakageGrid::columns(mode_).at(section).kind;
    if (role == Qt::DisplayRole)
        return BreakageGrid::columns(mode_).at(section).head.toUpper();
    // Heads of figures stand over their figures, as in every other table.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(kind == frame::ColumnKind::Number ||
                                           kind == frame::ColumnKind::Amount
                                       ? Qt::AlignRight | Qt::AlignVCenter
                                       : Qt::AlignLeft | Qt::AlignVCenter);
    if (role == frame::KindRole)
        return int(BreakageGrid::columns(mode_).at(section).kind);
    return {};
}

}  // namespace brenmoor::screens
