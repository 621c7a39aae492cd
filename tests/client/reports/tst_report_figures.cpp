// The figures the report screens work out themselves: an income section's summary with the
// user's edits, the items a finalize sends, the model groups, the tab order; the tracking
// report's hours and minutes and its weekday totals.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "screens/reports/income_print.h"
#include "screens/reports/income_report.h"
#include "screens/reports/tracking_report.h"
#include "service/json_member_order.h"

using namespace brenmoor::screens;
using brenmoor::common::Decimal;

namespace {

// The freight is a QJsonValue so that a test can pass null for a trip without one. An empty tmate
// becomes JSON null and not an empty string. The two feedings make 5,000 a trip, the base of the
// tripage checked below.
QJsonObject line(int trip, const QJsonValue& freight, double litres, const QString& tmate = {}) {
    return {{"trip_id", trip},
            {"date", "2026-03-10"},
            {"vehicle_no", "KJA-1"},
            {"freight", freight},
            {"fuel_liters", litres},
            {"capacity", 600},
            {"driver_feeding", 3000},
            {"tmate_feeding", 2000},
            {"two_ways_km", 100},
            {"tmate_name", tmate.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(tmate)}};
}

// Two trips of 600,000 and 400,000 with 500 litres in all at 1,000 a litre; the service's own
// summary deliberately differs (an adjusted income), so a section without edits must show it.
IncomeSection twoTrips() {
    const QJsonObject preview{
        {"week_number", 11},
        {"year", 2026},
        {"sections",
         QJsonObject{
             {"fnv", QJsonObject{{"lines", QJsonArray{line(1, 600000, 300), line(2, 400000, 200)}},
                                 {"fuel_price", 1000},
                                 {"summary", QJsonObject{{"loading_income", 950000},
                                                         {"diesel_value", 500000},
                                                         {"net_income", 450000},
                                                         {"diesel_income_pct", 52.63}}}}}}}};
    return IncomeReport::fromJson(preview).sections.first();
}

}  // namespace

class TestReportFigures : public QObject {
    Q_OBJECT

private slots:
    // The expected values are texts with two decimals, so a row also fixes the rounding. The rows
    // differ only in the freight typed for trip 1; trip 2 keeps its 400,000.
    void summaryWithEdits_data() {
        QTest::addColumn<QString>("firstFreight");  // the typed text; "-" for no edit at all
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("dieselValue");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("pct");
        // The income stays at 950,000 although the lines add up to 1,000,000, and the received
        // 52.63 is only shortened to one decimal.
        QTest::newRow("no edit: the service's summary as received") << "-"
                                                                    << "950000.00"
                                                                    << "500000.00"
                                                                    << "450000.00"
                                                                    << "52.6%";
        // 700,000 + 400,000 = 1,100,000, less 500 litres at 1,000, leaves 600,000. The share
        // 500,000 / 1,100,000 is 45.45…%, shown as 45.5%.
        QTest::newRow("600,000 edited to 700,000") << "700000"
                                                   << "1100000.00"
                                                   << "500000.00"
                                                   << "600000.00"
                                                   << "45.5%";
        // An emptied field is still an edit: the summary is worked out from the lines, 600,000 +
        // 400,000, and no longer taken from the service's 950,000.
        QTest::newRow("an emptied field counts the line's own freight") << ""
                                                                        << "1000000.00"
                                                                        << "500000.00"
                                                                        << "500000.00"
                                                                        << "50.0%";
        // Unlike an emptied field, an unreadable text does not fall back to the line's freight.
        // Only trip 2's 400,000 is left, so the net turns negative and the diesel share passes
        // 100%: 500,000 / 400,000 = 125%.
        QTest::newRow("a text that is no number counts 0") << "."
                                                           << "400000.00"
                                                           << "500000.00"
                                                           << "-100000.00"
                                                           << "125.0%";
        // The sum is 1,000,000.005, whose half cent goes up to .01. The net carries the same cent.
        QTest::newRow("thousandths round to the cent, the half up") << "600000.005"
                                                                    << "1000000.01"
                                                                    << "500000.00"
                                                                    << "500000.01"
                                                                    << "50.0%";
    }
    void summaryWithEdits() {
        QFETCH(QString, firstFreight);
        const IncomeSection section = twoTrips();
        SectionEdits edits;
        // The edits are keyed by trip id. Indexing creates an entry, so edits[1] must not be
        // touched for the "-" row, or the section would no longer be without edits.
        if (firstFreight != QLatin1String("-"))
            edits[1].freight = firstFreight;
        const IncomeSummary s = IncomeReport::summaryOf(section, edits);
        QTEST(QString::fromStdString(s.loadingIncome.to_string()), "income");
        QTEST(QString::fromStdString(s.dieselValue.to_string()), "dieselValue");
        QTEST(QString::fromStdString(s.netIncome.to_string()), "net");
        QTEST(s.dieselPctText(), "pct");
    }

    // With both freights typed as 0 the income is 0, and the percentage has to be a plain 0.0%
    // instead of the result of a division by zero. Tripage and capacity do not depend on freight:
    // 2 × (3,000 + 2,000) = 10,000 and 2 × 600 = 1,200.
    void zeroIncomeShowsZeroPercent() {
        IncomeSection section = twoTrips();
        SectionEdits edits;
        edits[1].freight = QStringLiteral("0");
        edits[2].freight = QStringLiteral("0");
        const IncomeSummary s = IncomeReport::summaryOf(section, edits);
        QCOMPARE(s.dieselPctText(), QStringLiteral("0.0%"));
        QCOMPARE(QString::fromStdString(s.tripage.to_string()), QStringLiteral("10000.00"));
        QCOMPARE(groupedText(s.totalCapacity), QStringLiteral("1,200"));
    }

    // The product must be taken at full precision and rounded once at the end. Rounding the 0.333
    // litres to 0.33 beforehand would give 363.00 instead of 366.30.
    void dieselValueOfThousandthsRoundsOnce() {
        // 516.666 L at 1,050 is 542,499.30 exactly; 0.333 L at 1,100.005 is 366.301665 → 366.30.
        QJsonObject preview{
            {"sections",
             QJsonObject{{"kt", QJsonObject{{"lines", QJsonArray{line(1, QJsonValue::Null, 0.333)}},
                                            {"fuel_price", 1100.005}}}}}};
        const IncomeSection section = IncomeReport::fromJson(preview).sections.first();
        SectionEdits edits;
        // This edit changes no amount. It is there to make the section an edited one, so that
        // summaryOf() works out the diesel value itself.
        edits[1].tmateName = QStringLiteral("Ade");
        QCOMPARE(
            QString::fromStdString(IncomeReport::summaryOf(section, edits).dieselValue.to_string()),
            QStringLiteral("366.30"));
    }

    // The items go by three states of a field: not edited sends the line's own value, edited sends
    // the typed one, and emptied leaves the member out. An emptied freight therefore behaves
    // differently here than in summaryOf(), which still counts the line's own.
    void finalizeItems() {
        IncomeSection section = twoTrips();
        // The second line needs a name of its own, so that emptying it below proves that the edit
        // wins over the received value.
        section.lines[1].tmateName = QStringLiteral("Sani");
        SectionEdits edits;
        edits[1].freight = QString();  // emptied: no freight member
        edits[1].tmateName = QStringLiteral("Ade");
        edits[2].freight = QStringLiteral("412000.5");
        edits[2].tmateName = QString();  // emptied T-Mate: left out
        const QJsonArray items = IncomeReport::lineItems(section, edits);
        // QJsonObject keeps its members sorted by name, which makes the compact text stable enough
        // to compare byte for byte. The typed "412000.5" goes out as a number. In the second
        // comparison the first line has no tmate_name, as its own value is null.
        QCOMPARE(
            QJsonDocument(items).toJson(QJsonDocument::Compact),
            QByteArray(R"([{"tmate_name":"Ade","trip_id":1},{"freight":412000.5,"trip_id":2}])"));
        // Without edits each line sends its own values.
        QCOMPARE(
            QJsonDocument(IncomeReport::lineItems(section, {})).toJson(QJsonDocument::Compact),
            QByteArray(
                R"([{"freight":600000,"trip_id":1},{"freight":400000,"tmate_name":"Sani","trip_id":2}])"));
    }

    // QJsonObject sorts its keys, so the order in which the service wrote the sections is gone
    // once the body is parsed. jsonMemberOrder() reads it from the raw bytes and fromJson() takes
    // it as a second argument. Sorted by name, the sections would begin with fnv and not kt.
    void sectionsKeepTheirWrittenOrder() {
        const QByteArray body = R"({"data":{"sections":{"kt":{"lines":[]},"fnv_yard":{"lines":[]},
            "kt_o2":{"lines":[]},"fnv":{"lines":[]}},"section_labels":{"kt":"KT","kt_o2":"KT — Override",
            "fnv":"F&V"},"model_totals":[{"model_slug":"fnv","model_name":"F&V"}]}})";
        const QStringList order = brenmoor::jsonMemberOrder(body, {"data", "sections"});
        QCOMPARE(order, QStringList({"kt", "fnv_yard", "kt_o2", "fnv"}));
        const IncomeReport report = IncomeReport::fromJson(
            QJsonDocument::fromJson(body).object().value("data").toObject(), order);
        QStringList keys;
        for (const IncomeSection& s : report.sections)
            keys.append(s.key);
        QCOMPARE(keys, order);
        // The section opened first is fnv even though it is written last here, so firstKey() is
        // not simply the first entry of sections.
        QCOMPARE(report.firstKey(), QStringLiteral("fnv"));
        QCOMPARE(report.sections.at(1).label, QStringLiteral("fnv_yard"));  // no label: the key
        // Sections whose keys share the part before the underscore fall into one group, and a
        // group holds indexes into sections, not keys. kt and kt_o2 are 0 and 2, so a group's
        // sections need not stand next to each other.
        const QList<ModelGroup> groups = report.modelGroups();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0).name, QStringLiteral("KT"));  // no model name: the slug in capitals
        QCOMPARE(groups.at(0).sections, QList<int>({0, 2}));
        QCOMPARE(groups.at(1).name, QStringLiteral("F&V"));
        // Index 2 is kt_o2 and index 1 is fnv_yard: a suffixed key follows its model in whether
        // freight is entered by hand.
        QVERIFY(report.sections.at(2).isManualFreight());
        QVERIFY(!report.sections.at(1).isManualFreight());
    }

    // The print must show the same figures as the screen, so it takes the edits too, keyed by
    // section and then by trip id. The section total is 700,000 + 400,000, not the 950,000 of the
    // received summary.
    void printTotalsFollowTheEdits() {
        IncomeReport report;
        report.week = 11;
        report.year = 2026;
        report.sections = {twoTrips()};
        report.sections[0].key = QStringLiteral("fnv");
        report.sections[0].label = QStringLiteral("F&V");
        QHash<QString, SectionEdits> edits;
        edits[QStringLiteral("fnv")][1].freight = QStringLiteral("700000");
        const QString html =
            incomePrintHtml(report, edits, QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
        QVERIFY(html.contains(QStringLiteral("&#8358;700,000.00")));
        QVERIFY(html.contains(
            QStringLiteral("<b>Section Total</b></td><td class=\"r\">&#8358;1,100,000.00")));
        // The label is escaped for HTML. The word "Finalized" must be missing because the section
        // is not marked as finalized.
        QVERIFY(html.contains(QStringLiteral("F&amp;V")));
        QVERIFY(!html.contains(QStringLiteral("Finalized")));
    }

    // The hours are turned into whole minutes before they are split. 1.999 h is 119.94 minutes,
    // rounded to 120, so it reads 2h and not 1h 60m; 4.9166 h is 294.996 minutes, so 295 or 4h
    // 55m. A part that is zero is left out, except that nothing at all reads 0h, while null reads
    // "-".
    void hoursAndMinutes_data() {
        QTest::addColumn<QJsonValue>("hours");
        QTest::addColumn<QString>("text");
        QTest::newRow("half hour") << QJsonValue(2.5) << "2h 30m";
        QTest::newRow("minutes only") << QJsonValue(0.75) << "45m";
        QTest::newRow("whole hours") << QJsonValue(3) << "3h";
        QTest::newRow("nothing") << QJsonValue(0) << "0h";
        QTest::newRow("59.94 minutes carry into the hour") << QJsonValue(1.999) << "2h";
        QTest::newRow("rounded to the nearest minute") << QJsonValue(4.9166) << "4h 55m";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Null) << "-";
    }
    void hoursAndMinutes() {
        QFETCH(QJsonValue, hours);
        QTEST(tracking::hoursMinutes(hours), "text");
    }

    // A total has seven places from Monday to Sunday. 2025-03-03 is a Monday, so the 3rd, 5th and
    // 9th fill places 0, 2 and 6, and days without an entry stay 0.
    void weekdayTotals_data() {
        QTest::addColumn<QJsonObject>("daily");
        QTest::addColumn<QList<double>>("totals");
        QTest::newRow("dates of one week")
            << QJsonObject{{"2025-03-03", 10}, {"2025-03-05", 5}, {"2025-03-09", 2}}
            << QList<double>{10, 0, 5, 0, 0, 0, 2};
        QTest::newRow("weekday names as they are")
            << QJsonObject{{"Tue", 7}, {"Sun", 1}} << QList<double>{0, 7, 0, 0, 0, 0, 1};
        // The 3rd and the 10th are both Mondays, so 10 + 4 land in place 0: the totals go by
        // weekday and do not check that the dates belong to one week.
        QTest::newRow("two dates of one weekday add up")
            << QJsonObject{{"2025-03-03", 10}, {"2025-03-10", 4}}
            << QList<double>{14, 0, 0, 0, 0, 0, 0};
    }
    void weekdayTotals() {
        QFETCH(QJsonObject, daily);
        QTEST(tracking::weekdayTotals(tracking::dailyDistance(daily, {})), "totals");
    }
};

QTEST_MAIN(TestReportFigures)
#include "tst_report_figures.moc"
