#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <soci/soci.h>

#include "server/http/json.h"

// The audit trail: who changed which record when, and what it was before. Every write of the
// service lands here through one of three doors, all inside the change's own transaction: the
// shared resource pattern and the voucher writer record their entries themselves, hand-written
// paths call record(), and a write request whose transaction recorded nothing gets an entry
// named after its route. Entries are chained when the transaction commits (see inTransaction).
namespace fleet::api::audit {

struct Entry {
    std::string kind;  // the record kind as the API names it: "trucks", "vouchers", …
    std::optional<std::int64_t> recordId;
    // "create", "update", "delete", "restore", "status change", "finalize", "re-finalize",
    // "reopen", "post", "reverse", …
    std::string action;
    // Each changed member: {"member": {"before": …, "after": …}}.
    Json changes = Json::object();
    std::optional<std::string> reason;
};

// The members that differ between two answers of one record (a null side: created or
// deleted). Secrets (password hashes, tokens) never enter the trail.
Json changesBetween(const Json& before, const Json& after);

// Records an entry in the caller's transaction. Inside inTransaction it is written, chained, as
// the transaction's last work; elsewhere it is written at once.
void record(soci::session& sql, Entry entry);

// The chain's hash of an entry, from the hash before it and the entry's stored columns.
std::string chainHash(const std::string& previous, const std::string& at,
                      const std::optional<std::int64_t>& userId, const std::string& kind,
                      const std::optional<std::int64_t>& recordId, const std::string& action,
                      const std::string& changes, const std::optional<std::string>& reason);

// For inTransaction: a run starts with nothing recorded; the last step before its commit
// writes what the run recorded (or the route's entry when nothing was), chained, and answers
// how many entries it wrote.
void beginRun();
int writeRecorded(soci::session& sql);
// Whether inTransaction runs on this thread, so record() keeps entries for its end.
void enterTransaction();
void leaveTransaction();

}  // namespace fleet::api::audit
