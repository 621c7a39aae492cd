#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fleet::domain {

// The fixed list of settings the service keeps; none can be created or deleted by a call.
struct SettingDefinition {
    std::string key;
    std::string displayName;
    std::string description;
};

const std::vector<SettingDefinition>& settingsCatalogue();
const SettingDefinition* findSetting(const std::string& key);

// Why `value` cannot be stored under `key`, or nothing when it can.
std::optional<std::string> settingValueProblem(const std::string& key, const std::string& value);

}  // namespace fleet::domain
