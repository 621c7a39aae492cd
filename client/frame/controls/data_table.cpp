#include "frame/controls/data_table.h"

#include "shell/metrics.h"

#include <QHeaderView>
#include <QScrollBar>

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
}

void DataTable::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    if (model == nullptr)
        return;
    auto relayout = [this]() {
        resizeColumnsToContents();
        updateGeometry();
    };
    connect(model, &QAbstractItemModel::modelReset, this, relayout);
    connect(model, &QAbstractItemModel::rowsInserted, this, relayout);
    connect(model, &QAbstractItemModel::rowsRemoved, this, relayout);
    relayout();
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
