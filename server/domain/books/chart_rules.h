#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the chart of accounts refuses, judged on the stored facts the caller reads (and locks)
// from the books. Refusals are thrown: InvalidInput for what the form asks, ConflictingState
// for what the books' state forbids.
namespace fleet::domain::books {

// The ledger that carries the difference of every other ledger's opening balance.
inline constexpr const char* kOpeningDifferenceCode = "3901";

// A group as stored.
struct GroupFacts {
    std::int64_t id = 0;
    std::string nature;
    std::optional<std::int64_t> parent;
    bool system = false;
};

// What a group holds, counted by the caller.
struct GroupContents {
    std::int64_t liveLedgers = 0;
    std::int64_t subGroups = 0;
    std::int64_t everyLedger = 0;  // deleted ones too: their history names the group
};

// "Asset", as the nature is shown in messages.
std::string natureLabel(const std::string& nature);

// The nature of a group placed under `parent` (none: a top-level group, whose nature must be
// asked). `ancestors` are the ids from the parent up to the top; `self` is the group being
// moved (none on a create), which may not sit under itself.
std::string placedNature(const std::optional<std::string>& asked,
                         const std::optional<GroupFacts>& parent,
                         const std::vector<std::int64_t>& ancestors,
                         std::optional<std::int64_t> self);

// An edit of a group: the standard groups stay as seeded, and a group keeps its nature.
void checkGroupChange(const GroupFacts& stored, const std::optional<std::string>& askedNature);
// A group moved under a parent of `parentNature` keeps its own nature all the same.
void checkGroupMove(const GroupFacts& stored, const std::string& parentNature);

void checkGroupDelete(const GroupFacts& stored, const GroupContents& contents);

// A ledger as stored, with its group's nature.
struct LedgerFacts {
    std::optional<std::string> code;
    std::string name;
    bool active = true;
    bool system = false;
    std::int64_t opening = 0;  // kobo, unsigned; the side is apart
    std::string side = "Dr";
    std::string nature;
};

// What depends on a ledger, counted by the caller.
struct LedgerUse {
    std::int64_t voucherLines = 0;
    std::int64_t mappings = 0;
    std::int64_t balance = 0;  // signed kobo at the end of today
};

// "Ledger 1001", or the ledger's name when it has no code.
std::string ledgerHandle(const std::optional<std::string>& code, const std::string& name);

bool isOpeningDifference(const std::optional<std::string>& code, bool system);

// A new ledger with an opening balance starts active, as an edit keeps it active until 0.
void checkNewLedger(bool active, std::int64_t opening);

// An edit to `nature` and `active`: a ledger with transactions keeps its group's nature, and
// one used by a mapping or holding a balance stays active.
void checkLedgerChange(const LedgerFacts& stored, const std::string& nature, bool active,
                       const LedgerUse& use);

// A ledger goes only while nothing was ever posted to it and nothing maps to it; the standard
// ones never do.
void checkLedgerDelete(const LedgerFacts& stored, const LedgerUse& use);

}  // namespace fleet::domain::books
