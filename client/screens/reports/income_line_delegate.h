#pragma once

#include "frame/list/row_delegate.h"

namespace brenmoor::screens {

// Draws the income table like every list table, with the editable cells (Freight, T-Mate of an
// open section) as input boxes showing their value or placeholder. Typing happens in one editor
// at a time, opened on the cell; each keystroke goes to the model at once, so the summary and
// the pending send follow the typing rather than the leaving of the cell.
class IncomeLineDelegate : public frame::RowDelegate {
    Q_OBJECT

public:
    explicit IncomeLineDelegate(const frame::Look& look, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    const frame::Look& look_;
};

}  // namespace brenmoor::screens
