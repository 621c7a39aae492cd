#include "frame/controls/data_table.h"

#include "shell/metrics.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace brenmoor::frame {

DataTable::DataTable(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("dataTable"));
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAlternatingRowColors(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(metrics::kTableRowHeight);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setFixedHeight(metrics::kTableRowHeight);
    // A width the screen (or the user) gives a column becomes the one to come back to.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int index, int, int size) {
                // The last column is stretched by the header itself; its need is measured.
                if (!fitting_ && index >= 0 && index < natural_.size() - 1)
                    natural_[index] = size;
            });
}

void DataTable::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    if (model == nullptr)
        return;
    auto relayout = [this]() {
        resizeColumnsToContents();
        updateGeometry();
        // Screens set some widths of their own on the same signal, after this; take the widths
        // once they have.
        if (!takePending_) {
            takePending_ = true;
            QTimer::singleShot(0, this, [this] { takeNaturalWidths(); });
        }
    };
    connect(model, &QAbstractItemModel::modelReset, this, relayout);
    connect(model, &QAbstractItemModel::rowsInserted, this, relayout);
    connect(model, &QAbstractItemModel::rowsRemoved, this, relayout);
    relayout();
}

void DataTable::takeNaturalWidths() {
    takePending_ = false;
    auto* header = horizontalHeader();
    natural_.resize(header->count());
    for (int i = 0; i < header->count(); ++i)
        natural_[i] = header->sectionSize(i);
    fitColumns();
}

void DataTable::fitColumns() {
    auto* header = horizontalHeader();
    const int count = header->count();
    if (count < 2 || natural_.size() != count)
        return;
    // Text columns are not squeezed below this; past it the table scrolls sideways after all.
    constexpr int kFloor = 96;
    const int last = count - 1;
    // What the last column needs: its head, and the widest row widget (the action buttons).
    int lastNeed = std::max(header->sectionSizeHint(last), sizeHintForColumn(last));
    if (model() != nullptr) {
        for (int row = 0; row < model()->rowCount(); ++row) {
            if (QWidget* widget = indexWidget(model()->index(row, last)))
                lastNeed = std::max(lastNeed,
                                    widget->sizeHint().expandedTo(widget->minimumSize()).width());
        }
    }
    natural_[last] = lastNeed;
    int total = 0;
    int give = 0;
    for (int i = 0; i < count; ++i) {
        if (header->isSectionHidden(i))
            continue;
        total += natural_[i];
        if (i != last)
            give += std::max(0, natural_[i] - kFloor);
    }
    const int over = total - viewport()->width();
    fitting_ = true;
    for (int i = 0; i < last; ++i) {
        if (header->isSectionHidden(i))
            continue;
        int width = natural_[i];
        if (over > 0 && give > 0) {
            const int room = std::max(0, natural_[i] - kFloor);
            // Rounded up, so the columns together give at least what is missing.
            const long long take = std::min(over, give);
            width -= static_cast<int>((room * take + give - 1) / give);
        }
        if (header->sectionSize(i) != width)
            header->resizeSection(i, width);
    }
    // The last column keeps at least its own width; stretching gives it what is left.
    if (header->sectionSize(last) < natural_[last])
        header->resizeSection(last, natural_[last]);
    fitting_ = false;
}

void DataTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitColumns();
}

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
    return {QTableView::minimumSizeHint().width(), contentHeight()};
}

}  // namespace brenmoor::frame
