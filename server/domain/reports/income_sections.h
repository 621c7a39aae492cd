#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How a week's trips are split into income sections: trips that share a fleet type, a fuel
// source and a rate basis are priced, summed and posted together. A section's key is what the
// office, the stored snapshots and the vouchers know it by, so it is derived from stored facts
// only (the truck's model, the trip's resolved fuel source and the origin of its stored rate).
namespace fleet::domain::reports {

enum class FuelSource { Brewery, Yard };

std::string fuelSourceKey(FuelSource source);    // "brewery", "yard"
std::string fuelSourceLabel(FuelSource source);  // "Brewery", "Yard"
std::optional<FuelSource> fuelSourceFromKey(const std::string& key);

// What decides a trip's section.
struct SectionFacts {
    std::optional<std::string> modelSlug;  // none: the truck's brand has no model
    std::string modelName;                 // the model's name (ignored without a model)
    FuelSource modelDefaultFuel = FuelSource::Brewery;
    FuelSource fuelSource = FuelSource::Brewery;  // the trip's resolved source
    bool manualFreight = false;                   // the fleet's freight is typed, not computed
    std::optional<std::int64_t> overrideId;       // the stored rate came from this override
    std::string overrideName;
};

struct Section {
    std::string key;    // "fnv", "fnv_yard", "fnv_yard_o3", "kt", "none_yard"
    std::string group;  // the part before the first "_": the model slug without "_", or "none"
    std::string label;  // "F&V — Brewery", "F&V — Yard — New Sino Rate"
    std::string modelName;
    FuelSource fuelSource = FuelSource::Brewery;
    bool otherFuel = false;  // not the model's default source: the key names the source
    std::optional<std::int64_t> overrideId;
    std::string overrideName;
    bool manualFreight = false;
};

// The group of a model slug: the slug without its "_" (so the group is always the part of a key
// before its first "_"), "none" without a model.
std::string sectionGroup(const std::optional<std::string>& modelSlug);

// The section a trip with these facts falls into.
Section sectionOf(const SectionFacts& facts);

// The model name a group is shown with: "No fleet type" for trucks without a model.
std::string groupName(const Section& section);

// Tab order: fleet type fnv first, kt second, others by model name, trucks without a model last;
// inside a fleet type the base section, then the other fuel source, then override sections by
// override name.
bool sectionBefore(const Section& a, const Section& b);
void sortSections(std::vector<Section>& sections);

}  // namespace fleet::domain::reports
