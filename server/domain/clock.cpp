/*
 * Reads the system clock and writes instants as UTC text in whole seconds.
 */
#include "server/domain/clock.h"

#include <ctime>

namespace fleet::domain {

Clock systemClock() {
    return [] { return std::chrono::system_clock::now(); };
}

std::string instantText(TimePoint time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    // gmtime_r fills the local struct, so concurrent callers share no buffer.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace fleet::domain
