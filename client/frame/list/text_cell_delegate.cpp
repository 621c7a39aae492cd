/*
 * Paints a cell as an input box and swaps in a real line edit while the cell is edited. A click
 * goes through open() to the table, which calls back into createEditor(); that records the input
 * and its cell in editor_ and edited_, and destroyEditor() clears them. Text leaves through the
 * typed() and committed() signals, never by writing to the model. Around a model reset, keep()
 * saves the unfinished input beforehand and reopen() restores it afterwards, finding the row by
 * its key since its position may have changed.
 */
#include "frame/list/text_cell_delegate.h"

#include "frame/controls/data_table.h"
#include "frame/controls/look.h"
#include "frame/controls/record_table_model.h"
#include "frame/list/row_delegate.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace brenmoor::frame {

// Named, not anonymous: the folder compiles as one unit.
namespace text_cell {

constexpr int kInputInset = 4;         // between the cell's edge and the drawn box
constexpr int kBoxHeight = 34;         // the drawn box, as tall as the input that replaces it
constexpr int kInputTextPadding = 12;  // inside the box, as the input's own padding and border
constexpr qreal kRadius = 8;
// Room the input needs beyond its text: its clear button and the cursor.
constexpr int kEditorExtra = 26;
constexpr const char* kFilled = "cellFilled";

}  // namespace text_cell

using namespace text_cell;

TextCellDelegate::TextCellDelegate(DataTable* table, const Look& look, EditorFactory makeEditor,
                                   QString placeholder)
    : QStyledItemDelegate(table),
      table_(table),
      look_(look),
      makeEditor_(std::move(makeEditor)),
      placeholder_(std::move(placeholder)) {}

QRect TextCellDelegate::boxOf(const QRect& cell) const {
    // A cell 48 pixels high gets the full 34, starting 7 down; one 40 high leaves 40 - 8 = 32,
    // starting 4 down. The painted box, the click area and the real input all use this rectangle,
    // so nothing jumps when editing starts.
    const int height = std::min(kBoxHeight, cell.height() - 2 * kInputInset);
    return {cell.left() + kInputInset, cell.top() + (cell.height() - height) / 2,
            cell.width() - 2 * kInputInset, height};
}

void TextCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    painter->save();
    if (RowDelegate* ground = table_->rowDelegate())
        ground->paintGround(painter, option.rect, index);
    const Theme& theme = look_.theme();
    const QRect box = boxOf(option.rect);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(theme.color(QStringLiteral("border-input")));
    painter->setBrush(theme.color(QStringLiteral("card")));
    // The half-pixel inset puts the one-pixel border on whole pixels; without it the antialiased
    // line would blur over two.
    painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    const QString text = index.data(Qt::DisplayRole).toString();
    const bool empty = text.isEmpty();
    painter->setFont(option.font);
    painter->setPen(
        theme.color(empty ? QStringLiteral("text-placeholder") : QStringLiteral("text")));
    const QRect inner = box.adjusted(kInputTextPadding, 0, -kInputTextPadding, 0);
    // Only the horizontal part of the model's alignment is kept, as the text is always centred
    // vertically. A column that gives no alignment is drawn from the left.
    const int align = index.data(Qt::TextAlignmentRole).isValid()
                          ? int(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) &
                                Qt::AlignHorizontal_Mask)
                          : int(Qt::AlignLeft);
    painter->drawText(inner, align | Qt::AlignVCenter,
                      QFontMetrics(option.font)
                          .elidedText(empty ? placeholder_ : text, Qt::ElideRight, inner.width()));
    painter->restore();
}

QSize TextCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // Text 50.2 pixels wide is rounded up to 51, and with 24 of padding, 8 of inset and 26 extra
    // the hint is 109. Rounding down could elide the last letter.
    const QFontMetricsF fm(option.font);
    const qreal text = std::max(fm.horizontalAdvance(index.data(Qt::DisplayRole).toString()),
                                fm.horizontalAdvance(placeholder_));
    // The whole value and the whole placeholder fit, in the box and in the input alike.
    return {int(std::ceil(text)) + 2 * kInputTextPadding + 2 * kInputInset + kEditorExtra,
            metrics::kTableRowHeight};
}

bool TextCellDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event == nullptr)
        return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Claiming the press and the double click keeps the view from starting an edit of its own;
        // the release below decides.
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                boxOf(option.rect).contains(mouse->position().toPoint()))
                open(index);
            return true;
        }
        default:
            return false;
    }
}

QLineEdit* TextCellDelegate::open(const QModelIndex& index) {
    if (!index.isValid())
        return nullptr;
    table_->editCell(index);
    // createEditor() sets edited_ during the call above, so a mismatch means that no input was
    // opened for this cell, and the caller gets null.
    return edited_ == index ? editor_.data() : nullptr;
}

QWidget* TextCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
    // A factory may return an input with its own setup; its parent is set again below, and its
    // placeholder is kept unless it is empty.
    QLineEdit* editor = makeEditor_ ? makeEditor_(parent) : new QLineEdit(parent);
    editor->setParent(parent);
    editor->setProperty("role", QStringLiteral("cell-input"));
    if (editor->placeholderText().isEmpty())
        editor->setPlaceholderText(placeholder_);
    auto* self = const_cast<TextCellDelegate*>(this);
    // The delegate first meets the model here, so the reset signals are hooked up now. Later calls
    // with the same model do nothing.
    self->watch(const_cast<QAbstractItemModel*>(index.model()));
    editor_ = editor;
    edited_ = index;
    const QPersistentModelIndex cell(index);
    // textEdited fires for the user's typing but not for setText(), so filling or restoring the
    // input does not emit typed(). The persistent index keeps the signal on the right row if rows
    // move meanwhile.
    connect(editor, &QLineEdit::textEdited, self,
            [self, cell](const QString& text) { emit self->typed(cell, text); });
    return editor;
}

void TextCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Data arriving for the row while it is typed in must not overwrite the typing.
    if (editor->property(kFilled).toBool())
        return;
    // The mark lives on the input itself, so each new input is filled once and starts unmarked.
    editor->setProperty(kFilled, true);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(index.data(Qt::DisplayRole).toString());
}

// The text is handed over by signal and the model argument is ignored; whoever listens decides
// what becomes of it.
void TextCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                    const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        emit const_cast<TextCellDelegate*>(this)->committed(index, line->text());
}

void TextCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const {
    editor->setGeometry(boxOf(option.rect));
}

void TextCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // An earlier input may be destroyed after a newer one was opened; the test keeps that from
    // forgetting the newer one.
    if (editor == editor_) {
        editor_ = nullptr;
        edited_ = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void TextCellDelegate::watch(QAbstractItemModel* model) {
    if (model == nullptr || watched_ == model)
        return;
    // Without this, a model swapped for another would go on triggering keep() and reopen().
    if (watched_)
        disconnect(watched_, nullptr, this, nullptr);
    watched_ = model;
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &TextCellDelegate::keep);
    connect(model, &QAbstractItemModel::modelReset, this, [this]() {
        // After the screen has shown the new rows and the table sized its columns.
        QTimer::singleShot(0, this, &TextCellDelegate::reopen);
    });
}

// Must run before the reset: afterwards the view has dropped its input and edited_ is no longer
// valid. Clearing kept_ first stops text from an older reset from coming back.
void TextCellDelegate::keep() {
    kept_.reset();
    if (!editor_ || !edited_.isValid())
        return;
    kept_ = Kept{edited_.data(RowKeyRole), edited_.column(), editor_->text(),
                 editor_->cursorPosition()};
}

void TextCellDelegate::reopen() {
    if (!kept_ || !watched_)
        return;
    // Copied and cleared before opening, so the text is restored at most once, even if the row is
    // gone.
    const Kept kept = *kept_;
    kept_.reset();
    // Rows are searched from the top, and the first with the same key wins. If none matches, the
    // saved text is dropped.
    for (int row = 0; row < watched_->rowCount(); ++row) {
        const QModelIndex cell = watched_->index(row, kept.column);
        if (cell.data(RowKeyRole) != kept.key)
            continue;
        if (QLineEdit* line = open(cell)) {
            // Opening has just filled the input with the model's value; the saved text replaces
            // it, and the cursor comes last because setText() moves it to the end.
            line->setText(kept.text);
            line->setCursorPosition(kept.cursor);
        }
        return;
    }
}

}  // namespace brenmoor::frame
