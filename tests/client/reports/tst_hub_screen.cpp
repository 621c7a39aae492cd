/*
 * Runs the reports screen against canned JSON: a click goes through an AnalysisTab, the resulting
 * request reaches Harness::answer, and the tests read back both the recorded targets and the
 * widgets. Each test builds its Harness first and the screen second, so the screen is destroyed
 * before the service it talks to. Replies need the event loop, so what depends on one is awaited
 * with a QTRY macro, while the state straight after a click is checked at once. A test steers the
 * answers through failReports.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include "fake_service.h"
#include "frame/analysis/analysis_tab.h"
#include "frame/analysis/lookup_lists.h"
#include "frame/analysis/result_view.h"
#include "frame/controls/searchable_picker.h"
#include "frame/controls/summary_card.h"
#include "frame/frame_services.h"
#include "frame/office_clock.h"
#include "frame_fixture.h"
#include "screen_harness.h"
#include "screens/reports/reports_hub_screen.h"
#include "service/app_context.h"
#include "service/service_client.h"
#include "shell/main_window.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using brenmoor::frame::analysis::AnalysisTab;
using brenmoor::test::FakeService;
using brenmoor::test::FrameFixture;

namespace {

const QDate kToday(2026, 3, 18);

QByteArray envelope(const QByteArray& data) {
    return R"({"success":true,"data":)" + data + "}";
}

// Trucks in two pages, so the filter must read both.
QByteArray trucksPage(int page) {
    QJsonArray rows;
    for (int i = 1; i <= 3; ++i) {
        // Ids run on across pages: page 1 gives 1 to 3 and page 2 gives (2 - 1) * 3 + 1 = 4 up to
        // 6, so the last plate is T-6 only if the second page was read.
        const int id = (page - 1) * 3 + i;
        rows.append(QJsonObject{{QStringLiteral("id"), id},
                                {QStringLiteral("plate_number"), QStringLiteral("T-%1").arg(id)}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), rows},
                                     {QStringLiteral("current_page"), page},
                                     {QStringLiteral("last_page"), 2}})
        .toJson(QJsonDocument::Compact);
}

// The shared screen harness, answering as the look-up lists and reports of the fixture.
struct Harness : test::ScreenHarness {
    Harness()
        : ScreenHarness([this](const FakeService::Request& r) { return answer(r); },
                        QStringLiteral("admin")) {
        // A fixed office date keeps the tests independent of the day they run on.
        f.services().officeClock() = frame::OfficeClock::fixedOn(kToday);
    }
    FakeService::Reply answer(const FakeService::Request& r) {
        const QByteArray path = r.target.split('?').first();
        if (path.endsWith("/trucks"))
            return {200, envelope(trucksPage(r.target.contains("page=2") ? 2 : 1))};
        // These lists are empty but well formed, with the current page equal to the last, so one
        // request is enough for each.
        if (path.endsWith("/staff") || path.endsWith("/products"))
            return {200, envelope(R"({"data":[],"current_page":1,"last_page":1})")};
        // This check comes after the look-up paths, so switching failReports on breaks the reports
        // alone and the pickers still fill.
        if (failReports)
            return {500, R"({"success":false})"};
        return {200, envelope(R"({"summary":{"total_breakages":9,"total_trips":4}})")};
    }
    QList<QByteArray> reportTargets() const {
        QList<QByteArray> found;
        for (const auto& r : fake.requests()) {
            // Look-up requests are left out, and the seven characters of "/api/v1" are cut off, so
            // a target starts with "/trips/reports" or "/reports" and keeps its query.
            if (r.target.contains("/reports"))
                found.append(r.target.mid(r.target.indexOf("/api/v1") + 7));
        }
        return found;
    }
    // The screen has no parent, so the caller owns it; the tests put it in a unique_ptr at once.
    ReportsHubScreen* hub() {
        auto* screen = new ReportsHubScreen(context(), ReportsService(client()));
        screen->resize(1280, 720);
        screen->show();
        return screen;
    }

    bool failReports = false;
};

}  // namespace

// The hub against a fake service: which call each tab and button sends with which query, that
// the look-up lists are read to their last page, and that a failure keeps the last result.
class TestHubScreen : public QObject {
    Q_OBJECT

private slots:
    void requestSent_data();
    void requestSent();
    void lookupReadsEveryPage();
    void failureKeepsResult();
};

// Qt Test runs requestSent once for each row here. The tab and page are indexes, the filter is the
// query key, and an empty filter means that none is set.
void TestHubScreen::requestSent_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("target");

    QTest::newRow("trip report without filters: no query")
        << 0 << 0 << "generate"
        << "" << QVariant() << QByteArray("/trips/reports");
    QTest::newRow("trip report of one truck")
        << 0 << 0 << "generate"
        << "truck_id" << QVariant(qint64(12)) << QByteArray("/trips/reports?truck_id=12");
    QTest::newRow("KT monthly with product 7")
        << 1 << 1 << "monthly"
        << "product_id" << QVariant(qint64(7))
        << QByteArray("/reports/breakages/kt/monthly?product_id=7");
    // The action name does not decide the path alone: "trips" on page 3 of the breakages tab asks
    // for the breakages summary.
    QTest::newRow("trip report under Summary")
        << 1 << 3 << "trips"
        << "" << QVariant() << QByteArray("/reports/breakages/summary");
    QTest::newRow("breakdown TAT from a date")
        << 2 << 1 << "generate"
        << "start_date" << QVariant(QDate(2026, 1, 5))
        << QByteArray("/reports/maintenance/breakdown-tat?start_date=2026-01-05");
}

void TestHubScreen::requestSent() {
    QFETCH(int, tab);
    QFETCH(int, page);
    QFETCH(QString, action);
    QFETCH(QString, filter);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, target);
    Harness h;
    std::unique_ptr<ReportsHubScreen> hub(h.hub());
    hub->tabs()->setCurrentIndex(tab);
    AnalysisTab* analysis = hub->analysis(tab);
    analysis->openPage(page);
    if (!filter.isEmpty())
        analysis->setFilter(filter, value);
    analysis->button(action)->click();
    // While the request runs every button is disabled; the busy one reads "Generating...".
    const QString busyAction = tab == 1 ? QStringLiteral("cumulative") : action;
    // No event loop has run since the click, so the reply cannot have been handled yet and the
    // busy state is still there to see.
    QVERIFY(!analysis->button(action)->isEnabled());
    QCOMPARE(analysis->button(busyAction)->text(), QStringLiteral("Generating..."));
    QTRY_VERIFY_WITH_TIMEOUT(analysis->hasResult(), 10000);
    const QList<QByteArray> sent = h.reportTargets();
    // Calling last() on an empty list is not allowed, so this must come first.
    QVERIFY(!sent.isEmpty());
    QCOMPARE(sent.last(), target);
    QVERIFY(analysis->button(action)->isEnabled());
}

void TestHubScreen::lookupReadsEveryPage() {
    Harness h;
    std::unique_ptr<ReportsHubScreen> hub(h.hub());
    frame::SearchablePicker* trucks = hub->analysis(2)->picker(QStringLiteral("truck_id"));
    // "All Trucks" and the six trucks of both pages.
    QTRY_COMPARE_WITH_TIMEOUT(trucks->options().size(), 7, 10000);
    QCOMPARE(trucks->options().last().label, QStringLiteral("T-6"));
    // This is compared without waiting: once the maintenance tab has its trucks, the trip tab must
    // have them too.
    QCOMPARE(hub->analysis(0)->picker(QStringLiteral("truck_id"))->options().size(), 7);
}

void TestHubScreen::failureKeepsResult() {
    Harness h;
    std::unique_ptr<ReportsHubScreen> hub(h.hub());
    AnalysisTab* breakages = hub->analysis(1);
    breakages->button(QStringLiteral("weekly"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(breakages->hasResult(), 10000);
    // The 9 is total_breakages from the canned summary, and it is the value the failed request
    // below must leave standing.
    QCOMPARE(breakages->result()->cards().first()->valueText(), QStringLiteral("9"));
    QCOMPARE(h.f.notifier.notes.last().text,
             QStringLiteral("Breakage report generated successfully!"));

    h.failReports = true;
    // The spy has to exist before the click, or it could miss the signal.
    QSignalSpy failed(breakages, &AnalysisTab::requestFailed);
    breakages->button(QStringLiteral("cumulative"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QCOMPARE(h.f.notifier.notes.last().text, QStringLiteral("Failed to generate breakage report"));
    // The last action still names the report on show, not the one that failed, so the two stay in
    // step.
    QCOMPARE(breakages->lastAction(), QStringLiteral("weekly"));
    QCOMPARE(breakages->result()->cards().first()->valueText(), QStringLiteral("9"));
    QCOMPARE(breakages->button(QStringLiteral("cumulative"))->text(),
             QStringLiteral("Cumulative Report"));
    // The other tabs are untouched.
    QVERIFY(!hub->analysis(0)->hasResult());
}

// The moc include below is needed because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_MAIN(TestHubScreen)
#include "tst_hub_screen.moc"
