/*
 * Translates roles and admin types between their wire texts and the enumerations. Unknown or empty
 * text parses to nullopt instead of a default role.
 */
#include "frame/access/role.h"

#include <array>
#include <utility>

namespace brenmoor::frame {

namespace {

// Read in both directions, so parsing and writing cannot drift apart. A new type needs a line here
// and a larger array size.
constexpr std::array<std::pair<AdminType, const char*>, 5> kAdminTypes{{
    {AdminType::Accounting, "admin_accounting"},
    {AdminType::Logistic, "admin_logistic"},
    {AdminType::Manager, "admin_manager"},
    {AdminType::Hr, "admin_hr"},
    {AdminType::Maintanance, "admin_maintanance"},
}};

}  // namespace

std::optional<Role> parseRole(const QString& value) {
    if (value == QLatin1String("superadmin"))
        return Role::Superadmin;
    if (value == QLatin1String("admin"))
        return Role::Admin;
    return std::nullopt;
}

// The match is exact: "admin_hr" gives Hr, while "hr" gives nullopt.
std::optional<AdminType> parseAdminType(const QString& value) {
    for (const auto& [type, text] : kAdminTypes) {
        if (value == QLatin1String(text))
            return type;
    }
    return std::nullopt;
}

QString roleValue(Role role) {
    return role == Role::Superadmin ? QStringLiteral("superadmin") : QStringLiteral("admin");
}

QString adminTypeValue(AdminType type) {
    for (const auto& [t, text] : kAdminTypes) {
        if (t == type)
            return QString::fromLatin1(text);
    }
    return {};
}

}  // namespace brenmoor::frame
