#pragma once

#include "frame/charts/bar_chart_view.h"

#include <QWidget>

namespace brenmoor::frame {

// The place of a bar chart on a screen. It loads the charts module when it is built (that is,
// when the first screen with a chart opens) and shows a plain line instead if the module cannot
// be loaded, so a missing chart never costs the rest of the screen.
class BarChart : public QWidget {
    Q_OBJECT

public:
    BarChart(const BarChartLook& look, int height, QWidget* parent = nullptr);

    void setData(const BarChartData& data);
    const BarChartData& data() const { return data_; }
    // Whether the module drew the chart (false when the fallback line is shown).
    bool isDrawn() const { return view_ != nullptr; }

private:
    BarChartView* view_ = nullptr;
    BarChartData data_;
};

}  // namespace brenmoor::frame
