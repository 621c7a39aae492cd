/*
 * Arranges summary cards in four or two columns by watching the followed widget's resize events,
 * and refills the grid only when the column count changes. The followed widget must not be null.
 */
#include "frame/controls/card_grid.h"

#include "frame/controls/summary_card.h"
#include "shell/metrics.h"

#include <QEvent>
#include <QGridLayout>

namespace brenmoor::frame {

CardGrid::CardGrid(QWidget* followed, int wideFrom, QWidget* parent)
    : QWidget(parent), grid_(new QGridLayout(this)), followed_(followed), wideFrom_(wideFrom) {
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(metrics::kSpaceLg);
    followed_->installEventFilter(this);
}

void CardGrid::addCard(SummaryCard* card) {
    cards_.append(card);
    place(columns_);
}

void CardGrid::place(int columns) {
    for (SummaryCard* card : std::as_const(cards_))
        grid_->removeWidget(card);
    // The fourth card (i = 3) sits at row 0, column 3 with four columns, and at row 1, column 1
    // with two.
    for (int i = 0; i < cards_.size(); ++i)
        grid_->addWidget(cards_.at(i), i / columns, i % columns);
    // Going from four columns to two must reset the stretch of the unused ones, or they would
    // still take width.
    for (int c = 0; c < 4; ++c)
        grid_->setColumnStretch(c, c < columns ? 1 : 0);
    columns_ = columns;
}

bool CardGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == followed_ && event->type() == QEvent::Resize) {
        const int columns = followed_->width() >= wideFrom_ ? 4 : 2;
        if (columns != columns_)
            place(columns);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace brenmoor::frame
