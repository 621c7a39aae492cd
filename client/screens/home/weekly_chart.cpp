/*
 * Turns a week's trip counts into a stacked bar chart of F&V and KT trips per day. The colours are
 * read from the theme once, at construction; after that setWeek() converts the counts with
 * dataFor() and hands the result to the base class. dataFor() depends on its arguments alone and
 * also works out the axis.
 */
#include "screens/home/weekly_chart.h"

#include "shell/theme.h"

#include <algorithm>

namespace brenmoor::screens {

namespace {

frame::BarChartLook lookOf(const Theme& theme) {
    frame::BarChartLook look;
    look.stacked = true;
    look.barWidth = 0.55;
    look.background = theme.color(QStringLiteral("card"));
    look.axisText = theme.color(QStringLiteral("text-muted"));
    look.legendText = theme.color(QStringLiteral("text-secondary"));
    look.gridLine = theme.color(QStringLiteral("border"));
    return look;
}

}  // namespace

WeeklyChart::WeeklyChart(const Theme& theme, QWidget* parent)
    : frame::BarChart(lookOf(theme), 260, parent),
      fnv_(theme.color(QStringLiteral("accent"))),
      kt_(theme.color(QStringLiteral("blue"))) {
    setObjectName(QStringLiteral("weeklyChart"));
    // An all-zero week gives the chart its days and an axis from 0 to 4 before trips arrive.
    setWeek({});
}

void WeeklyChart::setWeek(const WeekTrips& week) {
    setData(dataFor(week, fnv_, kt_));
}

frame::BarChartData WeeklyChart::dataFor(const WeekTrips& week, const QColor& fnv,
                                         const QColor& kt) {
    static const QStringList kDays{
        QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"), QStringLiteral("Thu"),
        QStringLiteral("Fri"), QStringLiteral("Sat"), QStringLiteral("Sun")};
    static const QStringList kNames{QStringLiteral("Monday"),    QStringLiteral("Tuesday"),
                                    QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
                                    QStringLiteral("Friday"),    QStringLiteral("Saturday"),
                                    QStringLiteral("Sunday")};
    frame::BarChartData data;
    data.categories = kDays;
    frame::BarChartSeries fnvSeries{QStringLiteral("F&V"), fnv, {}};
    frame::BarChartSeries ktSeries{QStringLiteral("KT"), kt, {}};
    qint64 highest = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        fnvSeries.values.append(qreal(week.fnvPerDay[i]));
        ktSeries.values.append(qreal(week.ktPerDay[i]));
        // The bars are stacked, so the axis must reach the day's sum of both types.
        highest = std::max(highest, week.fnvPerDay[i] + week.ktPerDay[i]);
        data.tooltips.append(QStringLiteral("%1\nF&V: %2\nKT: %3")
                                 .arg(kNames.at(int(i)))
                                 .arg(week.fnvPerDay[i])
                                 .arg(week.ktPerDay[i]));
    }
    data.series = {fnvSeries, ktSeries};
    // Whole numbers only: at most a handful of ticks, each a whole step apart.
    qint64 top = std::max<qint64>(highest, 4);
    qint64 step = 1;
    while (top / step > 5)
        ++step;
    // Rounded up to a full step so that the last tick is the top. With 11 trips on the busiest day
    // the loop stops at step 2, as 11 / 2 gives 5 without the remainder, and 11 becomes 12: ticks
    // 0, 2, 4 up to 12.
    top = ((top + step - 1) / step) * step;
    data.top = qreal(top);
    for (qint64 v = 0; v <= top; v += step)
        data.ticks.append({qreal(v), QString::number(v)});
    return data;
}

}  // namespace brenmoor::screens
