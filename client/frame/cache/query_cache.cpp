/*
 * Stores fetched results under the JSON text of their key and lets Query objects watch one entry
 * at a time. Query::setKey attaches to an entry, which starts a fetch when the entry is stale and
 * idle; the answer lands in the entry, and notify makes its observers emit changed(). An answer is
 * applied only while its entry exists, is fetching and carries the generation the request was sent
 * with. Entries hold plain Query pointers, so a Query detaches before it dies, and the cache
 * blanks the key text of those that outlive it.
 */
#include "frame/cache/query_cache.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <utility>

namespace brenmoor::frame {

QueryCache::QueryCache(const Clock* clock, QObject* parent) : QObject(parent) {
    if (clock == nullptr) {
        ownClock_ = std::make_unique<SteadyClock>();
        clock_ = ownClock_.get();
    } else {
        clock_ = clock;
    }
    gcTimer_.setInterval(60'000);
    connect(&gcTimer_, &QTimer::timeout, this, &QueryCache::collectGarbage);
    gcTimer_.start();
}

QueryCache::~QueryCache() {
    for (auto& [text, e] : entries_) {
        for (Query* q : e.observers)
            q->keyText_.clear();
    }
}

// The JSON keeps value types apart: {"staff", "", 1, 20} becomes ["staff","",1,20], while a page
// given as text "1" would name a different entry.
QString QueryCache::keyText(const QueryKey& key) {
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromVariantList(key)).toJson(QJsonDocument::Compact));
}

bool QueryCache::contains(const QueryKey& key) const {
    return entries_.find(keyText(key)) != entries_.end();
}

QueryCache::Entry* QueryCache::find(const QString& text) {
    auto it = entries_.find(text);
    return it == entries_.end() ? nullptr : &it->second;
}

QueryCache::Entry& QueryCache::entryFor(const QueryKey& key, const FetchFn& fetch) {
    const QString text = keyText(key);
    auto [it, inserted] = entries_.try_emplace(text);
    Entry& e = it->second;
    if (inserted) {
        e.key = key;
        e.unobservedSince = now();
    }
    // The newest screen's fetch serves later re-fetches; equal keys make equal requests.
    if (fetch)
        e.fetch = fetch;
    return e;
}

bool QueryCache::isStale(const Entry& e) const {
    // A result stored at 100000 ms is fresh at 129999 and stale at 130000. An entry without data
    // is stale whatever its times say.
    return !e.hasData || e.invalidated || now() - e.updatedAt >= kFreshMs;
}

void QueryCache::attach(Query* q, const QueryKey& key, const FetchFn& fetch) {
    Entry& e = entryFor(key, fetch);
    e.observers.append(q);
    // A Query that joins during a running fetch shares that request instead of starting a second
    // one.
    if (!e.fetching && isStale(e))
        startFetch(e);
}

void QueryCache::detach(Query* q, const QString& text) {
    Entry* e = find(text);
    if (e == nullptr)
        return;
    e->observers.removeAll(q);
    // The retention time counts from the moment the last observer leaves.
    if (e->observers.isEmpty())
        e->unobservedSince = now();
}

void QueryCache::startFetch(Entry& e) {
    if (!e.fetch)
        return;
    // The new generation makes answers and retries of an earlier request for this entry fall
    // through. Both fields are set before notify, so observers already see isFetching() as true.
    ++e.generation;
    e.fetching = true;
    notify(e);
    runAttempt(keyText(e.key), e.generation, 0);
}

void QueryCache::runAttempt(const QString& text, quint64 generation, int attempt) {
    Entry* e = find(text);
    if (e == nullptr || e->generation != generation)
        return;
    emit fetchStarted(e->key);
    QPointer<QueryCache> self(this);
    // The callbacks find the entry again by key and generation: the entry may have been
    // dropped or re-fetched by the time the answer arrives.
    auto done = [self, text, generation](QVariant data) {
        if (!self)
            return;
        Entry* e = self->find(text);
        // The fetching check also drops a second answer to the same request.
        if (e == nullptr || e->generation != generation || !e->fetching)
            return;
        e->data = std::move(data);
        e->hasData = true;
        e->failed = false;
        e->fetching = false;
        e->invalidated = false;
        e->updatedAt = self->now();
        self->notify(*e);
    };
    auto failed = [self, text, generation, attempt]() {
        if (!self)
            return;
        Entry* e = self->find(text);
        if (e == nullptr || e->generation != generation || !e->fetching)
            return;
        // During the pause before the retry the entry stays in the fetching state and nobody is
        // notified. The retry keeps its generation, so a newer fetch started meanwhile cancels it.
        if (attempt == 0) {
            if (self->retryDelayMs_ <= 0) {
                self->runAttempt(text, generation, 1);
            } else {
                // The cache is the timer's context, so destroying the cache drops a pending retry.
                QTimer::singleShot(self->retryDelayMs_, self, [self, text, generation]() {
                    self->runAttempt(text, generation, 1);
                });
            }
            return;
        }
        e->fetching = false;
        // Data and updatedAt stay as they were, so an earlier result remains on screen. The flag
        // is reset only by a successful answer, so isError() stays true while a later fetch runs.
        e->failed = true;
        self->notify(*e);
    };
    // Copy: the fetch may replace the entry's function while it runs.
    FetchFn fetch = e->fetch;
    fetch(std::move(done), std::move(failed));
}

void QueryCache::notify(Entry& e) {
    // Observers may detach or change keys while being told; tell a snapshot.
    const QList<Query*> observers = e.observers;
    for (Query* q : observers)
        emit q->changed();
}

// Compares keys value by value from the front: {"staff"} matches {"staff", "", 1, 20}, a key
// shorter than the prefix is skipped, and an empty prefix matches every entry.
void QueryCache::invalidate(const QueryKey& prefix) {
    QStringList refetch;
    for (auto& [text, e] : entries_) {
        if (e.key.size() < prefix.size())
            continue;
        bool match = true;
        for (int i = 0; i < prefix.size() && match; ++i)
            match = e.key.at(i) == prefix.at(i);
        if (!match)
            continue;
        e.invalidated = true;
        if (!e.observers.isEmpty()) {
            // Shown entries are fetched again even when a request is already running, because that
            // request may predate the change.
            refetch.append(text);
        } else if (e.fetching) {
            // An answer to a request sent before the change would be stale already.
            ++e.generation;
            e.fetching = false;
        }
    }
    // startFetch notifies observers and may run callbacks at once, which can add entries or change
    // observers. It therefore runs after the loop over the map, and each entry is looked up again
    // by its text.
    for (const QString& text : refetch) {
        if (Entry* e = find(text))
            startFetch(*e);
    }
}

void QueryCache::invalidateResources(const QStringList& resources) {
    for (const QString& name : resources)
        invalidate(QueryKey{name});
}

void QueryCache::collectGarbage() {
    const qint64 t = now();
    for (auto it = entries_.begin(); it != entries_.end();) {
        const Entry& e = it->second;
        // unobservedSince means something only while there are no observers. An entry with a
        // running fetch is kept until that fetch ends.
        if (e.observers.isEmpty() && !e.fetching && t - e.unobservedSince >= kRetainMs)
            it = entries_.erase(it);
        else
            ++it;
    }
}

void QueryCache::clear() {
    for (auto& [text, e] : entries_) {
        for (Query* q : e.observers) {
            // With the key text blank, setKey does not take its same-entry shortcut, so giving the
            // same key again attaches to a new entry and fetches. No changed() is emitted here.
            q->keyText_.clear();
            q->key_.clear();
        }
    }
    entries_.clear();
}

void QueryCache::networkRestored() {
    QStringList refetch;
    for (auto& [text, e] : entries_) {
        if (!e.observers.isEmpty() && !e.fetching && isStale(e))
            refetch.append(text);
    }
    for (const QString& text : refetch) {
        if (Entry* e = find(text))
            startFetch(*e);
    }
}

// ---------------------------------------------------------------------------------------------

Query::Query(QueryCache* cache, QObject* parent) : QObject(parent), cache_(cache) {}

Query::~Query() {
    clear();
}

void Query::setKey(const QueryKey& key, FetchFn fetch) {
    if (!cache_)
        return;
    const QString text = QueryCache::keyText(key);
    // Setting the same key again starts no fetch, even if the result has become stale.
    if (text == keyText_) {
        // Same entry: keep showing it, but take the newer fetch function.
        if (fetch) {
            if (QueryCache::Entry* e = cache_->find(text))
                e->fetch = std::move(fetch);
        }
        return;
    }
    clear();
    key_ = key;
    // This must be set before attach, which may emit changed() before it returns; slots reading
    // data() then find the entry through this text.
    keyText_ = text;
    cache_->attach(this, key, fetch);
    emit changed();
}

void Query::clear() {
    if (keyText_.isEmpty())
        return;
    if (cache_)
        cache_->detach(this, keyText_);
    keyText_.clear();
    key_.clear();
}

void Query::refetch() {
    // A refetch during a running fetch starts another request, and the older answer is then
    // ignored.
    if (!cache_ || keyText_.isEmpty())
        return;
    if (QueryCache::Entry* e = cache_->find(keyText_))
        cache_->startFetch(*e);
}

const QueryCache::Entry* Query::entry() const {
    if (!cache_ || keyText_.isEmpty())
        return nullptr;
    return cache_->find(keyText_);
}

QVariant Query::data() const {
    const auto* e = entry();
    return e != nullptr ? e->data : QVariant();
}

bool Query::hasData() const {
    const auto* e = entry();
    return e != nullptr && e->hasData;
}

bool Query::isFetching() const {
    const auto* e = entry();
    return e != nullptr && e->fetching;
}

bool Query::isError() const {
    const auto* e = entry();
    return e != nullptr && e->failed;
}

}  // namespace brenmoor::frame
