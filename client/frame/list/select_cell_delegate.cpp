/*
 * Draws a table cell as a coloured pill and offers its other values in a menu. Painting and
 * clicking both take their area from pillRect(), so the part that reacts to the mouse is the part
 * that is drawn. A click runs from editorEvent() to open(), which fills the menu; a picked entry
 * calls choose(), which reports the value through chosen() and leaves the model alone. Busy rows
 * are remembered by key, and that set is consulted when painting, opening and choosing. Each of
 * these three also tests for an empty choice list before it asks choiceOf().
 */
#include "frame/list/select_cell_delegate.h"

#include "frame/controls/data_table.h"
#include "frame/controls/look.h"
#include "frame/controls/record_table_model.h"
#include "frame/list/row_delegate.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace brenmoor::frame {

// Named, not anonymous: the folder compiles as one unit.
namespace select_cell {

constexpr int kPillHeight = 26;
constexpr int kPillTextPadding = 12;
constexpr int kArrow = 14;
constexpr int kSelectCellPadding = metrics::kSpaceMd;

QFont pillFont(QFont font) {
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

// Keys are held as text so that they fit a string set; a numeric key 7 and the string "7"
// therefore name the same row.
QString keyText(const QVariant& key) {
    return key.toString();
}

}  // namespace select_cell

using namespace select_cell;

SelectCellDelegate::SelectCellDelegate(DataTable* table, const Look& look,
                                       QList<SelectChoice> choices)
    : QStyledItemDelegate(table), table_(table), look_(look), choices_(std::move(choices)) {}

// A display value that matches no choice falls back to the first one, so the list must not be
// empty here. The reference points into choices_ and lives as long as that list is unchanged.
const SelectChoice& SelectCellDelegate::choiceOf(const QModelIndex& index) const {
    const QVariant value = index.data(Qt::DisplayRole);
    for (const SelectChoice& c : choices_) {
        if (c.value == value)
            return c;
    }
    return choices_.first();
}

void SelectCellDelegate::setBusy(const QVariant& key, bool busy) {
    if (busy)
        busy_.insert(keyText(key));
    else
        busy_.remove(keyText(key));
    // The key alone does not tell where its row is shown, so the whole viewport is repainted.
    table_->viewport()->update();
}

bool SelectCellDelegate::isBusy(const QModelIndex& index) const {
    return busy_.contains(keyText(index.data(RowKeyRole)));
}

// Measured from the widest label and not the one shown, so pills of one column are equally wide. A
// widest label of 60 pixels gives 60 + 24 + 14 = 98, plus kSpaceXs.
int SelectCellDelegate::pillWidth(const QFont& font) const {
    const QFontMetrics fm(pillFont(font));
    int widest = 0;
    for (const SelectChoice& c : choices_)
        widest = std::max(widest, fm.horizontalAdvance(c.label));
    return widest + 2 * kPillTextPadding + kArrow + metrics::kSpaceXs;
}

QRect SelectCellDelegate::pillRect(const QRect& cell, const QModelIndex&) const {
    // In a cell 40 pixels high the pill starts (40 - 26) / 2 = 7 pixels down. A narrow column
    // shrinks the pill, and paint() then elides the label.
    return {cell.left() + kSelectCellPadding, cell.top() + (cell.height() - kPillHeight) / 2,
            std::min(pillWidth(table_->font()), cell.width() - 2 * kSelectCellPadding),
            kPillHeight};
}

void SelectCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    if (choices_.isEmpty())
        return;
    painter->save();
    if (RowDelegate* ground = table_->rowDelegate())
        ground->paintGround(painter, option.rect, index);
    const Theme& theme = look_.theme();
    const SelectChoice& choice = choiceOf(index);
    const QString tone = choice.tone.isEmpty() ? QStringLiteral("gray") : choice.tone;
    const bool busy = isBusy(index);
    const QRect pill = pillRect(option.rect, index);
    painter->setRenderHint(QPainter::Antialiasing);
    // Set after the ground is painted, so a busy row dims its pill but not its shading.
    painter->setOpacity(busy ? 0.55 : 1.0);
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme.color(tone + QStringLiteral("-soft")));
    painter->drawRoundedRect(QRectF(pill), kPillHeight / 2.0, kPillHeight / 2.0);
    const QFont font = pillFont(option.font);
    painter->setFont(font);
    painter->setPen(theme.color(tone));
    // The text stops 26 pixels before the pill's right edge; the arrow starts 22 before it, which
    // leaves a small gap between them.
    const QRect text = pill.adjusted(kPillTextPadding, 0, -(kPillTextPadding + kArrow), 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(font).elidedText(choice.label, Qt::ElideRight, text.width()));
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(pill.right() - kPillTextPadding - kArrow + 4,
                        pill.top() + (pill.height() - kArrow) / 2,
                        look_.pixmap(QStringLiteral("chevron-down"), kArrow, tone, ratio));
    painter->restore();
}

QSize SelectCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {pillWidth(option.font) + 2 * kSelectCellPadding, metrics::kTableRowHeight};
}

bool SelectCellDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Presses and double clicks are claimed here so the view does not act on them; the menu waits
    // for the release.
    if (event->type() != QEvent::MouseButtonRelease)
        return event->type() == QEvent::MouseButtonPress ||
               event->type() == QEvent::MouseButtonDblClick;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton &&
        pillRect(option.rect, index).contains(mouse->position().toPoint()))
        open(index);
    return true;
}

void SelectCellDelegate::open(const QModelIndex& index) {
    if (!index.isValid() || isBusy(index) || choices_.isEmpty())
        return;
    if (menu_ == nullptr) {
        menu_ = new QMenu(table_);
        menu_->setObjectName(QStringLiteral("cellSelectMenu"));
    }
    // Clearing deletes the previous actions and their connections with them, so the one menu can
    // serve each cell in turn.
    menu_->clear();
    const QVariant stored = choiceOf(index).value;
    // The menu does not block, and rows may move or vanish while it is open. A persistent index
    // follows its row or turns invalid, which choose() checks.
    const QPersistentModelIndex cell(index);
    // The stored value carries a check mark, as in the searchable picker's list.
    QPixmap blank(metrics::kIconSize, metrics::kIconSize);
    blank.fill(Qt::transparent);
    const QIcon check = look_.icon(QStringLiteral("check"), QStringLiteral("accent"));
    for (const SelectChoice& c : std::as_const(choices_)) {
        QAction* action = menu_->addAction(c.value == stored ? check : QIcon(blank), c.label);
        connect(action, &QAction::triggered, this,
                [this, cell, value = c.value]() { choose(cell, value); });
    }
    const QRect pill = pillRect(table_->visualRect(index), index);
    menu_->setMinimumWidth(pill.width());
    menu_->popup(table_->viewport()->mapToGlobal(pill.bottomLeft() + QPoint(0, 2)));
}

void SelectCellDelegate::choose(const QModelIndex& index, const QVariant& value) {
    // Checked again although open() did so, because the row may have become busy while the menu
    // was open. The empty test must come before choiceOf().
    if (!index.isValid() || choices_.isEmpty() || isBusy(index) || value == choiceOf(index).value)
        return;
    emit chosen(index, value);
}

}  // namespace brenmoor::frame
