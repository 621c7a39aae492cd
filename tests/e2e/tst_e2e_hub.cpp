/*
 * Opens the reports hub on demo data, generates reports in its tabs, and compares the summary
 * cards with figures fetched straight from the service. The hub's tabs and its analyses share
 * their numbering: 0 trips, 1 breakages, 2 maintenance, 3 profitability. Expected texts are built
 * with the program's own formatters, so the checks show that the right figure reaches the right
 * card, not that the formatting is correct. Both tests share one application and one service, and
 * each opens the hub for itself.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "frame/analysis/analysis_reading.h"
#include "frame/analysis/analysis_tab.h"
#include "frame/analysis/result_view.h"
#include "frame/controls/data_table.h"
#include "frame/controls/searchable_picker.h"
#include "frame/controls/summary_card.h"
#include "frame/format/formatters.h"
#include "live_service.h"
#include "screens/reports/reports_hub_screen.h"
#include "shell/main_window.h"
#include "ui_steps.h"

using namespace brenmoor;
using namespace brenmoor::e2e;
using frame::analysis::AnalysisTab;

namespace {

QString cardValue(AnalysisTab* tab, int index) {
    // value() gives a null pointer for an index past the end, where at() would assert. A missing
    // card therefore reads as empty text and shows up as a failed comparison instead of a crash.
    return tab->result()->cards().value(index) != nullptr
               ? tab->result()->cards().at(index)->valueText()
               : QString();
}

// Screenshots for a look at the hub, when a folder is named.
void shoot(MainWindow& window, const QString& name) {
    const QString folder = qEnvironmentVariable("BRENMOOR_SHOT_DIR");
    // Without the variable nothing is resized or saved. The named folder has to exist already,
    // because saving a picture doesn't create it.
    if (folder.isEmpty())
        return;
    for (const QSize size : {QSize(1400, 900), QSize(1280, 720)}) {
        // The window keeps the last size afterwards, so the steps that follow a shot run at 1280
        // by 720.
        window.resize(size);
        // Lets the pending resize and layout events run, so that the picture shows the page laid
        // out for the new size.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        // The name "hub" gives hub-1400.png and hub-1280.png, with "-page" added for the picture
        // of the whole page.
        window.grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, name).arg(size.width()));
        // The whole page too, below the fold.
        if (QWidget* page = window.findChild<QWidget*>(QStringLiteral("reportsHubScreen")))
            page->grab().save(
                QStringLiteral("%1/%2-%3-page.png").arg(folder, name).arg(size.width()));
    }
}

}  // namespace

// A manager reading the fleet from the reports hub: which trucks carry most, where breakages
// happen and how long trucks stand off the road, each figure as the service itself answers it.
class TestEndToEndHub : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tripBreakageAndOffRoad();
    void profitability();

private:
    QTemporaryDir dir_;
    LiveService service_;
    std::unique_ptr<Application> app_;
};

void TestEndToEndHub::initTestCase() {
    QVERIFY(dir_.isValid());
    // Set before the application is created, so that code reading it at startup already sees the
    // temporary folder.
    qputenv("BRENMOOR_DOWNLOAD_DIR", dir_.filePath(QStringLiteral("downloads")).toUtf8());
    QString error;
    // The demo data gives the reports something to count; the tests don't create records of their
    // own.
    QVERIFY2(service_.start(dir_.path(), &error, {QStringLiteral("--demo-data")}),
             qPrintable(error));
    app_ = startSignedIn(service_.baseUrl(), dir_.filePath(QStringLiteral("local-storage.json")),
                         &error);
    QVERIFY2(app_, qPrintable(error));
}

void TestEndToEndHub::cleanupTestCase() {
    app_.reset();
    service_.stop();
}

void TestEndToEndHub::tripBreakageAndOffRoad() {
    MainWindow& window = app_->window();
    auto* hub = openScreen<screens::ReportsHubScreen>(*app_, QStringLiteral("/dashboard/reports"));
    QVERIFY(hub);
    shoot(window, QStringLiteral("hub"));

    // The filters offer every truck, driver and product of the office.
    const int trucks = rowsOf(service_.get(QStringLiteral("/trucks?per_page=500"))).size();
    // With no trucks at all the comparison below would prove little.
    QVERIFY(trucks > 0);
    // The picker holds one entry more than there are trucks, so 8 trucks make 9 options. The
    // driver and product pickers are likewise expected to hold more than one.
    QTRY_COMPARE_WITH_TIMEOUT(
        hub->analysis(0)->picker(QStringLiteral("truck_id"))->options().size(), trucks + 1,
        kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        hub->analysis(0)->picker(QStringLiteral("driver_id"))->options().size() > 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        hub->analysis(1)->picker(QStringLiteral("product_id"))->options().size() > 1, kWaitMs);

    // Trips: every trip of the office, its totals as the service counts them.
    AnalysisTab* trips = hub->analysis(0);
    QVERIFY(click(trips->button(QStringLiteral("generate"))));
    QVERIFY(successShown(window, QStringLiteral("Trip report generated successfully!")));
    QTRY_VERIFY_WITH_TIMEOUT(trips->hasResult(), kWaitMs);
    const QJsonObject tripReport = service_.get(QStringLiteral("/trips/reports")).toObject();
    // The totals may stand under "summary" or at the top level of the answer, and either form is
    // accepted.
    const QJsonObject tripTotals = tripReport.value(QStringLiteral("summary")).isObject()
                                       ? tripReport.value(QStringLiteral("summary")).toObject()
                                       : tripReport;
    QCOMPARE(cardValue(trips, 0),
             frame::analysis::figureText(tripTotals.value(QStringLiteral("total_trips"))));
    // The freight card puts the naira sign in front of the figure, so the sign is added to the
    // expected text too.
    QCOMPARE(cardValue(trips, 1),
             QStringLiteral("\u20A6") +
                 frame::analysis::figureText(tripTotals.value(QStringLiteral("total_freight"))));
    QVERIFY(!trips->result()->tables().isEmpty());
    QVERIFY(!trips->result()->charts().isEmpty());
    shoot(window, QStringLiteral("trips"));

    // Breakages: the summary by truck model.
    hub->tabs()->setCurrentIndex(1);
    AnalysisTab* breakages = hub->analysis(1);
    // Page 3 of this tab is the summary page, and the button with the key "trips" runs its report.
    breakages->openPage(3);
    QVERIFY(click(breakages->button(QStringLiteral("trips"))));
    QVERIFY(successShown(window, QStringLiteral("Breakage report generated successfully!")));
    QTRY_VERIFY_WITH_TIMEOUT(breakages->hasResult(), kWaitMs);
    const QJsonObject summary = frame::analysis::totalsOf(
        service_.get(QStringLiteral("/reports/breakages/summary")).toObject());
    QCOMPARE(cardValue(breakages, 0),
             frame::analysis::figureText(summary.value(QStringLiteral("total_breakages"))));
    // Unlike the freight card of the trip tab, this one shows its total without a currency sign.
    QCOMPARE(cardValue(breakages, 1),
             frame::analysis::figureText(summary.value(QStringLiteral("total_value"))));
    shoot(window, QStringLiteral("breakage-summary"));
    // The same filters under a group, its weekly sums.
    breakages->openPage(0);
    QVERIFY(click(breakages->button(QStringLiteral("weekly"))));
    // hasResult() is already true from the summary report and can't tell that a new one arrived,
    // so the name of the last action is awaited instead.
    QTRY_VERIFY_WITH_TIMEOUT(breakages->lastAction() == QLatin1String("weekly"), kWaitMs);
    shoot(window, QStringLiteral("breakage-fnv"));

    // Maintenance: off-road time by reason.
    hub->tabs()->setCurrentIndex(2);
    AnalysisTab* maintenance = hub->analysis(2);
    QVERIFY(click(maintenance->button(QStringLiteral("generate"))));
    QVERIFY(successShown(window, QStringLiteral("Maintenance report generated successfully!")));
    QTRY_VERIFY_WITH_TIMEOUT(maintenance->hasResult(), kWaitMs);
    const QJsonObject offRoad =
        service_.get(QStringLiteral("/reports/maintenance/off-road-analysis")).toObject();
    const QJsonObject offRoadTotals = frame::analysis::totalsOf(offRoad);
    QCOMPARE(cardValue(maintenance, 0),
             frame::analysis::figureText(offRoadTotals.value(QStringLiteral("total_records"))));
    QCOMPARE(
        cardValue(maintenance, 1),
        frame::analysis::figureText(offRoadTotals.value(QStringLiteral("total_downtime_hours"))));
    shoot(window, QStringLiteral("off-road"));
    // The remaining pages 1 to 3 just have to finish. Here too an earlier result is present, so
    // the wait is for the tab to stop being busy, and no figures are compared.
    for (int page = 1; page < 4; ++page) {
        maintenance->openPage(page);
        QVERIFY(click(maintenance->button(QStringLiteral("generate"))));
        QTRY_VERIFY_WITH_TIMEOUT(!maintenance->isBusy(), kWaitMs);
        shoot(window, QStringLiteral("maintenance-%1").arg(page));
    }
    // The trip tab kept its result while the others were used.
    QVERIFY(trips->hasResult());
}

// The owner's profitability tab: the figures the service answers for the same period.
void TestEndToEndHub::profitability() {
    MainWindow& window = app_->window();
    auto* hub = openScreen<screens::ReportsHubScreen>(*app_, QStringLiteral("/dashboard/reports"));
    QVERIFY(hub);
    // The tab's presence and title are checked first, because index 3 is used for both the tab and
    // its analysis below.
    QCOMPARE(hub->tabs()->count(), 4);
    QCOMPARE(hub->tabs()->tabText(3), QStringLiteral("Profitability"));
    hub->tabs()->setCurrentIndex(3);
    AnalysisTab* profit = hub->analysis(3);
    QVERIFY(click(profit->button(QStringLiteral("generate"))));
    QVERIFY(successShown(window, QStringLiteral("Profitability report generated successfully!")));
    QTRY_VERIFY_WITH_TIMEOUT(profit->hasResult(), kWaitMs);
    // The request is rebuilt from the parameters the tab itself holds, so both sides cover the
    // same period. Pairs are joined as they are, without percent-encoding: a=1 and b=2 become
    // a=1&b=2.
    QStringList query;
    for (const auto& [key, value] : profit->query())
        query.append(key + QLatin1Char('=') + value.toString());
    const QJsonObject answer =
        service_.get(QStringLiteral("/reports/profitability?") + query.join(QLatin1Char('&')))
            .toObject();
    const QJsonObject summary = answer.value(QStringLiteral("summary")).toObject();
    // The profit is written as a naira amount, while the trip count below goes through the plain
    // figure format.
    QCOMPARE(cardValue(profit, 1),
             frame::nairaCurrency(summary.value(QStringLiteral("total_profit")).toVariant()));
    QCOMPARE(cardValue(profit, 3),
             frame::analysis::figureText(summary.value(QStringLiteral("trip_count"))));
    QVERIFY(!profit->result()->charts().isEmpty());
    shoot(window, QStringLiteral("profitability"));
}

QTEST_MAIN(TestEndToEndHub)
#include "tst_e2e_hub.moc"
