#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace fleet::domain {

using TimePoint = std::chrono::system_clock::time_point;
// Injected where rules depend on the time, so tests can move it.
using Clock = std::function<TimePoint()>;

Clock systemClock();
// UTC instant as stored: `yyyy-mm-ddThh:mm:ssZ` (sorts and compares as text on both engines).
std::string instantText(TimePoint time);

}  // namespace fleet::domain
