#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fleet {

// For answers written straight into their buffer without a tree: the bytes writeJson gives a
// string or an integer of the same value, appended to `out`.
void appendJsonString(std::string_view text, std::string& out);
void appendJsonInteger(std::int64_t value, std::string& out);

}  // namespace fleet
