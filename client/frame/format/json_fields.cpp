/*
 * Reads ids and rows out of service answers, falling back to 0 or an empty array instead of
 * failing when the shape is unexpected.
 */
#include "frame/format/json_fields.h"

namespace brenmoor::frame {

qint64 idValue(const QJsonValue& value) {
    if (value.isDouble())
        return qint64(value.toDouble());
    // Text that is not a whole number also gives 0.
    if (value.isString())
        return value.toString().toLongLong();
    return 0;
}

qint64 recordId(const QJsonObject& record) {
    return idValue(record.value(QLatin1String("id")));
}

QJsonValue answerJson(const QVariant& answer) {
    if (answer.metaType() == QMetaType::fromType<QJsonValue>())
        return answer.value<QJsonValue>();
    return QJsonValue::fromVariant(answer);
}

QJsonArray answerRows(const QVariant& answer) {
    const QJsonValue json = answerJson(answer);
    if (json.isArray())
        return json.toArray();
    // Needs no checks: toObject on a non-object, a missing member and toArray on a non-array each
    // yield an empty value.
    return json.toObject().value(QLatin1String("data")).toArray();
}

}  // namespace brenmoor::frame
