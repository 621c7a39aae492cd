#pragma once

#include "frame/list/row_action.h"

#include <QJsonObject>
#include <QList>
#include <QStyledItemDelegate>

#include <functional>

namespace brenmoor::frame {

class Look;

// Draws every cell of a list table from its column kind: texts elided, amounts and numbers
// right-aligned with tabular figures, badges as rounded pills with their text centred, the row
// actions as icons it also hit-tests; and the whole row shaded under the mouse. One delegate per
// table, shared with the table's frozen columns, so a row reads the same on both sides.
//
// A text cell's tone is a list of words: "muted" greys it, "italic" and "struck" set its face
// (an inactive ledger, "Uncategorized", "Opening Balance"), and "lead-badge" draws its first word
// as a small grey pill before the rest (a voucher type before its number). A tree row leads
// with "indent:N" (N steps in) and "icon:NAME" marks drawn before the text in their order
// ("icon:" alone keeps an empty slot, so names line up). A badge's tone is its colour, and may
// add "icon:NAME" for a mark inside the pill before the text.
class RowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using ActionSource = std::function<QList<RowAction>(const QJsonObject& record)>;

    RowDelegate(const Look& look, QObject* parent = nullptr);

    // The actions offered on a row (by the user's rights and the row's state).
    void setActionSource(ActionSource source) { actions_ = std::move(source); }
    QList<RowAction> actionsOf(const QJsonObject& record) const;

    // Row actions drawn only on the row under the mouse; their column keeps its width, so
    // nothing moves when they appear.
    void setActionsOnHover(bool onHover) { actionsOnHover_ = onHover; }

    int hoveredRow() const { return hoveredRow_; }
    // Returns whether the shaded row changed.
    bool setHoveredRow(int row);

    // Where action `slot` of a cell is drawn, and which action (by index) a point hits (-1).
    static QRect actionRect(const QRect& cell, int slot);
    static int actionAt(const QRect& cell, int count, const QPoint& point);
    // The width the actions of `count` icons take, padding included.
    static int actionsWidth(int count);

    // The cell's ground: the row's hover shading and the rule under it (heavier where the
    // model ends a group of rows).
    void paintGround(QPainter* painter, const QRect& cell, const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    // An action of row `row` was clicked.
    void actionTriggered(int row, const QString& id, const QJsonObject& record);

private:
    void paintBadge(QPainter* painter, const QRect& cell, const QString& text, const QString& tone,
                    const QFont& font) const;
    void paintFigures(QPainter* painter, const QRect& cell, const QString& text, const QFont& font,
                      const QColor& color) const;
    void paintActions(QPainter* painter, const QRect& cell, const QList<RowAction>& actions) const;

    const Look& look_;
    ActionSource actions_;
    int hoveredRow_ = -1;
    bool actionsOnHover_ = false;
};

}  // namespace brenmoor::frame
