/*
 * Matches role and admin type text against fixed lists, exactly and with case, so "Admin" or an
 * empty string is unknown; neither check looks at the other's value.
 */
#include "server/domain/user.h"

#include <array>
#include <string_view>

namespace fleet::domain {

bool isKnownRole(const std::string& role) {
    return role == "superadmin" || role == "admin";
}

bool isKnownAdminType(const std::string& adminType) {
    static constexpr std::array<std::string_view, 5> kTypes = {
        "admin_accounting", "admin_logistic", "admin_manager", "admin_hr", "admin_maintanance"};
    for (auto type : kTypes) {
        if (type == adminType) {
            return true;
        }
    }
    return false;
}

}  // namespace fleet::domain
