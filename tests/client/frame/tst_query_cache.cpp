/*
 * Checks QueryCache and its Query objects with a clock moved by hand and requests answered by
 * hand, so age, retries, invalidation and retention are tested without a server or real waiting.
 * setKey hands the cache a fetch function, the test ends the resulting request with succeed or
 * fail, then reads the state of the query. Clock and cache are declared before the queries that
 * use them, so they are destroyed after them. The last test needs none of this and covers how
 * ListParams turns page, filters and page size into a key and request parameters.
 */
#include <QSignalSpy>
#include <QTest>

#include "frame/cache/list_params.h"
#include "frame/cache/query_cache.h"

using namespace brenmoor::frame;

namespace {

// A fetch whose requests are answered by hand, so each test decides when and how they end.
struct ScriptedFetch {
    // A request that has started and not ended. Both callbacks are kept, and the test ends the
    // request through one of them.
    struct Pending {
        std::function<void(QVariant)> done;
        std::function<void()> failed;
    };
    // Oldest first, so with two requests out the next succeed() or fail() answers the earlier one.
    QList<Pending> pending;
    // Counts starts, retries included, and does not go down when a request ends.
    int calls = 0;

    // The returned function holds `this`, so the ScriptedFetch must stay in place for as long as a
    // query may call it.
    FetchFn fn() {
        return [this](std::function<void(QVariant)> done, std::function<void()> failed) {
            ++calls;
            pending.append({std::move(done), std::move(failed)});
        };
    }
    // takeFirst() removes the entry before its callback runs, so a callback that starts another
    // request appends to a list already free of the old one. There must be a pending request, as
    // takeFirst() needs a non-empty list.
    void succeed(const QVariant& v) { pending.takeFirst().done(v); }
    void fail() { pending.takeFirst().failed(); }
};

}  // namespace

class TestQueryCache : public QObject {
    Q_OBJECT

private slots:
    void freshResultIsSharedWithoutRequest();
    void staleResultShownWhileFetchedAgain();
    void retriesOnceThenReportsFailure();
    void retryThatSucceedsShowsData();
    void invalidateRefetchesShownAndMarksOthers();
    void invalidateByPrefixOnly();
    void answerToSupersededRequestIsIgnored();
    void unshownResultsDroppedAfterRetention();
    void refetchFetchesFreshResult();
    void networkRestoredRefetchesStaleShown();
    void listParamsReturnToFirstPage();
};

void TestQueryCache::freshResultIsSharedWithoutRequest() {
    ManualClock clock;
    QueryCache cache(&clock);
    ScriptedFetch fetch;
    Query a(&cache);
    a.setKey({"trucks", 1}, fetch.fn());
    QVERIFY(a.isLoading());
    fetch.succeed(QStringLiteral("page 1"));
    QCOMPARE(a.data().toString(), QStringLiteral("page 1"));

    // One millisecond short of the limit, so the second query gets the stored result and the count
    // stays at 1.
    clock.advance(QueryCache::kFreshMs - 1);
    Query b(&cache);
    b.setKey({"trucks", 1}, fetch.fn());
    QCOMPARE(fetch.calls, 1);
    QVERIFY(!b.isFetching());
    QCOMPARE(b.data().toString(), QStringLiteral("page 1"));
}

void TestQueryCache::staleResultShownWhileFetchedAgain() {
    ManualClock clock;
    QueryCache cache(&clock);
    ScriptedFetch fetch;
    {
        // The inner scope destroys this query, leaving its result in the cache with nothing
        // showing it.
        Query first(&cache);
        first.setKey({"staff", "", 1}, fetch.fn());
        fetch.succeed(1);
    }
    // An age of exactly kFreshMs is already stale, while kFreshMs - 1 is still fresh in the test
    // above.
    clock.advance(QueryCache::kFreshMs);
    Query again(&cache);
    again.setKey({"staff", "", 1}, fetch.fn());
    QCOMPARE(fetch.calls, 2);
    QVERIFY(again.isFetching());
    QVERIFY(!again.isLoading());  // the old result stays on screen meanwhile
    QCOMPARE(again.data().toInt(), 1);
    fetch.succeed(2);
    QCOMPARE(again.data().toInt(), 2);
    QVERIFY(!again.isFetching());
}

void TestQueryCache::retriesOnceThenReportsFailure() {
    ManualClock clock;
    QueryCache cache(&clock);
    cache.setRetryDelay(0);
    ScriptedFetch fetch;
    Query q(&cache);
    q.setKey({"products"}, fetch.fn());
    fetch.fail();
    // Read without running the event loop: with a delay of 0 the retry has started by the time
    // fail() returns.
    QCOMPARE(fetch.calls, 2);
    QVERIFY(q.isFetching());
    // The first failure stays hidden while the retry is out; only the second one is reported, and
    // no third request follows.
    QVERIFY(!q.isError());
    fetch.fail();
    QCOMPARE(fetch.calls, 2);
    QVERIFY(!q.isFetching());
    QVERIFY(q.isError());
    QVERIFY(!q.hasData());
}

void TestQueryCache::retryThatSucceedsShowsData() {
    ManualClock clock;
    QueryCache cache(&clock);
    cache.setRetryDelay(0);
    ScriptedFetch fetch;
    Query q(&cache);
    // Connected before setKey so that signals from the first request count too.
    QSignalSpy changed(&q, &Query::changed);
    q.setKey({"products"}, fetch.fn());
    fetch.fail();
    fetch.succeed(QStringLiteral("ok"));
    QVERIFY(!q.isError());
    QCOMPARE(q.data().toString(), QStringLiteral("ok"));
    QVERIFY(changed.count() >= 2);
}

void TestQueryCache::invalidateRefetchesShownAndMarksOthers() {
    ManualClock clock;
    QueryCache cache(&clock);
    ScriptedFetch shownFetch;
    ScriptedFetch hiddenFetch;
    Query shown(&cache);
    shown.setKey({"trucks", 1}, shownFetch.fn());
    shownFetch.succeed(1);
    {
        // Leaves a second result under the same resource name that no query shows any more.
        Query hidden(&cache);
        hidden.setKey({"trucks", 2}, hiddenFetch.fn());
        hiddenFetch.succeed(10);
    }
    cache.invalidateResources({QStringLiteral("trucks")});
    QCOMPARE(shownFetch.calls, 2);   // on screen: at once
    QCOMPARE(hiddenFetch.calls, 1);  // not on screen: when next shown
    shownFetch.succeed(3);
    QCOMPARE(shown.data().toInt(), 3);

    Query back(&cache);
    back.setKey({"trucks", 2}, hiddenFetch.fn());
    // The clock has not moved, so the result is young enough to be reused; the invalidation mark
    // alone causes this fetch. The old value 10 is shown until it is answered.
    QCOMPARE(hiddenFetch.calls, 2);
    QCOMPARE(back.data().toInt(), 10);
}

void TestQueryCache::invalidateByPrefixOnly() {
    ManualClock clock;
    QueryCache cache(&clock);
    ScriptedFetch trucks;
    ScriptedFetch brands;
    Query a(&cache);
    a.setKey({"trucks", "active"}, trucks.fn());
    trucks.succeed(1);
    Query b(&cache);
    b.setKey({"truck-brands"}, brands.fn());
    brands.succeed(1);
    // Keys are matched part by part from the front: {"trucks", "inactive"} differs from {"trucks",
    // "active"} in its second part, while {"trucks"} covers it.
    cache.invalidate({"trucks", "inactive"});
    QCOMPARE(trucks.calls, 1);
    cache.invalidate({"trucks"});
    QCOMPARE(trucks.calls, 2);
    QCOMPARE(brands.calls, 1);
}

void TestQueryCache::answerToSupersededRequestIsIgnored() {
    ManualClock clock;
    QueryCache cache(&clock);
    ScriptedFetch fetch;
    Query q(&cache);
    q.setKey({"trips"}, fetch.fn());
    cache.invalidate({"trips"});  // a change landed while the first request was out
    QCOMPARE(fetch.calls, 2);
    // Two requests are pending and this answers the older one, whose value must not reach the
    // query.
    fetch.succeed(QStringLiteral("before the change"));
    QVERIFY(!q.hasData());
    fetch.succeed(QStringLiteral("after the change"));
    QCOMPARE(q.data().toString(), QStringLiteral("after the change"));
}

void TestQueryCache::unshownResultsDroppedAfterRetention() {
    ManualClock clock;
    QueryCache cache(&clock);
    ScriptedFetch fetch;
    Query kept(&cache);
    kept.setKey({"kept"}, fetch.fn());
    fetch.succeed(1);
    {
        Query gone(&cache);
        gone.setKey({"gone"}, fetch.fn());
        fetch.succeed(2);
    }
    // One millisecond before the limit the result survives a collection; at exactly kRetainMs the
    // next one drops it.
    clock.advance(QueryCache::kRetainMs - 1);
    cache.collectGarbage();
    QVERIFY(cache.contains({"gone"}));
    clock.advance(1);
    cache.collectGarbage();
    QVERIFY(!cache.contains({"gone"}));
    QVERIFY(cache.contains({"kept"}));  // still on screen
}

void TestQueryCache::refetchFetchesFreshResult() {
    ManualClock clock;
    QueryCache cache(&clock);
    ScriptedFetch fetch;
    Query q(&cache);
    q.setKey({"staff"}, fetch.fn());
    fetch.succeed(1);
    // Fetches although the result is brand new, unlike networkRestored(), which leaves fresh
    // results alone.
    q.refetch();
    QCOMPARE(fetch.calls, 2);
    QVERIFY(q.isFetching());
}

void TestQueryCache::networkRestoredRefetchesStaleShown() {
    ManualClock clock;
    QueryCache cache(&clock);
    ScriptedFetch fetch;
    Query q(&cache);
    q.setKey({"staff"}, fetch.fn());
    fetch.succeed(1);
    cache.networkRestored();
    QCOMPARE(fetch.calls, 1);  // still fresh
    clock.advance(QueryCache::kFreshMs);
    cache.networkRestored();
    QCOMPARE(fetch.calls, 2);
}

void TestQueryCache::listParamsReturnToFirstPage() {
    // The order of the filter names fixes their order in the key: resource, search, status, page,
    // page size.
    ListParams params(QStringLiteral("staff"), {QStringLiteral("search"), QStringLiteral("status")},
                      20);
    params.setPage(3);
    QCOMPARE(params.page(), 3);
    params.setFilter(QStringLiteral("status"), QStringLiteral("active"));
    QCOMPARE(params.page(), 1);
    params.setPage(2);
    // Setting the value a filter already has must not throw the user back to page 1.
    params.setFilter(QStringLiteral("status"), QStringLiteral("active"));  // no change
    QCOMPARE(params.page(), 2);
    params.setFilter(QStringLiteral("search"), QStringLiteral("ada"));
    QCOMPARE(params.page(), 1);
    params.setPage(4);
    params.setPageSize(50);
    QCOMPARE(params.page(), 1);
    QCOMPARE(params.key(), (QueryKey{"staff", "ada", "active", 1, 50}));
    // A cleared filter is left out of the request parameters instead of being sent empty.
    params.setFilter(QStringLiteral("search"), QString());
    const brenmoor::QueryParams expected{{QStringLiteral("status"), QStringLiteral("active")},
                                         {QStringLiteral("page"), 1},
                                         {QStringLiteral("per_page"), 50}};
    QCOMPARE(params.query(), expected);
}

QTEST_GUILESS_MAIN(TestQueryCache)
#include "tst_query_cache.moc"
