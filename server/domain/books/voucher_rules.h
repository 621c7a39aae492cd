#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/money.h"

// What makes a voucher acceptable, how it is numbered and how it is reversed. Ledger existence
// and activity are the caller's to check (they need the books); everything else is here.
namespace fleet::domain::books {

enum class VoucherType { Payment, Receipt, Journal, Contra, Purchase, Sales };

std::string_view typeName(VoucherType type);  // "payment", … as stored and sent
std::string_view typeCode(VoucherType type);  // "PV", "RV", "JV", "CV", "PuV", "SaV"
bool parseVoucherType(std::string_view text, VoucherType& out);

// "JV-0003": one sequence per type for the life of the books, at least four digits.
std::string voucherNumber(VoucherType type, std::int64_t sequence);

struct VoucherLine {
    std::int64_t ledgerId = 0;
    brenmoor::common::Money debit;
    brenmoor::common::Money credit;
    std::string narration;
};

// Refuses (InvalidInput, field `lines`) fewer than two lines, a line with both sides or a
// negative amount, debits and credits that differ, and a voucher without a debit and a credit.
// Drafts are held to the same rule: a draft that cannot balance is not a draft of anything.
void checkLines(const std::vector<VoucherLine>& lines);

struct Totals {
    brenmoor::common::Money debit;
    brenmoor::common::Money credit;
};
Totals totalsOf(const std::vector<VoucherLine>& lines);

// Every debit turned into a credit and back, narrations kept: posted beside the original, the
// pair nets to nothing and the trail stays whole.
std::vector<VoucherLine> reversalOf(const std::vector<VoucherLine>& lines);
// "Reversal of JV-0012 (deleted)".
std::string reversalNarration(std::string_view originalNumber, std::string_view why);

}  // namespace fleet::domain::books
