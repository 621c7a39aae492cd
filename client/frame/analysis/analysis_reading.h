#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace brenmoor::frame::analysis {

// Reading the service's analysis answers. The answers of the older calls and the newer ones name
// the same figure differently, so every reading takes the first of several names present.

// The first of `names` that `object` carries with a value (null counts as absent); undefined
// when there is none.
QJsonValue firstOf(const QJsonObject& object, const QStringList& names);
// The first of `names` that holds an array; empty when none does.
QJsonArray rowsOf(const QJsonObject& object, const QStringList& names);
// The figures of an answer: its `summary`, else its `totals`, else the answer itself.
QJsonObject totalsOf(const QJsonObject& payload);
// The text of a member that may sit on the record or on a nested object (`truck.plate_number`):
// each entry of `paths` is a member name or "object.member"; the first text found, else
// `missing`.
QString textOf(const QJsonObject& record, const QStringList& paths,
               const QString& missing = QStringLiteral("-"));
// A figure as a number, a numeric text or absent; 0 when absent or not a number.
double numberOf(const QJsonValue& value);
// A figure in local grouping with at most two decimals ("1,234.5"); "0" when missing.
QString figureText(const QJsonValue& value);
// A status word for a badge: underscores as spaces.
QString statusText(const QString& status);
// A status word for a legend: underscores as spaces and each word capitalised.
QString titleCase(const QString& status);

}  // namespace brenmoor::frame::analysis
