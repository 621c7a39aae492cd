#include "server/api/auth/signed_in_cache.h"

#include "server/db/change_watch.h"

namespace fleet::api {

std::optional<domain::User> SignedInCache::find(const std::string& digest, const std::string& now) {
    const db::ChangeWatch& watch = db::ChangeWatch::workers();
    if (!watch.trusted()) {
        return std::nullopt;
    }
    const std::uint64_t generation = watch.generation();
    const std::lock_guard lock(mutex_);
    const auto it = entries_.find(digest);
    // Instants are written in one fixed format, so their text orders as they do.
    if (it == entries_.end() || it->second.generation != generation ||
        !(now < it->second.expiresAt)) {
        return std::nullopt;
    }
    return it->second.user;
}

void SignedInCache::keep(const std::string& digest, const domain::User& user,
                         const std::string& expiresAt, std::uint64_t generation) {
    if (!db::ChangeWatch::workers().trusted()) {
        return;
    }
    const std::lock_guard lock(mutex_);
    if (entries_.size() >= kMaxEntries) {
        entries_.clear();
    }
    entries_[digest] = {user, expiresAt, generation};
}

}  // namespace fleet::api
