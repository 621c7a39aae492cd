/*
 * Pins down what a role and an admin type let a user see and open: labels, quick actions, pages,
 * guarded actions and sidebar entries, plus the groups a route lights or opens. Most tests come in
 * pairs, where a _data() slot lists rows and the slot of the same name runs once for each row and
 * builds a new Access from the row's two strings. The others check rules by hand or walk the route
 * and access tables themselves, so new table rows are covered without a change here. No test
 * leaves state behind for the next.
 */
#include <QTest>

#include "frame/access/access.h"
#include "frame/access/access_table.h"
#include "frame/nav/nav_table.h"
#include "frame/nav/route_table.h"

using namespace brenmoor::frame;

class TestAccessRules : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a test with its rows by name alone: roleLabel() is fed by roleLabel_data().
    // Rename one without the other and the QFETCH calls find no data.
    void roleLabel_data();
    void roleLabel();
    void tests_data();
    void tests();
    void quickActions();
    void pageDecision_data();
    void pageDecision();
    void everyFramedRouteHasAnAccessRow();
    void guardedActionsOnlyForSuperadmins();
    void visibleSidebar_data();
    void visibleSidebar();
    void highlighting_data();
    void highlighting();
    void initialGroups_data();
    void initialGroups();
};

void TestAccessRules::roleLabel_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("adminType");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("title");
    QTest::newRow("superadmin") << "superadmin"
                                << ""
                                << "superadmin"
                                << "Superadmin";
    // For a typed admin the label is the type without its "admin_" prefix, and the title is that
    // label with a capital first letter: "admin_hr" gives "hr" and "Hr".
    QTest::newRow("maintanance") << "admin"
                                 << "admin_maintanance"
                                 << "maintanance"
                                 << "Maintanance";
    QTest::newRow("hr") << "admin"
                        << "admin_hr"
                        << "hr"
                        << "Hr";
    QTest::newRow("logistic") << "admin"
                              << "admin_logistic"
                              << "logistic"
                              << "Logistic";
    // With no type to cut down, the label falls back to the role itself.
    QTest::newRow("admin without type") << "admin"
                                        << ""
                                        << "admin"
                                        << "Admin";
}

void TestAccessRules::roleLabel() {
    QFETCH(QString, role);
    QFETCH(QString, adminType);
    const Access access(role, adminType);
    QTEST(access.roleLabel(), "label");
    QTEST(access.roleLabelTitle(), "title");
}

void TestAccessRules::tests_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("adminType");
    QTest::addColumn<bool>("superadmin");
    QTest::addColumn<bool>("settings");
    // A superadmin passes the settings test with an empty type, so the role is enough there. Among
    // admins the accounting type passes, while hr and manager do not.
    QTest::newRow("superadmin") << "superadmin"
                                << "" << true << true;
    QTest::newRow("accounting") << "admin"
                                << "admin_accounting" << false << true;
    QTest::newRow("hr") << "admin"
                        << "admin_hr" << false << false;
    QTest::newRow("manager") << "admin"
                             << "admin_manager" << false << false;
    QTest::newRow("nobody") << ""
                            << "" << false << false;
    // The settings test reads the admin type alone.
    QTest::newRow("unknown role") << "owner"
                                  << "admin_accounting" << false << true;
}

void TestAccessRules::tests() {
    QFETCH(QString, role);
    QFETCH(QString, adminType);
    const Access access(role, adminType);
    QTEST(access.isSuperadmin(), "superadmin");
    QTEST(access.mayOpenSettings(), "settings");
}

// The first argument says whether superadmins are offered the action, the second which admin types
// are. Neither stands in for the other: a superadmin is refused when the flag is false even with
// types listed, and accounting is refused when the flag is true because it is not in the list.
void TestAccessRules::quickActions() {
    const QList<AdminType> logisticsAndHr{AdminType::Logistic, AdminType::Hr};
    QVERIFY(Access("superadmin", "").offersQuickAction(true, {}));
    QVERIFY(!Access("superadmin", "").offersQuickAction(false, logisticsAndHr));
    QVERIFY(Access("admin", "admin_hr").offersQuickAction(true, logisticsAndHr));
    QVERIFY(!Access("admin", "admin_accounting").offersQuickAction(true, logisticsAndHr));
    QVERIFY(!Access("admin", "").offersQuickAction(false, logisticsAndHr));
}

void TestAccessRules::pageDecision_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("adminType");
    QTest::addColumn<bool>("hydrated");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("notice");
    using K = PageDecision::Kind;
    // Kind and notice travel as plain ints. pageDecision() casts the decision's enums the same
    // way, since QTEST needs the value and its column to have the same type.
    const int none = int(Notice::None);
    // Hydration is judged before rights: this superadmin, who is shown the archive in the next
    // row, still has to wait.
    QTest::newRow("not hydrated waits") << "/dashboard/archive"
                                        << "superadmin"
                                        << "" << false << int(K::Wait) << "" << none;
    QTest::newRow("archive superadmin") << "/dashboard/archive"
                                        << "superadmin"
                                        << "" << true << int(K::Show) << "" << none;
    // A redirect carries a target and no notice. The rows that answer with a notice are the
    // reverse: the target is empty and the user stays on the route.
    QTest::newRow("archive admin")
        << "/dashboard/archive"
        << "admin"
        << "admin_hr" << true << int(K::Redirect) << "/dashboard" << none;
    QTest::newRow("admin management admin")
        << "/dashboard/admin-management"
        << "admin"
        << "admin_accounting" << true << int(K::Redirect) << "/dashboard" << none;
    QTest::newRow("settings accounting")
        << "/dashboard/settings"
        << "admin"
        << "admin_accounting" << true << int(K::Show) << "" << none;
    QTest::newRow("settings hr") << "/dashboard/settings"
                                 << "admin"
                                 << "admin_hr" << true << int(K::Notice) << ""
                                 << int(Notice::AccessDenied);
    QTest::newRow("mappings logistic")
        << "/dashboard/accounting/mappings"
        << "admin"
        << "admin_logistic" << true << int(K::Notice) << "" << int(Notice::SuperadminOnly);
    QTest::newRow("mappings superadmin") << "/dashboard/accounting/mappings"
                                         << "superadmin"
                                         << "" << true << int(K::Show) << "" << none;
    // A moved page redirects even a superadmin, so here the redirect says nothing about rights.
    QTest::newRow("reports pnl moves")
        << "/dashboard/reports/pnl"
        << "superadmin"
        << "" << true << int(K::Redirect) << "/dashboard/accounting/pnl" << none;
    QTest::newRow("trips for everyone") << "/dashboard/trips"
                                        << "admin"
                                        << "admin_hr" << true << int(K::Show) << "" << none;
}

void TestAccessRules::pageDecision() {
    QFETCH(QString, route);
    QFETCH(QString, role);
    QFETCH(QString, adminType);
    QFETCH(bool, hydrated);
    const PageDecision d = decidePage(route, hydrated, Access(role, adminType));
    QTEST(int(d.kind), "kind");
    QTEST(d.target, "target");
    QTEST(int(d.notice), "notice");
}

// The lookup catches a framed route that has no access row. The count then catches the opposite,
// an access row with no framed route behind it, which the loop alone would never see.
void TestAccessRules::everyFramedRouteHasAnAccessRow() {
    int framed = 0;
    for (const RouteInfo& info : routeTable()) {
        if (!info.framed)
            continue;
        ++framed;
        QVERIFY2(findRouteAccess(info.route) != nullptr, qPrintable(info.route));
    }
    QCOMPARE(framed, int(accessTable().size()));
    QCOMPARE(noticeText(Notice::SuperadminOnly).message,
             QStringLiteral("Ledger mappings can only be edited by superadmins."));
    QCOMPARE(noticeText(Notice::AccessDenied).message,
             QStringLiteral("Only superadmins and accounting can access system settings."));
}

// Walks the table, so an action added to a row's superadminActions is checked at once. Accounting
// is tried as well as hr because its right to open settings must not spread to guarded actions.
void TestAccessRules::guardedActionsOnlyForSuperadmins() {
    const Access superadmin("superadmin", "");
    const Access hr("admin", "admin_hr");
    const Access accounting("admin", "admin_accounting");
    for (const RouteAccess& row : accessTable()) {
        for (GuardedAction action : row.superadminActions) {
            QVERIFY(superadmin.allows(action));
            QVERIFY(!hr.allows(action));
            QVERIFY(!accounting.allows(action));
        }
    }
}

void TestAccessRules::visibleSidebar_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("adminType");
    QTest::addColumn<QStringList>("top");
    QTest::addColumn<QStringList>("accounting");
    // Order counts as much as content, because visibleSidebar() compares whole lists.
    const QStringList everyone{
        "Dashboard", "Staff Management", "Fleet",       "Trip Management",    "Products",
        "Breakages", "Maintenance",      "Inventory",   "Service Compliance", "Reports",
        "Payroll",   "Accounting",       "Download App"};
    QStringList superTop = everyone;
    superTop.insert(1, "Admin Management");
    superTop.append("Settings");
    const QStringList books{"Chart of Accounts", "Vouchers", "Trial Balance", "Ledger Statement",
                            "Profit & Loss"};
    QStringList superBooks = books;
    // The second index counts on the first insertion. Ledger Mappings goes in at 4, pushing Profit
    // & Loss to 5, and Period Lock then takes 5, so Profit & Loss ends up last at 6.
    superBooks.insert(4, "Ledger Mappings");
    superBooks.insert(5, "Period Lock");
    QTest::newRow("superadmin") << "superadmin"
                                << "" << superTop << superBooks;
    QTest::newRow("hr") << "admin"
                        << "admin_hr" << everyone << books;
    // Accounting gets the same entries as hr, without Settings, although pageDecision_data() lets
    // it open that page. The sidebar and the page rule are therefore tested apart.
    QTest::newRow("accounting") << "admin"
                                << "admin_accounting" << everyone << books;
}

// The accounting children are picked out by the entry's route. If that entry were missing, books
// would stay empty and the second comparison would fail too.
void TestAccessRules::visibleSidebar() {
    QFETCH(QString, role);
    QFETCH(QString, adminType);
    QFETCH(QStringList, top);
    QFETCH(QStringList, accounting);
    QStringList labels;
    QStringList books;
    for (const NavEntry& e : visibleNav(Access(role, adminType))) {
        labels << e.label;
        if (e.route == QLatin1String("/dashboard/accounting")) {
            for (const NavEntry& c : e.children)
                books << c.label;
        }
    }
    QCOMPARE(labels, top);
    QCOMPARE(books, accounting);
}

void TestAccessRules::highlighting_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QStringList>("activeGroups");
    // One route can light several groups. They are collected in navTable() order, so the expected
    // list has to follow that order.
    QTest::newRow("reports breakages")
        << "/dashboard/reports/breakages" << QStringList{"Breakages", "Reports"};
    QTest::newRow("drivers") << "/dashboard/drivers" << QStringList{"Staff Management"};
    QTest::newRow("truck config") << "/dashboard/truck-config" << QStringList{"Fleet"};
    QTest::newRow("tracking") << "/dashboard/trips/tracking" << QStringList{"Trip Management"};
    // "/dashboard" is the beginning of the other routes here, yet it must light no group.
    QTest::newRow("home") << "/dashboard" << QStringList{};
}

void TestAccessRules::highlighting() {
    QFETCH(QString, route);
    QStringList active;
    for (const NavEntry& e : navTable()) {
        if (e.isGroup() && isGroupActive(e, route))
            active << e.label;
    }
    QTEST(active, "activeGroups");
}

void TestAccessRules::initialGroups_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QStringList>("open");
    QTest::newRow("reports breakages") << "/dashboard/reports/breakages"
                                       << QStringList{"/dashboard/breakages", "/dashboard/reports"};
    // The group cannot be told from the path alone: "/dashboard/artisans" does not lie under
    // "/dashboard/staff", nor "/dashboard/truck-config" under "/dashboard/trucks".
    QTest::newRow("artisans") << "/dashboard/artisans" << QStringList{"/dashboard/staff"};
    QTest::newRow("truck config") << "/dashboard/truck-config" << QStringList{"/dashboard/trucks"};
    QTest::newRow("payslip") << "/dashboard/payroll/driver-payslip"
                             << QStringList{"/dashboard/payroll"};
    QTest::newRow("home") << "/dashboard" << QStringList{};
    QTest::newRow("products") << "/dashboard/products" << QStringList{};
}

// The order in which values() hands out the groups is no part of the rule, so both lists are
// sorted before they are compared.
void TestAccessRules::initialGroups() {
    QFETCH(QString, route);
    QFETCH(QStringList, open);
    QStringList got = initialExpandedGroups(route).values();
    got.sort();
    open.sort();
    QCOMPARE(got, open);
}

// No widget is made here, so the main function sets up a core application only and the test runs
// without a display. The moc include below is needed because the Q_OBJECT class is defined in this
// .cpp.
QTEST_GUILESS_MAIN(TestAccessRules)
#include "tst_access_rules.moc"
