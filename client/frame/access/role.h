#pragma once

#include <QString>

#include <optional>

namespace brenmoor::frame {

// The two roles a user of the program can hold. Staff records keep an unrelated `role` of their
// own (driver, tmate, ...); these are only for the people who sign in.
enum class Role { Superadmin, Admin };

// The department of an ordinary administrator. The wire value of Maintanance is spelled that
// way in every record and request.
enum class AdminType { Accounting, Logistic, Manager, Hr, Maintanance };

std::optional<Role> parseRole(const QString& value);
std::optional<AdminType> parseAdminType(const QString& value);
QString roleValue(Role role);
QString adminTypeValue(AdminType type);

}  // namespace brenmoor::frame
