/*
 * Answers, from one fixed table, which title a route carries and whether it is shown inside the
 * dashboard frame. The table is built on first use and then shared unchanged by every lookup.
 * isFramedRoute goes through findRoute, which scans the rows in order, so a route has to be listed
 * here before either function recognises it.
 */
#include "frame/nav/route_table.h"

namespace brenmoor::frame {

namespace {

// The route is read as Latin-1 and the title as UTF-8, so a title may hold characters outside
// ASCII.
RouteInfo r(const char* route, const char* title, bool framed) {
    return RouteInfo{QString::fromLatin1(route), QString::fromUtf8(title), framed};
}

// The framed flag is written out per row and nothing derives it from the path: /download is
// unframed while /dashboard/download is framed. Titles are not unique, since two routes are both
// called Profit & Loss, so only the route identifies a row.
std::vector<RouteInfo> buildRouteTable() {
    return {
        r("/", "Start", false),
        r("/login", "Sign In", false),
        r("/forgot-password", "Forgot Password", false),
        r("/invite/accept", "Accept Invitation", false),
        r("/invite/send", "Invite Admin User", false),
        r("/download", "Download", false),
        r("/guide/overview", "User Guide", false),
        r("/guide/admin", "Admin Guide", false),
        r("/guide/accounting", "Accounting Guide", false),
        r("/dashboard", "Dashboard", true),
        r("/dashboard/admin-management", "Admin Management", true),
        r("/dashboard/staff", "Staff Management", true),
        r("/dashboard/drivers", "Drivers", true),
        r("/dashboard/tmates", "T-Mates", true),
        r("/dashboard/artisans", "Artisans", true),
        r("/dashboard/trucks", "Fleet Management", true),
        r("/dashboard/truck-config", "Truck Configuration", true),
        r("/dashboard/products", "Product Management", true),
        r("/dashboard/trips", "Trip Management", true),
        r("/dashboard/trips/tracking", "Trip Tracking", true),
        r("/dashboard/trips/reports", "Trip Reports", true),
        r("/dashboard/breakages", "Breakage Management", true),
        r("/dashboard/reports/breakages", "Breakage Reports", true),
        r("/dashboard/maintenance", "Maintenance Management", true),
        r("/dashboard/service-compliance", "Service Compliance", true),
        r("/dashboard/inventory", "Inventory Management", true),
        r("/dashboard/payroll", "Payroll", true),
        r("/dashboard/payroll/staff-payslip", "Staff Payslips", true),
        r("/dashboard/payroll/driver-payslip", "Driver Payslips", true),
        r("/dashboard/payroll/tmate-payslip", "T-Mate Payslips", true),
        r("/dashboard/payroll/others-payslip", "Others Payslips", true),
        r("/dashboard/payroll/invoices", "Invoices", true),
        r("/dashboard/accounting", "Accounting", true),
        r("/dashboard/accounting/chart", "Chart of Accounts", true),
        r("/dashboard/accounting/vouchers", "Vouchers", true),
        r("/dashboard/accounting/trial-balance", "Trial Balance", true),
        r("/dashboard/accounting/ledger", "Ledger Statement", true),
        r("/dashboard/accounting/mappings", "Ledger Mappings", true),
        r("/dashboard/accounting/pnl", "Profit & Loss", true),
        r("/dashboard/accounting/period-lock", "Period Lock", true),
        r("/dashboard/reports", "Reports", true),
        r("/dashboard/reports/income", "Income Report", true),
        r("/dashboard/reports/budget", "Budget Report", true),
        r("/dashboard/reports/retirement", "Retirement Report", true),
        r("/dashboard/reports/tracking", "Tracking Report", true),
        r("/dashboard/reports/pnl", "Profit & Loss", true),
        r("/dashboard/download", "Download App", true),
        r("/dashboard/settings", "System Settings", true),
        r("/dashboard/invite-admin", "Invite Admin", true),
        r("/dashboard/profile", "Profile", true),
        r("/dashboard/archive", "Archive", true),
        r("/dashboard/audit", "Audit Log", true),
    };
}

}  // namespace

// The local static is filled once, on the first call, and is const, so pointers to its rows stay
// valid while the program runs.
const std::vector<RouteInfo>& routeTable() {
    static const std::vector<RouteInfo> table = buildRouteTable();
    return table;
}

// Compares whole strings, case included: /dashboard/trips is found, /dashboard/trips/ gives null.
// The pointer refers into the shared table, so callers must not delete it.
const RouteInfo* findRoute(const QString& route) {
    for (const auto& info : routeTable()) {
        if (info.route == route)
            return &info;
    }
    return nullptr;
}

// An unlisted route answers false just like a listed unframed one; use findRoute to tell them
// apart.
bool isFramedRoute(const QString& route) {
    const RouteInfo* info = findRoute(route);
    return info != nullptr && info->framed;
}

}  // namespace brenmoor::frame
