/*
 * Converts a category between its JSON record, the two texts of the form and the request body, and
 * checks the name.
 */
#include "screens/inventory/category_form.h"

namespace brenmoor::screens {

CategoryValues CategoryForm::fromRecord(const QJsonObject& category) {
    return {category.value(QLatin1String("name")).toString(),
            category.value(QLatin1String("description")).toString()};
}

// The name is trimmed before the test, so "   " fails just like an empty name.
frame::FieldErrors CategoryForm::validate(const CategoryValues& v) {
    if (v.name.trimmed().isEmpty())
        return {{QStringLiteral("name"), QStringLiteral("Name is required")}};
    return {};
}

// Both texts are trimmed; a blank description is sent as JSON null, not as "".
QJsonObject CategoryForm::body(const CategoryValues& v) {
    return {{QStringLiteral("name"), v.name.trimmed()},
            {QStringLiteral("description"), v.description.trimmed().isEmpty()
                                                ? QJsonValue(QJsonValue::Null)
                                                : QJsonValue(v.description.trimmed())}};
}

}  // namespace brenmoor::screens
