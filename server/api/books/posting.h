#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <soci/soci.h>

#include "common/date.h"
#include "server/domain/books/posting_plan.h"
#include "server/domain/books/voucher_rules.h"

// The one writer of vouchers. Manual vouchers, the documents that post when they are finalized
// and every reversal go through here, inside the caller's transaction, so a voucher is written
// whole or not at all and its number is taken only when everything else has passed.
namespace fleet::api::books {

// The document a voucher was posted for.
struct Source {
    std::string kind;  // "driver_payslip", "income_section", …
    std::int64_t id = 0;
    std::string label;  // "PS-DRV-2026-014"
};

// Who wrote a voucher and when (the stored instant text).
struct Recorded {
    std::optional<std::int64_t> by;
    std::string at;
};

struct NewVoucher {
    domain::books::VoucherType type = domain::books::VoucherType::Journal;
    brenmoor::common::Date date;
    std::optional<std::string> narration;
    bool posted = true;
    bool autoPosted = false;
    std::optional<Source> source;
    std::vector<domain::books::VoucherLine> lines;
};

// Takes the next number of the type from its counter row, locked until the caller's
// transaction ends: a rolled-back save gives its number back, a committed one never reuses it.
std::string takeVoucherNumber(soci::session& sql, domain::books::VoucherType type);

// A number no real voucher has, which a new voucher row carries until `numberVoucher` gives it
// its own just before the transaction commits.
std::string provisionalNumber();

// Takes the type's next number and gives it to the voucher. Called last in a writer's
// transaction: the counter row is then held only for the commit.
std::string numberVoucher(soci::session& sql, std::int64_t voucherId,
                          domain::books::VoucherType type);

// Writes a voucher's lines, numbered in order and carrying its date; answers their ids in
// order. The caller keeps the ledger balances (BalanceChange) when the lines are posted.
std::vector<std::int64_t> writeLines(soci::session& sql, std::int64_t voucherId,
                                     const std::string& date,
                                     const std::vector<domain::books::VoucherLine>& lines);

struct LedgerName {
    std::optional<std::string> code;
    std::string name;
};

// Refuses (422 on `lines.N.ledger_account_id`) a line whose ledger is missing, deleted or
// inactive; the ledgers are locked against a competing deactivation on PostgreSQL. Answers the
// ledgers' codes and names.
std::map<std::int64_t, LedgerName> checkLedgersUsable(
    soci::session& sql, const std::vector<domain::books::VoucherLine>& lines);

// What a new voucher was written as, enough to answer its caller without reading it back.
struct WrittenVoucher {
    std::int64_t id = 0;
    std::string number;
    std::vector<std::int64_t> lineIds;  // in line order
    std::map<std::int64_t, LedgerName> ledgers;
};

// Checks the lines (balance, sides, ledgers), inserts and numbers. The rows every post shares
// (the type's counter, then the ledger day and month balances in key order) are written last,
// so writers lock them in one order and hold them only until they commit.
WrittenVoucher writeVoucher(soci::session& sql, const NewVoucher& voucher,
                            const Recorded& recorded);
// The same, answering only the voucher's id.
std::int64_t insertVoucher(soci::session& sql, const NewVoucher& voucher, const Recorded& recorded);

// The document's voucher: resolves the plan's mapping keys (one 422 naming every unusable
// mapping, nothing written, no number taken), then posts it on `date`, linked to `source`.
// Nothing is posted for a plan without lines. `what` names the document in the refusal
// ("this payslip").
std::optional<std::int64_t> postPlan(soci::session& sql, const domain::books::PostingPlan& plan,
                                     brenmoor::common::Date date, const Source& source,
                                     std::string_view what, const Recorded& recorded);

// Posts the mirror of a posted voucher's current lines, dated as the original, with the
// narration "Reversal of JV-0012 (<why>)", and links the pair. `markDeleted` also takes the
// original out of the voucher list (a user's delete). Refuses (409) a reversal, a voucher
// already reversed and a deleted one.
std::int64_t reverseVoucher(soci::session& sql, std::int64_t voucherId, std::string_view why,
                            bool markDeleted, const Recorded& recorded);

// Reverses the document's live voucher (posted, neither deleted nor reversed) on a
// re-finalize or reopen; nothing when it has none (never posted, or deleted by a user).
std::optional<std::int64_t> reverseLiveVoucher(soci::session& sql, const std::string& sourceKind,
                                               std::int64_t sourceId, std::string_view why,
                                               const Recorded& recorded);

// The voucher's lines as stored, in order.
std::vector<domain::books::VoucherLine> voucherLines(soci::session& sql, std::int64_t voucherId);

}  // namespace fleet::api::books
