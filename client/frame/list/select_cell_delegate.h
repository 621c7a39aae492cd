#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QSet>
#include <QStyledItemDelegate>
#include <QVariant>

class QMenu;

namespace brenmoor::frame {

class DataTable;
class Look;

// One value a select cell offers: its label, the value sent, and the tone of its pill.
struct SelectChoice {
    QString label;
    QVariant value;
    QString tone;
};

// A status chosen inside a table row (COD, delivery), without a widget per row: the cell is
// drawn as the value's coloured pill with an arrow, and a click opens the choices under it.
// Nothing in the cell takes the mouse wheel, so turning it over the table only scrolls. The
// cell's display value is the stored value; it changes only when the model says so (after the
// service took the choice and the list came back), never by the choosing itself.
class SelectCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    SelectCellDelegate(DataTable* table, const Look& look, QList<SelectChoice> choices);

    const QList<SelectChoice>& choices() const { return choices_; }
    // The choice a cell shows (by its display value), or the first one.
    const SelectChoice& choiceOf(const QModelIndex& index) const;
    // A change of the row named `key` (RowKeyRole) is running: its cell is dimmed and shut.
    void setBusy(const QVariant& key, bool busy);
    bool isBusy(const QModelIndex& index) const;

    // Opens the choices under the cell, as a click does.
    void open(const QModelIndex& index);
    // Takes a choice for the cell, as picking it from the list does: emits chosen() when the
    // value differs from the stored one and the row is not busy.
    void choose(const QModelIndex& index, const QVariant& value);
    QMenu* menu() const { return menu_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void chosen(const QModelIndex& index, const QVariant& value);

private:
    QRect pillRect(const QRect& cell, const QModelIndex& index) const;
    int pillWidth(const QFont& font) const;

    DataTable* table_;
    const Look& look_;
    QList<SelectChoice> choices_;
    QSet<QString> busy_;
    QMenu* menu_ = nullptr;
};

}  // namespace brenmoor::frame
