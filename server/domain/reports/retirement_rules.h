#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/money.h"

// The weekly retirement of the operations fund: what was spent from it, split between the KT
// and the F&V fleets, and the balance left for the next week.
namespace fleet::domain::reports {

struct RetirementCategory {
    const char* key;         // "minor_repair"
    const char* label;       // "Minor Repair"
    const char* mappingKey;  // "retirement.minor_repair"
};

// The eleven standard categories in the order of the report.
const std::vector<RetirementCategory>& retirementCategories();
const RetirementCategory* findRetirementCategory(const std::string& key);

enum class CostKind { Major, Minor };

struct RetirementCost {
    CostKind kind = CostKind::Major;
    std::string name;
    brenmoor::common::Money kt;
    brenmoor::common::Money fnv;
};

struct RetirementLine {
    std::string category;
    brenmoor::common::Money kt;
    brenmoor::common::Money fnv;
};

struct RetirementFigures {
    brenmoor::common::Money fundRelease;
    brenmoor::common::Money balBf;
    std::vector<RetirementCost> costs;
    std::vector<RetirementLine> standard;  // the eleven, in order
};

struct RetirementTotals {
    brenmoor::common::Money majorKt, majorFnv, minorKt, minorFnv, standardKt, standardFnv;
    brenmoor::common::Money totalKt, totalFnv, grandTotal, closingBalance;
};

RetirementTotals retirementTotals(const RetirementFigures& figures);

// A cost is spent by one fleet: the refusal when both of its amounts are set.
std::optional<std::string> costOnBothFleets(const RetirementCost& cost);

}  // namespace fleet::domain::reports
