#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace fleet::http {

// Answers of one register, kept by request key for as long as the register's version (a row the
// database bumps on every change to its tables) stays the same. The version is read before the
// answer is built, so an answer is never filed under a newer version than the data it shows.
// Safe to share between worker threads; the least recently used keys go when it holds more than
// `maxEntries` answers or more than `maxBytes` of keys and answers together. An answer larger
// than the byte bound is never kept.
class ResultCache {
public:
    static constexpr std::size_t kDefaultMaxBytes = 16 * 1024 * 1024;

    explicit ResultCache(std::size_t maxEntries = 256, std::size_t maxBytes = kDefaultMaxBytes);

    using Answer = std::shared_ptr<const std::string>;

    // The written answer, or null when none is kept for this key and version.
    Answer find(const std::string& key, std::int64_t version);
    void store(const std::string& key, std::int64_t version, Answer answer);

    std::size_t size() const;
    // Answers served from a cache of this process, over every register, since start.
    static std::uint64_t hits();
    // Keys and answers kept, in bytes.
    std::size_t bytes() const;

private:
    struct Entry {
        std::string key;
        Answer answer;
    };

    static std::size_t cost(const std::string& key, const Answer& answer);
    void evictOverBounds();

    const std::size_t capacity_;
    const std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    mutable std::mutex mutex_;
    std::int64_t version_ = 0;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey_;
};

}  // namespace fleet::http
