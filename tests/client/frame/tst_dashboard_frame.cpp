/*
 * Drives the dashboard frame through the router and checks what it shows: waiting face, sidebar,
 * header, user menu, notices and page content. Each test builds its own fixture, signs in with a
 * role and admin type, navigates to a path, then reads the state back from the frame that the
 * router holds as its current screen. Only the first two tests navigate before the session is
 * settled, because the waiting state is what they check. Nothing is shared between tests, so they
 * can run singly or in a different order.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "frame/dashboard/dashboard_frame.h"
#include "frame/dashboard/header_bar.h"
#include "frame/dashboard/nav_button.h"
#include "frame/dashboard/sidebar.h"
#include "frame/dashboard/user_menu.h"
#include "frame/frame_services.h"
#include "frame_fixture.h"
#include "service/session.h"
#include "shell/main_window.h"
#include "shell/router.h"

using namespace brenmoor;
using namespace brenmoor::frame;
using brenmoor::test::FrameFixture;

namespace {

// Gives null when the router shows something other than a dashboard frame, such as the login or
// not-found screen. Tests that dereference the result directly therefore depend on having just
// navigated to a route that stays framed.
DashboardFrame* currentFrame(FrameFixture& f) {
    return qobject_cast<DashboardFrame*>(f.router().currentScreen());
}

// Keeps the order of visibleButtons(), so comparisons against it check the order of entries as
// well as their presence.
QStringList visibleLabels(Sidebar* sidebar) {
    QStringList out;
    for (NavButton* b : sidebar->visibleButtons())
        out << b->label();
    return out;
}

// Keeps duplicates: a group and its child can both be active under the same label, and both then
// appear. An active child missing from visibleButtons(), as in a closed group, is not reported.
QStringList activeLabels(Sidebar* sidebar) {
    QStringList out;
    for (NavButton* b : sidebar->visibleButtons()) {
        if (b->isActive())
            out << b->label();
    }
    return out;
}

}  // namespace

class TestDashboardFrame : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test and its data. The return value is dropped; the
    // call is made for its effect alone.
    void initTestCase() { FrameFixture::description(); }
    void waitsForHydrationThenSignIn();
    void withoutSessionGoesToLogin();
    void sidebarByRole_data();
    void sidebarByRole();
    void startingOnBreakageReportsOpensBothGroups();
    void groupListsOverviewAndChildren();
    void collapsedSidebar();
    void superadminPagesRedirectWithoutContent_data();
    void superadminPagesRedirectWithoutContent();
    void noticesInPlaceOfPage();
    void frameStaysWhileContentChanges();
    void placeholderForEveryFramedRoute();
    void userMenu();
    void logoutSignsOut();
};

// The frame pointer is taken before sign-in and reused after it, so the test also requires the
// same frame to switch from Waiting to Framed. There is no event loop wait after signIn(), so the
// change must be complete when that call returns.
void TestDashboardFrame::waitsForHydrationThenSignIn() {
    FrameFixture f;
    f.router().navigate(QStringLiteral("/dashboard/trucks"));
    DashboardFrame* frame = currentFrame(f);
    QVERIFY(frame);
    QCOMPARE(frame->face(), DashboardFrame::Face::Waiting);
    QVERIFY(!frame->content());
    f.signIn(QStringLiteral("superadmin"));
    QCOMPARE(frame->face(), DashboardFrame::Face::Framed);
    QVERIFY(frame->content());
    QCOMPARE(f.router().currentLocation(), QStringLiteral("/dashboard/trucks"));
}

// Covers both orders: first the route is opened while the session is unknown and the frame has to
// wait, then a framed route is opened once the signed-out state is known.
void TestDashboardFrame::withoutSessionGoesToLogin() {
    FrameFixture f;
    f.router().navigate(QStringLiteral("/dashboard/trucks"));
    QCOMPARE(currentFrame(f)->face(), DashboardFrame::Face::Waiting);
    f.hydrateSignedOut();
    QCOMPARE(f.router().currentLocation(), QStringLiteral("/login"));
    QCOMPARE(f.router().currentScreen()->objectName(), QStringLiteral("loginStandIn"));

    // Already read back and signed out: straight on, nothing framed on the way.
    f.router().navigate(QStringLiteral("/dashboard/staff"));
    QCOMPARE(f.router().currentLocation(), QStringLiteral("/login"));
}

// The superadmin row leaves the admin type empty. The last column drives all role-dependent
// expectations, together with the admin type where two admins differ.
void TestDashboardFrame::sidebarByRole_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("adminType");
    QTest::addColumn<bool>("superadminEntries");
    QTest::newRow("superadmin") << "superadmin"
                                << "" << true;
    QTest::newRow("admin_hr") << "admin"
                              << "admin_hr" << false;
    QTest::newRow("admin_accounting") << "admin"
                                      << "admin_accounting" << false;
}

void TestDashboardFrame::sidebarByRole() {
    QFETCH(QString, role);
    QFETCH(QString, adminType);
    QFETCH(bool, superadminEntries);
    FrameFixture f;
    f.signIn(role, adminType);
    // A child route is opened first, since that is what makes the accounting group and its child
    // entry active below.
    f.router().navigate(QStringLiteral("/dashboard/accounting/vouchers"));
    DashboardFrame* frame = currentFrame(f);
    QVERIFY(frame);
    Sidebar* sidebar = frame->sidebar();
    const QStringList top = sidebar->topLevelLabels();
    QCOMPARE(top.contains(QStringLiteral("Admin Management")), superadminEntries);
    QCOMPARE(top.contains(QStringLiteral("Settings")), superadminEntries);
    // The difference of two is exactly the entries checked above: 15 with Admin Management and
    // Settings, 13 without them.
    QCOMPARE(top.size(), superadminEntries ? 15 : 13);
    // Accounting is open because the frame started under it.
    const QStringList books = sidebar->childLabels(QStringLiteral("/dashboard/accounting"));
    QCOMPARE(books.contains(QStringLiteral("Ledger Mappings")), superadminEntries);
    QCOMPARE(books.first(), QStringLiteral("Overview"));
    QCOMPARE(activeLabels(sidebar), (QStringList{"Accounting", "Vouchers"}));
    // The menu leads to settings for everyone the settings page admits.
    QCOMPARE(frame->header()->menu()->labels().contains(QStringLiteral("Settings")),
             superadminEntries || adminType == QLatin1String("admin_accounting"));
    // Anything that is neither superadmin nor admin_hr falls through to "Accounting", so a new
    // data row with another admin type needs its own branch here.
    const QString expectedRole = superadminEntries ? QStringLiteral("Superadmin")
                                 : adminType == QLatin1String("admin_hr")
                                     ? QStringLiteral("Hr")
                                     : QStringLiteral("Accounting");
    QCOMPARE(frame->header()->roleText(), expectedRole);
    // signIn() is given only a role and type, so this name comes from the fixture and is the same
    // for every row.
    QCOMPARE(frame->header()->userName(), QStringLiteral("Ada Okafor"));
}

// One path belongs to two groups here, so both must open at the start. The sets of expanded groups
// are compared without regard to order, while the active labels are compared in sidebar order.
void TestDashboardFrame::startingOnBreakageReportsOpensBothGroups() {
    FrameFixture f;
    f.signIn(QStringLiteral("admin"), QStringLiteral("admin_logistic"));
    f.router().navigate(QStringLiteral("/dashboard/reports/breakages"));
    Sidebar* sidebar = currentFrame(f)->sidebar();
    QCOMPARE(sidebar->expandedGroups(),
             (QSet<QString>{"/dashboard/breakages", "/dashboard/reports"}));
    QStringList active = activeLabels(sidebar);
    QCOMPARE(active, (QStringList{"Breakages", "Reports", "Reports"}));  // group, child, group

    // Later moves neither open nor close groups by themselves.
    f.router().navigate(QStringLiteral("/dashboard/payroll/invoices"));
    QCOMPARE(sidebar->expandedGroups(),
             (QSet<QString>{"/dashboard/breakages", "/dashboard/reports"}));
    // Payroll was not opened by the move, so only the group button itself is visible and active;
    // an open group could add an active child to this list.
    QCOMPARE(activeLabels(sidebar), QStringList{"Payroll"});
}

void TestDashboardFrame::groupListsOverviewAndChildren() {
    FrameFixture f;
    f.signIn(QStringLiteral("admin"), QStringLiteral("admin_hr"));
    f.router().navigate(QStringLiteral("/dashboard/staff"));
    Sidebar* sidebar = currentFrame(f)->sidebar();
    QCOMPARE(sidebar->childLabels(QStringLiteral("/dashboard/staff")),
             (QStringList{"Overview", "All Staff", "Drivers", "T-Mates", "Artisans"}));
    // Two children, Overview and All Staff, are active for the same path, so the active state is
    // not exclusive within a group.
    QCOMPARE(activeLabels(sidebar), (QStringList{"Staff Management", "Overview", "All Staff"}));

    NavButton* fleet = sidebar->button(QStringLiteral("Fleet"));
    QVERIFY(!visibleLabels(sidebar).contains(QStringLiteral("Vehicles")));
    fleet->click();
    QVERIFY(visibleLabels(sidebar).contains(QStringLiteral("Vehicles")));
    QCOMPARE(f.router().currentLocation(),
             QStringLiteral("/dashboard/staff"));  // a group is no link
    sidebar->button(QStringLiteral("Configuration"), fleet)->click();
    QCOMPARE(f.router().currentLocation(), QStringLiteral("/dashboard/truck-config"));
    // The second click closes the group even though the page just opened came from one of its
    // children.
    fleet->click();
    QVERIFY(!visibleLabels(sidebar).contains(QStringLiteral("Vehicles")));
}

void TestDashboardFrame::collapsedSidebar() {
    FrameFixture f;
    f.signIn(QStringLiteral("superadmin"));
    f.router().navigate(QStringLiteral("/dashboard"));
    DashboardFrame* frame = currentFrame(f);
    Sidebar* sidebar = frame->sidebar();
    frame->collapseButton()->click();
    QVERIFY(sidebar->isCollapsed());
    // Read straight after the click, so the width has to be applied at once; an animated change
    // would fail here.
    QCOMPARE(sidebar->width(), 68);

    NavButton* payroll = sidebar->button(QStringLiteral("Payroll"));
    QCOMPARE(payroll->toolTip(), QStringLiteral("Payroll"));
    // While collapsed, a click on a group neither navigates nor opens it; the three checks below
    // cover the location, the expanded set and the visible entries. A plain entry such as Products
    // still navigates.
    payroll->click();
    QCOMPARE(f.router().currentLocation(), QStringLiteral("/dashboard"));
    QVERIFY(!sidebar->expandedGroups().contains(QStringLiteral("/dashboard/payroll")));
    QCOMPARE(visibleLabels(sidebar), sidebar->topLevelLabels());  // no children listed

    sidebar->button(QStringLiteral("Products"))->click();
    QCOMPARE(f.router().currentLocation(), QStringLiteral("/dashboard/products"));
    QVERIFY(currentFrame(f) == frame);

    frame->collapseButton()->click();
    QVERIFY(!sidebar->isCollapsed());
    // The tooltip stands in for the hidden label, so it must be cleared again once the sidebar is
    // expanded.
    QVERIFY(sidebar->button(QStringLiteral("Payroll"))->toolTip().isEmpty());
}

void TestDashboardFrame::superadminPagesRedirectWithoutContent_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("archive") << "/dashboard/archive";
    QTest::newRow("admin management") << "/dashboard/admin-management";
}

// One counter is shared by three fixtures and is never reset: it must still be 0 after both admins
// and reach 1 after the superadmin. Checking the location alone would miss a page that was built
// and then thrown away by the redirect.
void TestDashboardFrame::superadminPagesRedirectWithoutContent() {
    QFETCH(QString, route);
    FrameFixture f;
    f.signIn(QStringLiteral("admin"), QStringLiteral("admin_accounting"));
    int built = 0;
    f.services().screens().add(route, [&built](const ScreenContext&) {
        ++built;
        return new QWidget;
    });
    // Starting on an allowed page makes the redirect happen inside an existing frame. The landing
    // place is /dashboard, not the page the user came from.
    f.router().navigate(QStringLiteral("/dashboard/staff"));
    f.router().navigate(route);
    QCOMPARE(f.router().currentLocation(), QStringLiteral("/dashboard"));
    QCOMPARE(built, 0);

    // Opened directly as the first framed route, too.
    FrameFixture g;
    g.signIn(QStringLiteral("admin"), QStringLiteral("admin_hr"));
    g.services().screens().add(route, [&built](const ScreenContext&) {
        ++built;
        return new QWidget;
    });
    g.router().navigate(route);
    QCOMPARE(g.router().currentLocation(), QStringLiteral("/dashboard"));
    QCOMPARE(built, 0);

    // The superadmin run proves that the factory is reachable under this route; without it, the
    // zero counts above could simply mean that it was never wired up.
    FrameFixture s;
    s.signIn(QStringLiteral("superadmin"));
    s.services().screens().add(route, [&built](const ScreenContext&) {
        ++built;
        return new QWidget;
    });
    s.router().navigate(route);
    QCOMPARE(s.router().currentLocation(), route);
    QCOMPARE(built, 1);
}

void TestDashboardFrame::noticesInPlaceOfPage() {
    FrameFixture f;
    f.signIn(QStringLiteral("admin"), QStringLiteral("admin_hr"));
    f.router().navigate(QStringLiteral("/dashboard/settings"));
    DashboardFrame* frame = currentFrame(f);
    auto* title = frame->content()->findChild<QLabel*>(QStringLiteral("noticeTitle"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Access Denied"));
    f.router().navigate(QStringLiteral("/dashboard/accounting/mappings"));
    // Looked up again because navigation replaces the content, and the earlier label may be gone
    // with it.
    title = frame->content()->findChild<QLabel*>(QStringLiteral("noticeTitle"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Superadmin Only"));

    // Accounting has no settings entry, yet the page opens in full.
    FrameFixture a;
    a.signIn(QStringLiteral("admin"), QStringLiteral("admin_accounting"));
    a.router().navigate(QStringLiteral("/dashboard/settings"));
    QVERIFY(!currentFrame(a)->sidebar()->topLevelLabels().contains(QStringLiteral("Settings")));
    QCOMPARE(currentFrame(a)->content()->objectName(), QStringLiteral("placeholderScreen"));
}

void TestDashboardFrame::frameStaysWhileContentChanges() {
    FrameFixture f;
    f.signIn(QStringLiteral("superadmin"));
    f.router().navigate(QStringLiteral("/dashboard"));
    DashboardFrame* frame = currentFrame(f);
    // QPointer turns null when the widget is destroyed, which lets the test tell a deleted page
    // from one that was merely swapped out and leaked.
    QPointer<QWidget> first = frame->content();
    // This path redirects, so the test also covers a redirect that keeps the frame in place.
    f.router().navigate(QStringLiteral("/dashboard/reports/pnl"));
    QCOMPARE(f.router().currentLocation(), QStringLiteral("/dashboard/accounting/pnl"));
    QCOMPARE(currentFrame(f), frame);
    QVERIFY(frame->content() != first);
    // Deletions queued with deleteLater() wait for an event loop, which is not running here, so
    // they are flushed by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());

    // An unknown path under /dashboard replaces the whole frame as current screen instead of
    // showing a notice inside it.
    f.router().navigate(QStringLiteral("/dashboard/no-such-page"));
    QCOMPARE(f.router().currentScreen()->objectName(), QStringLiteral("notFound"));
}

// Contrasts two routes: trips, for which no screen is added here and the placeholder appears, and
// products, whose added factory supplies the content.
void TestDashboardFrame::placeholderForEveryFramedRoute() {
    FrameFixture f;
    f.signIn(QStringLiteral("superadmin"));
    f.services().screens().add(QStringLiteral("/dashboard/products"), [](const ScreenContext& c) {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("productsScreen"));
        w->setProperty("route", c.route.path);
        return w;
    });
    f.router().navigate(QStringLiteral("/dashboard/trips"));
    DashboardFrame* frame = currentFrame(f);
    QCOMPARE(frame->content()->objectName(), QStringLiteral("placeholderScreen"));
    // The trip tracking page has no sidebar entry; its way in is on the trips screen.
    QPushButton* tracking = nullptr;
    // The search covers nested children too. The pointer stays null if no button matches, so the
    // test fails cleanly instead of clicking through a bad pointer.
    for (auto* b : frame->content()->findChildren<QPushButton*>()) {
        if (b->text() == QLatin1String("Trip Tracking"))
            tracking = b;
    }
    QVERIFY(tracking);
    tracking->click();
    QCOMPARE(f.router().currentLocation(), QStringLiteral("/dashboard/trips/tracking"));
    f.router().navigate(QStringLiteral("/dashboard/products"));
    QCOMPARE(frame->content()->objectName(), QStringLiteral("productsScreen"));
}

// The menu lists are compared whole, so an extra, missing or reordered entry fails for any of the
// three roles tried.
void TestDashboardFrame::userMenu() {
    FrameFixture f;
    f.signIn(QStringLiteral("superadmin"));
    f.router().navigate(QStringLiteral("/dashboard"));
    HeaderBar* header = currentFrame(f)->header();
    QCOMPARE(header->menu()->labels(), (QStringList{"Profile", "Settings", "Archive", "Audit Log",
                                                    "Invite Admin", "User Guide", "Logout"}));
    header->menu()->item(QStringLiteral("Archive"))->click();
    QCOMPARE(f.router().currentLocation(), QStringLiteral("/dashboard/archive"));
    // Invitations are not built yet: the frame's "Coming soon" page, not "Page Not Found".
    currentFrame(f)->header()->menu()->item(QStringLiteral("Invite Admin"))->click();
    QCOMPARE(f.router().currentLocation(), QStringLiteral("/dashboard/invite-admin"));
    QCOMPARE(currentFrame(f)->content()->objectName(), QStringLiteral("placeholderScreen"));

    // Accounting admins may open the settings page, so the menu leads them there.
    FrameFixture c;
    c.signIn(QStringLiteral("admin"), QStringLiteral("admin_accounting"));
    c.router().navigate(QStringLiteral("/dashboard"));
    QCOMPARE(currentFrame(c)->header()->menu()->labels(),
             (QStringList{"Profile", "Settings", "User Guide", "Logout"}));

    FrameFixture a;
    a.signIn(QStringLiteral("admin"), QStringLiteral("admin_manager"));
    a.router().navigate(QStringLiteral("/dashboard"));
    QCOMPARE(currentFrame(a)->header()->menu()->labels(),
             (QStringList{"Profile", "User Guide", "Logout"}));
    currentFrame(a)->header()->menu()->item(QStringLiteral("Profile"))->click();
    QCOMPARE(a.router().currentLocation(), QStringLiteral("/dashboard/profile"));
}

// QTRY_COMPARE keeps processing events and retrying until the location matches or its timeout runs
// out, which allows the sign-out to finish after the click returns. The session is checked only
// after that.
void TestDashboardFrame::logoutSignsOut() {
    FrameFixture f;
    f.signIn(QStringLiteral("superadmin"));
    f.router().navigate(QStringLiteral("/dashboard"));
    currentFrame(f)->header()->menu()->item(QStringLiteral("Logout"))->click();
    // The service is unreachable: the local sign-out still happens.
    QTRY_COMPARE(f.router().currentLocation(), QStringLiteral("/login"));
    QVERIFY(!f.session().isAuthenticated());
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included here
// for the meta-object code to be compiled in.
QTEST_MAIN(TestDashboardFrame)
#include "tst_dashboard_frame.moc"
