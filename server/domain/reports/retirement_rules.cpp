/*
 * Holds the fixed list of retirement categories, totals the week's spending per fleet and checks
 * that a cost belongs to one fleet. Costs are split into major and minor by their kind, while the
 * standard lines form a third group. The category list is built once and shared by its callers.
 */
#include "server/domain/reports/retirement_rules.h"

namespace fleet::domain::reports {

const std::vector<RetirementCategory>& retirementCategories() {
    // The static list lives until the program ends, so pointers into it stay valid. A key and its
    // mapping key are not interchangeable: "fuel" maps to "retirement.diesel".
    static const std::vector<RetirementCategory> kCategories = {
        {"minor_repair", "Minor Repair", "retirement.minor_repair"},
        {"tripage", "Tripage", "retirement.tripage"},
        {"ticket", "Ticket", "retirement.ticket"},
        {"rescue", "Rescue", "retirement.rescue"},
        {"transloading", "Transloading", "retirement.transloading"},
        {"general_expenses", "General Expenses", "retirement.general_expenses"},
        {"fine_and_charges", "Fine & Charges", "retirement.fine_and_charges"},
        {"fuel", "Fuel", "retirement.diesel"},
        {"other_expenses", "Other Expenses", "retirement.other_expenses"},
        {"loading_target", "Loading Target", "retirement.loading_target"},
        {"extra_budget", "Extra Budget", "retirement.extra_budget"},
    };
    return kCategories;
}

const RetirementCategory* findRetirementCategory(const std::string& key) {
    for (const RetirementCategory& category : retirementCategories()) {
        if (key == category.key) {
            return &category;
        }
    }
    // An unknown key gives a null pointer, which callers must test before use.
    return nullptr;
}

RetirementTotals retirementTotals(const RetirementFigures& f) {
    RetirementTotals t;
    for (const RetirementCost& cost : f.costs) {
        if (cost.kind == CostKind::Major) {
            t.majorKt += cost.kt;
            t.majorFnv += cost.fnv;
        } else {
            t.minorKt += cost.kt;
            t.minorFnv += cost.fnv;
        }
    }
    for (const RetirementLine& line : f.standard) {
        t.standardKt += line.kt;
        t.standardFnv += line.fnv;
    }
    t.totalKt = t.majorKt + t.minorKt + t.standardKt;
    t.totalFnv = t.majorFnv + t.minorFnv + t.standardFnv;
    t.grandTotal = t.totalKt + t.totalFnv;
    // A release of 500,000 with 20,000 brought forward and 450,000 spent leaves 70,000;
    // overspending makes the balance negative.
    t.closingBalance = f.fundRelease + f.balBf - t.grandTotal;
    return t;
}

std::optional<std::string> costOnBothFleets(const RetirementCost& cost) {
    // Only two non-zero amounts are refused. A cost with both amounts at zero passes, and a
    // negative amount counts as set.
    if (!cost.kt.is_zero() && !cost.fnv.is_zero()) {
        return "A cost is spent by one fleet: enter " + cost.name + " on KT or on F&V, not on both";
    }
    return std::nullopt;
}

}  // namespace fleet::domain::reports
