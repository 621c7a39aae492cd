/*
 * Names and numbers vouchers, checks that their lines form a valid double entry, and builds the
 * lines that reverse one. A single table serves the names, the codes and the parsing. totalsOf
 * supplies the sums both for checkLines here and for resolve on posting plans. checkLines stops at
 * the first broken rule by throwing InvalidInput.
 */
#include "server/domain/books/voucher_rules.h"

#include <array>
#include <cstdio>

#include "server/domain/errors.h"

namespace fleet::domain::books {

using brenmoor::common::Money;

namespace {

struct TypeNames {
    std::string_view name;
    std::string_view code;
};

// Rows are indexed by the numeric value of VoucherType, so they must stay in the order of that
// enum.
constexpr std::array<TypeNames, 6> kTypes = {{{"payment", "PV"},
                                              {"receipt", "RV"},
                                              {"journal", "JV"},
                                              {"contra", "CV"},
                                              {"purchase", "PuV"},
                                              {"sales", "SaV"}}};

[[noreturn]] void refuse(const std::string& message) {
    throw InvalidInput("lines", message);
}

std::string naira(Money amount) {
    return "\u20A6" + amount.to_string();
}

}  // namespace

std::string_view typeName(VoucherType type) {
    return kTypes.at(static_cast<std::size_t>(type)).name;
}

std::string_view typeCode(VoucherType type) {
    return kTypes.at(static_cast<std::size_t>(type)).code;
}

// Accepts the long name, not the code: "journal" parses and "JV" does not. On failure out is left
// unchanged.
bool parseVoucherType(std::string_view text, VoucherType& out) {
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        if (kTypes[i].name == text) {
            out = static_cast<VoucherType>(i);
            return true;
        }
    }
    return false;
}

std::string voucherNumber(VoucherType type, std::int64_t sequence) {
    std::array<char, 32> digits{};
    // Pads to at least four digits without cutting longer numbers: for a payment voucher, 7 gives
    // "PV-0007" and 12345 gives "PV-12345". The buffer has room for any 64-bit value.
    std::snprintf(digits.data(), digits.size(), "%04lld", static_cast<long long>(sequence));
    return std::string(typeCode(type)) + "-" + digits.data();
}

Totals totalsOf(const std::vector<VoucherLine>& lines) {
    Totals totals;
    for (const VoucherLine& line : lines) {
        totals.debit += line.debit;
        totals.credit += line.credit;
    }
    return totals;
}

void checkLines(const std::vector<VoucherLine>& lines) {
    if (lines.size() < 2) {
        refuse("A voucher needs at least two lines");
    }
    bool anyDebit = false;
    bool anyCredit = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const VoucherLine& line = lines[i];
        const std::string which = "Line " + std::to_string(i + 1);
        // Needed before the totals are compared, because a debit of -100 and a credit of -100
        // would balance.
        if (line.debit < Money() || line.credit < Money()) {
            refuse(which + ": amounts cannot be negative");
        }
        if (!line.debit.is_zero() && !line.credit.is_zero()) {
            refuse(which + " has both a debit and a credit; use two lines");
        }
        anyDebit = anyDebit || !line.debit.is_zero();
        anyCredit = anyCredit || !line.credit.is_zero();
    }
    const Totals totals = totalsOf(lines);
    if (totals.debit != totals.credit) {
        refuse("Debits (" + naira(totals.debit) + ") and credits (" + naira(totals.credit) +
               ") must be equal");
    }
    // Amounts are non-negative and the totals equal by now, so this catches the voucher whose
    // lines are all zero. A single zero line among others passes.
    if (!anyDebit || !anyCredit) {
        refuse("A voucher needs at least one debit and one credit above 0");
    }
}

// Swaps the two sides line by line and keeps ledgers, order and narration. A balanced voucher
// therefore gives a balanced reversal, and the two together net to zero on each ledger.
std::vector<VoucherLine> reversalOf(const std::vector<VoucherLine>& lines) {
    std::vector<VoucherLine> reversed;
    reversed.reserve(lines.size());
    for (const VoucherLine& line : lines) {
        reversed.push_back({line.ledgerId, line.credit, line.debit, line.narration});
    }
    return reversed;
}

std::string reversalNarration(std::string_view originalNumber, std::string_view why) {
    return "Reversal of " + std::string(originalNumber) + " (" + std::string(why) + ")";
}

}  // namespace fleet::domain::books
