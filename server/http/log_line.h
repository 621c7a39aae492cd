#pragma once

#include <string_view>

namespace fleet::http {

// Writes one line to the service log (standard error) in a single write under a lock, so lines
// from threads that log at once never interleave. A newline is added.
void logLine(std::string_view line);

}  // namespace fleet::http
