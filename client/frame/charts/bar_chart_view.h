#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace brenmoor::frame {

// A bar chart as the screens describe it, drawn by the charts module (see ModuleLoader), so that
// Qt Charts is loaded with the first chart shown rather than at start-up.
struct BarChartSeries {
    QString name;
    QColor color;
    QList<qreal> values;  // one per category
};

struct BarChartTick {
    qreal value = 0;
    QString label;
};

struct BarChartData {
    QStringList categories;
    QList<BarChartSeries> series;
    qreal top = 1;              // the value axis runs from 0 to here
    QList<BarChartTick> ticks;  // the labelled grid lines of the value axis
    QStringList tooltips;       // one per category, shown while a bar of it is hovered
};

struct BarChartLook {
    bool stacked = false;
    // Bars run sideways from a category axis at the left (long names read whole); the first
    // category is drawn at the top.
    bool horizontal = false;
    qreal barWidth = 0.75;
    QColor background;
    QColor axisText;
    QColor legendText;
    QColor gridLine;
};

// What the module hands back: the chart's widget and a way to give it new figures. The widget is
// owned by its Qt parent; this object lives and dies with it.
class BarChartView {
public:
    virtual ~BarChartView() = default;
    virtual QWidget* widget() = 0;
    virtual void setData(const BarChartData& data) = 0;
};

using CreateBarChart = BarChartView* (*)(const BarChartLook& look, QWidget* parent);
inline constexpr const char* kCreateBarChartSymbol = "brenmoor_create_bar_chart";

}  // namespace brenmoor::frame
