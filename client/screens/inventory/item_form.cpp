/*
 * Turns an item record into the texts the form shows, and those texts back into the JSON body of a
 * save. validate() belongs between the two, since body() reports no errors of its own. Nothing is
 * kept between calls.
 */
#include "screens/inventory/item_form.h"

#include "frame/format/exact_number.h"
#include "frame/format/formatters.h"
#include "screens/inventory/number_rules.h"

#include <QJsonValue>

namespace brenmoor::screens {

namespace {

// Blank or whitespace-only text goes out as null rather than as an empty string; other text is
// trimmed, so " TYR-001 " is sent as "TYR-001".
QJsonValue textOrNull(const QString& text) {
    return text.trimmed().isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text.trimmed());
}

// A checked number field as the service takes it: 0 when left empty.
QJsonValue numberOrZero(const QString& typed, bool money) {
    if (NumberRules::isBlank(typed))
        return 0;
    const auto exact =
        money ? frame::ExactNumber::money(typed) : frame::ExactNumber::decimal(typed);
    // Text that does not parse would become 0 here without notice, which is why validate() has to
    // run first.
    return exact.value_or(QJsonValue(0));
}

}  // namespace

ItemValues ItemForm::fromRecord(const QJsonObject& item, const QSet<qint64>& activeCategories) {
    ItemValues v;
    v.name = item.value(QLatin1String("name")).toString();
    const qint64 category = qint64(item.value(QLatin1String("category_id")).toDouble());
    // With active ids 3 and 5, an item in category 7 opens with 0, and body() then sends null. A
    // missing or null category_id reads as 0 as well.
    v.categoryId = activeCategories.contains(category) ? category : 0;
    v.sku = item.value(QLatin1String("sku")).toString();
    v.unit = item.value(QLatin1String("unit")).toString();
    v.quantity = frame::numberText(item.value(QLatin1String("quantity")).toVariant());
    v.unitCost = frame::numberText(item.value(QLatin1String("unit_cost")).toVariant());
    if (v.unitCost.isEmpty())
        v.unitCost = QStringLiteral("0");
    v.description = item.value(QLatin1String("description")).toString();
    return v;
}

frame::FieldErrors ItemForm::validate(const ItemValues& v, bool adding) {
    frame::FieldErrors errors;
    if (v.name.trimmed().isEmpty())
        errors.append({QStringLiteral("name"), QStringLiteral("Name is required")});
    if (v.unit.trimmed().isEmpty())
        errors.append({QStringLiteral("unit"), QStringLiteral("Unit is required")});
    // An edit hides this field and sends no quantity, so the user could not correct an error
    // reported on it.
    if (adding) {
        if (const QString m = NumberRules::check(v.quantity, QStringLiteral("0")); !m.isEmpty())
            errors.append({QStringLiteral("quantity"), m});
    }
    if (const QString m = NumberRules::check(v.unitCost, QStringLiteral("0")); !m.isEmpty())
        errors.append({QStringLiteral("unit_cost"), m});
    return errors;
}

QJsonObject ItemForm::body(const ItemValues& v, bool adding) {
    QJsonObject body{
        {QStringLiteral("name"), v.name.trimmed()},
        {QStringLiteral("category_id"),
         v.categoryId > 0 ? QJsonValue(double(v.categoryId)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("sku"), textOrNull(v.sku)},
        {QStringLiteral("unit"), v.unit.trimmed()},
        {QStringLiteral("unit_cost"), numberOrZero(v.unitCost, true)},
        {QStringLiteral("description"), textOrNull(v.description)},
    };
    if (adding)
        body.insert(QStringLiteral("quantity"), numberOrZero(v.quantity, false));
    return body;
}

}  // namespace brenmoor::screens
