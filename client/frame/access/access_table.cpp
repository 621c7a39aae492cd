/*
 * Holds the access rules of the framed routes as one table and turns them into decisions.
 * decidePage() looks a route up through findRouteAccess() and applies the row's page rule to the
 * user's Access, giving back show, wait, redirect or notice. When the decision is a notice,
 * noticeText() supplies its wording. The table is built once, on first use, and is read-only
 * afterwards, so the functions share no changing state.
 */
#include "frame/access/access_table.h"

namespace brenmoor::frame {

namespace {

using A = GuardedAction;
using S = SidebarAudience;
using P = PageRule;

// The defaults describe a page open to everyone with a sidebar entry and no guarded actions, so an
// ordinary route passes only its path. The redirect is the last argument because only a row with
// the Redirect rule needs one.
RouteAccess row(const char* route, S sidebar = S::Everyone, P page = P::Everyone,
                std::vector<GuardedAction> actions = {}, const char* redirect = "") {
    // The members are filled by position, and RouteAccess declares redirect before
    // superadminActions, the reverse of this function's parameters. Reordering the struct's
    // members means reordering this list too.
    return RouteAccess{QString::fromLatin1(route), sidebar, page, QString::fromLatin1(redirect),
                       std::move(actions)};
}

// Sidebar and page rule are set independently: the archive has no sidebar entry, yet its page
// still has a rule for whoever reaches it by route. Keep each route to a single row, since the
// lookup stops at the first match, and give a Redirect row its target.
std::vector<RouteAccess> buildAccessTable() {
    return {
        row("/dashboard"),
        row("/dashboard/admin-management", S::Superadmin, P::SuperadminElseHome, {A::DeleteAdmin}),
        row("/dashboard/staff", S::Everyone, P::Everyone, {A::DeleteStaff}),
        row("/dashboard/drivers", S::Everyone, P::Everyone, {A::DeleteDriver}),
        row("/dashboard/tmates", S::Everyone, P::Everyone, {A::DeleteTmate}),
        row("/dashboard/artisans", S::Everyone, P::Everyone, {A::DeleteArtisan}),
        row("/dashboard/trucks", S::Everyone, P::Everyone, {A::DeleteTruck}),
        row("/dashboard/truck-config", S::Everyone, P::Everyone,
            {A::DeleteTruckBrand, A::DeleteTruckModel}),
        row("/dashboard/products", S::Everyone, P::Everyone, {A::DeleteProduct}),
        row("/dashboard/trips", S::Everyone, P::Everyone, {A::RecalculateRates, A::DeleteTrip}),
        row("/dashboard/trips/tracking", S::NoEntry),
        row("/dashboard/trips/reports"),
        row("/dashboard/breakages"),
        row("/dashboard/reports/breakages"),
        row("/dashboard/maintenance", S::Everyone, P::Everyone,
            {A::DeleteMaintenanceRecord, A::DeleteOffRoadReason}),
        row("/dashboard/service-compliance"),
        row("/dashboard/inventory", S::Everyone, P::Everyone,
            {A::DeleteInventoryItem, A::DeleteInventoryCategory}),
        row("/dashboard/payroll"),
        row("/dashboard/payroll/staff-payslip", S::Everyone, P::Everyone, {A::DeletePayslip}),
        row("/dashboard/payroll/driver-payslip", S::Everyone, P::Everyone, {A::DeletePayslip}),
        row("/dashboard/payroll/tmate-payslip", S::Everyone, P::Everyone, {A::DeletePayslip}),
        row("/dashboard/payroll/others-payslip", S::Everyone, P::Everyone, {A::DeletePayslip}),
        row("/dashboard/payroll/invoices", S::Everyone, P::Everyone, {A::DeleteInvoice}),
        row("/dashboard/accounting"),
        row("/dashboard/accounting/chart", S::Everyone, P::Everyone, {A::ChangeChartOfAccounts}),
        row("/dashboard/accounting/vouchers"),
        row("/dashboard/accounting/trial-balance"),
        row("/dashboard/accounting/ledger"),
        row("/dashboard/accounting/mappings", S::Superadmin, P::SuperadminElseNotice,
            {A::EditLedgerMappings}),
        row("/dashboard/accounting/period-lock", S::Superadmin, P::SuperadminElseHome),
        row("/dashboard/accounting/pnl", S::Everyone, P::Everyone,
            {A::RemoveProfitLossLine, A::FinalizeProfitLoss}),
        row("/dashboard/reports"),
        row("/dashboard/reports/income", S::Everyone, P::Everyone,
            {A::EditIncomeWeekSettings, A::EditLoadingIncome, A::FinalizeIncome}),
        row("/dashboard/reports/budget", S::Everyone, P::Everyone,
            {A::RemoveBudgetLine, A::FinalizeBudget}),
        row("/dashboard/reports/retirement", S::Everyone, P::Everyone, {A::FinalizeRetirement}),
        row("/dashboard/reports/tracking", S::NoEntry),
        row("/dashboard/reports/pnl", S::NoEntry, P::Redirect,
            {A::RemoveProfitLossLine, A::FinalizeProfitLoss}, "/dashboard/accounting/pnl"),
        row("/dashboard/download"),
        row("/dashboard/settings", S::Superadmin, P::SettingsElseDenied),
        row("/dashboard/profile", S::NoEntry),
        row("/dashboard/archive", S::NoEntry, P::SuperadminElseHome, {A::UseArchive}),
        row("/dashboard/audit", S::NoEntry, P::SuperadminElseHome),
        row("/dashboard/invite-admin", S::NoEntry, P::SuperadminElseHome),
    };
}

}  // namespace

const std::vector<RouteAccess>& accessTable() {
    // The static keeps the table alive for the rest of the run and never changes it, which is why
    // findRouteAccess() can hand out pointers into it.
    static const std::vector<RouteAccess> table = buildAccessTable();
    return table;
}

const RouteAccess* findRouteAccess(const QString& route) {
    for (const auto& r : accessTable()) {
        // The whole path must match: "/dashboard/trips/reports" is never answered by the row of
        // "/dashboard/trips".
        if (r.route == route)
            return &r;
    }
    return nullptr;
}

PageDecision decidePage(const QString& route, bool hydrated, const Access& access) {
    using Kind = PageDecision::Kind;
    // This check has to come first. Before the session is read back the user may look like someone
    // without a role, and a superadmin reloading the audit page would be sent to the dashboard.
    if (!hydrated)
        return {Kind::Wait, {}, Notice::None};
    const RouteAccess* row = findRouteAccess(route);
    if (row == nullptr)
        return {Kind::Show, {}, Notice::None};
    switch (row->page) {
        case PageRule::Everyone:
            return {Kind::Show, {}, Notice::None};
        case PageRule::SuperadminElseHome:
            if (access.isSuperadmin())
                return {Kind::Show, {}, Notice::None};
            // The dashboard's own row is open to everyone, so this redirect cannot lead to another
            // one.
            return {Kind::Redirect, QStringLiteral("/dashboard"), Notice::None};
        case PageRule::SuperadminElseNotice:
            if (access.isSuperadmin())
                return {Kind::Show, {}, Notice::None};
            return {Kind::Notice, {}, Notice::SuperadminOnly};
        case PageRule::SettingsElseDenied:
            if (access.mayOpenSettings())
                return {Kind::Show, {}, Notice::None};
            return {Kind::Notice, {}, Notice::AccessDenied};
        case PageRule::Redirect:
            // The signed-in user plays no part here; the rule of the target route decides once the
            // user arrives there. "/dashboard/reports/pnl" leads to "/dashboard/accounting/pnl",
            // which is open to everyone.
            return {Kind::Redirect, row->redirect, Notice::None};
    }
    // Every rule returns inside the switch, so this line serves only a value outside the
    // enumeration. Leaving out a default case lets the compiler warn when a new rule is not
    // handled.
    return {Kind::Show, {}, Notice::None};
}

NoticeText noticeText(Notice notice) {
    switch (notice) {
        case Notice::SuperadminOnly:
            return {QStringLiteral("Superadmin Only"),
                    QStringLiteral("Ledger mappings can only be edited by superadmins.")};
        case Notice::AccessDenied:
            return {QStringLiteral("Access Denied"),
                    QStringLiteral("Only superadmins and accounting can access system settings.")};
        case Notice::None:
            break;
    }
    // Notice::None ends up here and gets an empty title and message.
    return {};
}

}  // namespace brenmoor::frame
