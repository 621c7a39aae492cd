#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

namespace brenmoor::frame {
class DataTable;
class Look;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// Cells the shared row drawing has no word for, drawn over it: a whole row tinted by its record
// (the ledger's receipts green, issues red) and a figure in red (a quantity at or below zero).
// The table's own delegate still draws the cell and keeps the hover and the actions.
class InventoryCells : public QStyledItemDelegate {
    Q_OBJECT

public:
    // A colour token for the row's tint, or empty text for none.
    using RowTint = std::function<QString(const QJsonObject& record)>;
    // Whether a cell's figure is shown in red.
    using Alarm = std::function<bool(const QJsonObject& record)>;

    InventoryCells(const frame::Look& look, frame::DataTable* table, QObject* parent = nullptr);

    void setRowTint(RowTint tint) { tint_ = std::move(tint); }
    void setAlarm(int column, Alarm alarm);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The columns a scrolling table holds in view are views of their own: they draw the same.
    void coverHeldColumns();

    const frame::Look& look_;
    QPointer<frame::DataTable> table_;
    RowTint tint_;
    int alarmColumn_ = -1;
    Alarm alarm_;
};

}  // namespace brenmoor::screens
