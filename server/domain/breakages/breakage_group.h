#pragma once

#include <optional>
#include <string>

// The three-way grouping of the breakage analytics. Sino trucks are told apart from the rest of
// F&V by their model slug or, where they were registered under the F&V model, by their make.
namespace fleet::domain::breakages {

enum class BreakageGroup { Fnv, Kt, Sino };

BreakageGroup breakageGroupOf(const std::optional<std::string>& modelSlug,
                              const std::string& brandName);

// The path key of a group ("fnv", "kt", "sino"); nothing for any other text.
std::optional<BreakageGroup> breakageGroupNamed(const std::string& key);

}  // namespace fleet::domain::breakages
