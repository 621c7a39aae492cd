/*
 * Adds up the weekly budget from pairs of expected and actual amounts, matched to the field table
 * by position.
 */
#include "server/domain/reports/budget_rules.h"

namespace fleet::domain::reports {

const std::vector<BudgetField>& budgetFields() {
    // The order is the contract: pairs carry no key, so reordering entries here would count
    // amounts under another field.
    static const std::vector<BudgetField> kFields = {
        {"repair_fnv", true},    {"repair_kt", true},       {"tyres", true},
        {"servicing_oil", true}, {"servicing_parts", true}, {"miscellaneous", false},
        {"tripage_fnv", false},  {"tripage_kt", false},     {"ticket", false},
    };
    return kFields;
}

namespace {
void add(BudgetPair& to, const BudgetPair& amounts) {
    to.expected += amounts.expected;
    to.actual += amounts.actual;
}
}  // namespace

BudgetTotals budgetTotals(const BudgetFigures& f) {
    BudgetTotals t;
    const auto& fields = budgetFields();
    for (std::size_t i = 0; i < fields.size() && i < f.pairs.size(); ++i) {
        // Operations pairs go only into the subtotal, which joins the total once after the loop.
        // With repair_fnv 100/120, miscellaneous 50/40 and an extra item 10/15, the subtotal is
        // 100/120, the total 150/160, the grand total 160/175 and the variance 15.
        add(fields[i].operations ? t.operationsSubtotal : t.totalBudget, f.pairs[i]);
    }
    add(t.totalBudget, t.operationsSubtotal);
    for (const BudgetItem& item : f.extraItems) {
        add(t.extraTotal, item.amounts);
    }
    t.grandTotal = t.totalBudget;
    add(t.grandTotal, t.extraTotal);
    t.variance = t.grandTotal.actual - t.grandTotal.expected;
    return t;
}

}  // namespace fleet::domain::reports
