#include "screens/home/weekly_chart.h"

#include "shell/theme.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QLegend>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>

namespace brenmoor::screens {

WeeklyChart::WeeklyChart(const Theme& theme, QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("weeklyChart"));
    setRenderHint(QPainter::Antialiasing);
    setFixedHeight(260);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(theme.color(QStringLiteral("card")));
    auto* chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setAnimationOptions(QChart::NoAnimation);

    fnv_ = new QBarSet(QStringLiteral("F&V"));
    fnv_->setColor(theme.color(QStringLiteral("accent")));
    fnv_->setBorderColor(theme.color(QStringLiteral("accent")));
    kt_ = new QBarSet(QStringLiteral("KT"));
    kt_->setColor(theme.color(QStringLiteral("blue")));
    kt_->setBorderColor(theme.color(QStringLiteral("blue")));
    auto* series = new QStackedBarSeries;
    series->append(fnv_);
    series->append(kt_);
    series->setBarWidth(0.55);
    chart->addSeries(series);

    auto* days = new QBarCategoryAxis;
    days->append({QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                  QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
                  QStringLiteral("Sun")});
    days->setGridLineVisible(false);
    days->setLabelsColor(theme.color(QStringLiteral("text-muted")));
    chart->addAxis(days, Qt::AlignBottom);
    series->attachAxis(days);
    counts_ = new QValueAxis;
    counts_->setLabelFormat(QStringLiteral("%d"));
    counts_->setLabelsColor(theme.color(QStringLiteral("text-muted")));
    QPen grid(theme.color(QStringLiteral("border")));
    grid.setStyle(Qt::DashLine);
    counts_->setGridLinePen(grid);
    counts_->setLineVisible(false);
    chart->addAxis(counts_, Qt::AlignLeft);
    series->attachAxis(counts_);

    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setLabelColor(theme.color(QStringLiteral("text-secondary")));
    setChart(chart);

    const QStringList names{QStringLiteral("Monday"),    QStringLiteral("Tuesday"),
                            QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
                            QStringLiteral("Friday"),    QStringLiteral("Saturday"),
                            QStringLiteral("Sunday")};
    for (QBarSet* set : {fnv_, kt_}) {
        connect(set, &QBarSet::hovered, this, [set, names](bool status, int index) {
            if (status && index >= 0 && index < names.size())
                QToolTip::showText(QCursor::pos(), QStringLiteral("%1\n%2: %3")
                                                       .arg(names.at(index), set->label())
                                                       .arg(int(set->at(index))));
            else
                QToolTip::hideText();
        });
    }
    setWeek({});
}

void WeeklyChart::setWeek(const WeekTrips& week) {
    QList<qreal> fnv;
    QList<qreal> kt;
    qint64 highest = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        fnv.append(qreal(week.fnvPerDay[i]));
        kt.append(qreal(week.ktPerDay[i]));
        highest = std::max(highest, week.fnvPerDay[i] + week.ktPerDay[i]);
    }
    fnv_->remove(0, fnv_->count());
    kt_->remove(0, kt_->count());
    fnv_->append(fnv);
    kt_->append(kt);
    // Whole numbers only: at most a handful of ticks, each a whole step apart.
    qint64 top = std::max<qint64>(highest, 4);
    qint64 step = 1;
    while (top / step > 5)
        ++step;
    top = ((top + step - 1) / step) * step;
    counts_->setRange(0, qreal(top));
    counts_->setTickCount(int(top / step) + 1);
}

}  // namespace brenmoor::screens
