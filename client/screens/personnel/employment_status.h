#pragma once

#include <QString>
#include <QStringList>

namespace brenmoor::screens {

// The four employment statuses a staff record moves between.
namespace employment_status {

// In the order the selects list them.
const QStringList& values();
bool isValid(const QString& value);
// "on_leave" → "On Leave": underscores become spaces, each word capitalised.
QString label(const QString& value);
// Badge tone: active green, on_leave yellow, suspended and terminated red, anything else gray.
QString tone(const QString& value);

}  // namespace employment_status

}  // namespace brenmoor::screens
