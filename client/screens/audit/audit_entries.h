#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariantList>

// How the audit trail reads in plain words; no widgets.
namespace brenmoor::screens::audit {

// "rate_per_km" as "Rate per km".
QString memberLabel(const QString& member);
// A value as an office reads it: decimals grouped ("1,150.000"), yes/no, "—" for nothing.
QString valueText(const QJsonValue& value);
// "Rate per km: 1,150.000 → 1,200.000"; a member that came or went shows "—" on its empty side.
QString changeText(const QString& member, const QJsonValue& before, const QJsonValue& after);
// Every change of an entry, in member order, one per line; the action's name when none.
QStringList changeLines(const QJsonObject& entry);
// "status change" as "Status change".
QString actionText(const QString& action);
// Who made the entry: the user's name, else "User #3", else "System".
QString whoText(const QJsonObject& entry);

// The export's columns and one entry's cells under them, changes in plain words.
QStringList csvHeader();
QVariantList csvRow(const QJsonObject& entry);

}  // namespace brenmoor::screens::audit
