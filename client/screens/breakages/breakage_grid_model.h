#pragma once

// The exact-number headers use C++20 concepts, which moc cannot parse; it needs none of them.
#ifndef Q_MOC_RUN
#include "screens/breakages/breakage_grid.h"
#endif

#include <QAbstractTableModel>
#include <QSet>

namespace brenmoor::screens {

// The rows of one mode of a BreakageGrid under that mode's columns, in the roles the shared
// table draws from; the last row of each trip carries the heavier rule. The status column reads
// "Saving…" while a row's save runs and "Saved" for a moment after it succeeded.
class BreakageGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    BreakageGridModel(const BreakageGrid& grid, QObject* parent = nullptr);

    BreakageMode mode() const { return mode_; }
    // Shows the rows of `mode` afresh (the rows or the mode changed).
    void show(BreakageMode mode);
    // The figures of one grid row changed (typed, saved or read again).
    void rowChanged(int gridIndex);
    void allChanged();
    // The grid row shown on table row `row`.
    int gridIndex(int row) const { return rows_.at(row); }
    int tableRow(int gridIndex) const { return int(rows_.indexOf(gridIndex)); }

    void setSaving(qint64 tripProductId, bool saving);
    void setSaved(qint64 tripProductId, bool saved);
    QString statusText(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The entry cells are typed in place.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void statusChanged(qint64 tripProductId);

    const BreakageGrid& grid_;
    BreakageMode mode_ = BreakageMode::Bottle;
    QList<int> rows_;
    QSet<qint64> saving_;
    QSet<qint64> saved_;
};

}  // namespace brenmoor::screens
