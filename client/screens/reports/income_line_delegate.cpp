/*
 * Makes the editable cells of the income lines look like input fields, with or without an open
 * editor, and leaves other cells to RowDelegate. paint and updateEditorGeometry share fieldRect,
 * so the real editor lies exactly over the painted box. Typing is committed at once: textEdited
 * raises commitData, the view calls setModelData, and the model's change returns through
 * setEditorData.
 */
#include "screens/reports/income_line_delegate.h"

#include "frame/controls/look.h"
#include "screens/reports/income_lines_model.h"
#include "shell/theme.h"

#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace brenmoor::screens {

namespace {

constexpr int kFieldWidth = 120;

// The model's flags decide, so no list of editable columns has to be kept in step here.
bool isField(const QModelIndex& index) {
    return (index.flags() & Qt::ItemIsEditable) != 0;
}

// The box is 6 pixels inside the cell on each side: a cell of 120 by 40 gives a box of 108 by 28.
QRect fieldRect(const QRect& cell) {
    return cell.adjusted(6, 6, -6, -6);
}

}  // namespace

IncomeLineDelegate::IncomeLineDelegate(const frame::Look& look, QObject* parent)
    : frame::RowDelegate(look, parent), look_(look) {}

void IncomeLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    if (!isField(index)) {
        frame::RowDelegate::paint(painter, option, index);
        return;
    }
    const Theme& theme = look_.theme();
    painter->save();
    // The base class does not paint these cells, so the hover background and the bottom line are
    // drawn here to match the row.
    painter->fillRect(option.rect, index.row() == hoveredRow()
                                       ? theme.color(QStringLiteral("hover"))
                                       : theme.color(QStringLiteral("card")));
    painter->setPen(theme.color(QStringLiteral("border")));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    const QRect box = fieldRect(option.rect);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(theme.color(QStringLiteral("card")));
    // The half-pixel inset puts the centre of the one-pixel outline on pixel centres, which keeps
    // straight edges sharp under antialiasing.
    painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    QString text = index.data(Qt::DisplayRole).toString();
    QColor color = theme.color(QStringLiteral("text"));
    // An empty cell shows the same placeholder as its editor, in the muted colour.
    if (text.isEmpty()) {
        text = index.data(IncomeLinesModel::PlaceholderRole).toString();
        color = theme.color(QStringLiteral("text-muted"));
    }
    painter->setPen(color);
    painter->setFont(option.font);
    const Qt::Alignment align = index.column() == IncomeLinesModel::Freight
                                    ? Qt::AlignRight | Qt::AlignVCenter
                                    : Qt::AlignLeft | Qt::AlignVCenter;
    // The text has 8 pixels of padding on each side, hence the 16 taken off for eliding; change
    // the two together.
    painter->drawText(box.adjusted(8, 0, -8, 0), int(align),
                      QFontMetrics(option.font).elidedText(text, Qt::ElideRight, box.width() - 16));
    painter->restore();
}

QSize IncomeLineDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QSize size = frame::RowDelegate::sizeHint(option, index);
    // The 12 makes up for the margins fieldRect takes off, so the box itself is at least
    // kFieldWidth wide.
    if (isField(index))
        size.setWidth(std::max(size.width(), kFieldWidth + 12));
    return size;
}

QWidget* IncomeLineDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(index.column() == IncomeLinesModel::Freight
                              ? QStringLiteral("incomeFreightField")
                              : QStringLiteral("incomeTmateField"));
    editor->setPlaceholderText(index.data(IncomeLinesModel::PlaceholderRole).toString());
    editor->setAccessibleName(IncomeLinesModel::head(index.column()));
    if (index.column() == IncomeLinesModel::Freight) {
        // A number of at most three decimals (step 0.001); anything else cannot be typed.
        static const QRegularExpression shape(QStringLiteral(R"(^\d*(\.\d{0,3})?$)"));
        // Empty text, "12." and a lone "." also pass, so a number can be typed key by key; a minus
        // sign does not. The editor owns the validator.
        editor->setValidator(new QRegularExpressionValidator(shape, editor));
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // createEditor is const but emitting commitData is not, hence the cast. textEdited fires for
    // the user's typing and not for setText, so a text written by setEditorData is not committed
    // again.
    auto* self = const_cast<IncomeLineDelegate*>(this);
    connect(editor, &QLineEdit::textEdited, self,
            [self, editor]() { emit self->commitData(editor); });
    return editor;
}

void IncomeLineDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    // The model echoes every keystroke back; rewriting the same text would move the cursor.
    if (line != nullptr && line->text() != text)
        line->setText(text);
}

// Passes the text on unparsed; what it means is left to the model.
void IncomeLineDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

void IncomeLineDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex&) const {
    editor->setGeometry(fieldRect(option.rect));
}

}  // namespace brenmoor::screens
