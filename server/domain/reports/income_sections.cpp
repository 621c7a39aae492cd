/*
 * Derives the income section of a trip from its facts, and orders sections for display. The key
 * grows from the group, then the fuel source if it is not the default, then the rate override, so
 * trips with equal keys belong together. The label is built alongside from the readable names, and
 * sorting uses ranks first and names after.
 */
#include "server/domain/reports/income_sections.h"

#include <algorithm>
#include <tuple>

namespace fleet::domain::reports {

namespace {
// Serves as the group and the start of the key for trucks without a model; the ranking and the
// shown name both test for it.
constexpr const char* kNoModel = "none";

// Where a fleet type stands among the tabs.
int groupRank(const std::string& group) {
    if (group == "fnv") {
        return 0;
    }
    if (group == "kt") {
        return 1;
    }
    return group == kNoModel ? 3 : 2;
}

// Where a section stands inside its fleet type.
int variantRank(const Section& section) {
    // Checked first, so an override section ranks last whichever fuel source it has.
    if (section.overrideId) {
        return 2;
    }
    return section.otherFuel ? 1 : 0;
}
}  // namespace

std::string fuelSourceKey(FuelSource source) {
    return source == FuelSource::Brewery ? "brewery" : "yard";
}

std::string fuelSourceLabel(FuelSource source) {
    return source == FuelSource::Brewery ? "Brewery" : "Yard";
}

std::optional<FuelSource> fuelSourceFromKey(const std::string& key) {
    if (key == "brewery") {
        return FuelSource::Brewery;
    }
    if (key == "yard") {
        return FuelSource::Yard;
    }
    return std::nullopt;
}

std::string sectionGroup(const std::optional<std::string>& modelSlug) {
    if (!modelSlug || modelSlug->empty()) {
        return kNoModel;
    }
    std::string group;
    for (char c : *modelSlug) {
        // Dropping "_" keeps the group free of the separator used in keys: "heavy_duty" becomes
        // "heavyduty". A slug of nothing but "_" ends up as "none".
        if (c != '_') {
            group += c;
        }
    }
    return group.empty() ? kNoModel : group;
}

// For slug "fnv" with default brewery, a yard trip on override 3 gets the key "fnv", then
// "fnv_yard", then "fnv_yard_o3". The same trip on brewery fuel without an override stays "fnv",
// though its label still names the fuel source.
Section sectionOf(const SectionFacts& facts) {
    Section section;
    section.group = sectionGroup(facts.modelSlug);
    section.modelName = facts.modelSlug ? facts.modelName : std::string();
    section.fuelSource = facts.fuelSource;
    section.manualFreight = facts.manualFreight;
    section.key = section.group;
    // A truck without a model takes the model form's own default, brewery.
    const FuelSource defaultFuel = facts.modelSlug ? facts.modelDefaultFuel : FuelSource::Brewery;
    section.otherFuel = facts.fuelSource != defaultFuel;
    if (section.otherFuel) {
        section.key += "_" + fuelSourceKey(facts.fuelSource);
    }
    // A manual-freight fleet's freight does not come from a rate, so its rate basis never splits.
    if (facts.overrideId && !facts.manualFreight) {
        section.overrideId = facts.overrideId;
        section.overrideName = facts.overrideName;
        section.key += "_o" + std::to_string(*facts.overrideId);
    }
    section.label = groupName(section) + " — " + fuelSourceLabel(facts.fuelSource);
    if (section.overrideId) {
        section.label += " — " + section.overrideName;
    }
    return section;
}

std::string groupName(const Section& section) {
    return section.group == kNoModel ? std::string("No fleet type") : section.modelName;
}

bool sectionBefore(const Section& a, const Section& b) {
    const auto rankOf = [](const Section& s) {
        // Compared left to right. The group follows its name so that two models sharing a name are
        // not interleaved, and the key settles what is left.
        return std::make_tuple(groupRank(s.group), groupName(s), s.group, variantRank(s),
                               s.overrideName, s.key);
    };
    return rankOf(a) < rankOf(b);
}

void sortSections(std::vector<Section>& sections) {
    std::stable_sort(sections.begin(), sections.end(), sectionBefore);
}

}  // namespace fleet::domain::reports
