#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/date.h"

namespace fleet::domain {

bool isEmploymentStatus(std::string_view value);
bool isStaffType(std::string_view value);

// The date a status change took effect: the form's `changed_at`, else the older
// `status_changed_at`, else today.
brenmoor::common::Date statusEffectiveDate(
    const std::optional<brenmoor::common::Date>& changedAt,
    const std::optional<brenmoor::common::Date>& statusChangedAt, brenmoor::common::Date today);

// Whether an edit ends a driver's current truck assignment: termination, or no longer a driver.
bool endsTruckAssignment(const std::optional<std::string>& oldRole,
                         const std::optional<std::string>& newRole, std::string_view oldStatus,
                         std::string_view newStatus);

}  // namespace fleet::domain
