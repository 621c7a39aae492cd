/*
 * Draws, measures and hit-tests the cells of a list's table from the roles its model supplies. A
 * cell's column kind picks the branch, and its tone, a string of words separated by spaces, adds
 * colour, face, indents and marks. paint and sizeHint have to agree on fonts and paddings, or a
 * column comes out too narrow for what is drawn in it. Row actions are not widgets: the action
 * source is asked again for each drawing, measurement, click and tooltip, and the same slot
 * geometry serves drawing and hit-testing.
 */
#include "frame/list/row_delegate.h"

#include "frame/controls/look.h"
#include "frame/controls/record_table_model.h"
#include "frame/list/column_kind.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace brenmoor::frame {

namespace {

constexpr int kCellPadding = metrics::kSpaceMd;  // left and right of a cell's content
constexpr int kActionSlot = 28;                  // one icon action, square
constexpr int kActionGap = 2;
constexpr int kBadgeHeight = 22;
constexpr int kBadgePadding = 10;
constexpr int kTreeIndent = 20;  // one step of a tree row
constexpr int kBadgeMark = 12;   // a mark inside a badge

ColumnKind kindOf(const QModelIndex& index) {
    // A column that sets no kind is treated as text.
    const QVariant kind = index.data(KindRole);
    return kind.isValid() ? ColumnKind(kind.toInt()) : ColumnKind::Text;
}

// A total row (TotalRowRole) is written in the strong weight, every kind of cell alike.
QFont rowFont(const QStyleOptionViewItem& option, const QModelIndex& index) {
    QFont font = option.font;
    if (index.data(TotalRowRole).toBool())
        font.setWeight(QFont::DemiBold);
    return font;
}

// Works on its own copy, so the caller's font is unchanged. Painting and measuring a badge both
// use this font, which keeps the pill as wide as its column expects.
QFont badgeFont(QFont font) {
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

// The room a text cell's tone words take before its text (indents, marks, a lead badge).
int leadWidth(const QString& toneText, const QString& text, const QFont& font) {
    int width = 0;
    // The words add up: "indent:2 icon:folder" takes 2 * 20 = 40 pixels plus the icon and its gap.
    // The lead badge adds only its padding and gap, because its letters are already counted in the
    // width of the text itself.
    for (const QString& word : toneText.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word.startsWith(QLatin1String("indent:")))
            width += word.mid(7).toInt() * kTreeIndent;
        else if (word.startsWith(QLatin1String("icon:")))
            width += metrics::kIconSize + metrics::kSpaceXs;
        else if (word == QLatin1String("lead-badge") && text.contains(QLatin1Char(' ')))
            width += 2 * kBadgePadding + metrics::kSpaceXs;
    }
    // Italics lean past their advance.
    if (toneText.contains(QLatin1String("italic")))
        width += QFontMetrics(font).averageCharWidth() / 2;
    return width;
}

// Every digit drawn in the widest digit's advance, so the figures of a column line up as
// tabular figures do.
int figuresWidth(const QFontMetrics& fm, const QString& text, int digit) {
    int width = 0;
    // With a widest digit of 8 pixels and a point of 3, "1.25" takes 3 * 8 + 3 = 27 pixels.
    for (const QChar c : text)
        width += c.isDigit() ? digit : fm.horizontalAdvance(c);
    return width;
}

// Measured for the font passed in, since a total row's heavier digits can be wider than those of
// the other rows.
int widestDigit(const QFontMetrics& fm) {
    int widest = 0;
    for (char c = '0'; c <= '9'; ++c)
        widest = std::max(widest, fm.horizontalAdvance(QLatin1Char(c)));
    return widest;
}

}  // namespace

RowDelegate::RowDelegate(const Look& look, QObject* parent)
    : QStyledItemDelegate(parent), look_(look) {}

// Until a source is set, a row simply has no actions.
QList<RowAction> RowDelegate::actionsOf(const QJsonObject& record) const {
    return actions_ ? actions_(record) : QList<RowAction>{};
}

// Returns true only when the hovered row really changed, which tells the caller that a repaint is
// due; nothing is repainted from here.
bool RowDelegate::setHoveredRow(int row) {
    if (row == hoveredRow_)
        return false;
    hoveredRow_ = row;
    return true;
}

// The square of one action, counted from the cell's left edge. Slots are 28 + 2 = 30 pixels apart,
// so slot 2 starts 60 pixels after slot 0. Painting, clicks and tooltips all use this, so an icon
// reacts exactly where it is drawn.
QRect RowDelegate::actionRect(const QRect& cell, int slot) {
    const int x = cell.left() + metrics::kSpaceSm + slot * (kActionSlot + kActionGap);
    return {x, cell.top() + (cell.height() - kActionSlot) / 2, kActionSlot, kActionSlot};
}

// Gives the index of the action under the point, or -1. The 2-pixel gaps between the slots and the
// cell's padding belong to no action.
int RowDelegate::actionAt(const QRect& cell, int count, const QPoint& point) {
    for (int i = 0; i < count; ++i) {
        if (actionRect(cell, i).contains(point))
            return i;
    }
    return -1;
}

// Three actions need 3 * 28 + 2 * 2 = 88 pixels plus the padding at both sides. Zero is handled
// apart, as the formula would otherwise subtract a gap that does not exist.
int RowDelegate::actionsWidth(int count) {
    if (count <= 0)
        return 2 * metrics::kSpaceSm;
    return 2 * metrics::kSpaceSm + count * kActionSlot + (count - 1) * kActionGap;
}

// Draws the whole cell itself and does not call the base class, so a selection or focus look does
// not appear unless it is added here.
void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    const Theme& theme = look_.theme();
    const QRect cell = option.rect;
    const QFont font = rowFont(option, index);
    // The branches below change the pen, font, brush and render hints. The painter is shared with
    // the cells that follow, so each path has to reach the restore at the end.
    painter->save();
    paintGround(painter, cell, index);

    const ColumnKind kind = kindOf(index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QColor textColor = theme.color(QStringLiteral("text"));
    switch (kind) {
        case ColumnKind::Actions:
            // When icons show only on hover, sizeHint still reserves their full width, so the
            // column does not move as the pointer passes over the rows.
            if (!actionsOnHover_ || index.row() == hoveredRow_)
                paintActions(painter, cell, actionsOf(index.data(RecordRole).toJsonObject()));
            break;
        case ColumnKind::Badge:
            // An empty value draws no pill at all, and sizeHint gives it no width.
            if (!text.isEmpty())
                paintBadge(painter, cell, text, index.data(ToneRole).toString(), font);
            break;
        case ColumnKind::Amount:
        case ColumnKind::Number: {
            // A figure's tone can only colour it red or green (a credit balance, a verdict).
            const QString tone = index.data(ToneRole).toString();
            const bool coloured = tone == QLatin1String("red") || tone == QLatin1String("green");
            paintFigures(painter, cell, text, font, coloured ? theme.color(tone) : textColor);
            break;
        }
        default: {
            // The box is what remains for the text: each indent, icon or lead badge moves its left
            // edge further in.
            QRect box = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
            // A text column's tone greys it or sets its face (see the class comment).
            const QStringList tone =
                index.data(ToneRole).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Italic and strike-out go into a copy, so the lead badge and the note below keep the
            // plain font.
            QFont face = font;
            face.setItalic(tone.contains(QLatin1String("italic")));
            face.setStrikeOut(tone.contains(QLatin1String("struck")));
            const QFontMetrics fm(face);
            const QColor pen = tone.contains(QLatin1String("muted"))
                                   ? theme.color(QStringLiteral("text-muted"))
                                   : textColor;
            // A missing alignment role reads as 0, which leaves no horizontal flag, and drawText
            // then writes from the left.
            const Qt::Alignment align =
                Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) | Qt::AlignVCenter;
            const int horizontal = int(align & Qt::AlignHorizontal_Mask);
            const QString subtext = index.data(SubtextRole).toString();
            // Icons are requested at the device's pixel ratio, which keeps them sharp on
            // high-density displays.
            const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            // The words take effect in the order they are written. "indent:1 icon:x" draws the
            // icon 20 pixels in, while "icon:x indent:1" leaves it at the edge and indents only
            // the text.
            for (const QString& word : tone) {
                if (word.startsWith(QLatin1String("indent:"))) {
                    box.setLeft(box.left() + word.mid(7).toInt() * kTreeIndent);
                } else if (word.startsWith(QLatin1String("icon:"))) {
                    // A bare "icon:" draws nothing but still takes the icon's room, so its text
                    // lines up with rows that do have one.
                    if (word.size() > 5)
                        painter->drawPixmap(
                            QPoint(box.left(), box.top() + (box.height() - metrics::kIconSize) / 2),
                            look_.pixmap(word.mid(5), metrics::kIconSize,
                                         QStringLiteral("text-secondary"), ratio));
                    box.setLeft(box.left() + metrics::kIconSize + metrics::kSpaceXs);
                }
            }
            QString shown = text;
            const qsizetype space = text.indexOf(QLatin1Char(' '));
            // The part before the first space becomes a gray pill: "A-17 Rent" shows "A-17" in the
            // pill and "Rent" after it. A text without a space, or starting with one, has no such
            // part and is drawn plain.
            if (tone.contains(QLatin1String("lead-badge")) && space > 0) {
                const QString lead = text.left(space);
                const QFont small = badgeFont(font);
                const int pillWidth =
                    QFontMetrics(small).horizontalAdvance(lead) + 2 * kBadgePadding;
                // paintBadge insets its pill by kCellPadding at both sides, so the rectangle is
                // widened by as much; the pill then starts exactly at box.left() and keeps its
                // full width.
                paintBadge(painter,
                           QRect(box.left() - kCellPadding, cell.top(),
                                 pillWidth + 2 * kCellPadding, cell.height()),
                           lead, QStringLiteral("gray"), font);
                box.setLeft(box.left() + pillWidth + metrics::kSpaceXs);
                shown = text.mid(space + 1);
            }
            painter->setFont(face);
            painter->setPen(pen);
            if (subtext.isEmpty()) {
                painter->drawText(box, horizontal | Qt::AlignVCenter,
                                  fm.elidedText(shown, Qt::ElideRight, box.width()));
                // Leaves the switch and not the function, so the painter is still restored.
                break;
            }
            // Two lines: the name, and under it the muted note.
            QFont small = font;
            small.setPixelSize(12);
            const QFontMetrics sm(small);
            // Centres the two lines as one block: in a cell 48 pixels high, lines of 18 and 14
            // start at (48 - 32) / 2 = 8, and the note follows at 26.
            const int top = box.top() + (box.height() - fm.height() - sm.height()) / 2;
            painter->drawText(QRect(box.left(), top, box.width(), fm.height()),
                              horizontal | Qt::AlignVCenter,
                              fm.elidedText(text, Qt::ElideRight, box.width()));
            painter->setFont(small);
            painter->setPen(theme.color(QStringLiteral("text-muted")));
            painter->drawText(QRect(box.left(), top + fm.height(), box.width(), sm.height()),
                              horizontal | Qt::AlignVCenter,
                              sm.elidedText(subtext, Qt::ElideRight, box.width()));
            break;
        }
    }
    painter->restore();
}

// Fills the cell and draws its bottom rule. It has to come before the content, which it would
// otherwise cover.
void RowDelegate::paintGround(QPainter* painter, const QRect& cell,
                              const QModelIndex& index) const {
    const Theme& theme = look_.theme();
    painter->fillRect(cell, index.row() == hoveredRow_ ? theme.color(QStringLiteral("hover"))
                                                       : theme.color(QStringLiteral("card")));
    if (index.data(HeavyRuleRole).toBool()) {
        // bottom() is the last pixel row inside the cell, so starting one above it keeps both rows
        // of the rule within. For a cell from 0 to 39 the rule covers 38 and 39. The early return
        // keeps the thin border from being drawn over it.
        painter->fillRect(QRect(cell.left(), cell.bottom() - 1, cell.width(), 2),
                          theme.color(QStringLiteral("text-placeholder")));
        return;
    }
    painter->setPen(theme.color(QStringLiteral("border")));
    // Each cell draws its own piece of the line, and the pieces join into one rule across the row.
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
}

// The first tone word has to be the colour and any mark comes after it: "green icon:check" fills
// the pill with green-soft and draws the text and the mark in green. Without a tone the badge is
// gray.
void RowDelegate::paintBadge(QPainter* painter, const QRect& cell, const QString& text,
                             const QString& tone, const QFont& font) const {
    const Theme& theme = look_.theme();
    const QStringList words = tone.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString t = words.isEmpty() ? QStringLiteral("gray") : words.first();
    QString mark;
    // If several icon words are given, the last one is used.
    for (const QString& word : words) {
        if (word.startsWith(QLatin1String("icon:")))
            mark = word.mid(5);
    }
    const int markWidth = mark.isEmpty() ? 0 : kBadgeMark + metrics::kSpaceXs;
    const QFont f = badgeFont(font);
    const QFontMetrics fm(f);
    // The pill is never wider than the cell less its padding, so it stays out of the next column;
    // a longer text is elided inside it.
    const int width = std::min(fm.horizontalAdvance(text) + 2 * kBadgePadding + markWidth,
                               cell.width() - 2 * kCellPadding);
    const QRectF pill(cell.left() + kCellPadding, cell.top() + (cell.height() - kBadgeHeight) / 2.0,
                      width, kBadgeHeight);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme.color(t + QStringLiteral("-soft")));
    painter->drawRoundedRect(pill, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
    QRectF textBox = pill;
    if (!mark.isEmpty()) {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(
            QPointF(pill.left() + kBadgePadding, pill.top() + (kBadgeHeight - kBadgeMark) / 2.0),
            look_.pixmap(mark, kBadgeMark, t, ratio));
        // The two paddings cancel out, leaving pill.left() + markWidth. The text is centred in
        // what remains, which still includes one padding at each side.
        textBox.setLeft(pill.left() + kBadgePadding + markWidth - kBadgePadding);
    }
    painter->setFont(f);
    painter->setPen(theme.color(t));
    // Two pixels of slack keep rounding from cutting a text that fits. A text of 50 pixels gets a
    // pill of 50 + 20 = 70, and the limit here is 70 - 20 + 2 = 52.
    painter->drawText(
        textBox, Qt::AlignCenter,
        fm.elidedText(text, Qt::ElideRight, int(textBox.width()) - 2 * kBadgePadding + 2));
}

// Draws a figure aligned to the right, one character at a time. Figures are not elided, so the
// column has to be as wide as sizeHint asks.
void RowDelegate::paintFigures(QPainter* painter, const QRect& cell, const QString& text,
                               const QFont& font, const QColor& color) const {
    const QFontMetrics fm(font);
    const int digit = widestDigit(fm);
    const int width = figuresWidth(fm, text, digit);
    // right() is the last pixel inside the cell, hence the + 1. With right() at 99, a padding of
    // 12 and a width of 27, drawing starts at 61 and fills 61 to 87, leaving 12 pixels free.
    int x = cell.right() - kCellPadding - width + 1;
    // Centres ascent and descent together: in a cell 40 pixels high, an ascent of 12 and a descent
    // of 4 put the baseline at (40 + 12 - 4) / 2 = 24, with 12 pixels free above and below.
    const int baseline = cell.top() + (cell.height() + fm.ascent() - fm.descent()) / 2;
    painter->setFont(font);
    painter->setPen(color);
    // The steps must match those of figuresWidth, or the figure would no longer end at the right
    // padding. A digit moves x by the full digit width however narrow it is, which keeps the
    // places of a column under each other.
    for (const QChar c : text) {
        if (c.isDigit()) {
            // Centred in the digit's cell, as a tabular figure is drawn.
            const int own = fm.horizontalAdvance(c);
            painter->drawText(QPoint(x + (digit - own) / 2, baseline), QString(c));
            x += digit;
        } else {
            painter->drawText(QPoint(x, baseline), QString(c));
            x += fm.horizontalAdvance(c);
        }
    }
}

void RowDelegate::paintActions(QPainter* painter, const QRect& cell,
                               const QList<RowAction>& actions) const {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    for (int i = 0; i < actions.size(); ++i) {
        const RowAction& a = actions.at(i);
        const QRect slot = actionRect(cell, i);
        // Busy comes first: a running action is drawn in the placeholder colour with the loader
        // icon, whatever its own token and icon are.
        const QString token = a.busy                   ? QStringLiteral("text-placeholder")
                              : a.colorToken.isEmpty() ? QStringLiteral("text-muted")
                                                       : a.colorToken;
        const QPixmap icon = look_.pixmap(a.busy ? QStringLiteral("loader-circle") : a.icon,
                                          metrics::kIconSize, token, ratio);
        const QPoint at(slot.left() + (slot.width() - metrics::kIconSize) / 2,
                        slot.top() + (slot.height() - metrics::kIconSize) / 2);
        painter->drawPixmap(at, icon);
    }
}

// Gives the size paint needs for the same cell, so a change to a padding, font or mark there has
// to be made here too.
QSize RowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ColumnKind kind = kindOf(index);
    const QFont font = rowFont(option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    int width = 0;
    switch (kind) {
        case ColumnKind::Actions:
            width = actionsWidth(int(actionsOf(index.data(RecordRole).toJsonObject()).size()));
            break;
        case ColumnKind::Badge:
            // The mark's room is added under the same "icon:" word that makes paintBadge draw one.
            width = text.isEmpty()
                        ? 0
                        : QFontMetrics(badgeFont(font)).horizontalAdvance(text) +
                              2 * kBadgePadding + 2 * kCellPadding +
                              (index.data(ToneRole).toString().contains(QLatin1String("icon:"))
                                   ? kBadgeMark + metrics::kSpaceXs
                                   : 0);
            break;
        case ColumnKind::Amount:
        case ColumnKind::Number: {
            const QFontMetrics fm(font);
            width = figuresWidth(fm, text, widestDigit(fm)) + 2 * kCellPadding;
            break;
        }
        // Only the main text is measured. A note under it does not widen the column and is elided
        // when it is longer.
        default:
            // Advances are summed in fractions when a text is elided but rounded here: a pixel
            // of slack keeps a column sized to its widest text from cutting that very text.
            width = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 2 * kCellPadding +
                    2 + leadWidth(index.data(ToneRole).toString(), text, font);
            break;
    }
    // The height is the same for every kind of cell, with or without a note, so rows do not vary.
    return {width, metrics::kTableRowHeight};
}

// Turns a click on an icon into actionTriggered. The button's release is what counts, and the
// action is found from where the pointer is at that moment.
bool RowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                              const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (kindOf(index) == ColumnKind::Actions && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QJsonObject record = index.data(RecordRole).toJsonObject();
        const QList<RowAction> actions = actionsOf(record);
        const int hit = actionAt(option.rect, int(actions.size()), mouse->position().toPoint());
        // A click beside the icons, with another button or on a busy action emits nothing and goes
        // on to the base class.
        if (mouse->button() == Qt::LeftButton && hit >= 0 && !actions.at(hit).busy) {
            emit actionTriggered(index.row(), actions.at(hit).id, record);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// Shows an action's own tooltip over its icon, and in other columns the full text of a cell that
// is too narrow for it.
bool RowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                            const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && kindOf(index) == ColumnKind::Actions) {
        const QList<RowAction> actions = actionsOf(index.data(RecordRole).toJsonObject());
        const int hit = actionAt(option.rect, int(actions.size()), event->pos());
        if (hit >= 0) {
            QToolTip::showText(event->globalPos(), actions.at(hit).toolTip, view);
            return true;
        }
        // Between the icons the last tooltip is taken down, or it would stay up naming an action
        // the pointer has left.
        QToolTip::hideText();
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        // A cut text shows whole on hover.
        const QString text = index.data(Qt::DisplayRole).toString();
        const QString tip = index.data(Qt::ToolTipRole).toString();
        const QFontMetrics fm(option.font);
        // A tooltip supplied by the model goes first and is left to the base class. Otherwise,
        // with a padding of 12, a text of 150 pixels needs 174 and gets a tooltip in a column of
        // 160.
        if (tip.isEmpty() && fm.horizontalAdvance(text) + 2 * kCellPadding > option.rect.width()) {
            QToolTip::showText(event->globalPos(), text, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace brenmoor::frame
