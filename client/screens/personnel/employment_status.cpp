/*
 * Keeps the employment status values in one list, which also decides what is valid, and maps a
 * value to its display label and badge tone.
 */
#include "screens/personnel/employment_status.h"

#include "common/labels.h"

namespace brenmoor::screens::employment_status {

const QStringList& values() {
    static const QStringList all{QStringLiteral("active"), QStringLiteral("on_leave"),
                                 QStringLiteral("suspended"), QStringLiteral("terminated")};
    return all;
}

// The match is exact and case-sensitive: "on_leave" is valid, while "On Leave" and an empty string
// are not.
bool isValid(const QString& value) {
    return values().contains(value);
}

QString label(const QString& value) {
    return QString::fromStdString(common::enum_label(value.toStdString()));
}

QString tone(const QString& value) {
    if (value == QLatin1String("active"))
        return QStringLiteral("green");
    if (value == QLatin1String("on_leave"))
        return QStringLiteral("yellow");
    if (value == QLatin1String("suspended") || value == QLatin1String("terminated"))
        return QStringLiteral("red");
    return QStringLiteral("gray");
}

}  // namespace brenmoor::screens::employment_status
