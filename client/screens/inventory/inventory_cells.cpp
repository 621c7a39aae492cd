/*
 * Draws a table's cells by passing the work to the table's own row delegate, then adding what that
 * delegate does not know: a red figure in one column and a tint over the cell. Both extras are
 * decided per record by callbacks that read the row's JSON. An event filter on the table puts this
 * same delegate on the views that hold columns in place, so tint and alarm reach them as well.
 */
#include "screens/inventory/inventory_cells.h"

#include "frame/controls/data_table.h"
#include "frame/controls/look.h"
#include "frame/controls/record_table_model.h"
#include "frame/list/column_kind.h"
#include "frame/list/row_delegate.h"
#include "shell/theme.h"

#include <QEvent>
#include <QPainter>
#include <QTableView>
#include <QTimer>

namespace brenmoor::screens {

namespace {
constexpr int kCellPadding = 12;
}

InventoryCells::InventoryCells(const frame::Look& look, frame::DataTable* table, QObject* parent)
    : QStyledItemDelegate(parent), look_(look), table_(table) {
    table->installEventFilter(this);
}

bool InventoryCells::eventFilter(QObject* watched, QEvent* event) {
    // The zero timer runs coverHeldColumns once control is back in the event loop, after the table
    // has dealt with the event itself. With this object as the timer's context, the call is
    // dropped if the delegate is destroyed first.
    if (watched == table_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
                              event->type() == QEvent::LayoutRequest))
        QTimer::singleShot(0, this, &InventoryCells::coverHeldColumns);
    return QStyledItemDelegate::eventFilter(watched, event);
}

void InventoryCells::coverHeldColumns() {
    if (!table_)
        return;
    // Looked up by object name on each call, so a view created later is still found. Views already
    // covered are skipped because setItemDelegate schedules a new layout each time.
    for (auto* view : table_->findChildren<QTableView*>(QStringLiteral("dataTableFrozen"))) {
        if (view->itemDelegate() != this)
            view->setItemDelegate(this);
    }
}

// One column can carry an alarm at a time; a second call replaces the first. The initial column of
// -1 matches no valid index.
void InventoryCells::setAlarm(int column, Alarm alarm) {
    alarmColumn_ = column;
    alarm_ = std::move(alarm);
}

void InventoryCells::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    if (!table_)
        return;
    const QJsonObject record = index.data(frame::RecordRole).toJsonObject();
    const Theme& theme = look_.theme();
    // The row delegate is not called for an alarm cell, so background, hover colour, bottom border
    // and text all have to be painted here.
    if (index.column() == alarmColumn_ && alarm_ && alarm_(record)) {
        // The shared drawing of a figure, in red.
        painter->save();
        const QRect cell = option.rect;
        painter->fillRect(cell, index.row() == table_->rowDelegate()->hoveredRow()
                                    ? theme.color(QStringLiteral("hover"))
                                    : theme.color(QStringLiteral("card")));
        painter->setPen(theme.color(QStringLiteral("border")));
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        QFont font = option.font;
        font.setWeight(QFont::DemiBold);
        painter->setFont(font);
        painter->setPen(theme.color(QStringLiteral("red")));
        painter->drawText(cell.adjusted(kCellPadding, 0, -kCellPadding, 0),
                          Qt::AlignRight | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    } else {
        table_->rowDelegate()->paint(painter, option, index);
    }
    // Runs after both branches, so a red figure in a tinted row is tinted too.
    const QString tint = tint_ ? tint_(record) : QString();
    if (!tint.isEmpty()) {
        // Multiplied over the white cell: the soft colour shows, the text stays as dark.
        painter->save();
        painter->setCompositionMode(QPainter::CompositionMode_Multiply);
        painter->fillRect(option.rect, theme.color(tint));
        painter->restore();
    }
}

QSize InventoryCells::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!table_)
        return QStyledItemDelegate::sizeHint(option, index);
    // A few pixels of slack: short codes, units ("pieces") and dates were measured a hair
    // narrower than they are drawn and came out elided.
    QSize size = table_->rowDelegate()->sizeHint(option, index);
    const auto kind = frame::ColumnKind(index.data(frame::KindRole).toInt());
    // Adds 12 / 2 = 6 pixels to these kinds; other columns keep the row delegate's width.
    if (kind == frame::ColumnKind::Code || kind == frame::ColumnKind::Text ||
        kind == frame::ColumnKind::Date)
        size.rwidth() += kCellPadding / 2;
    return size;
}

bool InventoryCells::editorEvent(QEvent* event, QAbstractItemModel* model,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Forwarded so that the row delegate, which draws the cell, also gets its mouse and key
    // events.
    return table_ ? table_->rowDelegate()->editorEvent(event, model, option, index)
                  : QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace brenmoor::screens
