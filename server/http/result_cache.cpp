#include "server/http/result_cache.h"

namespace fleet::http {

ResultCache::ResultCache(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

std::optional<Json> ResultCache::find(const std::string& key, std::int64_t version) {
    std::lock_guard lock(mutex_);
    if (version != version_) {
        return std::nullopt;
    }
    auto it = byKey_.find(key);
    if (it == byKey_.end()) {
        return std::nullopt;
    }
    order_.splice(order_.begin(), order_, it->second);
    return it->second->answer;
}

void ResultCache::store(const std::string& key, std::int64_t version, const Json& answer) {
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
        it->second->answer = answer;
        order_.splice(order_.begin(), order_, it->second);
        return;
    }
    order_.push_front(Entry{key, answer});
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
