#pragma once

#include <optional>
#include <string>

#include "server/domain/user.h"

namespace fleet::domain {

// What a superadmin may do to another administrator's account. Each check throws
// ConflictingState with the reason: nobody removes or deactivates themselves (the office would
// be left without the one who is doing it), and the last active superadmin stays, or no one
// could manage the accounts any more.
struct AccountChange {
    bool remove = false;
    std::optional<bool> isActive;
    std::optional<std::string> role;
};

void checkAccountChange(const User& actor, const User& target, const AccountChange& change,
                        long long activeSuperadmins);

// A user's e-mail as stored and compared: trimmed and in lower case.
std::string normalizedEmail(const std::string& email);
// A plain check of the shape name@domain.tld, without spaces or line breaks.
bool looksLikeEmail(const std::string& email);

}  // namespace fleet::domain
