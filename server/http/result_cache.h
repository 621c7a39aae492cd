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
// Safe to share between worker threads; the least recently used key goes when full.
class ResultCache {
public:
    explicit ResultCache(std::size_t capacity = 256);

    using Answer = std::shared_ptr<const std::string>;

    // The written answer, or null when none is kept for this key and version.
    Answer find(const std::string& key, std::int64_t version);
    void store(const std::string& key, std::int64_t version, Answer answer);

    std::size_t size() const;

private:
    struct Entry {
        std::string key;
        Answer answer;
    };

    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::int64_t version_ = 0;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey_;
};

}  // namespace fleet::http
