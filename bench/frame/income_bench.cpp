// The income report's trips table: from a week's answer with a section of 2,000 lines to that
// section drawn, as the screen does it (the answer read, the lines model filled, the shared table
// laid out and painted at 1400 × 900), and a keystroke's redraw of one line. Prints medians of
// this one run; the target is 200 ms for the section.

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "frame/controls/data_table.h"
#include "screens/reports/income_lines_model.h"
#include "screens/reports/income_report.h"
#include "shell/app_description.h"

using namespace brenmoor;

namespace {

// The figures of a line agree with one another: 1200 a km over 375 km is the freight of 450000,
// and 3000 + 2000 of feeding is the 5000 of tripage in the summary. Change one and the others must
// follow.
QJsonObject week(int lines) {
    QJsonArray rows;
    for (int i = 0; i < lines; ++i) {
        rows.append(QJsonObject{{"trip_id", i + 1},
                                {"date", QStringLiteral("2026-03-%1").arg(9 + i % 7)},
                                {"vehicle_no", QStringLiteral("KJA-%1XY").arg(100 + i % 300)},
                                {"shipment_number", QStringLiteral("SH-%1").arg(480000 + i)},
                                {"products", "Star Lager 60cl (600), Malta Can 33cl (300)"},
                                {"freight_per_km", 1200},
                                {"act_km", 187.5},
                                {"two_ways_km", 375},
                                {"freight", 450000.0},
                                {"customer", "Shoprite Lekki"},
                                {"location", "Lekki"},
                                {"loading_location", "Ikeja Brewery"},
                                {"driver_name", "Musa Bello"},
                                {"tmate_name", QJsonValue()},
                                {"capacity", 600},
                                {"fuel_liters", 150},
                                {"driver_feeding", 3000.0},
                                {"tmate_feeding", 2000.0}});
    }
    // Totals are one line's figures times `lines`: 150 litres at 1100 make 165000 of diesel, and
    // 450000 - 165000 leaves 285000 net. The percentage does not scale, as 165000 / 450000 is
    // 36.67 % for any number of lines.
    const QJsonObject summary{
        {"loading_income", 450000.0 * lines}, {"diesel_quantity", 150 * lines},
        {"diesel_value", 165000.0 * lines},   {"tripage", 5000.0 * lines},
        {"net_income", 285000.0 * lines},     {"diesel_income_pct", 36.67},
        {"total_capacity", 600 * lines}};
    const QJsonObject section{{"key", "fnv"},
                              {"label", "F&V — Brewery"},
                              {"lines", rows},
                              {"summary", summary},
                              {"fuel_source", "Brewery"},
                              {"fuel_price", 1100},
                              {"is_override_rate", false},
                              {"applicable_rate", 1200},
                              {"is_finalized", false},
                              {"finalized_by", QJsonValue()},
                              {"finalized_at", QJsonValue()}};
    return QJsonObject{{"week_number", 11},
                       {"year", 2026},
                       {"period", QJsonObject{{"start", "2026-03-09"}, {"end", "2026-03-15"}}},
                       {"sections", QJsonObject{{"fnv", section}}},
                       {"section_labels", QJsonObject{{"fnv", "F&V — Brewery"}}},
                       {"model_totals", QJsonArray{}},
                       {"settings", QJsonObject{}}};
}

// Takes its own copy, so sorting leaves the caller's run order alone. Needs at least one value;
// seven runs give index 3, the true middle, while an even count would give the upper of the two
// middle values.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString error;
    if (const auto description = AppDescription::build(ResourceTable::embedded(), &error)) {
        description->registerFonts();
        app.setStyleSheet(description->theme.styleSheet());
    }
    // Built once, before any timer starts, so making the JSON is not part of the figures.
    const QJsonObject answer = week(2000);
    // Lives outside the loop because each run's model is handed its address.
    const QHash<QString, screens::SectionEdits> edits;
    std::vector<double> section;
    std::vector<double> keystroke;
    for (int run = 0; run < 7; ++run) {
        // A new screen for every run, so no run profits from a table already laid out. The model
        // is its child and the table becomes one through the layout, so both go with it at the end
        // of the run.
        QWidget screen;
        screen.resize(1400, 900);
        auto* layout = new QVBoxLayout(&screen);
        auto* model = new screens::IncomeLinesModel(&screen);
        auto* table = new frame::DataTable;
        table->setScrollsItself(true);
        table->setModel(model);
        layout->addWidget(table);
        screen.show();
        // Handles the events of showing the empty window before the timer starts, so they are not
        // counted with the section.
        QApplication::processEvents();

        QElapsedTimer t;
        t.start();
        const auto report = screens::IncomeReport::fromJson(answer);
        model->show(report.sections.first(), &edits);
        QApplication::processEvents();
        // Grabbing renders the widget and its children into a pixmap at once, so the painting
        // falls inside the measured time instead of waiting for a later paint event.
        screen.grab();
        section.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        // The new freight differs from the fixture's 450000, so the edit is a real change to the
        // first line.
        model->setData(model->index(0, screens::IncomeLinesModel::Freight),
                       QStringLiteral("460000"), Qt::EditRole);
        QApplication::processEvents();
        // This renders the whole screen again, so the keystroke figure is an edit plus a full
        // paint, not just the changed cell.
        screen.grab();
        keystroke.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("2,000-line section from the answer to drawn: median %.1f ms (target 200 ms)\n",
                median(section));
    std::printf("a freight keystroke redrawn: median %.1f ms\n", median(keystroke));
    return 0;
}
