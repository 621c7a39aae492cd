/*
 * Decides which status and role texts are accepted, which date a status change counts from, and
 * when an edit takes a driver off the truck. The functions are independent of each other and work
 * only on their arguments.
 */
#include "server/domain/personnel/staff_rules.h"

#include <array>

namespace fleet::domain {

bool isEmploymentStatus(std::string_view value) {
    static constexpr std::array<std::string_view, 4> kStatuses = {"active", "on_leave", "suspended",
                                                                  "terminated"};
    // The match is exact, so "Active" or an empty text is not a status.
    for (auto status : kStatuses) {
        if (status == value) {
            return true;
        }
    }
    return false;
}

bool isStaffType(std::string_view value) {
    static constexpr std::array<std::string_view, 10> kTypes = {
        "driver",  "tmate",   "manager",       "accountant",        "security",
        "cleaner", "artisan", "admin_support", "logistics_officer", "human_resources"};
    for (auto type : kTypes) {
        if (type == value) {
            return true;
        }
    }
    return false;
}

brenmoor::common::Date statusEffectiveDate(
    const std::optional<brenmoor::common::Date>& changedAt,
    const std::optional<brenmoor::common::Date>& statusChangedAt, brenmoor::common::Date today) {
    if (changedAt) {
        return *changedAt;
    }
    if (statusChangedAt) {
        return *statusChangedAt;
    }
    return today;
}

// Only someone who was a driver before the edit can lose a truck here. A missing new role counts
// as no longer a driver. With the role kept, only the step into "terminated" ends the assignment:
// "active" to "suspended" keeps it, and saving an already terminated driver again returns false.
bool endsTruckAssignment(const std::optional<std::string>& oldRole,
                         const std::optional<std::string>& newRole, std::string_view oldStatus,
                         std::string_view newStatus) {
    if (oldRole != std::optional<std::string>("driver")) {
        return false;
    }
    if (newRole != std::optional<std::string>("driver")) {
        return true;
    }
    return newStatus == "terminated" && oldStatus != "terminated";
}

}  // namespace fleet::domain
