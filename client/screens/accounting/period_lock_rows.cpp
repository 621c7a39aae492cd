/*
 * Turns the period lock's JSON into display text, checks a new lock date before it is sent and
 * picks out the exceptions not yet revoked. The functions keep no state; dates travel as ISO
 * strings, and an empty one means open books. lockProblem asks movesBack whether a change needs a
 * reason.
 */
#include "screens/accounting/period_lock_rows.h"

#include "frame/format/formatters.h"

#include <QDate>

namespace brenmoor::screens::period_lock {

namespace {
// A key that is missing, null or not a string gives an empty string, so a null locked_until reads
// as open.
QString text(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toString();
}
QString dateOrOpen(const QString& date) {
    return date.isEmpty() ? QStringLiteral("open") : frame::formatDate(date);
}
}  // namespace

QString stateText(const QJsonObject& lock) {
    const QString until = text(lock, "locked_until");
    return until.isEmpty() ? QStringLiteral("The books are open")
                           : QStringLiteral("Locked up to %1").arg(frame::formatDate(until));
}

QString historyLine(const QJsonObject& entry) {
    QString line =
        QStringLiteral("%1 \u2192 %2")
            .arg(dateOrOpen(text(entry, "previous")), dateOrOpen(text(entry, "locked_until")));
    if (const QString by = text(entry, "set_by"); !by.isEmpty())
        line += QStringLiteral(" by ") + by;
    if (const QString at = text(entry, "set_at"); !at.isEmpty())
        line += QStringLiteral(" on ") + frame::formatDateTime(at);
    if (const QString reason = text(entry, "reason"); !reason.isEmpty())
        line += QStringLiteral(": ") + reason;
    return line;
}

// With a current lock of 2026-02-28, 2026-01-31 moves back, while 2026-03-31 and the same day do
// not.
bool movesBack(const QString& current, const QString& next) {
    if (current.isEmpty())
        return false;
    return next.isEmpty() ||
           QDate::fromString(next, Qt::ISODate) < QDate::fromString(current, Qt::ISODate);
}

QString lockProblem(const QString& current, const QString& next, const QString& reason) {
    // The format is tested first because movesBack compares parsed dates and would take an
    // unreadable one for a move back.
    if (!next.isEmpty() && !QDate::fromString(next, Qt::ISODate).isValid())
        return QStringLiteral("The lock date must read yyyy-mm-dd");
    if (movesBack(current, next) && reason.trimmed().isEmpty())
        return QStringLiteral("A reason is required to move the lock back");
    return {};
}

QJsonArray openExceptions(const QJsonObject& lock) {
    QJsonArray open;
    for (const QJsonValue& value : lock.value(QLatin1String("exceptions")).toArray())
        if (text(value.toObject(), "revoked_at").isEmpty())
            open.append(value);
    return open;
}

}  // namespace brenmoor::screens::period_lock
