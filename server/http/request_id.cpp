/*
 * Supplies request ids, keeping a caller's id when it passes the checks and making a random one
 * otherwise.
 */
#include "server/http/request_id.h"

#include <algorithm>
#include <random>

namespace fleet::http {

std::string RequestId::fromCaller(std::string_view given) {
    const bool usable = !given.empty() && given.size() <= kMaxLength &&
                        std::all_of(given.begin(), given.end(), [](char c) {
                            // Plain ranges do not depend on the locale, and bytes outside ASCII
                            // fail all of them.
                            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                   (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
                        });
    return usable ? std::string(given) : fresh();
}

std::string RequestId::fresh() {
    // Ids only tell requests apart; they guard nothing, so a fast generator will do.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::uint64_t bits = generator();
    std::string id(16, '0');
    for (char& c : id) {
        // Takes four bits at a time, lowest first, so 16 digits use up all 64 bits; bits ending in
        // 0x3A give an id starting "a3".
        c = kDigits[bits & 0xF];
        bits >>= 4;
    }
    return id;
}

}  // namespace fleet::http
