/*
 * Reads the monotonic clock in whole milliseconds; changes to the system time do not affect it.
 */
#include "frame/cache/clock.h"

#include <chrono>

namespace brenmoor::frame {

qint64 SteadyClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace brenmoor::frame
