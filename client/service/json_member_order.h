#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace brenmoor {

// The member names, in written order, of the object stored under `member` in the top-level
// object of `json`. Empty when there is no such object or the text is no valid JSON.
// (QJsonObject keeps its members sorted, which loses this order.)
QStringList jsonMemberOrder(const QByteArray& json, const QString& member);
// The same for the object at the end of a path of members, e.g. {"data", "sections"}.
QStringList jsonMemberOrder(const QByteArray& json, const QStringList& path);

}  // namespace brenmoor
