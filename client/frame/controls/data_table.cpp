/*
 * A table that sizes its own columns and, when they do not fit, keeps the leading columns and a
 * last column of row actions in place while the rest scrolls sideways. Model changes and resizes
 * lead to fitColumns(), which measures through needs(), applies the widths from ColumnSizing and
 * ends in placeFrozen(). The held columns are further table views on the same model, laid over
 * this one, so widths, vertical position and hover must be kept equal between them. Unless
 * setScrollsItself() is on, the table asks for the height of all its rows and leaves vertical
 * scrolling to the page around it.
 */
#include "frame/controls/data_table.h"

#include "frame/controls/record_table_model.h"
#include "frame/list/row_delegate.h"
#include "shell/metrics.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace brenmoor::frame {

namespace {

// The table and its held copies both pass through here: equal row and head heights are what make a
// copy's rows line up with the rows beneath it.
void setUpTableLook(QTableView* table) {
    table->setObjectName(QStringLiteral("dataTable"));
    // The look follows the role, not the name: a screen may name its table for tests and tools
    // ("recordsTable", "complianceTable") and keep the shared head and rows.
    table->setProperty("role", QStringLiteral("data-table"));
    table->setShowGrid(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    table->setMouseTracking(true);
    table->setAlternatingRowColors(false);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(metrics::kTableRowHeight);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setFixedHeight(metrics::kTableRowHeight);
    table->horizontalHeader()->setMinimumSectionSize(24);
}

}  // namespace

DataTable::DataTable(QWidget* parent) : QTableView(parent) {
    init();
}

DataTable::DataTable(const Look& look, QWidget* parent)
    : QTableView(parent), delegate_(new RowDelegate(look, this)) {
    init();
    setItemDelegate(delegate_);
}

DataTable::~DataTable() = default;

void DataTable::init() {
    setUpTableLook(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The filter brings the viewport's mouse moves, leaves and resizes to eventFilter(), which
    // keeps the hover and the column widths up to date.
    viewport()->installEventFilter(this);
}

void DataTable::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    if (frozenFirst_)
        frozenFirst_->setModel(model);
    if (frozenLast_)
        frozenLast_->setModel(model);
    if (model == nullptr)
        return;
    // Runs once for the model as it is set and again whenever rows come, go or are reset. The
    // hovered row is dropped first, as its number may now belong to another record.
    auto relayout = [this]() {
        if (delegate_)
            delegate_->setHoveredRow(-1);
        fitColumns();
        updateGeometry();
        restoreScroll();
        // Screens may still put widgets into cells on the same signal: size once they have,
        // then put the kept position back, unless the user has scrolled since.
        const int placed = horizontalScrollBar()->value();
        QTimer::singleShot(0, this, [this, placed] {
            refit();
            executeDelayedItemsLayout();
            updateGeometries();
            // An unchanged value means that the user has not scrolled. A maximum below the placed
            // value means that the narrower columns forced the bar back, which is no choice of the
            // user's either. In both cases the kept position is applied again, now against the
            // final widths.
            if (horizontalScrollBar()->value() == placed ||
                horizontalScrollBar()->maximum() < placed)
                restoreScroll();
            keptScroll_ = -1;
        });
    };
    // Rows refreshed after a change in one of them (a save, a status) stay where the user had
    // scrolled sideways to.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this]() { keptScroll_ = horizontalScrollBar()->value(); });
    connect(model, &QAbstractItemModel::modelReset, this, relayout);
    connect(model, &QAbstractItemModel::rowsInserted, this, relayout);
    connect(model, &QAbstractItemModel::rowsRemoved, this, relayout);
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { viewport()->update(); });
    relayout();
}

void DataTable::restoreScroll() {
    // A negative value means that no position is being kept. A kept 500 with a new maximum of 320
    // ends at 320.
    if (keptScroll_ < 0)
        return;
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(std::min(keptScroll_, bar->maximum()));
}

void DataTable::setScrollsItself(bool scrolls) {
    scrollsItself_ = scrolls;
    setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, scrolls ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    updateGeometry();
}

// Opens the editor of an editable cell. An editor still open in another cell is committed before
// it is closed, so what was typed there reaches the model.
void DataTable::editCell(const QModelIndex& index) {
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable))
        return;
    if (state() == EditingState) {
        if (QWidget* open = indexWidget(currentIndex());
            open != nullptr && currentIndex() != index) {
            commitData(open);
            closeEditor(open, QAbstractItemDelegate::NoHint);
        }
    }
    setCurrentIndex(index);
    scrollTo(index);
    edit(index);
}

// The base class counts a cell as visible even when a held column covers it. This override lets it
// do the vertical part and then works out the sideways position itself, from the band left free
// between the held columns.
void DataTable::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QScrollBar* bar = horizontalScrollBar();
    const int kept = bar->value();
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || !frozenFirst_ || !frozenFirst_->isVisible())
        return;
    const QHeaderView* header = horizontalHeader();
    const int column = index.column();
    if (column < leading_) {
        // A leading column is in view through its held copy at any position, so the sideways
        // scroll goes back to where it was.
        bar->setValue(kept);
        return;
    }
    int left = 0;
    for (int c = 0; c < leading_; ++c)
        left += header->sectionSize(c);
    int right = viewport()->width();
    if (frozenLast_ && frozenLast_->isVisible())
        right -= frozenLast_->width();
    const int start = header->sectionPosition(column);
    const int width = header->sectionSize(column);
    // With 200 held at the left and 100 at the right of an 800 wide viewport, the free band is 200
    // to 700. From position 0, a column at 750 that is 120 wide moves the bar to 750 + 120 - 700 =
    // 170. From position 250, a column at 300 would lie under the left copy, so the bar goes to
    // 300 - 200 = 100.
    int value = kept;
    if (start - value < left)
        value = start - left;
    else if (start + width - value > right)
        value = start + width - right;
    bar->setValue(value);
}

// Tab and Shift+Tab step from one editable cell to the next in reading order, passing over hidden
// columns and cells that cannot be edited. Other moves, and moves from a cell that is not
// editable, keep Qt's behaviour.
QModelIndex DataTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    QAbstractItemModel* m = model();
    if ((action != MoveNext && action != MovePrevious) || m == nullptr || !current.isValid() ||
        !(current.flags() & Qt::ItemIsEditable))
        return QTableView::moveCursor(action, modifiers);
    const int columns = m->columnCount();
    const int cells = m->rowCount() * columns;
    const int step = action == MoveNext ? 1 : -1;
    // Cells are numbered row by row. With 5 columns, row 1 column 4 is cell 9, and the next, cell
    // 10, is row 2 column 0.
    for (int at = current.row() * columns + current.column() + step; at >= 0 && at < cells;
         at += step) {
        const QModelIndex next = m->index(at / columns, at % columns);
        if (!isColumnHidden(next.column()) && (next.flags() & Qt::ItemIsEditable))
            return next;
    }
    // Past the last cell: the editing ends there.
    return {};
}

int DataTable::hoveredRow() const {
    return delegate_ ? delegate_->hoveredRow() : plainHover_;
}

void DataTable::refit() {
    fitColumns();
    updateGeometry();
}

QVector<int> DataTable::measuredRows(int rowCount) {
    // Laying out a cell's text is the cost of sizing a table: a register of thousands of rows
    // is sized from its first rows, its last and an even spread between, which holds the widths
    // of rows written alike, in a fraction of the time.
    constexpr int kAll = 300;
    constexpr int kHead = 150;
    constexpr int kTail = 50;
    constexpr int kSpread = 150;
    QVector<int> rows;
    if (rowCount <= kAll) {
        rows.reserve(rowCount);
        for (int r = 0; r < rowCount; ++r)
            rows.append(r);
        return rows;
    }
    rows.reserve(kHead + kSpread + kTail);
    for (int r = 0; r < kHead; ++r)
        rows.append(r);
    // For 1000 rows the middle holds 800, so the spread takes rows 150, 155, 160 and so on up to
    // 944, between the head 0 to 149 and the tail 950 to 999. For 301 rows the middle is 101 and
    // each row is taken. The step is never below one row, so no row comes twice, and the 64-bit
    // product keeps huge row counts from overflowing.
    const int middle = rowCount - kHead - kTail;
    const int spread = std::min(kSpread, middle);
    for (int k = 0; k < spread; ++k)
        rows.append(kHead + int(qint64(k) * middle / spread));
    for (int r = rowCount - kTail; r < rowCount; ++r)
        rows.append(r);
    return rows;
}

// Gives each column its kind, the width of its heading and the width of its content. The content
// width starts from the heading, so it is never the smaller of the two.
QVector<ColumnSizing::Need> DataTable::needs() const {
    QVector<ColumnSizing::Need> list;
    QAbstractItemModel* m = model();
    if (m == nullptr)
        return list;
    const QHeaderView* header = horizontalHeader();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QVector<int> rows = measuredRows(m->rowCount());
    for (int c = 0; c < m->columnCount(); ++c) {
        ColumnSizing::Need need;
        const QVariant kind = m->headerData(c, Qt::Horizontal, KindRole);
        need.kind = kind.isValid() ? ColumnKind(kind.toInt()) : ColumnKind::Text;
        int width = header->sectionSizeHint(c);
        need.head = width;
        // Cell widgets are looked for in all rows, not just the measured ones, because a wide
        // widget in an unmeasured row would otherwise be cut.
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex index = m->index(r, c);
            if (QWidget* widget = indexWidget(index)) {
                // Widgets in cells (buttons, badges) cannot be cut: the column is held whole.
                if (!kind.isValid())
                    need.kind = ColumnKind::Actions;
                widget->ensurePolished();
                width =
                    std::max(width, widget->sizeHint().expandedTo(widget->minimumSize()).width());
            }
        }
        for (int r : rows) {
            const QModelIndex index = m->index(r, c);
            if (indexWidget(index) == nullptr)
                width =
                    std::max(width, itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
        need.content = width;
        list.append(need);
    }
    return list;
}

void DataTable::fitColumns() {
    QHeaderView* header = horizontalHeader();
    if (model() == nullptr || header->count() == 0 || fitting_)
        return;
    // Resizing a section can lead back here through a resize event; the flag ends such a nested
    // call at once.
    fitting_ = true;
    const QVector<ColumnSizing::Need> wanted = needs();
    const ColumnSizing::Fit fit = ColumnSizing::fit(wanted, viewport()->width());
    for (int c = 0; c < fit.widths.size(); ++c) {
        if (header->sectionSize(c) != fit.widths[c])
            header->resizeSection(c, fit.widths[c]);
    }
    scrolls_ = fit.scrolls;
    fitting_ = false;
    // The held copies take their widths from this header and their need from scrolls_, so they are
    // placed after both are settled.
    placeFrozen();
}

QTableView* DataTable::makeFrozen() {
    auto* view = new QTableView(this);
    setUpTableLook(view);
    // The shared set-up has just named the copy like the table itself, so its own name has to be
    // set afterwards.
    view->setObjectName(QStringLiteral("dataTableFrozen"));
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setModel(model());
    if (delegate_)
        view->setItemDelegate(delegate_);
    // Moves over a copy reach the same filter, so hovering a held cell shades the whole row.
    view->viewport()->installEventFilter(this);
    // A grid that scrolls itself moves its held columns with it, and turns with them.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, view->verticalScrollBar(),
            &QScrollBar::setValue);
    // The two connections do not chase each other: a scroll bar emits valueChanged only when its
    // value really changes, so the echo stops there.
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    return view;
}

void DataTable::placeFrozen() {
    const int count = model() ? model()->columnCount() : 0;
    // Holding pays only when something is left to scroll between the held columns: with one
    // leading column the table needs at least three. Otherwise existing copies are hidden and kept
    // for the next time.
    const bool freeze = scrolls_ && count >= leading_ + 2;
    if (!freeze) {
        for (QTableView* view : {frozenFirst_.data(), frozenLast_.data()}) {
            if (view)
                view->hide();
        }
        return;
    }
    if (!frozenFirst_)
        frozenFirst_ = makeFrozen();
    if (!frozenLast_)
        frozenLast_ = makeFrozen();
    QHeaderView* header = horizontalHeader();
    const int frame = frameWidth();
    const int height = viewport()->height() + header->height();
    // Only row actions are held at the right: a last column of figures scrolls with the rest.
    // A last column of cell widgets cannot be held either: the copy would cover its buttons.
    const QVariant lastKind = model()->headerData(count - 1, Qt::Horizontal, KindRole);
    bool keepLastScrolling =
        !lastKind.isValid() || ColumnKind(lastKind.toInt()) != ColumnKind::Actions;
    // One cell widget is enough to leave the last column scrolling, so the search ends at the
    // first one found.
    for (int row = 0; row < model()->rowCount() && !keepLastScrolling; ++row)
        keepLastScrolling = indexWidget(model()->index(row, count - 1)) != nullptr;
    frozenLast_->setVisible(!keepLastScrolling);
    struct Held {
        QTableView* view;
        int first;
        int last;
    };
    const Held held[] = {{frozenFirst_, 0, leading_ - 1}, {frozenLast_, count - 1, count - 1}};
    for (const auto& [view, first, last] : held) {
        if (view == frozenLast_ && keepLastScrolling)
            continue;
        int width = 0;
        for (int c = 0; c < count; ++c) {
            const bool shown = c >= first && c <= last;
            // A copy shows the whole model, so the columns outside its range are hidden. Widths
            // are copied for all of them, which keeps them right if the range changes later.
            view->setColumnHidden(c, !shown);
            view->setColumnWidth(c, header->sectionSize(c));
            if (shown)
                width += header->sectionSize(c);
        }
        // The left copy starts at the frame, the right one ends where the viewport ends: a 100
        // wide copy over an 800 wide viewport starts 700 in from the frame. The height includes
        // the head, so the copies cover that too.
        const int x = first == 0 ? frame : frame + viewport()->width() - width;
        view->setGeometry(x, frame, width, height);
        view->show();
        view->raise();
    }
}

void DataTable::setLeadingColumns(int count) {
    // At least one column leads; a count of zero would give the left copy an empty range.
    leading_ = std::max(1, count);
    placeFrozen();
}

void DataTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitColumns();
}

void DataTable::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Scrolling moves other rows under a mouse that stays still, so the hovered row is worked out
    // again from the cursor.
    clearHoverFromCursor();
}

void DataTable::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    if (watchingAncestors_)
        return;
    // The flag keeps a table that is hidden and shown again from connecting to the same scroll
    // bars twice.
    watchingAncestors_ = true;
    // The page around the table scrolls it under a still mouse: no mouse event comes, so the
    // shading follows the page's scroll bars.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
                connect(bar, &QScrollBar::valueChanged, this, [this] { clearHoverFromCursor(); });
        }
    }
}

// Finds the row by height alone, which works for the table and for a held copy because their rows
// line up. A null port, a point outside it or a point below the last row clears the hover. Nothing
// is repainted while the row stays the same, as this runs on every mouse move.
void DataTable::updateHover(QWidget* port, const QPoint& at) {
    const int row = port != nullptr && port->rect().contains(at) ? rowAt(at.y()) : -1;
    bool changed = false;
    if (delegate_) {
        changed = delegate_->setHoveredRow(row);
    } else if (plainHover_ != row) {
        plainHover_ = row;
        changed = true;
    }
    if (!changed)
        return;
    viewport()->update();
    for (QTableView* view : {frozenFirst_.data(), frozenLast_.data()}) {
        if (view)
            view->viewport()->update();
    }
}

void DataTable::clearHoverFromCursor() {
    updateHover(viewport(), viewport()->mapFromGlobal(QCursor::pos()));
}

bool DataTable::eventFilter(QObject* watched, QEvent* event) {
    auto* port = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::MouseMove:
            updateHover(port, static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::Leave:
        case QEvent::Hide:
            updateHover(nullptr, {});
            break;
        case QEvent::Resize:
            // A vertical scroll bar came or went: the room for the columns changed.
            if (watched == viewport() && scrollsItself_)
                QTimer::singleShot(0, this, [this] { fitColumns(); });
            break;
        default:
            break;
    }
    // The event is observed, not consumed: the base class still decides whether it goes on.
    return QTableView::eventFilter(watched, event);
}

// The head is as tall as a row, so ten rows ask for eleven row heights, plus the frame and the
// horizontal scroll bar while it shows. Without a model just the head and these extras count.
int DataTable::contentHeight() const {
    const int rows = model() != nullptr ? model()->rowCount() : 0;
    return horizontalHeader()->height() + rows * verticalHeader()->defaultSectionSize() +
           2 * frameWidth() +
           (horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0);
}

QSize DataTable::sizeHint() const {
    return {QTableView::sizeHint().width(), contentHeight()};
}

QSize DataTable::minimumSizeHint() const {
    if (scrollsItself_) {
        // A few rows at least; the rest scroll inside.
        constexpr int kFewRows = 4;
        // Two rows ask for two and fifty for four. The horizontal bar's height is added below even
        // while the bar is hidden, so its appearing does not take room from these rows.
        const int rows = model() != nullptr ? std::min(model()->rowCount(), kFewRows) : 0;
        return {QTableView::minimumSizeHint().width(),
                horizontalHeader()->height() + rows * verticalHeader()->defaultSectionSize() +
                    2 * frameWidth() + horizontalScrollBar()->sizeHint().height()};
    }
    return {QTableView::minimumSizeHint().width(), contentHeight()};
}

}  // namespace brenmoor::frame
