#pragma once

#include "frame/controls/field_error.h"

#include <QJsonObject>

namespace brenmoor::screens {

enum class StockDirection { In, Out };

// The stock in / stock out dialog as typed.
struct MovementValues {
    QString quantity;
    QString unitCost;
    QString vendor;
    QString receiptNumber;
    QString receivedBy;
    QString issuedTo;  // stock out only
    QString vehicleNumber;
    QString reference;
    QString notes;
};

// The rules of a stock movement. Whether a stock-out may exceed the stock on hand is the
// service's decision: the form never compares with it.
class StockMovementForm {
public:
    // "Stock In" / "Stock Out": the dialog's title and its button.
    static QString title(StockDirection direction);
    // The dialog opens with the item's unit cost.
    static MovementValues forItem(const QJsonObject& item);
    static frame::FieldErrors validate(const MovementValues& values);
    // `quantity`, then each particular only when it is filled.
    static QJsonObject body(const MovementValues& values, StockDirection direction);
};

}  // namespace brenmoor::screens
