#pragma once

#include "frame/cache/clock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>

namespace brenmoor::frame {

class Query;

// A cache key: the resource name first, then the filter values that shaped the request in a
// fixed order, e.g. {"staff", search, status, page, perPage}.
using QueryKey = QVariantList;

// Starts one request. Exactly one of the two callbacks is called when it ends, possibly before
// the function returns. The failure carries nothing: failed list fetches are never shown as text.
using FetchFn =
    std::function<void(std::function<void(QVariant)> done, std::function<void()> failed)>;

// The window-wide store of fetched results. Results are fresh for 30 s; a stale result is shown
// while it is fetched again. A result that no screen shows is kept for 10 minutes. A failed
// fetch is tried once more before the screen is told.
class QueryCache : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kFreshMs = 30'000;
    static constexpr qint64 kRetainMs = 10 * 60'000;

    // `clock` must outlive the cache; nullptr uses the process's monotonic clock.
    explicit QueryCache(const Clock* clock = nullptr, QObject* parent = nullptr);
    ~QueryCache() override;

    // Pause before the one retry of a failed fetch. 0 retries at once.
    void setRetryDelay(int ms) { retryDelayMs_ = ms; }

    // Marks stale every result whose key begins with `prefix`; those a screen shows are fetched
    // again at once, the others when they are next shown.
    void invalidate(const QueryKey& prefix);
    // The usual form after a change: every key beginning with any of these resource names.
    void invalidateResources(const QStringList& resources);

    // Drops results that no screen has shown for the retention time. Runs by itself every
    // minute; callable directly for a clock that is stepped by hand.
    void collectGarbage();

    // The network is back: results on screen that are stale are fetched again.
    void networkRestored();

    // Forgets every result (a new document starts empty). Screens still showing a result keep
    // their place and fetch again when next given a key.
    void clear();

    bool contains(const QueryKey& key) const;
    int size() const { return int(entries_.size()); }
    qint64 now() const { return clock_->nowMs(); }

    // Serialised form of a key, used as the map key and in logs.
    static QString keyText(const QueryKey& key);

signals:
    // A request went out for `key` (first try and retry alike).
    void fetchStarted(const QVariantList& key);

private:
    friend class Query;

    struct Entry {
        QueryKey key;
        FetchFn fetch;
        QVariant data;
        bool hasData = false;
        bool failed = false;  // the last fetch failed twice
        bool fetching = false;
        bool invalidated = false;
        qint64 updatedAt = 0;
        quint64 generation = 0;
        qint64 unobservedSince = 0;
        QList<Query*> observers;
    };

    Entry& entryFor(const QueryKey& key, const FetchFn& fetch);
    Entry* find(const QString& text);
    bool isStale(const Entry& e) const;
    void attach(Query* q, const QueryKey& key, const FetchFn& fetch);
    void detach(Query* q, const QString& text);
    void startFetch(Entry& e);
    void runAttempt(const QString& text, quint64 generation, int attempt);
    void notify(Entry& e);

    std::unique_ptr<SteadyClock> ownClock_;
    const Clock* clock_;
    int retryDelayMs_ = 1000;
    std::map<QString, Entry> entries_;
    QTimer gcTimer_;
};

// One screen's view of one cache entry. While it exists with a key, the entry counts as shown.
// Changing the key (a new filter or page) moves the view to the new entry.
class Query : public QObject {
    Q_OBJECT

public:
    explicit Query(QueryCache* cache, QObject* parent = nullptr);
    ~Query() override;

    // Shows the cached result for `key` at once when there is one and fetches when there is
    // none or it is stale. `fetch` is kept for later re-fetches of the entry.
    void setKey(const QueryKey& key, FetchFn fetch);
    // Stops showing the entry (it becomes eligible for dropping after the retention time).
    void clear();
    // "Refresh": fetches again now, fresh or not.
    void refetch();

    const QueryKey& key() const { return key_; }
    bool hasKey() const { return !keyText_.isEmpty(); }
    QVariant data() const;
    bool hasData() const;
    bool isFetching() const;
    // No result yet and a fetch running: the screen shows its spinner.
    bool isLoading() const { return isFetching() && !hasData(); }
    // The last fetch failed twice; without data the screen shows its empty state.
    bool isError() const;

signals:
    // Data, fetching or failure state changed.
    void changed();

private:
    friend class QueryCache;
    const QueryCache::Entry* entry() const;

    QPointer<QueryCache> cache_;
    QueryKey key_;
    QString keyText_;
};

}  // namespace brenmoor::frame
