#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

namespace brenmoor::frame {

// Reading the service's answers the same way on every screen.

// The id a record or a reference carries: a JSON number, or its text; 0 when there is none.
qint64 idValue(const QJsonValue& value);
// The `id` member of a record.
qint64 recordId(const QJsonObject& record);
// The JSON of a cached answer (a QJsonValue as stored, or any JSON-like QVariant).
QJsonValue answerJson(const QVariant& answer);
// The rows of a list answer: the answer itself when it is an array, else its `data` member (a
// page object); empty for anything else.
QJsonArray answerRows(const QVariant& answer);

}  // namespace brenmoor::frame
