#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "fake_service.h"
#include "frame/cache/list_params.h"
#include "frame/cache/query_cache.h"
#include "frame/controls/date_field.h"
#include "frame/frame_services.h"
#include "frame/list/column_sizing.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "screen_harness.h"
#include "service/service_client.h"

using namespace brenmoor;
using frame::ColumnKind;
using frame::ColumnSizing;

Q_DECLARE_METATYPE(QList<int>)

namespace {

// The width a list card gives its table at the program's first window size and at its minimum:
// the window less the sidebar, the content padding, the card's edges and the page's scroll bar.
constexpr int kTableAt1400 = 1400 - 248 - 2 * 24 - 2 - 12;
constexpr int kTableAt1280 = 1280 - 248 - 2 * 24 - 2 - 12;

// One page of things, whatever is asked.
test::FakeService::Reply thingsPage(const test::FakeService::Request&) {
    test::FakeService::Reply reply;
    reply.body = R"({"success":true,"data":{"data":[{"id":1,"status":"active"}],
        "current_page":1,"last_page":4,"total":61,"from":1,"to":20}})";
    return reply;
}

frame::ListDeclaration thingsList(ServiceClient& client) {
    frame::ListDeclaration d;
    d.resource = QStringLiteral("things");
    d.filters = {{QStringLiteral("status"), {{QStringLiteral("All"), QString()}}}};
    d.figures = {{QStringLiteral("Total"), QString(), QString(), QString(), QStringLiteral("total"),
                  frame::FigureBinding::Fallback::AnswerTotal},
                 {QStringLiteral("Active"), QString(), QString(), QString(),
                  QStringLiteral("active"), frame::FigureBinding::Fallback::None}};
    ServiceClient* c = &client;
    d.fetch = [c](const QueryParams& q) { return c->get(QStringLiteral("/things"), q); };
    return d;
}

int requests(const test::ScreenHarness& h) {
    return int(h.fake.requests().size());
}

}  // namespace

class TestListScreen : public QObject {
    Q_OBJECT

private slots:
    // Kinds of column with the widths their content needs, at the card widths of 1400 × 900 and
    // 1280 × 720: every column stays readable, and the table scrolls only where the readable
    // widths together are wider than the card.
    void columnSizing_data() {
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QList<int>>("contents");
        QTest::addColumn<bool>("scrollsAt1400");
        QTest::addColumn<bool>("scrollsAt1280");
        const auto k = [](std::initializer_list<ColumnKind> kinds) {
            QList<int> list;
            for (ColumnKind kind : kinds)
                list.append(int(kind));
            return list;
        };
        using K = ColumnKind;
        QTest::newRow("staff") << k({K::Name, K::Code, K::Text, K::Badge, K::Date, K::Date,
                                     K::Amount, K::Actions})
                               << QList<int>{170, 124, 130, 104, 110, 136, 118, 134} << false
                               << false;
        QTest::newRow("vehicles") << k({K::Code, K::Name, K::Number, K::Number, K::Code, K::Code,
                                        K::Code, K::Badge, K::Name, K::Actions})
                                  << QList<int>{104, 132, 60, 116, 100, 110, 140, 118, 120, 106}
                                  << true << true;
        QTest::newRow("drivers") << k({K::Name, K::Code, K::Code, K::Date, K::Badge, K::Badge,
                                       K::Date, K::Date, K::Amount, K::Actions})
                                 << QList<int>{150, 124, 110, 112, 110, 104, 110, 136, 104, 164}
                                 << true << true;
        QTest::newRow("long names and texts give way")
            << k({K::Name, K::Text, K::Date, K::Amount, K::Actions})
            << QList<int>{520, 400, 110, 120, 106} << false << false;
        QTest::newRow("bio-data overview, 21 columns")
            << k({K::Number, K::Code, K::Name, K::Text, K::Date, K::Text, K::Code,
                  K::Text,   K::Name, K::Text, K::Text, K::Text, K::Text, K::Date,
                  K::Name,   K::Text, K::Code, K::Text, K::Code, K::Code, K::Actions})
            << QList<int>{56,  100, 160, 90,  110, 110, 124, 200, 260, 110, 90,
                          100, 140, 110, 160, 110, 124, 140, 124, 124, 48}
            << true << true;
    }

    void columnSizing() {
        QFETCH(QList<int>, kinds);
        QFETCH(QList<int>, contents);
        QFETCH(bool, scrollsAt1400);
        QFETCH(bool, scrollsAt1280);
        QVector<ColumnSizing::Need> needs;
        for (int i = 0; i < kinds.size(); ++i)
            needs.append({ColumnKind(kinds[i]), contents[i]});
        for (const auto& [available, scrolls] :
             {std::pair{kTableAt1400, scrollsAt1400}, std::pair{kTableAt1280, scrollsAt1280}}) {
            const ColumnSizing::Fit fit = ColumnSizing::fit(needs, available);
            QCOMPARE(fit.scrolls, scrolls);
            int total = 0;
            for (int i = 0; i < needs.size(); ++i) {
                QVERIFY2(ColumnSizing::readable(needs[i].kind, needs[i].content, fit.widths[i]),
                         qPrintable(QStringLiteral("column %1 at %2: %3 px")
                                        .arg(i)
                                        .arg(available)
                                        .arg(fit.widths[i])));
                // Only texts and names ever give way.
                if (!ColumnSizing::squeezable(needs[i].kind))
                    QVERIFY(fit.widths[i] >= needs[i].content);
                total += fit.widths[i];
            }
            // A table that fits fills its card exactly; one that scrolls is as narrow as it reads.
            if (!scrolls)
                QCOMPARE(total, available);
        }
    }

    // A text column that gives way keeps its whole head ("Marital Status", "State of Origin"),
    // even when that makes the table scroll.
    void squeezedColumnsKeepTheirHeads() {
        QVector<ColumnSizing::Need> needs;
        needs.append({ColumnKind::Text, 180, 130});
        needs.append({ColumnKind::Text, 180, 60});
        needs.append({ColumnKind::Date, 110, 90});
        const ColumnSizing::Fit fit = ColumnSizing::fit(needs, 300);
        QVERIFY(fit.widths[0] >= 130);
        QVERIFY(fit.widths[1] >= ColumnSizing::kTextFloor);
        QCOMPARE(fit.widths[2], 110);
        QVERIFY(fit.scrolls);
    }

    // A table that scrolls anyway shows its names and texts whole, up to their caps.
    void scrollingTablesShowTextsWhole() {
        const ColumnSizing::Fit fit = ColumnSizing::fit({{ColumnKind::Name, 200, 60},
                                                         {ColumnKind::Text, 150, 60},
                                                         {ColumnKind::Text, 400, 60},
                                                         {ColumnKind::Date, 110, 60},
                                                         {ColumnKind::Actions, 80, 60}},
                                                        300);
        QVERIFY(fit.scrolls);
        QCOMPARE(fit.widths, (QVector<int>{200, 150, ColumnSizing::kTextCap, 110, 80}));
    }

    // Spare room goes to the names, not to dates or amounts.
    void spareRoomGoesToNames() {
        const ColumnSizing::Fit fit = ColumnSizing::fit({{ColumnKind::Name, 100},
                                                         {ColumnKind::Date, 110},
                                                         {ColumnKind::Amount, 90},
                                                         {ColumnKind::Name, 100},
                                                         {ColumnKind::Actions, 80}},
                                                        680);
        QCOMPARE(fit.widths, (QVector<int>{200, 110, 90, 200, 80}));
    }

    // Typing sends one request, once typing has paused, with the whole text.
    void searchWaitsForThePause() {
        test::ScreenHarness h(thingsPage, QStringLiteral("superadmin"));
        frame::ListController list(h.f.services().cache(), thingsList(h.client()));
        QTRY_COMPARE(requests(h), 1);
        QSignalSpy started(&h.f.services().cache(), &frame::QueryCache::fetchStarted);
        for (const char* typed : {"M", "Mu", "Mus", "Musa"})
            list.setSearchText(QString::fromLatin1(typed));
        // Nothing goes while the user may still be typing.
        QCOMPARE(started.size(), 0);
        QVERIFY(started.wait(5000));
        QTRY_COMPARE(requests(h), 2);
        QVERIFY(h.fake.requests().last().target.contains("search=Musa&"));
        QCOMPARE(started.size(), 1);
        QCOMPARE(list.params()->page(), 1);
    }

    void refreshAndClearSendOneRequest() {
        test::ScreenHarness h(thingsPage, QStringLiteral("superadmin"));
        frame::ListController list(h.f.services().cache(), thingsList(h.client()));
        QTRY_COMPARE(requests(h), 1);
        QTRY_VERIFY(!list.query()->isFetching());
        QSignalSpy started(&h.f.services().cache(), &frame::QueryCache::fetchStarted);
        list.refresh();
        QTRY_COMPARE(requests(h), 2);
        QCOMPARE(started.size(), 1);

        list.setFilter(QStringLiteral("status"), QStringLiteral("active"));
        list.setPage(3);
        QTRY_COMPARE(requests(h), 4);
        // The first page is stale by now: going back to it fetches it, once.
        h.f.clock.advance(frame::QueryCache::kFreshMs + 1);
        started.clear();
        list.clearFilters();
        QCOMPARE(list.params()->page(), 1);
        QTRY_COMPARE(requests(h), 5);
        QCOMPARE(started.size(), 1);
    }

    // Declared dates stand in the filter bar and are sent as typed; the page size can stand in the
    // foot beside the range; "Clear Filters" empties the dates and tells the screen, whose own
    // widgets sit in the slots, with one request for the whole change.
    void datesRangeAndSlots() {
        test::ScreenHarness h(thingsPage, QStringLiteral("superadmin"));
        frame::ListDeclaration d = thingsList(h.client());
        d.filters.append(
            {QStringLiteral("from"), {}, frame::ListFilter::Kind::Date, QStringLiteral("From")});
        d.pageSizeInFoot = true;
        d.rangeText = QStringLiteral("%1–%2 of %3 things");
        frame::ListScreen screen(h.context(), d);
        QTRY_COMPARE(requests(h), 1);
        QTRY_COMPARE(screen.rangeLabel()->text(), QStringLiteral("1–20 of 61 things"));
        QVERIFY(screen.footRow()->indexOf(screen.pageSizeSelect()) >= 0);
        QCOMPARE(screen.filterRow()->indexOf(screen.pageSizeSelect()), -1);
        auto* own = new QLineEdit;
        screen.addWidget(frame::ListScreen::Slot::FilterBarEnd, own);
        auto* clear = screen.findChild<QPushButton*>(QStringLiteral("clearFilters"));
        QCOMPARE(screen.filterRow()->indexOf(own) + 1, screen.filterRow()->indexOf(clear));

        frame::DateField* from = screen.dateFilter(QStringLiteral("from"));
        QVERIFY(from && !screen.filterSelect(QStringLiteral("from")));
        from->setText(QStringLiteral("2026-03-01"));
        QTRY_COMPARE(requests(h), 2);
        QVERIFY(h.fake.requests().last().target.contains("from=2026-03-01"));

        QSignalSpy cleared(&screen, &frame::ListScreen::filtersCleared);
        h.f.clock.advance(frame::QueryCache::kFreshMs + 1);
        QSignalSpy started(&h.f.services().cache(), &frame::QueryCache::fetchStarted);
        clear->click();
        QCOMPARE(cleared.size(), 1);
        QVERIFY(from->text().isEmpty());
        QTRY_COMPARE(requests(h), 3);
        QVERIFY(!h.fake.requests().last().target.contains("from="));
        QCOMPARE(started.size(), 1);
    }

    // Typed filters go together once typing pauses; the grid of labelled filters puts the clear
    // button after the last, shown only while a filter is in force; a list on the service's own
    // page size sends only the page.
    void typedFiltersInAGrid() {
        test::ScreenHarness h(thingsPage, QStringLiteral("superadmin"));
        frame::ListDeclaration d = thingsList(h.client());
        using Kind = frame::ListFilter::Kind;
        d.searchName = QString();
        d.filters = {
            {QStringLiteral("make"), {}, Kind::Text, QString(), QStringLiteral("Make")},
            {QStringLiteral("min_km"), {}, Kind::Number, QString(), QStringLiteral("Min KM")}};
        d.filterColumns = 4;
        d.filterTitle = QStringLiteral("Filters");
        d.clearOnlyWhenFiltered = true;
        d.pageSizes = {};
        d.pageSize = 0;
        frame::ListScreen screen(h.context(), d);
        QTRY_COMPARE(requests(h), 1);
        QVERIFY(!h.fake.requests().first().target.contains("per_page"));
        QVERIFY(h.fake.requests().first().target.contains("page=1"));
        QVERIFY(screen.clearButton()->isHidden());

        QTest::keyClicks(screen.typedFilter(QStringLiteral("make")), QStringLiteral("Isu"));
        QTest::keyClicks(screen.typedFilter(QStringLiteral("min_km")), QStringLiteral("50"));
        QCOMPARE(requests(h), 1);
        QTRY_COMPARE(requests(h), 2);
        const QByteArray sent = h.fake.requests().last().target;
        QVERIFY2(sent.contains("make=Isu") && sent.contains("min_km=50"), sent.constData());
        QTRY_VERIFY(!screen.clearButton()->isHidden());

        screen.clearButton()->click();
        QVERIFY(screen.typedFilter(QStringLiteral("make"))->text().isEmpty());
        QTRY_VERIFY(screen.clearButton()->isHidden());
    }

    // A figure bound to a count the answer lacks shows nothing rather than a page-only figure.
    void figuresFromCounts() {
        test::ScreenHarness h(thingsPage, QStringLiteral("superadmin"));
        frame::ListController list(h.f.services().cache(), thingsList(h.client()));
        QCOMPARE(list.figureText(0), QStringLiteral("\u2026"));
        QTRY_VERIFY(list.query()->hasData());
        QCOMPARE(list.figureText(0), QStringLiteral("61"));
        QCOMPARE(list.figureText(1), QStringLiteral("\u2014"));
        QCOMPARE(list.pageInfo().lastPage, 4);
        QCOMPARE(list.records().size(), 1);
    }
};

QTEST_MAIN(TestListScreen)
#include "tst_list_screen.moc"
