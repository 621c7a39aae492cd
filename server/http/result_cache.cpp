/*
 * Keeps written answers for a single data version at a time, in a list ordered by last use with an
 * index from key to list entry. find() moves a hit to the front, and store() adds there and evicts
 * from the back. List, index and byte count must change together under the mutex.
 */
#include "server/http/result_cache.h"

#include <atomic>

namespace fleet::http {

namespace {
std::atomic<std::uint64_t> gHits{0};
}  // namespace

std::uint64_t ResultCache::hits() {
    return gHits.load(std::memory_order_relaxed);
}

ResultCache::ResultCache(std::size_t maxEntries, std::size_t maxBytes)
    : capacity_(maxEntries == 0 ? 1 : maxEntries), maxBytes_(maxBytes) {}

std::size_t ResultCache::cost(const std::string& key, const Answer& answer) {
    // The key is held twice (list entry and index).
    return 2 * key.size() + (answer ? answer->size() : 0);
}

ResultCache::Answer ResultCache::find(const std::string& key, std::int64_t version) {
    std::lock_guard lock(mutex_);
    if (version != version_) {
        return nullptr;
    }
    auto it = byKey_.find(key);
    if (it == byKey_.end()) {
        return nullptr;
    }
    // splice moves the entry without invalidating its iterator, so the index stays right.
    order_.splice(order_.begin(), order_, it->second);
    gHits.fetch_add(1, std::memory_order_relaxed);
    return it->second->answer;
}

void ResultCache::store(const std::string& key, std::int64_t version, Answer answer) {
    std::lock_guard lock(mutex_);
    if (version < version_) {
        return;  // built from data that has changed since
    }
    if (version > version_) {
        order_.clear();
        byKey_.clear();
        bytes_ = 0;
        version_ = version;
    }
    // Measured before the answer is moved into its entry, after which it would count as empty.
    const std::size_t added = cost(key, answer);
    if (auto it = byKey_.find(key); it != byKey_.end()) {
        bytes_ -= cost(key, it->second->answer);
        order_.erase(it->second);
        byKey_.erase(it);
    }
    // Checked after the old entry is gone, so an oversized replacement leaves nothing under the
    // key.
    if (added > maxBytes_) {
        return;
    }
    order_.push_front(Entry{key, std::move(answer)});
    byKey_[key] = order_.begin();
    bytes_ += added;
    evictOverBounds();
}

// The caller must hold the mutex, which cannot be locked twice. The entry is uncounted and
// unindexed before it is popped, since `oldest` refers into the list.
void ResultCache::evictOverBounds() {
    while (order_.size() > capacity_ || bytes_ > maxBytes_) {
        const Entry& oldest = order_.back();
        bytes_ -= cost(oldest.key, oldest.answer);
        byKey_.erase(oldest.key);
        order_.pop_back();
    }
}

std::size_t ResultCache::size() const {
    std::lock_guard lock(mutex_);
    return order_.size();
}

std::size_t ResultCache::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

}  // namespace fleet::http
