/*
 * Decides whether a user holds a right and which message goes with a refusal. Both answers come
 * from the same rule table, so the wording and the check for a right are changed in one place.
 */
#include "server/domain/rights.h"

namespace fleet::domain {

namespace {
// The groups of users a rule can name; holds turns each into a test on the user.
enum class Who { EverySignedIn, Superadmin, SuperadminOrAccounting };

struct Rule {
    Who who;
    const char* refusal;
};

// The switch has no default, so a compiler can warn about a right without a case.
Rule ruleFor(Right right) {
    switch (right) {
        case Right::Read:
        case Right::Everyday:
            return {Who::EverySignedIn, ""};
        case Right::ManageAdmins:
            return {Who::Superadmin, "Only superadmins can manage admin users."};
        case Right::Archive:
            return {Who::Superadmin, "Only superadmins can use the archive."};
        case Right::Settings:
            return {Who::SuperadminOrAccounting,
                    "Only superadmins and accounting can change system settings."};
        case Right::Delete:
            return {Who::Superadmin, "Only superadmins can delete records."};
        case Right::RecalculateRates:
            return {Who::Superadmin, "Only superadmins can recalculate rates."};
        case Right::ChartOfAccounts:
            return {Who::Superadmin, "Only superadmins can change the chart of accounts."};
        case Right::LedgerMappings:
            return {Who::Superadmin, "Ledger mappings can only be edited by superadmins."};
        case Right::FinalizeReports:
            return {Who::Superadmin, "Only superadmins can finalize reports."};
        case Right::SeeProfit:
            return {Who::SuperadminOrAccounting,
                    "Only superadmins and accounting can see trip profit."};
        case Right::PeriodLock:
            return {Who::Superadmin, "Only superadmins can lock the books or grant exceptions."};
    }
    // A value that matches no case falls back to superadmins only, not to everyone.
    return {Who::Superadmin, "Not allowed."};
}
}  // namespace

bool holds(const User& user, Right right) {
    // Activity is tested before the rule, so an inactive superadmin holds no right, not even Read.
    if (!user.isActive) {
        return false;
    }
    switch (ruleFor(right).who) {
        case Who::EverySignedIn:
            return true;
        case Who::Superadmin:
            return user.isSuperadmin();
        case Who::SuperadminOrAccounting:
            // Accounting is recognised by this exact admin type string; another spelling would not
            // match.
            return user.isSuperadmin() || user.adminType == "admin_accounting";
    }
    return false;
}

std::string refusalMessage(Right right) {
    return ruleFor(right).refusal;
}

}  // namespace fleet::domain
