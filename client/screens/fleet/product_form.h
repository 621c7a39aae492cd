#pragma once

#include "frame/controls/field_error.h"

#include <QJsonObject>

namespace brenmoor::screens {

// The add/edit product form as typed.
struct ProductValues {
    QString name;
    QString sku;
    QString quantityPerCrate = QStringLiteral("12");
    QString productPrice = QStringLiteral("0");
    QString cratePrice = QStringLiteral("0");
    QString bottlePrice = QStringLiteral("0");
    QString description;
};

// The rules of the product form. Prices are naira with at most two decimals (kobo); the
// quantity per crate may have up to three decimals.
class ProductForm {
public:
    static ProductValues fromRecord(const QJsonObject& product);
    static frame::FieldErrors validate(const ProductValues& values);
    static QJsonObject body(const ProductValues& values);
};

}  // namespace brenmoor::screens
