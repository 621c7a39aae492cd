/*
 * Holds the rules of a stock movement apart from its widgets: what the form starts with, what it
 * refuses and what is sent. The functions keep no state. validate() has to pass before body() is
 * called, because body() does not report a number it cannot read but puts a JSON null in its
 * place.
 */
#include "screens/inventory/stock_movement_form.h"

#include "frame/format/exact_number.h"
#include "frame/format/formatters.h"
#include "screens/inventory/number_rules.h"

namespace brenmoor::screens {

QString StockMovementForm::title(StockDirection direction) {
    return direction == StockDirection::In ? QStringLiteral("Stock In")
                                           : QStringLiteral("Stock Out");
}

// Fills only the unit cost; the other values stay empty strings.
MovementValues StockMovementForm::forItem(const QJsonObject& item) {
    MovementValues v;
    v.unitCost = frame::numberText(item.value(QLatin1String("unit_cost")).toVariant());
    return v;
}

// Checks the two numbers and returns one error at most for each, under the field's key. The
// quantity must be present and at least 0.01, while the cost may be blank or 0. The text
// particulars are free and have no rule here.
frame::FieldErrors StockMovementForm::validate(const MovementValues& v) {
    frame::FieldErrors errors;
    if (const QString m = NumberRules::check(v.quantity, QStringLiteral("0.01"),
                                             QStringLiteral("Quantity is required"));
        !m.isEmpty())
        errors.append({QStringLiteral("quantity"), m});
    if (const QString m = NumberRules::check(v.unitCost, QStringLiteral("0")); !m.isEmpty())
        errors.append({QStringLiteral("unit_cost"), m});
    return errors;
}

// Turns the typed values into the request. For stock in with quantity "4", a blank cost, vendor "
// Acme " and some text in issuedTo, the result has just two keys: `quantity`, and `vendor` as
// "Acme".
QJsonObject StockMovementForm::body(const MovementValues& v, StockDirection direction) {
    QJsonObject body{{QStringLiteral("quantity"),
                      frame::ExactNumber::decimal(v.quantity).value_or(QJsonValue())}};
    // A blank cost is left out and not sent as 0, so the service can tell "not given" from "free
    // of charge". A typed "0" is not blank and is sent.
    if (!NumberRules::isBlank(v.unitCost))
        body.insert(QStringLiteral("unit_cost"),
                    frame::ExactNumber::money(v.unitCost).value_or(QJsonValue()));
    // Adds a particular only if something remains after trimming, and sends the trimmed text, so a
    // field holding only spaces counts as not filled.
    const auto put = [&body](const char* key, const QString& text) {
        if (!text.trimmed().isEmpty())
            body.insert(QLatin1String(key), text.trimmed());
    };
    put("vendor", v.vendor);
    put("receipt_number", v.receiptNumber);
    put("vehicle_number", v.vehicleNumber);
    put("received_by", v.receivedBy);
    if (direction == StockDirection::Out)
        put("issued_to", v.issuedTo);
    put("reference", v.reference);
    put("notes", v.notes);
    return body;
}

}  // namespace brenmoor::screens
