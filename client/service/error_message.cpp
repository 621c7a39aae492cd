/*
 * Picks the one text to show for a failed call: the first usable field message if the answer has
 * an errors object, else the error's own message, else the caller's fallback.
 */
#include "service/error_message.h"

#include <QJsonArray>
#include <QJsonObject>

#include "service/json_member_order.h"
#include "service/service_error.h"

namespace brenmoor {

namespace {

const QString kValidationFailed = QStringLiteral("Validation failed");

// The first text among a field's messages (an array of texts, or a lone text).
QString firstText(const QJsonValue& value) {
    // A lone text is returned even when empty; the caller treats that as no message and tries the
    // next field.
    if (value.isString())
        return value.toString();
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray()) {
            if (item.isString() && !item.toString().isEmpty())
                return item.toString();
        }
    }
    return {};
}

}  // namespace

QString errorMessage(const ServiceError& error, const QString& fallback) {
    const QString message = error.message();
    return message.isEmpty() ? fallback : message;
}

QString fieldErrorMessage(const ServiceError& error, const QString& fallback,
                          FieldErrorFallback whenEmpty) {
    const QJsonValue errors = error.body.toObject().value(QLatin1String("errors"));
    if (!errors.isObject())
        return errorMessage(error, fallback);

    // QJsonObject sorts its members; the answer's own order decides which field comes first.
    const QJsonObject fields = errors.toObject();
    QStringList order = jsonMemberOrder(error.rawBody, QStringLiteral("errors"));
    // With no order found in the raw body, the sorted keys serve instead, so a message is still
    // found.
    if (order.isEmpty())
        order = fields.keys();
    QString first;
    for (const QString& field : order) {
        first = firstText(fields.value(field));
        if (!first.isEmpty())
            break;
    }
    if (!first.isEmpty())
        return first;
    // Reached when errors is an object without a usable text, such as {} or {"email": []}.
    if (whenEmpty == FieldErrorFallback::ValidationFailed)
        return kValidationFailed;
    return errorMessage(error, fallback);
}

}  // namespace brenmoor
