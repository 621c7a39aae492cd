// The breakage report screen's reading of a report: the month a week counts in, the fleet
// sections with their driver and totals rows, the no-data texts, the cards and the CSV rows.
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "screens/breakages/breakage_report.h"

using brenmoor::frame::WeekEntry;
using brenmoor::screens::BreakageReport;
using brenmoor::screens::ReportPeriod;

namespace {

// One fleet section as the service reports it, with the totals already worked out: 2 + 1 = 3
// trips, 3200 + 7800 = 11000 returned, 7300 + 7800 = 15100 in breakages. The 15100 is 500 more
// than the three value columns add up to (11000 + 3000 + 600 = 14600), so a totals cell computed
// across its own row would not match the tests below.
QJsonObject fleet(const char* slug, const char* name) {
    const QJsonObject musa{{"driver_id", 4},         {"driver_name", "Musa Bello"},
                           {"trip_count", 2},        {"return_value", 3200},
                           {"crates_value", 3000},   {"empties_value", 600},
                           {"total_breakages", 7300}};
    const QJsonObject ade{{"driver_id", 5},         {"driver_name", "Ade Okafor"},
                          {"trip_count", 1},        {"return_value", 7800},
                          {"crates_value", 0},      {"empties_value", 0},
                          {"total_breakages", 7800}};
    return {{"fleet_type", slug},         {"fleet_name", name},
            {"total_trips", 3},           {"total_return_value", 11000},
            {"total_crates_value", 3000}, {"total_empties_value", 600},
            {"total_breakages", 15100},   {"drivers", QJsonArray{ade, musa}}};
}

// Takes ISO dates such as "2026-03-09"; text in another form gives an invalid QDate rather than an
// error. The label stays at its default.
WeekEntry week(int number, int year, const QString& start, const QString& end) {
    WeekEntry e;
    e.weekNumber = number;
    e.year = year;
    e.startDate = QDate::fromString(start, Qt::ISODate);
    e.endDate = QDate::fromString(end, Qt::ISODate);
    return e;
}

}  // namespace

class TestBreakageReport : public QObject {
    Q_OBJECT

private slots:
    void monthOfWeek_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        // The week that starts on 29 December 2025 is ISO week 1 of 2026, yet counts in December.
        QTest::newRow("week across the new year") << "2025-12-29" << 12 << 2025;
        // This week runs on to 5 April; the month expected is the one its first day falls in.
        QTest::newRow("week across a month end") << "2026-03-30" << 3 << 2026;
        QTest::newRow("week inside a month") << "2026-03-09" << 3 << 2026;
    }
    void monthOfWeek() {
        QFETCH(QString, start);
        QFETCH(int, month);
        QFETCH(int, year);
        // Number 1 and year 2026 are the same for each row, so an answer of December 2025 can only
        // come from the dates. The start date is also passed as the end date, so no row has an end
        // in another month.
        const auto m = BreakageReport::monthOf(week(1, 2026, start, start));
        QCOMPARE(m.month, month);
        QCOMPARE(m.year, year);
    }

    void weekEntriesFromTheService() {
        const QJsonArray weeks{QJsonObject{{"week_number", 11},
                                           {"year", 2026},
                                           {"start_date", "2026-03-09"},
                                           {"end_date", "2026-03-15"},
                                           {"breakage_count", 4}}};
        const QList<WeekEntry> entries = BreakageReport::weekEntries(weeks);
        QCOMPARE(entries.size(), 1);
        // The service sends no label; the text is made from week_number.
        QCOMPARE(entries.first().label, QStringLiteral("Week 11"));
        QCOMPARE(entries.first().startDate, QDate(2026, 3, 9));
        QCOMPARE(entries.first().endDate, QDate(2026, 3, 15));
    }

    void fleetTitle_data() {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("kt in capitals") << "kt"
                                        << "KT"
                                        << "KT (KT)";
        QTest::newRow("fnv") << "fnv"
                             << "F&V"
                             << "F&V (FNV)";
        // A slug other than the two known fleets must work as well: the title is the name followed
        // by the slug in capitals, not a lookup in a fixed list.
        QTest::newRow("a third model") << "tanker"
                                       << "Tankers"
                                       << "Tankers (TANKER)";
    }
    void fleetTitle() {
        QFETCH(QString, slug);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QCOMPARE(BreakageReport::fleetTitle({{"fleet_type", slug}, {"fleet_name", name}}), title);
    }

    void fleetRowsInOrderWithTotals() {
        // Two drivers and one totals row give three rows. Ade comes first in the input and also
        // has the higher total, so these checks hold both for a kept order and for a sort by
        // total.
        const QList<QStringList> rows = BreakageReport::fleetRows(fleet("fnv", "F&V"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), (QStringList{"1", "Ade Okafor", "1", "\u20a67,800.00", "\u20a60.00",
                                          "\u20a60.00", "\u20a67,800.00"}));
        QCOMPARE(rows.at(1).at(0), QStringLiteral("2"));
        QCOMPARE(rows.at(1).at(1), QStringLiteral("Musa Bello"));
        // The totals row keeps the seven columns of a driver row, with the number cell left empty.
        QCOMPARE(rows.at(2), (QStringList{"", "Total", "3", "\u20a611,000.00", "\u20a63,000.00",
                                          "\u20a6600.00", "\u20a615,100.00"}));
    }

    void emptyText_data() {
        // The period travels as an int and is cast back in the test, so the enum itself never has
        // to be a test data type.
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("text");
        QTest::newRow("weekly") << int(ReportPeriod::Weekly) << "No breakage data for this week";
        QTest::newRow("monthly") << int(ReportPeriod::Monthly) << "No breakage data for this month";
    }
    void emptyText() {
        QFETCH(int, period);
        QFETCH(QString, text);
        QCOMPARE(BreakageReport::emptyText(ReportPeriod(period)), text);
    }

    void cardsShowTotalsEvenWithoutFleets() {
        // The totals stand at the top level of the report and by_fleet is empty, so the cards must
        // read the former and not add up the sections.
        const QJsonObject report{{"total_trips", 1234},
                                 {"total_breakages", 1500.5},
                                 {"fnv_total", 1000},
                                 {"kt_total", 0},
                                 {"by_fleet", QJsonArray()}};
        const auto cards = BreakageReport::cards(report);
        // Trips are a count: grouped by thousands, with no currency sign or decimals, unlike the
        // money cards after it.
        QCOMPARE(cards.at(0).second, QStringLiteral("1,234"));
        QCOMPARE(cards.at(1).second, QStringLiteral("\u20a61,500.50"));
        QCOMPARE(cards.at(2).first, QStringLiteral("F&V Total"));
        QCOMPARE(cards.at(3).second, QStringLiteral("\u20a60.00"));
        // With no sections to print, the page carries the same text as emptyText() gives for the
        // period. The print time is passed in, which keeps the result independent of the clock.
        QVERIFY(BreakageReport::printHtml(ReportPeriod::Weekly,
                                          week(11, 2026, "2026-03-09", "2026-03-15"), report,
                                          QDateTime(QDate(2026, 3, 16), QTime(9, 0)))
                    .contains(QStringLiteral("No breakage data for this week")));
    }

    void fileNameAndCsv_data() {
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("file");
        QTest::newRow("weekly") << int(ReportPeriod::Weekly) << "breakage_report_week1_2026.csv";
        QTest::newRow("monthly") << int(ReportPeriod::Monthly) << "breakage_report_2025_12.csv";
    }
    void fileNameAndCsv() {
        QFETCH(int, period);
        QFETCH(QString, file);
        // This week makes the two names differ in year: the weekly one uses the week's own number
        // and year (1, 2026), the monthly one the month of the start date (December 2025).
        const WeekEntry w = week(1, 2026, "2025-12-29", "2026-01-04");
        QCOMPARE(BreakageReport::fileName(ReportPeriod(period), w), file);
        const QJsonObject report{{"by_fleet", QJsonArray{fleet("fnv", "F&V"), fleet("kt", "KT")}}};
        const QList<QVariantList> rows = BreakageReport::csvRows(report);
        // Two fleets of three rows each make 6, so csvRows() returns no heading row.
        QCOMPARE(rows.size(), 6);
        // Here the fleet title takes the place of the row number, and amounts are bare digits
        // without sign, commas or decimals.
        QCOMPARE(rows.at(2),
                 (QVariantList{"F&V (FNV)", "Total", "3", "11000", "3000", "600", "15100"}));
        QCOMPARE(rows.at(3).at(0).toString(), QStringLiteral("KT (KT)"));
    }
};

// This main creates no GUI application, so the report functions called above must keep working
// without widgets.
QTEST_GUILESS_MAIN(TestBreakageReport)
#include "tst_breakage_report.moc"
