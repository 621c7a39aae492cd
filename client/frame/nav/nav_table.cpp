/*
 * Holds the navigation menu as one fixed table and answers questions about it: which entries a
 * user sees, which are active for a route, and which groups start open. visibleNav() filters
 * copies of the table by the user's access, and the active checks work on any entry passed to
 * them. Groups are identified by their route, which is also what initialExpandedGroups() returns.
 * That function has its own list of prefixes, so a group added to or moved in the table needs a
 * matching change there.
 */
#include "frame/nav/nav_table.h"

#include <QStringList>

namespace brenmoor::frame {

namespace {

NavEntry link(const char* label, const char* route, const char* icon, bool superadminOnly = false) {
    return NavEntry{QString::fromUtf8(label),
                    QString::fromLatin1(route),
                    QString::fromLatin1(icon),
                    superadminOnly,
                    false,
                    {}};
}

// Unlike a link, a group matches by prefix, and it is never limited to superadmins itself;
// restrict its children one by one instead.
NavEntry group(const char* label, const char* route, const char* icon,
               std::vector<NavEntry> children) {
    return NavEntry{QString::fromUtf8(label),
                    QString::fromLatin1(route),
                    QString::fromLatin1(icon),
                    false,
                    true,
                    std::move(children)};
}

// Entries appear in the order written here. A group may share its route with its first child, as
// "/dashboard/staff" does, so a route alone does not tell a group from a link.
std::vector<NavEntry> buildNavTable() {
    return {
        link("Dashboard", "/dashboard", "layout-dashboard"),
        link("Admin Management", "/dashboard/admin-management", "user-cog", true),
        group("Staff Management", "/dashboard/staff", "users",
              {link("All Staff", "/dashboard/staff", "users"),
               link("Drivers", "/dashboard/drivers", "user"),
               link("T-Mates", "/dashboard/tmates", "user-plus"),
               link("Artisans", "/dashboard/artisans", "wrench")}),
        group("Fleet", "/dashboard/trucks", "truck",
              {link("Vehicles", "/dashboard/trucks", "truck"),
               link("Configuration", "/dashboard/truck-config", "settings")}),
        group("Trip Management", "/dashboard/trips", "route",
              {link("Trips", "/dashboard/trips", "route"),
               link("Trip Reports", "/dashboard/trips/reports", "file-text")}),
        link("Products", "/dashboard/products", "package"),
        group("Breakages", "/dashboard/breakages", "triangle-alert",
              {link("Weekly Entry", "/dashboard/breakages", "calendar"),
               link("Reports", "/dashboard/reports/breakages", "file-text")}),
        link("Maintenance", "/dashboard/maintenance", "wrench"),
        link("Inventory", "/dashboard/inventory", "boxes"),
        link("Service Compliance", "/dashboard/service-compliance", "shield-check"),
        group("Reports", "/dashboard/reports", "chart-column",
              {link("Income", "/dashboard/reports/income", "banknote"),
               link("Retirement", "/dashboard/reports/retirement", "wallet"),
               link("Budget", "/dashboard/reports/budget", "calculator")}),
        group("Payroll", "/dashboard/payroll", "banknote",
              {link("Staff Payslip", "/dashboard/payroll/staff-payslip", "receipt"),
               link("Driver Payslip", "/dashboard/payroll/driver-payslip", "receipt"),
               link("T-Mate Payslip", "/dashboard/payroll/tmate-payslip", "receipt"),
               link("Others Payslip", "/dashboard/payroll/others-payslip", "receipt"),
               link("Invoices", "/dashboard/payroll/invoices", "file-text")}),
        group("Accounting", "/dashboard/accounting", "book-open",
              {link("Chart of Accounts", "/dashboard/accounting/chart", "clipboard-list"),
               link("Vouchers", "/dashboard/accounting/vouchers", "receipt"),
               link("Trial Balance", "/dashboard/accounting/trial-balance", "calculator"),
               link("Ledger Statement", "/dashboard/accounting/ledger", "file-text"),
               link("Ledger Mappings", "/dashboard/accounting/mappings", "filter", true),
               link("Period Lock", "/dashboard/accounting/period-lock", "lock", true),
               link("Profit & Loss", "/dashboard/accounting/pnl", "chart-pie")}),
        link("Download App", "/dashboard/download", "download"),
        link("Settings", "/dashboard/settings", "settings", true),
    };
}

// Prefixes are compared as plain text, so "/dashboard/staff" also covers "/dashboard/staff/5". An
// empty list gives false.
bool startsWithAny(const QString& route, const QStringList& prefixes) {
    for (const auto& p : prefixes) {
        if (route.startsWith(p))
            return true;
    }
    return false;
}

}  // namespace

const std::vector<NavEntry>& navTable() {
    // Built on the first call and kept until the program ends, so references to it stay valid.
    // Language rules make this first build happen once even with several threads.
    static const std::vector<NavEntry> table = buildNavTable();
    return table;
}

// Of the 15 top-level entries, a user who is not a superadmin gets 13, without Admin Management
// and Settings. The result is a fresh list that the caller owns.
std::vector<NavEntry> visibleNav(const Access& access) {
    const bool superadmin = access.isSuperadmin();
    std::vector<NavEntry> out;
    for (const auto& entry : navTable()) {
        if (entry.superadminOnly && !superadmin)
            continue;
        NavEntry copy = entry;
        // The children are emptied and added back one at a time, so the shared table stays
        // untouched. Accounting keeps five of its seven children for an ordinary user. A group
        // left with no children would still be listed.
        copy.children.clear();
        for (const auto& child : entry.children) {
            if (!child.superadminOnly || superadmin)
                copy.children.push_back(child);
        }
        out.push_back(std::move(copy));
    }
    return out;
}

// An exact match, because "/dashboard" begins every route in the table and a prefix test would
// mark Dashboard active everywhere.
bool isLinkActive(const NavEntry& entry, const QString& route) {
    return entry.route == route;
}

bool isGroupActive(const NavEntry& group, const QString& route) {
    // Covers the group's own page and those below it: "/dashboard/payroll/invoices" makes Payroll
    // active without looking at its children.
    if (group.prefixMatch && route.startsWith(group.route))
        return true;
    // Needed for children that live outside the group's prefix, such as "/dashboard/drivers" under
    // Staff Management or "/dashboard/truck-config" under Fleet.
    for (const auto& child : group.children) {
        if (child.route == route)
            return true;
    }
    return false;
}

// Each inserted string must equal the group's route in the table, or the group cannot be found by
// it. The tests are independent of each other, so several groups can open at once, and
// "/dashboard" alone opens none.
QSet<QString> initialExpandedGroups(const QString& route) {
    QSet<QString> open;
    if (startsWithAny(route,
                      {QStringLiteral("/dashboard/staff"), QStringLiteral("/dashboard/drivers"),
                       QStringLiteral("/dashboard/tmates"), QStringLiteral("/dashboard/artisans")}))
        open.insert(QStringLiteral("/dashboard/staff"));
    // Both prefixes are needed, since "/dashboard/truck-config" does not begin with
    // "/dashboard/trucks".
    if (startsWithAny(route, {QStringLiteral("/dashboard/trucks"),
                              QStringLiteral("/dashboard/truck-config")}))
        open.insert(QStringLiteral("/dashboard/trucks"));
    if (route.startsWith(QLatin1String("/dashboard/trips")))
        open.insert(QStringLiteral("/dashboard/trips"));
    // The breakage report is listed under Breakages but its route lies under Reports.
    // "/dashboard/reports/breakages" therefore passes this test and the next one, and both groups
    // open.
    if (route.startsWith(QLatin1String("/dashboard/breakages")) ||
        route == QLatin1String("/dashboard/reports/breakages"))
        open.insert(QStringLiteral("/dashboard/breakages"));
    if (route.startsWith(QLatin1String("/dashboard/reports")))
        open.insert(QStringLiteral("/dashboard/reports"));
    if (route.startsWith(QLatin1String("/dashboard/payroll")))
        open.insert(QStringLiteral("/dashboard/payroll"));
    if (route.startsWith(QLatin1String("/dashboard/accounting")))
        open.insert(QStringLiteral("/dashboard/accounting"));
    return open;
}

}  // namespace brenmoor::frame
