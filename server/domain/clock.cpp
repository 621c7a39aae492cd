#include "server/domain/clock.h"

#include <ctime>

namespace fleet::domain {

Clock systemClock() {
    return [] { return std::chrono::system_clock::now(); };
}

std::string instantText(TimePoint time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    // Every sign-in check asks for the text of "now"; within one second it is the same text,
    // so each thread formats a second once.
    thread_local std::time_t lastSeconds = 0;
    thread_local std::string lastText;
    if (!lastText.empty() && seconds == lastSeconds) {
        return lastText;
    }
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    lastSeconds = seconds;
    lastText = text;
    return lastText;
}

}  // namespace fleet::domain
