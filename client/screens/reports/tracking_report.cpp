/*
 * Works out the tracking figures that need more than a plain read of the report: hours as text,
 * days in their received order, and totals by weekday. dailyDistance() yields key and distance
 * pairs, which weekdayTotals() can fold into seven slots so that two weeks line up. The functions
 * keep no state apart from the fixed list of weekday names.
 */
#include "screens/reports/tracking_report.h"

#include "common/decimal.h"
#include "frame/format/formatters.h"

#include <QDate>

namespace brenmoor::screens::tracking {

QString hoursMinutes(const QJsonValue& hours) {
    if (!hours.isDouble() && !hours.isString())
        return QStringLiteral("-");
    const std::optional<common::Decimal> h =
        common::Decimal::parse(frame::numberText(hours.toVariant()).toStdString());
    if (!h)
        return QStringLiteral("-");
    const qint64 t = h->thousandths();
    qint64 whole = t >= 0 ? t / 1000 : -((-t + 999) / 1000);
    const qint64 rest = t - whole * 1000;  // thousandths of an hour, 0..999
    // Adding 500 before dividing rounds to the nearest minute. 1.995 hours has a rest of 995,
    // which gives 60 minutes, so the carry below turns it into "2h" and not "1h 60m".
    qint64 minutes = (rest * 60 + 500) / 1000;
    if (minutes >= 60) {
        ++whole;
        minutes -= 60;
    }
    if (whole == 0 && minutes == 0)
        return QStringLiteral("0h");
    if (whole == 0)
        return QStringLiteral("%1m").arg(minutes);
    if (minutes == 0)
        return QStringLiteral("%1h").arg(whole);
    return QStringLiteral("%1h %2m").arg(whole).arg(minutes);
}

const QStringList& weekdayNames() {
    static const QStringList names{
        QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"), QStringLiteral("Thu"),
        QStringLiteral("Fri"), QStringLiteral("Sat"), QStringLiteral("Sun")};
    return names;
}

QList<QPair<QString, double>> dailyDistance(const QJsonObject& daily, const QStringList& order) {
    QList<QPair<QString, double>> days;
    QStringList keys;
    for (const QString& key : order) {
        if (daily.contains(key) && !keys.contains(key))
            keys.append(key);
    }
    // Days that `order` does not name still get in, after the others and in the sorted key order
    // of QJsonObject.
    for (const QString& key : daily.keys()) {
        if (!keys.contains(key))
            keys.append(key);
    }
    for (const QString& key : std::as_const(keys))
        days.append({key, daily.value(key).toDouble()});
    return days;
}

QList<double> weekdayTotals(const QList<QPair<QString, double>>& daily) {
    QList<double> totals(7, 0.0);
    bool byName = false;
    // One weekday name is enough to have the whole list read by name; keys that are not names are
    // then left out of the totals.
    for (const auto& day : daily)
        byName = byName || weekdayNames().contains(day.first);
    for (const auto& [key, km] : daily) {
        int at = -1;
        if (byName) {
            at = int(weekdayNames().indexOf(key));
        } else {
            // Only the first ten characters are parsed, so a key with a time after its date works
            // too. A Wednesday has dayOfWeek() 3 and goes to slot 2; a key that is no date adds
            // nothing.
            const QDate date = QDate::fromString(key.left(10), Qt::ISODate);
            at = date.isValid() ? date.dayOfWeek() - 1 : -1;
        }
        if (at >= 0)
            totals[at] += km;
    }
    return totals;
}

}  // namespace brenmoor::screens::tracking
