/*
 * Sorts a truck into its analytics group by model slug and brand name, and reads a group back from
 * its key.
 */
#include "server/domain/breakages/breakage_group.h"

#include <algorithm>
#include <cctype>

namespace fleet::domain::breakages {

BreakageGroup breakageGroupOf(const std::optional<std::string>& modelSlug,
                              const std::string& brandName) {
    // Tested before the brand, so a kt truck stays in Kt even if its brand name contains sino. An
    // absent slug equals no text and falls through.
    if (modelSlug == "kt") {
        return BreakageGroup::Kt;
    }
    std::string brand = brandName;
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(brand.begin(), brand.end(), brand.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (modelSlug == "sino" || brand.find("sino") != std::string::npos) {
        return BreakageGroup::Sino;
    }
    return BreakageGroup::Fnv;
}

std::optional<BreakageGroup> breakageGroupNamed(const std::string& key) {
    if (key == "fnv") {
        return BreakageGroup::Fnv;
    }
    if (key == "kt") {
        return BreakageGroup::Kt;
    }
    if (key == "sino") {
        return BreakageGroup::Sino;
    }
    return std::nullopt;
}

}  // namespace fleet::domain::breakages
