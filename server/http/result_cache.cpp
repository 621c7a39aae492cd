#include "server/http/result_cache.h"

namespace fleet::http {

ResultCache::ResultCache(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

ResultCache::Answer ResultCache::find(const std::string& key, std::int64_t version) {
    std::lock_guard lock(mutex_);
    if (version != version_) {
        return nullptr;
    }
    auto it = byKey_.find(key);
    if (it == byKey_.end()) {
        return nullptr;
    }
    order_.splice(order_.begin(), order_, it->second);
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
        version_ = version;
    }
    if (auto it = byKey_.find(key); it != byKey_.end()) {
        it->second->answer = std::move(answer);
        order_.splice(order_.begin(), order_, it->second);
        return;
    }
    order_.push_front(Entry{key, std::move(answer)});
    byKey_[key] = order_.begin();
    if (order_.size() > capacity_) {
        byKey_.erase(order_.back().key);
        order_.pop_back();
    }
}

std::size_t ResultCache::size() const {
    std::lock_guard lock(mutex_);
    return order_.size();
}

}  // namespace fleet::http
