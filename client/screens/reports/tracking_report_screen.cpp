/*
 * Shows one week's tracking report as five figure cards, a daily distance chart and a trip table,
 * with a second week to compare against if one is picked. WeeklyScreen supplies the list of weeks
 * and the chosen week's document, and its signals lead to showReport(), fillCompareBox() and
 * weekChosen(). The compared week is held in a query of its own, whose changes redraw only the
 * chart. Both weeks are fetched by weekReportFetch(), which wraps the report together with the
 * order of its days, so each reader has to unwrap "report" first.
 */
#include "screens/reports/tracking_report_screen.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/charts/bar_chart.h"
#include "frame/controls/data_table.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/status_badge.h"
#include "frame/controls/summary_card.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "frame/output/export_button.h"
#include "frame/weekly/weekly_screen.h"
#include "screens/reports/income_report.h"
#include "screens/reports/tracking_report.h"
#include "service/app_context.h"
#include "service/json_member_order.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brenmoor::screens {

namespace {

// Names the resource for both the main document and the compared week. The two must keep the same
// wrapped shape, because daysOf() reads either one.
const QString kWeekReport = QStringLiteral("tracking-week");

// The week report with the order of its days, which the JSON object would lose.
frame::FetchFn weekReportFetch(ReportsService reports, int week, int year) {
    return [reports, week, year](const std::function<void(QVariant)>& done,
                                 const std::function<void()>& failed) mutable {
        ServiceReply* reply = reports.trackingWeekReport(week, year);
        reply->thenResponse(
            reply,
            [done](const ServiceResponse& response) {
                // QJsonObject sorts its keys, so the order of the days is taken from the raw bytes
                // of the response, at data, chart_data, daily_distance.
                const QStringList order = jsonMemberOrder(
                    response.bytes, {QStringLiteral("data"), QStringLiteral("chart_data"),
                                     QStringLiteral("daily_distance")});
                // Report and order travel in one value, so a document can't be held without the
                // day order that belongs to it.
                done(QVariant::fromValue(QJsonValue(
                    QJsonObject{{QStringLiteral("report"), response.data()},
                                {QStringLiteral("order"), QJsonArray::fromStringList(order)}})));
            },
            [failed](const ServiceError&) { failed(); });
    };
}

QList<frame::WeekEntry> entriesOf(const QJsonValue& weeks) {
    // An answer that is not an array gives an empty list, so this can be called before the weeks
    // have arrived.
    QList<frame::WeekEntry> entries;
    for (const auto& v : weeks.toArray()) {
        const QJsonObject o = v.toObject();
        frame::WeekEntry e;
        e.weekNumber = o.value(QLatin1String("week_number")).toInt();
        e.year = o.value(QLatin1String("year")).toInt();
        e.label = o.value(QLatin1String("label")).toString();
        e.startDate =
            QDate::fromString(o.value(QLatin1String("start_date")).toString(), Qt::ISODate);
        e.endDate = QDate::fromString(o.value(QLatin1String("end_date")).toString(), Qt::ISODate);
        entries.append(e);
    }
    return entries;
}

// Unwraps what weekReportFetch() stored. Each absent level turns into an empty object, so a
// document that has not loaded yet gives an empty list of days.
QList<QPair<QString, double>> daysOf(const QJsonValue& wrapped) {
    const QJsonObject o = wrapped.toObject();
    QStringList order;
    for (const auto& v : o.value(QLatin1String("order")).toArray())
        order.append(v.toString());
    const QJsonObject daily = o.value(QLatin1String("report"))
                                  .toObject()
                                  .value(QLatin1String("chart_data"))
                                  .toObject()
                                  .value(QLatin1String("daily_distance"))
                                  .toObject();
    return tracking::dailyDistance(daily, order);
}

// Numbers may come as JSON numbers or as strings. Other kinds, such as null or an absent field,
// show a dash, which keeps them apart from a real zero.
QString grouped(const QJsonValue& v) {
    if (!v.isDouble() && !v.isString())
        return QStringLiteral("-");
    return groupedText(decimalOf(v));
}

// Only text is shown; null, a number or an empty string all give a dash.
QString orDash(const QJsonValue& v) {
    const QString text = v.isString() ? v.toString() : QString();
    return text.isEmpty() ? QStringLiteral("-") : text;
}

frame::BarChartLook chartLook(const Theme& theme) {
    frame::BarChartLook look;
    look.barWidth = 0.6;
    look.background = theme.color(QStringLiteral("card"));
    look.axisText = theme.color(QStringLiteral("text-muted"));
    look.legendText = theme.color(QStringLiteral("text-secondary"));
    look.gridLine = theme.color(QStringLiteral("border"));
    return look;
}

// A value axis from 0 to a round top with about five labelled lines.
void scaleAxis(frame::BarChartData& data) {
    double highest = 0;
    for (const frame::BarChartSeries& s : std::as_const(data.series)) {
        for (qreal v : s.values)
            highest = std::max(highest, double(v));
    }
    // Taking at least 1 keeps the logarithm below defined when there are no values or all of them
    // are zero.
    const double rough = std::max(highest, 1.0) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude;
    // Picks the first round step that is large enough. A highest value of 1,234 gives a rough step
    // of 246.8 and a magnitude of 100, so 2.5 wins with a step of 250; the top becomes 1,250 and
    // the lines run 0, 250, 500 and on to 1,250.
    for (double f : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        step = f * magnitude;
        if (step >= rough)
            break;
    }
    data.top = std::ceil(std::max(highest, 1.0) / step) * step;
    // The extra half step keeps the top line in when repeated adding leaves v slightly above
    // data.top.
    for (double v = 0; v <= data.top + step / 2; v += step)
        data.ticks.append({v, frame::groupedNumber(qint64(std::llround(v)))});
}

}  // namespace

// Builds the cards, chart and table first, then the WeeklyScreen that feeds them, and connects its
// signals last. The handlers use the compare box, the chart, the model and weekly_ without waiting
// for each other, so all of these have to exist before the first handler runs.
TrackingReportScreen::TrackingReportScreen(const frame::ScreenContext& context,
                                           ReportsService reports, QWidget* parent)
    : QWidget(parent), context_(context), reports_(reports) {
    setObjectName(QStringLiteral("trackingReportScreen"));
    // Holds the compared week apart from the week on show, so picking or clearing a comparison
    // leaves the main document alone.
    comparison_ = new frame::Query(&context.cache, this);
    frame::WeeklyDocument declaration;
    declaration.weeksResource = QStringLiteral("tracking-weeks");
    declaration.fetchWeeks =
        frame::serviceFetch([reports]() mutable { return reports.trackingWeeks(); });
    declaration.weekEntries = [](const QJsonValue& weeks, const QDate&) {
        return entriesOf(weeks);
    };
    declaration.documentResource = kWeekReport;
    declaration.fetchDocument = [reports](int week, int year) {
        return weekReportFetch(reports, week, year);
    };
    declaration.emptyText = QStringLiteral("Select a week to view the tracking report.");
    declaration.title = QStringLiteral("Tracking Report");
    // The document is the wrapped value, so the report has to be taken out before its week and
    // period can be read.
    declaration.subtitle = [](const QVariant& document) {
        const QJsonObject r =
            frame::answerJson(document).toObject().value(QLatin1String("report")).toObject();
        const QJsonObject period = r.value(QLatin1String("period")).toObject();
        return QStringLiteral("Week %1, %2 \u2014 %3 to %4")
            .arg(r.value(QLatin1String("week_number")).toInt())
            .arg(r.value(QLatin1String("year")).toInt())
            .arg(frame::formatDate(period.value(QLatin1String("start")).toString()),
                 frame::formatDate(period.value(QLatin1String("end")).toString()));
    };
    declaration.exportCall = [reports](int week, int year) mutable {
        return reports.trackingExport(week, year);
    };
    declaration.exportFileName = [](int week, int year) {
        return QStringLiteral("tracking-week-%1-%2.csv").arg(week).arg(year);
    };

    const frame::Look& look = context.look;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceLg);
    cardGrid_ = new QGridLayout;
    cardGrid_->setSpacing(metrics::kSpaceLg);
    // showReport() fills these cards by position, 0 to 4. Changing the order here means changing
    // the indexes there.
    const QList<std::tuple<QString, QString, QString>> cardLooks{
        {QStringLiteral("Total Trips"), QStringLiteral("truck"), QStringLiteral("blue")},
        {QStringLiteral("Completed"), QStringLiteral("circle-check"), QStringLiteral("green")},
        {QStringLiteral("Distance"), QStringLiteral("route"), QStringLiteral("orange")},
        {QStringLiteral("Fuel"), QStringLiteral("gauge"), QStringLiteral("red")},
        {QStringLiteral("Time"), QStringLiteral("calendar"), QStringLiteral("purple")}};
    // Cards are only created here; placeCards() puts them into the grid once the number of columns
    // is known.
    for (const auto& [title, icon, tone] : cardLooks) {
        cards_.append(new frame::SummaryCard(look, title, icon, tone, content));
    }
    layout->addLayout(cardGrid_);

    QVBoxLayout* chartBody = nullptr;
    QFrame* chartCard = frame::makeCard(QString(), &chartBody, content);
    auto* chartHead = new QHBoxLayout;
    chartHead->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, 0);
    auto* chartTitle = new QLabel(QStringLiteral("Daily Distance (km)"), chartCard);
    chartTitle->setProperty("role", QStringLiteral("card-title"));
    chartHead->addWidget(chartTitle, 1);
    auto* compareLabel = new QLabel(QStringLiteral("Compare with:"), chartCard);
    compareLabel->setProperty("role", QStringLiteral("muted"));
    chartHead->addWidget(compareLabel);
    compare_ = new QComboBox(chartCard);
    compare_->setObjectName(QStringLiteral("trackingCompare"));
    compare_->setMinimumWidth(180);
    chartHead->addWidget(compare_);
    chartBody->addLayout(chartHead);
    chart_ = new frame::BarChart(chartLook(look.theme()), 300, chartCard);
    chartBody->addWidget(chart_);
    // Takes the chart's place when there are no days to draw. It asks for the same 300 that the
    // chart is given, and showChart() shows one of the two at a time.
    noChart_ = new QLabel(QStringLiteral("No chart data available"), chartCard);
    noChart_->setProperty("role", QStringLiteral("muted"));
    noChart_->setAlignment(Qt::AlignCenter);
    noChart_->setMinimumHeight(300);
    chartBody->addWidget(noChart_);
    layout->addWidget(chartCard);
    // `activated` fires only when the user picks an entry, so fillCompareBox() can rebuild the box
    // and set its index without starting a fetch.
    connect(compare_, &QComboBox::activated, this, &TrackingReportScreen::compareChosen);
    // The compared week arrives later than the pick, and this redraws the chart when it does.
    connect(comparison_, &frame::Query::changed, this, &TrackingReportScreen::showChart);

    QVBoxLayout* tripsBody = nullptr;
    QFrame* tripsCard = frame::makeCard(QStringLiteral("Trip Details"), &tripsBody, content);
    // The order of these columns matters beyond the display: their kinds are set by index below
    // the list.
    QList<frame::TableColumn> columns{
        {QStringLiteral("Date"),
         [](const QJsonObject& t) {
             return frame::formatDate(t.value(QLatin1String("date")).toString());
         }},
        {QStringLiteral("Trip ID"),
         [](const QJsonObject& t) {
             return frame::numberText(t.value(QLatin1String("id")).toVariant());
         }},
        {QStringLiteral("Truck"),
         [](const QJsonObject& t) {
             // A trip with no truck, or with a null one, reads as an empty object here and ends up
             // as a dash.
             return orDash(
                 t.value(QLatin1String("truck")).toObject().value(QLatin1String("plate_number")));
         }},
        {QStringLiteral("Driver"),
         [](const QJsonObject& t) {
             return orDash(
                 t.value(QLatin1String("driver")).toObject().value(QLatin1String("name")));
         }},
        {QStringLiteral("Customer"),
         [](const QJsonObject& t) { return orDash(t.value(QLatin1String("customer"))); }},
        {QStringLiteral("Location"),
         [](const QJsonObject& t) { return orDash(t.value(QLatin1String("location"))); }},
        {QStringLiteral("KM"),
         [](const QJsonObject& t) { return grouped(t.value(QLatin1String("total_km"))); }},
        {QStringLiteral("Loaded At"),
         [](const QJsonObject& t) {
             const QString at = t.value(QLatin1String("loaded_at")).toString();
             // A trip that has not been loaded has no time to format, so it shows a dash.
             return at.isEmpty() ? QStringLiteral("-") : frame::formatDate(at);
         }},
        {QStringLiteral("Status"),
         [](const QJsonObject& t) {
             return frame::StatusBadge::displayText(t.value(QLatin1String("status")).toString());
         }},
        {QStringLiteral("Fuel (L)"),
         [](const QJsonObject& t) { return grouped(t.value(QLatin1String("diesel"))); }},
        {QStringLiteral("Time (hrs)"), [](const QJsonObject& t) {
             return tracking::hoursMinutes(t.value(QLatin1String("total_time_spent")));
         }}};
    // Kinds go by position in the list above, so a column put in or moved there shifts the indexes
    // here. Customer and Location, at 4 and 5, keep the default kind.
    columns[0].kind = frame::ColumnKind::Date;
    columns[1].kind = frame::ColumnKind::Number;
    columns[2].kind = frame::ColumnKind::Code;
    columns[3].kind = frame::ColumnKind::Name;
    columns[6].kind = frame::ColumnKind::Number;
    columns[7].kind = frame::ColumnKind::Date;
    columns[8].kind = frame::ColumnKind::Badge;
    // Badge text and tone are both taken from the same status field, the text in the column's own
    // function and the tone here.
    columns[8].tone = [](const QJsonObject& t) {
        return frame::StatusBadge::defaultTone(t.value(QLatin1String("status")).toString());
    };
    columns[9].kind = frame::ColumnKind::Number;
    columns[10].kind = frame::ColumnKind::Number;
    model_ = new frame::RecordTableModel(columns, this);
    table_ = new frame::DataTable(look, tripsCard);
    table_->setObjectName(QStringLiteral("trackingTrips"));
    table_->setModel(model_);
    tripsBody->addWidget(table_);
    // Stands in for the table when the week has no trips; showReport() makes sure that just one of
    // them is visible.
    noTrips_ = new QLabel(QStringLiteral("No trips for this week."), tripsCard);
    noTrips_->setProperty("role", QStringLiteral("muted"));
    noTrips_->setAlignment(Qt::AlignCenter);
    noTrips_->setMinimumHeight(120);
    tripsBody->addWidget(noTrips_);
    layout->addWidget(tripsCard);
    // Takes up the spare height, so the cards and the two blocks stay at the top of a tall window.
    layout->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // `content` was made without a parent and is handed over through setContent() below.
    weekly_ = new frame::WeeklyScreen(context, declaration, this);
    connect(weekly_, &frame::WeeklyScreen::weekChosen, this, &TrackingReportScreen::weekChosen);
    connect(weekly_, &frame::WeeklyScreen::documentChanged, this,
            &TrackingReportScreen::showReport);
    connect(weekly_, &frame::WeeklyScreen::weeksChanged, this,
            &TrackingReportScreen::fillCompareBox);
    weekly_->setContent(content);
    outer->addWidget(weekly_);
    // Nothing reached the handlers before they were connected, so the first state is drawn by
    // hand: the box gets its "None" entry, the empty or already present document is shown, and the
    // cards get their first places.
    fillCompareBox();
    showReport();
    placeCards();
}

// The number of card columns depends on the width, so it is worked out again after each resize.
void TrackingReportScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCards();
}

void TrackingReportScreen::placeCards() {
    // Five figures in a row on a wide window; three over two when they would be cut.
    constexpr int kWideFrom = 1240;
    const int columns = width() >= kWideFrom ? 5 : 3;
    // Resizing calls this many times, and the grid is only rebuilt when the number of columns
    // really changes.
    if (columns == cardColumns_)
        return;
    cardColumns_ = columns;
    // Row and column come from the card's position. The fifth card (i = 4) sits in row 0, column 4
    // with five columns, and in row 1, column 1 with three.
    for (int i = 0; i < cards_.size(); ++i) {
        cardGrid_->removeWidget(cards_.at(i));
        cardGrid_->addWidget(cards_.at(i), i / columns, i % columns);
    }
    // Goes through all five columns even when three are used, so columns 3 and 4 lose the stretch
    // they had in the wide layout and don't hold empty space.
    for (int c = 0; c < 5; ++c)
        cardGrid_->setColumnStretch(c, c < columns ? 1 : 0);
}

void TrackingReportScreen::weekChosen() {
    // Choosing a week clears the comparison.
    comparison_->clear();
    // Comes after the clearing because fillCompareBox() asks the query for its key to decide
    // whether the old pick is kept. The list also has to change, as it leaves out the week on
    // show.
    fillCompareBox();
}

// Rebuilds the choices from the current list of weeks. It runs when the weeks change and when
// another week is chosen, and keeps the user's pick if a comparison is active and that week is
// still listed.
void TrackingReportScreen::fillCompareBox() {
    // Has to be read before clear(), which drops the entries together with their data.
    const QVariant kept = compare_->currentData();
    compare_->clear();
    // Carries no data, which is how compareChosen() tells it from a week.
    compare_->addItem(QStringLiteral("None"));
    for (const frame::WeekEntry& e :
         entriesOf(weekly_ != nullptr ? weekly_->weeksAnswer() : QJsonValue())) {
        // Comparing a week with itself would draw the same bars twice, so the week on show is not
        // offered.
        if (weekly_ != nullptr && e.is(weekly_->week(), weekly_->year()))
            continue;
        compare_->addItem(e.label, QVariantList{e.weekNumber, e.year});
    }
    // findData() gives -1 when the kept week is no longer listed, and the max() below turns that
    // into entry 0, "None".
    const int at = comparison_->hasKey() ? compare_->findData(kept) : 0;
    compare_->setCurrentIndex(std::max(at, 0));
}

// Points the comparison query at the picked week, or clears it for "None", and then redraws
// without waiting for the answer.
void TrackingReportScreen::compareChosen() {
    const QVariantList picked = compare_->currentData().toList();
    // A week entry holds exactly two values, the week number and the year; "None" holds nothing
    // and gives an empty list.
    if (picked.size() != 2) {
        comparison_->clear();
    } else {
        const int week = picked.at(0).toInt();
        const int year = picked.at(1).toInt();
        // The key is the resource name, the week and the year, in that order. showChart() reads
        // the week number back from it for the legend, so the order must stay as it is.
        comparison_->setKey({kWeekReport, week, year}, weekReportFetch(reports_, week, year));
    }
    // Brings the chart in line with the pick at once. While the compared week has no data yet,
    // this draws the single week day by day.
    showChart();
}

// Reads everything from the current document, so it can be called at any time. Without a document
// the counts are 0, the trip list is empty and the chart gives way to its label.
void TrackingReportScreen::showReport() {
    const QJsonObject report =
        frame::answerJson(weekly_->document()).toObject().value(QLatin1String("report")).toObject();
    const QJsonObject s = report.value(QLatin1String("summary")).toObject();
    cards_.at(0)->setValue(qint64(s.value(QLatin1String("total_trips")).toDouble()));
    cards_.at(1)->setValue(qint64(s.value(QLatin1String("completed_trips")).toDouble()));
    cards_.at(2)->setValueText(grouped(s.value(QLatin1String("total_distance_km"))) +
                               QStringLiteral(" km"));
    cards_.at(3)->setValueText(grouped(s.value(QLatin1String("total_fuel_liters"))) +
                               QStringLiteral(" L"));
    cards_.at(4)->setValueText(tracking::hoursMinutes(s.value(QLatin1String("total_time_hours"))));
    const QJsonArray trips = report.value(QLatin1String("trips")).toArray();
    model_->setRecords(trips);
    table_->setVisible(!trips.isEmpty());
    noTrips_->setVisible(trips.isEmpty());
    // The chart's days come from the same document as the cards, so it has to be redrawn whenever
    // the report changes.
    showChart();
}

// Draws either one bar for each day of the week on show, or two bars for each weekday when a
// comparison is ready. It takes its state afresh from weekly_ and comparison_ and builds new chart
// data on each call, so nothing is left over from an earlier drawing.
void TrackingReportScreen::showChart() {
    const Theme& theme = context_.look.theme();
    const QList<QPair<QString, double>> days = daysOf(frame::answerJson(weekly_->document()));
    frame::BarChartData data;
    // A key alone means a week was picked but may still be loading; its bars are drawn only once
    // there is data as well.
    const bool comparing = comparison_->hasKey() && comparison_->hasData();
    if (comparing) {
        // Two weeks have no dates in common, so both are folded into Mon to Sun and the bars for
        // the same weekday stand side by side.
        const QList<double> shown = tracking::weekdayTotals(days);
        const QList<double> other =
            tracking::weekdayTotals(daysOf(frame::answerJson(comparison_->data())));
        // Drops the resource name from the key, which leaves the week at 0 and the year at 1.
        const QVariantList picked = comparison_->key().mid(1);
        data.categories = tracking::weekdayNames();
        data.series = {
            {QStringLiteral("Week %1").arg(weekly_->week()), theme.color(QStringLiteral("accent")),
             QList<qreal>(shown.begin(), shown.end())},
            {QStringLiteral("Week %1").arg(picked.value(0).toInt()),
             theme.color(QStringLiteral("blue")), QList<qreal>(other.begin(), other.end())}};
    } else {
        frame::BarChartSeries series{
            QStringLiteral("Distance (km)"), theme.color(QStringLiteral("accent")), {}};
        // Category and value are added together, so the value at an index belongs to the day at
        // that index. The tooltips below rely on this.
        for (const auto& [day, km] : days) {
            data.categories.append(day);
            series.values.append(km);
        }
        data.series = {series};
    }
    // Needs the series in place, as it takes the top of the axis from their highest value.
    scaleAxis(data);
    // Makes one tooltip for each category: the day, then a line for each series with its value
    // rounded to a whole number, so 412.6 reads as 413. With a comparison, both weeks appear in
    // the same tooltip.
    for (int i = 0; i < data.categories.size(); ++i) {
        QStringList lines{data.categories.at(i)};
        for (const frame::BarChartSeries& s : std::as_const(data.series))
            lines.append(s.name + QStringLiteral(": ") +
                         frame::groupedNumber(qint64(std::llround(s.values.value(i)))));
        data.tooltips.append(lines.join(QLatin1Char('\n')));
    }
    chart_->setData(data);
    // A comparison has seven weekday slots even when all of them are zero, so only the single week
    // view can be empty.
    const bool empty = !comparing && days.isEmpty();
    chart_->setVisible(!empty);
    noChart_->setVisible(empty);
}

}  // namespace brenmoor::screens
