#pragma once

#include <nlohmann/json.hpp>

namespace fleet {

// Ordered so that answers list members (and validation fields) in the order they were added.
using Json = nlohmann::ordered_json;

}  // namespace fleet
