/*
 * Holds the fixed table of user guides and finds one by its route. Each entry ties a route to an
 * embedded page, its header links and its ordered sections. byRoute searches the list that all()
 * builds, so a guide added there can be found without any other change here.
 */
#include "screens/guide/guide_catalog.h"

namespace brenmoor::screens::guides {

// The list is built on the first call and then kept for the rest of the program, so references and
// pointers into it stay valid.
const QList<GuideSpec>& all() {
    // Values are given by position, in the order of GuideSpec's fields, so a new field must go in
    // the same place in each entry. Header links lead to routes of other entries in this list.
    // Section ids are unique within a guide but not across guides: "payroll" occurs in both the
    // overview and the admin guide.
    static const QList<GuideSpec> kGuides{
        {QStringLiteral("/guide/overview"),
         QStringLiteral("Platform Overview"),
         QStringLiteral("/guides/overview.html"),
         QStringLiteral("Contents"),
         {{QStringLiteral("Admin Guide \u2192"), QStringLiteral("/guide/admin")},
          {QStringLiteral("Accounting Guide \u2192"), QStringLiteral("/guide/accounting")}},
         true,
         {{QStringLiteral("intro"), QStringLiteral("What is Brenmoor Platform")},
          {QStringLiteral("modules"), QStringLiteral("Core Modules")},
          {QStringLiteral("fleet-ops"), QStringLiteral("Fleet Operations")},
          {QStringLiteral("finance"), QStringLiteral("Finance & Accounting")},
          {QStringLiteral("payroll"), QStringLiteral("Payroll")},
          {QStringLiteral("reporting"), QStringLiteral("Reports & Analytics")},
          {QStringLiteral("roles"), QStringLiteral("Roles & Access")},
          {QStringLiteral("workflow"), QStringLiteral("End-to-End Workflow")},
          {QStringLiteral("technology"), QStringLiteral("Technical Foundation")}}},
        {QStringLiteral("/guide/admin"),
         QStringLiteral("Admin User Guide"),
         QStringLiteral("/guides/admin.html"),
         QStringLiteral("Contents"),
         {{QStringLiteral("Platform Overview \u2192"), QStringLiteral("/guide/overview")}},
         false,
         {{QStringLiteral("getting-started"), QStringLiteral("Getting Started")},
          {QStringLiteral("fleet"), QStringLiteral("Fleet Management")},
          {QStringLiteral("people"), QStringLiteral("Staff & Drivers")},
          {QStringLiteral("trips"), QStringLiteral("Trip Management")},
          {QStringLiteral("breakages"), QStringLiteral("Breakages & Debt")},
          {QStringLiteral("maintenance"), QStringLiteral("Maintenance")},
          {QStringLiteral("products"), QStringLiteral("Products & Inventory")},
          {QStringLiteral("payroll"), QStringLiteral("Payroll")},
          {QStringLiteral("reports"), QStringLiteral("Reports")},
          {QStringLiteral("accounting"), QStringLiteral("Accounting")},
          {QStringLiteral("administration"), QStringLiteral("Administration")}}},
        {QStringLiteral("/guide/accounting"),
         QStringLiteral("Accounting Module Guide"),
         QStringLiteral("/guides/accounting.html"),
         QStringLiteral("On this page"),
         {},
         true,
         {{QStringLiteral("overview"), QStringLiteral("Overview")},
          {QStringLiteral("concepts"), QStringLiteral("Core Concepts")},
          {QStringLiteral("chart"), QStringLiteral("Chart of Accounts")},
          {QStringLiteral("vouchers"), QStringLiteral("Vouchers")},
          {QStringLiteral("trial-balance"), QStringLiteral("Trial Balance")},
          {QStringLiteral("ledger"), QStringLiteral("Ledger Statement")},
          {QStringLiteral("mappings"), QStringLiteral("Auto-Posting & Mappings")},
          {QStringLiteral("workflows"), QStringLiteral("Common Workflows")},
          {QStringLiteral("reference"), QStringLiteral("Quick Reference")}}},
    };
    return kGuides;
}

// The match is exact, so "/guide/admin/" with a trailing slash finds nothing and gives null, which
// callers must check for. The pointer belongs to the static list and must not be deleted.
const GuideSpec* byRoute(const QString& route) {
    for (const GuideSpec& guide : all())
        if (guide.route == route)
            return &guide;
    return nullptr;
}

}  // namespace brenmoor::screens::guides
