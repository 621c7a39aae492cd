/*
 * Turns JSON history entries into four display texts each, in the order received. Two helpers put
 * the style's missing mark in place of absent values, and each row has four cells even when its
 * entry is empty.
 */
#include "screens/personnel/status_history_rows.h"

#include <QDate>
#include <QJsonObject>
#include <QLocale>

namespace brenmoor::screens {

namespace {

QString textOr(const QJsonValue& value, const QString& missing) {
    // A JSON null or a number counts as missing, just as empty text does.
    const QString text = value.isString() ? value.toString() : QString();
    return text.isEmpty() ? missing : text;
}

QString shortDate(const QString& text, const QString& missing) {
    // Only the date part counts: "2024-03-05T22:10:00Z" is cut to "2024-03-05". Text that is not a
    // date is shown as it came, and empty text gives the missing mark.
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        return text.isEmpty() ? missing : text;
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

}  // namespace

QList<QStringList> statusHistoryRows(const QJsonArray& entries, const HistoryStyle& style) {
    QList<QStringList> rows;
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        const QJsonObject by = entry.value(QStringLiteral("changed_by_user")).toObject();
        rows.append({shortDate(entry.value(QStringLiteral("changed_at")).toString(), style.missing),
                     textOr(entry.value(QStringLiteral("old_status")), style.missing) +
                         style.arrow + entry.value(QStringLiteral("new_status")).toString(),
                     textOr(entry.value(QStringLiteral("notes")), style.missing),
                     textOr(by.value(QStringLiteral("name")), style.missing)});
    }
    return rows;
}

}  // namespace brenmoor::screens
