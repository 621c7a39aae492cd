/*
 * Feeds small JSON payloads to the report layouts and compares the text that comes out of their
 * cards and table cells. Those two tests call the layouts' reading functions directly, while the
 * tests for row limits, slice colours, printing and export show a layout in a ResultView and
 * inspect the tables and charts it made. Two more tests check the ring chart's hit test and the
 * query built from filter values. The tests are mostly table driven: layoutNamed turns the short
 * name in a data row into a layout, and cards, sections and columns are addressed by position, so
 * reordering a layout means changing the numbers here.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "frame/analysis/analysis_query.h"
#include "frame/analysis/analysis_reading.h"
#include "frame/analysis/result_view.h"
#include "frame/charts/bar_chart.h"
#include "frame/charts/ring_chart.h"
#include "frame/controls/data_table.h"
#include "frame/controls/summary_card.h"
#include "frame_fixture.h"
#include "screens/reports/hub_analyses.h"
#include "service/app_context.h"

using namespace brenmoor;
using namespace brenmoor::frame::analysis;
using brenmoor::test::FrameFixture;

namespace {

// Text that cannot be parsed becomes an empty object, which the layouts would read as a payload
// with everything missing.
QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// A name that is not listed gives the weekly layout. The rows called "weekly" rely on this, and a
// misspelt name would end up there too.
ResultLayout layoutNamed(const QString& name) {
    if (name == QLatin1String("trip"))
        return screens::tripLayout();
    if (name == QLatin1String("trip-profit"))
        return screens::tripLayout(true);
    if (name == QLatin1String("profitability"))
        return screens::profitabilityLayout();
    if (name == QLatin1String("breakage-trips"))
        return screens::breakageGroupLayout(QStringLiteral("trips"));
    if (name == QLatin1String("breakage-weekly"))
        return screens::breakageGroupLayout(QStringLiteral("weekly"));
    if (name == QLatin1String("summary"))
        return screens::breakageSummaryLayout();
    if (name == QLatin1String("off-road"))
        return screens::offRoadLayout();
    if (name == QLatin1String("tat"))
        return screens::breakdownTatLayout();
    if (name == QLatin1String("monthly"))
        return screens::monthlySummaryLayout();
    return screens::weeklySummaryLayout();
}

// The label goes under the member the caller names, giving R1, R2 and so on. The same number is
// stored as trip_count and as breakdowns, so these rows suit both the trip and the breakdown
// layouts.
QJsonArray manyRows(const char* member, int count) {
    QJsonArray rows;
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{QString::fromLatin1(member), QStringLiteral("R%1").arg(i)},
                                {QStringLiteral("trip_count"), i},
                                {QStringLiteral("breakdowns"), i}});
    return rows;
}

}  // namespace

// How the hub reads the service's analyses: the first member present, the totals fallback,
// missing figures as 0, the placeholders of missing names, and how many rows tables and charts
// take; and the filters as the exact query sent.
class TestHubReadings : public QObject {
    Q_OBJECT

private slots:
    void figureCards_data();
    void figureCards();
    void cells_data();
    void cells();
    void limits_data();
    void limits();
    void sliceColoursRepeat();
    void ringFindsTheSliceUnderThePoint();
    void printAndExport();
    void query_data();
    void query();
};

// `card` is the position of the card in the layout and `shown` the exact text expected, with sign,
// separators and unit.
void TestHubReadings::figureCards_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("card");
    QTest::addColumn<QString>("shown");

    // The list of trips is empty here, so 7 can come only from the total; a count of the rows
    // would give 0.
    QTest::newRow("trip totals at the top level")
        << "trip" << QByteArray(R"({"total_trips": 7, "trips": []})") << 0 << "7";
    // With no total in the summary the rows are counted, in this case three empty objects.
    QTest::newRow("trip count from the trips when no total")
        << "trip" << QByteArray(R"({"summary": {}, "trips": [{}, {}, {}]})") << 0 << "3";
    QTest::newRow("trip count from data")
        << "trip" << QByteArray(R"({"data": [{}, {}]})") << 0 << "2";
    // The minus sign goes before the currency sign, not between it and the digits.
    QTest::newRow("trip profit total, a loss sign first")
        << "trip-profit" << QByteArray(R"({"summary": {"total_profit": -1234.5}})") << 5
        << QString::fromUtf8("-\u20A61,234.50");
    QTest::newRow("profitability margin in percent")
        << "profitability" << QByteArray(R"({"summary": {"margin": 12.5}})") << 2 << "12.50%";
    // A null margin is shown as a dash and not as 0.00%, which would read as a real result.
    QTest::newRow("profitability margin without freight")
        << "profitability" << QByteArray(R"({"summary": {"margin": null}})") << 2
        << QString::fromUtf8("\u2014");
    // The amount arrives as a string and still has to be grouped and rounded: 1234567.456 becomes
    // 1,234,567.46.
    QTest::newRow("freight with the naira sign, two decimals")
        << "trip" << QByteArray(R"({"summary": {"total_freight": "1234567.456"}})") << 1
        << QString::fromUtf8("\u20A61,234,567.46");
    QTest::newRow("km from the second name")
        << "trip" << QByteArray(R"({"summary": {"total_kilometers": 1500}})") << 2 << "1,500";
    // A missing figure counts as 0 and keeps its unit.
    QTest::newRow("missing diesel is 0 L")
        << "trip" << QByteArray(R"({"summary": {}})") << 3 << "0 L";
    QTest::newRow("breakage totals member")
        << "breakage-trips" << QByteArray(R"({"totals": {"total_breakages": 42}})") << 0 << "42";
    QTest::newRow("breakage alternative name")
        << "breakage-trips" << QByteArray(R"({"summary": {"customer_reject": 5}})") << 1 << "5";
    // Both names are present with different values, so 3 shows that the first name is taken and
    // that the two are not added up.
    QTest::newRow("breakage first name wins")
        << "breakage-trips"
        << QByteArray(R"({"summary": {"total_crates_shortage": 3, "crates_shortage": 9}})") << 2
        << "3";
    QTest::newRow("breakage value missing")
        << "breakage-trips" << QByteArray(R"({"summary": {}})") << 5 << "0";
    QTest::newRow("summary drivers from the older name")
        << "summary" << QByteArray(R"({"total_drivers": 4})") << 2 << "4";
    // The service sent hours only, so the days are worked out as 36 / 24 = 1.5.
    QTest::newRow("off-road days from hours")
        << "off-road" << QByteArray(R"({"summary": {"total_downtime_hours": 36}})") << 2 << "1.5";
    // When the days are sent as well they are shown unchanged: 2 and not the 1.5 that the hours
    // would give.
    QTest::newRow("off-road days as sent")
        << "off-road"
        << QByteArray(R"({"summary": {"total_downtime_hours": 36, "total_downtime_days": 2}})") << 2
        << "2";
    QTest::newRow("off-road days without hours")
        << "off-road" << QByteArray(R"({"summary": {}})") << 2 << "0";
    QTest::newRow("off-road records counted")
        << "off-road" << QByteArray(R"({"records": [{}, {}]})") << 0 << "2";
    // The summary is there but has no total, so the three rows under `trucks` are counted.
    QTest::newRow("tat trucks from the rows")
        << "tat" << QByteArray(R"({"summary": {}, "trucks": [{}, {}, {}]})") << 0 << "3";
    QTest::newRow("monthly total from the older name")
        << "monthly" << QByteArray(R"({"summary": {"total": 11}})") << 0 << "11";
    // Rounded to two decimals, so 12.345 is shown as 12.35.
    QTest::newRow("weekly average tat")
        << "weekly" << QByteArray(R"({"summary": {"average_tat": 12.345}})") << 3 << "12.35";
}

void TestHubReadings::figureCards() {
    QFETCH(QString, layout);
    QFETCH(QByteArray, payload);
    QFETCH(int, card);
    QFETCH(QString, shown);
    const ResultLayout l = layoutNamed(layout);
    // Calls the card's reading function on the parsed payload, with no widget involved. at()
    // requires a valid position, so `card` must exist in the layout.
    QCOMPARE(l.cards.at(card).value(json(payload.constData())), shown);
}

// `section` and `column` are positions in the layout. In the trip layout section 0 lists trucks,
// section 1 drivers and section 3 the single trips.
void TestHubReadings::cells_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("section");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("shown");

    // The row has a customer but no driver. In the list of trips a missing name becomes N/A,
    // whereas the drivers table uses a dash.
    QTest::newRow("trip without driver")
        << "trip" << 3 << QByteArray(R"({"customer": "A"})") << 2 << "N/A";
    QTest::newRow("trip truck from the plate")
        << "trip" << 3 << QByteArray(R"({"plate_number": "KT-1"})") << 3 << "KT-1";
    // The underscore of the service's status value is replaced by a space.
    QTest::newRow("trip status with spaces")
        << "trip" << 3 << QByteArray(R"({"status": "in_transit"})") << 6 << "in transit";
    // The two parts come from different levels, the brand from the row and the model from the
    // nested truck, and are joined with a space.
    QTest::newRow("truck brand and nested model")
        << "trip" << 0 << QByteArray(R"({"brand": "MAN", "truck": {"model": "TGS"}})") << 1
        << "MAN TGS";
    QTest::newRow("truck trips from the older name")
        << "trip" << 0 << QByteArray(R"({"trips": 4})") << 2 << "4";
    QTest::newRow("driver row without a name") << "trip" << 1 << QByteArray(R"({})") << 0 << "-";
    QTest::newRow("trip driver profit")
        << "trip-profit" << 1 << QByteArray(R"({"total_profit": "250000"})") << 4
        << QString::fromUtf8("\u20A6250,000.00");
    QTest::newRow("trip fleet profit")
        << "trip-profit" << 3 << QByteArray(R"({"fleet_name": "KT", "total_profit": -5})") << 4
        << QString::fromUtf8("-\u20A65.00");
    QTest::newRow("profit per truck per month")
        << "profitability" << 1 << QByteArray(R"({"plate_number": "KJA-1", "month": "2026-03"})")
        << 1 << "2026-03";
    // The raw string keeps the backslash sequence as it is written, and the JSON parser turns it
    // into the arrow.
    QTest::newRow("losing route")
        << "profitability" << 4
        << QByteArray(R"({"route": "Ikeja Brewery \u2192 Lekki", "total_profit": -100})") << 3
        << QString::fromUtf8("-\u20A6100.00");
    // A bare week number gets the word Week in front, while a label sent by the service, as in the
    // next row, is shown as it is.
    QTest::newRow("breakage week number")
        << "breakage-weekly" << 0 << QByteArray(R"({"week": 12})") << 0 << "Week 12";
    QTest::newRow("breakage period label")
        << "breakage-weekly" << 0 << QByteArray(R"({"month_label": "May 2026"})") << 0
        << "May 2026";
    QTest::newRow("breakage driver nested")
        << "breakage-weekly" << 0 << QByteArray(R"({"driver": {"name": "Sani"}})") << 1 << "Sani";
    QTest::newRow("breakage product on trips")
        << "breakage-trips" << 0 << QByteArray(R"({"product": {"name": "Coke"}})") << 3 << "Coke";
    QTest::newRow("breakage empties older name")
        << "breakage-trips" << 0 << QByteArray(R"({"empties_shortage": 6})") << 7 << "6";
    QTest::newRow("summary model older names")
        << "summary" << 0 << QByteArray(R"({"truck_model": "KT", "trucks": 2})") << 0 << "KT";
    // The nested member is spelt in camel case, unlike the other members here, and has to be
    // matched exactly.
    QTest::newRow("record reason nested")
        << "weekly" << 0 << QByteArray(R"({"offRoadReason": {"reason": "Tyres"}})") << 2 << "Tyres";
    QTest::newRow("record status missing")
        << "weekly" << 0 << QByteArray(R"({})") << 4 << "unknown";
    // The line break inside the text becomes a single space, so the cell stays one line high.
    QTest::newRow("record complaint one line")
        << "weekly" << 0 << QByteArray(R"({"complaint": "noise\nand smoke"})") << 3
        << "noise and smoke";
}

void TestHubReadings::cells() {
    QFETCH(QString, layout);
    QFETCH(int, section);
    QFETCH(QByteArray, row);
    QFETCH(int, column);
    QFETCH(QString, shown);
    const ResultLayout l = layoutNamed(layout);
    // display() returns a variant, which is compared as text, so a number and its string form
    // count as equal here.
    QCOMPARE(l.sections.at(section).columns.at(column).display(json(row.constData())).toString(),
             shown);
}

// `rows` is what the service sends, `tableRows` what the table keeps and `bars` what the chart
// takes. A `bars` of -1 means that there must be no chart at all, which is different from an empty
// one.
void TestHubReadings::limits_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("tableRows");
    QTest::addColumn<int>("bars");

    QTest::newRow("thirty trucks: all in the table, ten bars")
        << "trip" << QByteArray("by_truck") << 30 << 30 << 10;
    QTest::newRow("eighty trips without breakdowns: fifty details")
        << "trip" << QByteArray("trips") << 80 << 50 << -1;
    QTest::newRow("eighty records: fifty rows")
        << "weekly" << QByteArray("records") << 80 << 50 << -1;
    // The chart stops at ten while the table still lists all twelve trucks, so the two limits are
    // independent.
    QTest::newRow("breakdown tat: ten bars of twelve trucks")
        << "tat" << QByteArray("by_truck") << 12 << 12 << 10;
}

void TestHubReadings::limits() {
    QFETCH(QString, layout);
    QFETCH(QByteArray, member);
    QFETCH(int, rows);
    QFETCH(int, tableRows);
    QFETCH(int, bars);
    // The fixture has to be made before the view, which takes its look from it, and so is
    // destroyed after it.
    FrameFixture f;
    ResultView view(f.look());
    // The payload has a single member, so one table is expected: the other sections of the layout
    // get no rows and must not leave an empty table behind.
    view.show(layoutNamed(layout),
              QJsonObject{{QString::fromLatin1(member), manyRows("plate_number", rows)}});
    const QList<frame::DataTable*> tables = view.tables();
    QCOMPARE(tables.size(), 1);
    QCOMPARE(tables.first()->model()->rowCount(), tableRows);
    if (bars >= 0) {
        QCOMPARE(view.charts().size(), 1);
        QCOMPARE(view.charts().first()->data().categories.size(), bars);
    } else {
        QVERIFY(view.charts().isEmpty());
    }
}

// Eight statuses are one full round of six colours plus two. Slice 6 therefore has the colour of
// slice 0 and slice 7 that of slice 1, while neighbours such as 0 and 1 must differ.
void TestHubReadings::sliceColoursRepeat() {
    FrameFixture f;
    ResultView view(f.look());
    QJsonArray statuses;
    for (int i = 0; i < 8; ++i)
        statuses.append(QJsonObject{{QStringLiteral("status"), QStringLiteral("s%1").arg(i)},
                                    {QStringLiteral("count"), i + 1}});
    view.show(screens::monthlySummaryLayout(),
              QJsonObject{{QStringLiteral("by_status"), statuses}});
    // Shares of the whole as a ring, not bars.
    QVERIFY(view.charts().isEmpty());
    QCOMPARE(view.rings().size(), 1);
    const QList<frame::RingSlice>& slices = view.rings().first()->slices();
    QCOMPARE(slices.size(), 8);
    QCOMPARE(slices.at(6).color, slices.at(0).color);
    QCOMPARE(slices.at(7).color, slices.at(1).color);
    QVERIFY(slices.at(1).color != slices.at(0).color);
    // The service's "s2" is shown with a capital. Its count is 2 + 1 = 3, because the counts above
    // start at 1.
    QCOMPARE(slices.at(2).label, QStringLiteral("S2"));
    QCOMPARE(slices.at(2).value, 3.0);
}

// A point on the ring finds its slice: clockwise from the top, none in the hole or outside.
void TestHubReadings::ringFindsTheSliceUnderThePoint() {
    FrameFixture f;
    frame::RingChart ring(Qt::gray, 200);
    ring.resize(200, 200);
    // Values 1 and 3 make a whole of 4, so the first slice covers the quarter from 0 to 90 degrees
    // and the second the remaining 270.
    ring.setSlices({{QStringLiteral("Pending"), Qt::red, 1, {}},
                    {QStringLiteral("Completed"), Qt::green, 3, {}}});
    const QPointF centre(100, 100);
    // Halfway between the two radii, so the points tested lie well inside the ring and away from
    // its edges.
    const qreal r = (frame::RingChart::kInnerRadius + frame::RingChart::kOuterRadius) / 2.0;
    // y grows downwards, so a negative y is above the centre. Equal steps right and up give 45
    // degrees, the middle of the first slice, and 0.7 on both axes keeps the point about r from
    // the centre.
    QCOMPARE(ring.sliceAt(centre + QPointF(r * 0.7, -r * 0.7)), 0);  // one o'clock and a half
    QCOMPARE(ring.sliceAt(centre + QPointF(0, r)), 1);               // six o'clock
    QCOMPARE(ring.sliceAt(centre + QPointF(-r, 0)), 1);              // nine o'clock
    // -1 means no slice; the centre is in the hole and the next point lies 5 beyond the outer
    // edge.
    QCOMPARE(ring.sliceAt(centre), -1);
    QCOMPARE(ring.sliceAt(centre + QPointF(0, frame::RingChart::kOuterRadius + 5)), -1);
}

// Shows one summary figure and three trucks, then looks for them in both outputs: the card's title
// and the last row in the print, the section title, header and rows in the export.
void TestHubReadings::printAndExport() {
    FrameFixture f;
    ResultView view(f.look());
    view.resize(1100, 800);
    view.show(
        screens::breakdownTatLayout(),
        QJsonObject{{QStringLiteral("summary"), QJsonObject{{QStringLiteral("total_tat"), 7}}},
                    {QStringLiteral("by_truck"), manyRows("plate_number", 3)}});
    const QString html = view.printHtml();
    QVERIFY(html.contains(QStringLiteral("Total TAT (hrs)")));
    QVERIFY(html.contains(QStringLiteral("R3")));
    // The chart goes into the print as a picture when the charts module drew it.
    if (view.charts().first()->isDrawn())
        QVERIFY(html.contains(QStringLiteral("data:image/png;base64,")));
    const QList<QByteArray> lines = view.csv().split('\n');
    QCOMPARE(lines.value(0).trimmed(), QByteArray("By Truck"));
    QVERIFY(lines.value(1).startsWith("Truck,Breakdowns,Total TAT (hrs)"));
    QVERIFY(lines.value(4).startsWith("R3,3,"));
}

// The type is part of the expected text because a number and a string with the same digits would
// otherwise look alike.
void TestHubReadings::query_data() {
    QTest::addColumn<QString>("analysis");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QString>("expected");  // key=value&... with the value's type

    QTest::newRow("nothing set: no query") << "trip" << QVariantMap{} << "";
    // The filter holds the id as text, but it must leave as a number.
    QTest::newRow("truck id as a number")
        << "trip" << QVariantMap{{QStringLiteral("truck_id"), QStringLiteral("12")}}
        << "truck_id=12:qlonglong";
    // A QVariantMap is sorted by key and would put cod_status first. The expected order is that of
    // the filter definitions, so the query must follow them and not the map.
    QTest::newRow("dates and statuses in order")
        << "trip"
        << QVariantMap{{QStringLiteral("cod_status"), QStringLiteral("confirmed")},
                       {QStringLiteral("end_date"), QDate(2026, 3, 31)},
                       {QStringLiteral("start_date"), QDate(2026, 1, 1)},
                       {QStringLiteral("driver_id"), 5}}
        << "start_date=2026-01-01:QString&end_date=2026-03-31:QString&driver_id=5:qlonglong&"
           "cod_status=confirmed:QString";
    QTest::newRow("only the product")
        << "breakage" << QVariantMap{{QStringLiteral("product_id"), 7}} << "product_id=7:qlonglong";
    // An invalid variant and a null date both mean that nothing was chosen, so neither key may
    // appear, not even with an empty value.
    QTest::newRow("empty text and all left out")
        << "maintenance"
        << QVariantMap{{QStringLiteral("truck_id"), QVariant()},
                       {QStringLiteral("start_date"), QDate()}}
        << "";
}

void TestHubReadings::query() {
    QFETCH(QString, analysis);
    QFETCH(QVariantMap, values);
    QFETCH(QString, expected);
    FrameFixture f;
    const screens::ReportsService reports(f.app().client);
    // The filters are taken from the real analyses, so a renamed or reordered filter shows up
    // here. Any name other than trip or breakage selects maintenance.
    const QList<FilterField> filters =
        analysis == QLatin1String("trip")       ? screens::tripAnalysis(reports).filters
        : analysis == QLatin1String("breakage") ? screens::breakageAnalysis(reports).filters
                                                : screens::maintenanceAnalysis(reports).filters;
    FilterValues v;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        v.insert(it.key(), it.value());
    QStringList parts;
    // Joins the pairs in the order they are returned, as key=value:type with & between them. With
    // no pairs the result is an empty string, as the first and last rows expect.
    for (const auto& [key, value] : analysisQuery(filters, v))
        parts.append(key + QLatin1Char('=') + value.toString() + QLatin1Char(':') +
                     QString::fromLatin1(value.typeName()));
    QCOMPARE(parts.join(QLatin1Char('&')), expected);
}

// The result view and the ring chart are widgets, so a full application is needed even though many
// rows here only read JSON.
QTEST_MAIN(TestHubReadings)
#include "tst_hub_readings.moc"
