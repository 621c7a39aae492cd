/*
 * Decides whether an administrator may change an account, and gives e-mail addresses one stored
 * form and a shape check. The account check works only on what the caller passes in, including the
 * number of active superadmins, and refuses by throwing ConflictingState. The shape check does not
 * trim, so an address with spaces around it passes only if it is normalized first.
 */
#include "server/domain/account_rules.h"

#include <algorithm>
#include <cctype>

#include "server/domain/errors.h"

namespace fleet::domain {

void checkAccountChange(const User& actor, const User& target, const AccountChange& change,
                        long long activeSuperadmins) {
    const bool self = actor.id == target.id;
    const bool deactivates = change.isActive && !*change.isActive;
    const bool demotes = change.role && *change.role != "superadmin";
    // The checks on one's own account come first, so a lone superadmin deleting themselves gets
    // this message and not the one about the last superadmin.
    if (self && change.remove) {
        throw ConflictingState("You cannot delete your own account.");
    }
    if (self && deactivates) {
        throw ConflictingState("You cannot deactivate your own account.");
    }
    if (self && demotes && target.isSuperadmin()) {
        throw ConflictingState("You cannot take away your own superadmin role.");
    }
    const bool lastSuperadmin = target.isSuperadmin() && target.isActive && activeSuperadmins <= 1;
    if (lastSuperadmin && (change.remove || deactivates || demotes)) {
        throw ConflictingState(change.remove
                                   ? "The last active superadmin cannot be deleted."
                                   : "The last active superadmin must stay an active superadmin.");
    }
}

std::string normalizedEmail(const std::string& email) {
    auto begin = std::find_if_not(email.begin(), email.end(),
                                  [](unsigned char c) { return std::isspace(c) != 0; });
    auto end = std::find_if_not(email.rbegin(), email.rend(), [](unsigned char c) {
                   return std::isspace(c) != 0;
               }).base();
    std::string out;
    // For blank input, begin ends up past end, so the test must be < and not !=; the result is
    // then empty.
    for (auto it = begin; it < end; ++it) {
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(*it)));
    }
    return out;
}

bool looksLikeEmail(const std::string& email) {
    if (email.size() > 254) {
        return false;
    }
    const auto at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) {
        return false;
    }
    // Starting at + 2 demands a character between @ and the dot: in "a@.com" the search starts at
    // 3, past the dot at 2, and fails.
    const auto dot = email.find('.', at + 2);
    if (dot == std::string::npos || dot + 1 >= email.size()) {
        return false;
    }
    return std::none_of(email.begin(), email.end(), [](unsigned char c) {
        return std::isspace(c) != 0 || std::iscntrl(c) != 0 || c == '<' || c == '>' || c == ',' ||
               c == ';' || c == '"';
    });
}

}  // namespace fleet::domain
