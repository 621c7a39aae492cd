/*
 * Judges changes to account groups and ledgers and words the refusals. The functions keep no state
 * and read nothing themselves: the caller gathers the stored facts and counts, calls the check for
 * the intended change, and writes only if nothing is thrown. The first rule broken decides the
 * message, so the order of the tests matters to what the user reads. placedNature also returns a
 * result, the nature to store for the group.
 */
#include "server/domain/books/chart_rules.h"

#include <algorithm>

#include "server/domain/errors.h"

namespace fleet::domain::books {

namespace {
std::string plural(std::int64_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string takesParentsNature(const std::string& nature) {
    return "A sub-group takes its parent's nature (" + natureLabel(nature) + ")";
}
}  // namespace

std::string natureLabel(const std::string& nature) {
    std::string label = nature;
    if (!label.empty() && label[0] >= 'a' && label[0] <= 'z') {
        label[0] = static_cast<char>(label[0] - 'a' + 'A');
    }
    return label;
}

// Without a parent the asked nature is returned as given, and neither ancestors nor self is looked
// at. With a parent the nature is inherited, so asked may be left out or must match it.
std::string placedNature(const std::optional<std::string>& asked,
                         const std::optional<GroupFacts>& parent,
                         const std::vector<std::int64_t>& ancestors,
                         std::optional<std::int64_t> self) {
    if (!parent) {
        if (!asked) {
            throw InvalidInput("nature", "The nature is required");
        }
        return *asked;
    }
    // The ancestors start with the parent itself, so this catches both a group chosen as its own
    // parent and a longer loop: moving group 5 under 9 with ancestors 9, 5, 1 is refused.
    if (self && std::find(ancestors.begin(), ancestors.end(), *self) != ancestors.end()) {
        throw InvalidInput("parent_id", "A group cannot sit under itself");
    }
    if (asked && *asked != parent->nature) {
        throw InvalidInput("nature", takesParentsNature(parent->nature));
    }
    return parent->nature;
}

// Asking for the nature the group already has is accepted, so a form may send the field back
// unchanged.
void checkGroupChange(const GroupFacts& stored, const std::optional<std::string>& askedNature) {
    if (stored.system) {
        throw ConflictingState("Standard groups cannot be changed");
    }
    if (askedNature && *askedNature != stored.nature) {
        throw InvalidInput("nature", "A group keeps the nature it was created with");
    }
}

void checkGroupMove(const GroupFacts& stored, const std::string& parentNature) {
    if (parentNature != stored.nature) {
        throw InvalidInput("parent_id", takesParentsNature(parentNature));
    }
}

void checkGroupDelete(const GroupFacts& stored, const GroupContents& contents) {
    if (stored.system) {
        throw ConflictingState("Standard groups cannot be changed");
    }
    if (contents.liveLedgers > 0) {
        throw ConflictingState("Move or delete its " + plural(contents.liveLedgers, "ledger") +
                               " first");
    }
    if (contents.subGroups > 0) {
        throw ConflictingState("Move or delete its " + plural(contents.subGroups, "sub-group") +
                               " first");
    }
    // Live ledgers were refused above, so a count here can only come from deleted ones: with 0
    // live and 2 in all, the group stays because those 2 still name it.
    if (contents.everyLedger > 0) {
        throw ConflictingState(
            "This group held ledgers that are kept for the record; it cannot be deleted");
    }
}

std::string ledgerHandle(const std::optional<std::string>& code, const std::string& name) {
    return "Ledger " + (code ? *code : name);
}

bool isOpeningDifference(const std::optional<std::string>& code, bool system) {
    // Both parts are needed: a ledger that merely carries the same code without being a system one
    // does not count, and a missing code never equals the constant.
    return system && code == std::string(kOpeningDifferenceCode);
}

void checkNewLedger(bool active, std::int64_t opening) {
    if (!active && opening != 0) {
        throw InvalidInput("is_active", "A ledger with an opening balance cannot be inactive");
    }
}

void checkLedgerChange(const LedgerFacts& stored, const std::string& nature, bool active,
                       const LedgerUse& use) {
    const std::string handle = ledgerHandle(stored.code, stored.name);
    // Moving to another group of the same nature stays possible with transactions, and a ledger
    // without voucher lines may change nature.
    if (nature != stored.nature && use.voucherLines > 0) {
        throw ConflictingState(handle +
                               " has transactions and cannot move to a group of another nature");
    }
    // Only the step from active to inactive is tested, so a ledger that is already inactive can be
    // edited without meeting these conditions again.
    if (!active && stored.active) {
        if (use.mappings > 0) {
            throw ConflictingState(handle +
                                   " is used by a ledger mapping and cannot be made inactive;"
                                   " assign the mapping elsewhere first");
        }
        if (use.balance != 0) {
            throw ConflictingState(handle +
                                   " has a balance and cannot be made inactive until it is 0");
        }
    }
}

void checkLedgerDelete(const LedgerFacts& stored, const LedgerUse& use) {
    const std::string handle = ledgerHandle(stored.code, stored.name);
    if (stored.system) {
        throw ConflictingState(handle +
                               " is a standard ledger and cannot be deleted; make it inactive"
                               " instead");
    }
    // An opening balance counts as a transaction here, even when there are no voucher lines.
    if (use.voucherLines > 0 || stored.opening != 0) {
        throw ConflictingState(handle +
                               " has transactions and cannot be deleted; make it inactive instead");
    }
    if (use.mappings > 0) {
        throw ConflictingState(handle +
                               " is used by a ledger mapping and cannot be deleted; assign the"
                               " mapping elsewhere first");
    }
}

}  // namespace fleet::domain::books
