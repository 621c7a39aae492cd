#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <soci/soci.h>

#include "common/date.h"
#include "server/domain/books/voucher_rules.h"

// The posted debits, credits and line count of every ledger on every day, kept beside the lines
// so that balances over years of vouchers add up day rows, not lines. Whatever writes posted
// lines (a post, a draft posted, an edit in place, a reversal) changes them through here, in the
// same transaction, so they never drift from the lines they summarise.
namespace fleet::api::books {

struct PostedSums {
    std::int64_t debit = 0;
    std::int64_t credit = 0;
    std::int64_t lines = 0;
};

// One transaction's change to the kept balances: lines added and taken away, netted per ledger
// and day, written in one ordered pass so competing writers lock the rows in the same order.
class BalanceChange {
public:
    void add(const std::string& day, const std::vector<domain::books::VoucherLine>& lines);
    void remove(const std::string& day, const std::vector<domain::books::VoucherLine>& lines);
    void apply(soci::session& sql) const;

private:
    void change(const std::string& day, const std::vector<domain::books::VoucherLine>& lines,
                std::int64_t sign);
    std::map<std::pair<std::int64_t, std::string>, PostedSums> changes_;
};

// What the books hold at most, in kobo: every posted debit and credit and every opening balance
// together. Any sum the books make (a ledger's balance, a trial balance's totals, a report's
// column) is a part of that, so no sum can pass 64 bits on either engine, in SQL or here.
inline constexpr std::int64_t kBooksCapacityKobo = 2'000'000'000'000'000'000;

// Refuses (std::overflow_error, a 422) adding `kobo` more to what the books hold when the total
// would pass kBooksCapacityKobo.
void checkBooksCapacity(soci::session& sql, std::int64_t kobo);

// Posted sums per ledger (or of the one ledger asked for) of the days within [from, to] (either
// end open).
std::map<std::int64_t, PostedSums> keptSums(soci::session& sql,
                                            const std::optional<brenmoor::common::Date>& from,
                                            const std::optional<brenmoor::common::Date>& to,
                                            const std::optional<std::int64_t>& ledgerId = {});

struct DaySums {
    std::string day;
    PostedSums sums;
};
// One ledger's days with posted lines within [from, to], in date order.
std::vector<DaySums> keptDays(soci::session& sql, std::int64_t ledgerId,
                              brenmoor::common::Date from, brenmoor::common::Date to);
// One ledger's posted debits less credits of the days before `day`.
std::int64_t keptMovementBefore(soci::session& sql, std::int64_t ledgerId,
                                brenmoor::common::Date day);
// One ledger's months with posted lines that overlap [from, to], in order, each named by its
// first day (whole months: the caller trims the ends).
std::vector<DaySums> keptMonths(soci::session& sql, std::int64_t ledgerId,
                                brenmoor::common::Date from, brenmoor::common::Date to);

}  // namespace fleet::api::books
