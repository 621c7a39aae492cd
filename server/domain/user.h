#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fleet::domain {

// A user of the program (an administrator). The role is `superadmin` or `admin`; admins carry
// one of the five admin types (spelled as the program spells them, `admin_maintanance` too).
struct User {
    std::int64_t id = 0;
    std::string name;
    std::string email;
    std::string role;
    std::optional<std::string> adminType;
    bool isActive = true;

    bool isSuperadmin() const { return role == "superadmin"; }
};

bool isKnownRole(const std::string& role);
bool isKnownAdminType(const std::string& adminType);

}  // namespace fleet::domain
