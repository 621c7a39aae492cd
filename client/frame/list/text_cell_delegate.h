#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class QLineEdit;

namespace brenmoor::frame {

class DataTable;
class Look;

// A value typed inside a table cell (a time, a count), without a widget per row: the cell is
// drawn as an input box holding the value (or the muted placeholder), and a real input exists
// only while the cell is edited. A click opens it; Tab and Shift+Tab go on to the next or
// previous cell that is edited in place, and leaving the cell (Tab, Enter, a click elsewhere)
// hands the text over as committed(); Escape leaves it without. A list refreshed while a cell is
// being typed in does not take the typing away: the cell opens again on the same row (by
// RowKeyRole) with the text and cursor as they were, and that does not count as leaving it.
class TextCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using EditorFactory = std::function<QLineEdit*(QWidget* parent)>;

    TextCellDelegate(DataTable* table, const Look& look, EditorFactory makeEditor,
                     QString placeholder = {});

    // Opens the cell for typing and returns its input.
    QLineEdit* open(const QModelIndex& index);
    // The input of the cell being typed in, or null.
    QLineEdit* editor() const { return editor_; }
    QModelIndex editedIndex() const { return edited_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

signals:
    // Every change typed into the cell.
    void typed(const QModelIndex& index, const QString& text);
    // The cell was left with this text (changed or not).
    void committed(const QModelIndex& index, const QString& text);

private:
    struct Kept {
        QVariant key;
        int column = 0;
        QString text;
        int cursor = 0;
    };
    void watch(QAbstractItemModel* model);
    void keep();
    void reopen();
    QRect boxOf(const QRect& cell) const;

    DataTable* table_;
    const Look& look_;
    EditorFactory makeEditor_;
    QString placeholder_;
    mutable QPointer<QLineEdit> editor_;
    mutable QPersistentModelIndex edited_;
    QPointer<QAbstractItemModel> watched_;
    std::optional<Kept> kept_;
};

}  // namespace brenmoor::frame
