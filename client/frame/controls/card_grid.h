#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;

namespace brenmoor::frame {

class SummaryCard;

// A report's figure cards: four in a row while the followed widget (the screen) is at least
// `wideFrom` wide, two rows of two on a narrower window.
class CardGrid : public QWidget {
    Q_OBJECT

public:
    CardGrid(QWidget* followed, int wideFrom, QWidget* parent = nullptr);

    void addCard(SummaryCard* card);
    const QList<SummaryCard*>& cards() const { return cards_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(int columns);

    QGridLayout* grid_;
    QList<SummaryCard*> cards_;
    QWidget* followed_;
    int wideFrom_;
    int columns_ = 4;
};

}  // namespace brenmoor::frame
