/*
 * Hosts a bar chart drawn by a separately loaded module. The constructor looks up the module's
 * creating function once, and from then on view_ decides whether new figures reach a drawn chart
 * or a text label stands in its place.
 */
#include "frame/charts/bar_chart.h"

#include "shell/module_loader.h"

#include <QLabel>
#include <QVBoxLayout>

namespace brenmoor::frame {

BarChart::BarChart(const BarChartLook& look, int height, QWidget* parent) : QWidget(parent) {
    setFixedHeight(height);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QString error;
    const auto create = ModuleLoader::function<CreateBarChart>(QStringLiteral("charts"),
                                                               kCreateBarChartSymbol, &error);
    if (create != nullptr)
        view_ = create(look, this);
    if (view_ != nullptr) {
        layout->addWidget(view_->widget());
        return;
    }
    auto* missing = new QLabel(QStringLiteral("The chart cannot be shown: %1").arg(error), this);
    missing->setProperty("role", QStringLiteral("muted"));
    missing->setAlignment(Qt::AlignCenter);
    missing->setWordWrap(true);
    layout->addWidget(missing);
}

void BarChart::setData(const BarChartData& data) {
    // Kept even without a view, so data() returns the latest figures while the fallback label is
    // shown.
    data_ = data;
    if (view_ != nullptr)
        view_->setData(data_);
}

}  // namespace brenmoor::frame
