/*
 * Lays JSON records out as widgets in a grid of equally wide columns, replacing the whole set of
 * cards for each new array.
 */
#include "frame/controls/record_cards.h"

#include <QGridLayout>

namespace brenmoor::frame {

RecordCards::RecordCards(int columns, CardFactory cardFor, QWidget* parent)
    : QWidget(parent), columns_(columns), cardFor_(std::move(cardFor)) {
    grid_ = new QGridLayout(this);
    for (int c = 0; c < columns_; ++c)
        grid_->setColumnStretch(c, 1);
}

void RecordCards::setRecords(const QJsonArray& records) {
    for (QWidget* card : std::as_const(cards_)) {
        grid_->removeWidget(card);
        // Hidden at once, since deleteLater() keeps the widget alive until control returns to the
        // event loop.
        card->hide();
        card->deleteLater();
    }
    cards_.clear();
    for (int i = 0; i < records.size(); ++i) {
        QWidget* card = cardFor_(records.at(i).toObject());
        // With 3 columns, record 4 lands in row 1, column 1.
        grid_->addWidget(card, i / columns_, i % columns_);
        cards_.append(card);
    }
}

}  // namespace brenmoor::frame
