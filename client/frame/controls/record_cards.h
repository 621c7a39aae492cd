#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>

class QGridLayout;

namespace brenmoor::frame {

// Records shown as a grid of cards rather than table rows (categories, off-road reasons):
// `columns` to a row in the order given, each card made by `cardFor`. Shown again, the old cards
// go once their events are done, so a button inside one may start the change that redraws them.
class RecordCards : public QWidget {
    Q_OBJECT

public:
    using CardFactory = std::function<QWidget*(const QJsonObject& record)>;

    RecordCards(int columns, CardFactory cardFor, QWidget* parent = nullptr);

    QGridLayout* grid() const { return grid_; }
    void setRecords(const QJsonArray& records);
    // The cards shown, in the records' order.
    const QList<QWidget*>& cards() const { return cards_; }

private:
    int columns_;
    CardFactory cardFor_;
    QGridLayout* grid_;
    QList<QWidget*> cards_;
};

}  // namespace brenmoor::frame
