#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "common/iso_week.h"
#include "server/api/books/posting.h"
#include "server/api/shared/form_reader.h"
#include "server/http/json.h"

// A saved weekly document (the P&L of a fleet, the budget, the retirement): its figures as one
// stored object and its lines beside it. Saving replaces both whole and records who and when; a
// finalized document refuses to be saved.
namespace fleet::api::reports {

struct DocumentKey {
    std::string kind;  // "pnl", "budget", "retirement"
    brenmoor::common::IsoWeek week;
    std::string section;  // "fnv" or "kt" for the P&L, empty otherwise
};

struct StoredDocument {
    std::int64_t id = 0;
    brenmoor::common::IsoWeek week;
    std::string section;
    std::string status;  // "draft", "finalized"
    Json figures;        // whole kobo and counts, as stored
    std::optional<std::string> savedBy;
    std::optional<std::string> savedAt;
    std::optional<std::string> finalizedBy;  // the finalizer's name
    std::optional<std::string> finalizedAt;

    bool finalized() const { return status == "finalized"; }
};

struct DocumentLine {
    std::string lineKind;  // "line", "repair", "major_cost", "minor_cost", "standard", "extra"
    std::string category;
    std::string name;
    std::int64_t amount = 0;
    std::int64_t ktAmount = 0;
    std::int64_t fnvAmount = 0;
    std::int64_t expected = 0;
    std::int64_t actual = 0;
    bool isAuto = false;
    std::optional<std::int64_t> refId;
    int sortOrder = 0;
    std::int64_t id = 0;  // when read
};

// The saved document, locked against competing writers when `lock`.
std::optional<StoredDocument> findDocument(soci::session& sql, const DocumentKey& key,
                                           bool lock = false);
// The saved document, made (as an empty draft) when there is none, locked either way.
StoredDocument lockDocument(soci::session& sql, const DocumentKey& key, const std::string& now);

// Replaces the figures and every line, and records who saved.
void storeDocument(soci::session& sql, std::int64_t id, const Json& figures,
                   const std::vector<DocumentLine>& lines, const books::Recorded& recorded);
// Refuses (403) a save that leaves out a stored line of these kinds: removing the lines of a
// saved P&L or budget is the superadmin's.
void refuseRemovedLines(const std::vector<DocumentLine>& stored,
                        const std::vector<DocumentLine>& next,
                        const std::vector<std::string>& lineKinds);
void markFinalized(soci::session& sql, std::int64_t id, const books::Recorded& recorded);

std::vector<DocumentLine> documentLines(soci::session& sql, std::int64_t id);

// Every saved document of a kind, newest week first.
std::vector<StoredDocument> documentsOf(soci::session& sql, const std::string& kind);
// The documents of a kind and section in weeks `from`…`to` of one year, in week order.
std::vector<StoredDocument> documentsBetween(soci::session& sql, const std::string& kind,
                                             const std::string& section, int year, int from,
                                             int to);
// The latest saved document of a kind before `week`.
std::optional<StoredDocument> latestBefore(soci::session& sql, const std::string& kind,
                                           brenmoor::common::IsoWeek week);

// Distinct line names of these kinds containing `q` (any case), most used first: id (the first
// line with the name), name, usage count.
struct NameUse {
    std::int64_t id = 0;
    std::string name;
    std::int64_t uses = 0;
};
std::vector<NameUse> lineNames(soci::session& sql, const std::vector<std::string>& lineKinds,
                               const std::string& q, int limit);

// An amount of a document body: absent, null or blank is 0; more than two decimals are rounded
// to the kobo (the screens send computed numbers).
brenmoor::common::Money amountOf(FormReader& form, const std::string& field);
// The list a body holds under `field` (absent or null: none), or a field message.
const Json& listOf(FormReader& form, const std::string& field);

// A stored figure in kobo (0 when absent), and an amount as an export writes it.
brenmoor::common::Money storedMoney(const Json& figures, const std::string& name);
std::string csvMoney(std::int64_t kobo);

// {name} or null.
Json personJson(const std::optional<std::string>& name);
// {start, end} of the week.
Json periodJson(brenmoor::common::IsoWeek week);
// "Week 11, 2026".
std::string weekTitle(brenmoor::common::IsoWeek week);

}  // namespace fleet::api::reports
