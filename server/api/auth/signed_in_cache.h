#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/domain/user.h"

namespace fleet::api {

// The users behind the tokens this process has checked lately, by the token's digest (never the
// token), each good while the workers' change generation it was read in holds and its token has
// not expired. A sign-out, a deactivation or a deletion moves the generation on (here at once,
// from another instance as soon as its notification arrives), so it is never answered from here.
class SignedInCache {
public:
    std::optional<domain::User> find(const std::string& digest, const std::string& now);
    void keep(const std::string& digest, const domain::User& user, const std::string& expiresAt,
              std::uint64_t generation);

private:
    struct Entry {
        domain::User user;
        std::string expiresAt;
        std::uint64_t generation = 0;
    };
    // Past this many tokens the cache starts again rather than grow without bound.
    static constexpr std::size_t kMaxEntries = 100000;

    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace fleet::api
