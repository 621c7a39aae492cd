#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace brenmoor::screens {

// The figures of the tracking report that the screen works out itself.
namespace tracking {

// Hours as "2h 30m", "45m", "3h", "0h"; "-" when missing. Minutes are rounded to the nearest
// one and carried into the next hour at 60.
QString hoursMinutes(const QJsonValue& hours);

// The members of `daily_distance` in the order received (`order` as written, others after).
QList<QPair<QString, double>> dailyDistance(const QJsonObject& daily, const QStringList& order);

// Mon to Sun totals: keys that are weekday abbreviations are taken as they are; otherwise each
// key is read as a date and added into its weekday.
QList<double> weekdayTotals(const QList<QPair<QString, double>>& daily);

// "Mon" ... "Sun".
const QStringList& weekdayNames();

}  // namespace tracking

}  // namespace brenmoor::screens
