#pragma once

#include <string>
#include <string_view>
#include <vector>

// The chart every installation starts from: nature groups, their sub-groups and the ledgers the
// automatic postings need. Seeded once; every account here is a system account.
namespace fleet::domain::books {

enum class Nature { Asset, Liability, Equity, Income, Expense };

// "asset", "liability", … as stored and sent; the order of the enum is the order every
// accounting screen lists the natures in.
std::string_view natureName(Nature nature);
bool parseNature(std::string_view text, Nature& out);

struct ChartGroup {
    std::string key;  // stable handle of the seed ("assets.current.cash_bank")
    std::string name;
    Nature nature;
    std::string parentKey;  // empty for a nature group
    int displayOrder = 0;
};

struct ChartLedger {
    std::string code;
    std::string name;
    std::string groupKey;
};

// Parents come before their children, so the seed can insert in this order.
const std::vector<ChartGroup>& standardGroups();
// By code.
const std::vector<ChartLedger>& standardLedgers();

// The ledger that carries the difference of every opening balance, so the books balance while
// openings are still being typed in.
inline constexpr std::string_view kOpeningBalanceDifferenceCode = "3901";

}  // namespace fleet::domain::books
