#pragma once

#include "frame/controls/field_error.h"

#include <QJsonObject>
#include <QSet>

namespace brenmoor::screens {

// The add/edit item form as typed.
struct ItemValues {
    QString name;
    qint64 categoryId = 0;  // 0: "No category"
    QString sku;
    QString unit;
    QString quantity = QStringLiteral("0");  // the opening stock; adding only
    QString unitCost = QStringLiteral("0");
    QString description;
};

// The rules of the item form. The stock of an existing item is never edited here: it changes
// only by movements, so an update carries no quantity.
class ItemForm {
public:
    // The item as the form opens it; a category that is no longer active is offered as
    // "No category", so saving unchanged clears it.
    static ItemValues fromRecord(const QJsonObject& item, const QSet<qint64>& activeCategories);
    static frame::FieldErrors validate(const ItemValues& values, bool adding);
    static QJsonObject body(const ItemValues& values, bool adding);
};

}  // namespace brenmoor::screens
