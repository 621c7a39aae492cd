#pragma once

#include <string>
#include <vector>

#include "common/money.h"

// The weekly operational budget: what the operations were expected to cost against what they
// cost. A plan only: it never reaches the books.
namespace fleet::domain::reports {

struct BudgetPair {
    brenmoor::common::Money expected;
    brenmoor::common::Money actual;
};

// The nine figure pairs in report order; the first five make the operations subtotal.
struct BudgetField {
    const char* key;  // "repair_fnv": the body's repair_fnv_expected and repair_fnv_actual
    bool operations;
};
const std::vector<BudgetField>& budgetFields();

struct BudgetItem {
    std::string name;
    BudgetPair amounts;
};

struct BudgetFigures {
    std::vector<BudgetPair> pairs;  // one per budgetFields() entry, in order
    std::vector<BudgetItem> extraItems;
};

struct BudgetTotals {
    BudgetPair operationsSubtotal;
    BudgetPair totalBudget;
    BudgetPair extraTotal;
    BudgetPair grandTotal;
    brenmoor::common::Money variance;  // actual − expected grand total: above 0 is over budget
};

BudgetTotals budgetTotals(const BudgetFigures& figures);

}  // namespace fleet::domain::reports
