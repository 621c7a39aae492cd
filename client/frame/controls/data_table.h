#pragma once

#include "frame/list/column_sizing.h"

#include <QPointer>
#include <QTableView>
#include <QVector>

namespace brenmoor::frame {

class Look;
class RowDelegate;

// The list table of every screen: no grid lines, 40 px rows with a rule under each, the head
// on the page colour, whole-row hover shading, no row numbers. It is as tall as its rows, so the
// screen around it scrolls rather than the table. Cells are drawn by a RowDelegate from their
// column's kind; columns are sized by ColumnSizing from their kind and content. When even the
// readable widths are wider than the card, the table scrolls sideways with its leading columns
// (the first, unless a list holds more) and its actions column kept in view.
class DataTable : public QTableView {
    Q_OBJECT

public:
    // The rows whose cells are measured when the columns are sized: every row of a short table,
    // a spread of a long one, always its first and its last.
    static QVector<int> measuredRows(int rowCount);

    // Without a look the table keeps Qt's own cell drawing (tables of plain text).
    explicit DataTable(QWidget* parent = nullptr);
    explicit DataTable(const Look& look, QWidget* parent = nullptr);
    ~DataTable() override;

    void setModel(QAbstractItemModel* model) override;

    RowDelegate* rowDelegate() const { return delegate_; }
    // The row under the mouse (-1), shaded whole.
    int hoveredRow() const;
    // Whether the columns did not fit and the leading and last columns are held in view.
    bool scrollsSideways() const { return scrolls_; }
    // How many columns from the left stay in view when the table scrolls sideways (1).
    void setLeadingColumns(int count);
    // Sizes the columns again (after cells change without a model reset).
    void refit();
    // A grid of many rows that is worked in (breakage entry) scrolls inside its card, so its
    // head row and its sideways scroll bar stay in view; a list grows to its rows instead and
    // the page scrolls (the default).
    void setScrollsItself(bool scrolls);
    bool scrollsItself() const { return scrollsItself_; }
    // Opens a cell that is edited in place (its delegate's input), closing, and so handing
    // over, the one open before; the cell is scrolled into view.
    void editCell(const QModelIndex& index);

    // Brings a cell into view beside the held columns, not under them.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Tab and Shift+Tab in a cell being edited go to the next or previous editable cell.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void init();
    int contentHeight() const;
    QVector<ColumnSizing::Need> needs() const;
    void fitColumns();
    void updateHover(QWidget* viewport, const QPoint& at);
    void clearHoverFromCursor();
    void placeFrozen();
    QTableView* makeFrozen();
    void restoreScroll();

    RowDelegate* delegate_ = nullptr;
    QPointer<QTableView> frozenFirst_;
    QPointer<QTableView> frozenLast_;
    int leading_ = 1;
    bool scrolls_ = false;
    bool fitting_ = false;
    bool watchingAncestors_ = false;
    int plainHover_ = -1;
    bool scrollsItself_ = false;
    // The sideways scroll position held over a refresh of the rows (-1: none held).
    int keptScroll_ = -1;
};

}  // namespace brenmoor::frame
