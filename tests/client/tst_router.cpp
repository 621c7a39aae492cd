/*
 * Drives a Router that shows screens in a QStackedWidget, from parsing a location to discarding
 * all screens for a new document. The factories mostly return labels whose object name tells which
 * registration was used, and the tests read that name back from the current screen. Screens that
 * leave the viewport are deleted through the event queue, so a test flushes those events before it
 * checks that a widget is gone. Each routing test makes its own viewport and then its router, so
 * the router is destroyed first.
 */
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include "shell/route_host.h"
#include "shell/router.h"

using brenmoor::Route;
using brenmoor::Router;

namespace {

// The label is made without a parent, since the router puts it into the viewport.
QLabel* label(const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(text);
    return l;
}

// An empty name stands for "no screen", so a navigation that showed nothing fails in the
// comparison rather than on a null pointer.
QString shownName(const Router& router) {
    return router.currentScreen() ? router.currentScreen()->objectName() : QString();
}

// A test function runs without returning to the event loop, so widgets given to deleteLater would
// stay alive. Passing nullptr delivers the pending deletions of every object in this thread at
// once.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A prefix screen that keeps itself while the route changes below its prefix.
class Host : public QLabel, public brenmoor::RouteHost {
public:
    Host() { setObjectName(QStringLiteral("host")); }
    // Returning true tells the router that the route was taken over, and it keeps this widget as
    // the current screen.
    bool showRoute(const Route& route) override {
        shown << route.toString();
        return true;
    }
    QStringList shown;
};

}  // namespace

class TestRouter : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void matching_data();
    void matching();
    void laterRegistrationTakesOver();
    void redirectFromAFactoryIsCarriedOutAfter();
    void historyAndReplace();
    void navigatingToTheCurrentRouteKeepsTheScreen();
    void prefixHostStaysInsideItsPrefix();
    void newDocumentDiscardsEverything();
};

// "path" is what routes are matched on, without the query; "full" is what toString() must give
// back. A trailing slash is dropped and a missing leading one added, while the root stays "/".
void TestRouter::parse_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("full");
    QTest::newRow("plain") << "/login"
                           << "/login"
                           << "/login";
    QTest::newRow("trailing slash") << "/dashboard/trips/"
                                    << "/dashboard/trips"
                                    << "/dashboard/trips";
    QTest::newRow("no leading slash") << "dashboard"
                                      << "/dashboard"
                                      << "/dashboard";
    QTest::newRow("root") << "/"
                          << "/"
                          << "/";
    // The query must come back exactly as written. If %2B were decoded to a bare plus, a later
    // reader of the token could take it for a space.
    QTest::newRow("query") << "/invite/accept?token=ab%2Bc"
                           << "/invite/accept"
                           << "/invite/accept?token=ab%2Bc";
}

void TestRouter::parse() {
    QFETCH(QString, location);
    QFETCH(QString, path);
    QFETCH(QString, full);
    const Route route = Route::parse(location);
    QCOMPARE(route.path, path);
    QCOMPARE(route.toString(), full);
}

// The expected names belong to the factories registered in matching(), so the two functions have
// to be changed together.
void TestRouter::matching_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("screen");
    QTest::newRow("exact") << "/login"
                           << "login";
    QTest::newRow("exact beats prefix") << "/dashboard/settings"
                                        << "settings";
    QTest::newRow("prefix itself") << "/dashboard"
                                   << "frame";
    QTest::newRow("below prefix") << "/dashboard/trucks"
                                  << "frame";
    QTest::newRow("longer prefix wins") << "/dashboard/reports/income"
                                        << "reports";
    // As text this begins with "/dashboard", but the next character is not a slash, so the prefix
    // pattern must not take it.
    QTest::newRow("prefix needs a whole segment") << "/dashboardx"
                                                  << "not-found";
    QTest::newRow("unknown") << "/nowhere"
                             << "not-found";
    QTest::newRow("query ignored for matching") << "/login?next=1"
                                                << "login";
}

void TestRouter::matching() {
    QFETCH(QString, location);
    QFETCH(QString, screen);
    QStackedWidget viewport;
    Router router(&viewport);
    router.registerRoute("/login", [](const Route&) { return label("login"); });
    router.registerRoute("/dashboard/*", [](const Route&) { return label("frame"); });
    router.registerRoute("/dashboard/reports/*", [](const Route&) { return label("reports"); });
    router.registerRoute("/dashboard/settings", [](const Route&) { return label("settings"); });
    router.setNotFoundFactory([](const Route&) { return label("not-found"); });

    router.navigate(location);
    QCOMPARE(shownName(router), screen);
    QCOMPARE(viewport.currentWidget(), router.currentScreen());
    // The viewport holds the new screen alone, with no empty page beside it.
    QCOMPARE(viewport.count(), 1);
}

// Registering the same pattern twice replaces the first factory, which lets a finished screen take
// the place of a placeholder.
void TestRouter::laterRegistrationTakesOver() {
    QStackedWidget viewport;
    Router router(&viewport);
    router.registerRoute("/dashboard/*", [](const Route&) { return label("placeholder"); });
    router.registerRoute("/dashboard/*", [](const Route&) { return label("frame"); });
    router.navigate("/dashboard");
    QCOMPARE(shownName(router), QStringLiteral("frame"));
}

// The "/" factory asks for "/login" before it has returned its own label. The router has to hold
// that request back, finish showing "/", and only then build the login screen. Carrying it out at
// once would let the start label, returned last, cover the login screen.
void TestRouter::redirectFromAFactoryIsCarriedOutAfter() {
    QStackedWidget viewport;
    Router router(&viewport);
    QStringList built;
    router.registerRoute("/", [&](const Route&) {
        built << "start";
        router.replace("/login");  // while the router is still showing "/"
        return label("start");
    });
    router.registerRoute("/login", [&](const Route&) {
        built << "login";
        return label("login");
    });
    // The spy must exist before the first navigation, or the change to "/" would be missed.
    QSignalSpy changes(&router, &Router::routeChanged);
    router.navigate("/");
    QCOMPARE(built, (QStringList{"start", "login"}));
    QCOMPARE(router.currentLocation(), QStringLiteral("/login"));
    // One change for "/" and one for "/login": the redirect does not swallow the first.
    QCOMPARE(changes.count(), 2);
    flushDeletes();
    QCOMPARE(viewport.count(), 1);
    // The start screen was replaced, so there is nothing to go back to.
    router.back();
    QCOMPARE(router.currentLocation(), QStringLiteral("/login"));
}

void TestRouter::historyAndReplace() {
    QStackedWidget viewport;
    Router router(&viewport);
    // The lambda copies the pointer, not the text. That is enough because string literals live as
    // long as the program.
    for (const char* path : {"/a", "/b", "/c"})
        router.registerRoute(path, [path](const Route&) { return label(path); });
    router.navigate("/a");
    router.navigate("/b");
    // The history is /a, /b at this point. Replacing the current entry makes it /a, /c, so one
    // step back reaches /a and /b is never seen again.
    router.replace("/c");
    router.back();
    QCOMPARE(router.currentLocation(), QStringLiteral("/a"));
    // Already at the first entry: going back further changes nothing.
    router.back();
    QCOMPARE(router.currentLocation(), QStringLiteral("/a"));
}

void TestRouter::navigatingToTheCurrentRouteKeepsTheScreen() {
    QStackedWidget viewport;
    Router router(&viewport);
    int builds = 0;
    router.registerRoute("/dashboard", [&](const Route&) {
        ++builds;
        return label("dashboard");
    });
    router.navigate("/dashboard");
    router.navigate("/dashboard");
    // The trailing slash is dropped in parsing, so this is the same route too, and three requests
    // lead to one build.
    router.replace("/dashboard/");
    QCOMPARE(builds, 1);
}

void TestRouter::prefixHostStaysInsideItsPrefix() {
    QStackedWidget viewport;
    Router router(&viewport);
    int hosts = 0;
    router.registerRoute("/dashboard/*", [&](const Route&) {
        ++hosts;
        return new Host;
    });
    router.registerRoute("/login", [](const Route&) { return label("login"); });

    router.navigate("/dashboard/trucks");
    // QPointer turns null when the widget is deleted, so the test can watch the host without
    // owning it.
    QPointer<QWidget> host = router.currentScreen();
    router.navigate("/dashboard/trips?week=9");
    router.navigate("/dashboard");
    QCOMPARE(hosts, 1);
    QCOMPARE(router.currentScreen(), host.data());
    // The cast holds because this pattern's factory makes nothing but Host. "/dashboard/trucks" is
    // not in the list: the host was built for that route, and showRoute is called for later ones
    // only. The query arrives with the route.
    QCOMPARE(static_cast<Host*>(host.data())->shown,
             (QStringList{"/dashboard/trips?week=9", "/dashboard"}));

    // Leaving the prefix gives the host up. Coming back builds a second one, which brings hosts to
    // 2.
    router.navigate("/login");
    flushDeletes();
    QVERIFY(host.isNull());
    router.navigate("/dashboard/trucks");
    QCOMPARE(hosts, 2);
}

void TestRouter::newDocumentDiscardsEverything() {
    QStackedWidget viewport;
    Router router(&viewport);
    router.registerRoute("/dashboard/*", [](const Route&) { return label("frame"); });
    router.registerRoute("/login", [](const Route&) { return label("login"); });
    int hookRuns = 0;
    router.addResetHook([&] {
        // Every screen is gone from the viewport before the state is cleared.
        QCOMPARE(viewport.count(), 0);
        ++hookRuns;
    });
    QSignalSpy resets(&router, &Router::documentReset);

    // Two navigations leave an earlier entry in the history, so that the back() further down would
    // have somewhere to go if the reset had kept it.
    router.navigate("/login");
    router.navigate("/dashboard");
    QPointer<QWidget> old = router.currentScreen();
    // The order is fixed: old screens leave the viewport, the hooks run, and then the screen for
    // the new location is built.
    router.loadAsNewDocument("/login");
    QCOMPARE(hookRuns, 1);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(shownName(router), QStringLiteral("login"));
    flushDeletes();
    QVERIFY(old.isNull());
    QCOMPARE(viewport.count(), 1);
    router.back();  // the history went with the old document
    QCOMPARE(router.currentLocation(), QStringLiteral("/login"));

    // Loading the current route as a new document still builds a new screen.
    QPointer<QWidget> login = router.currentScreen();
    // navigate() would keep the screen for an unchanged route; this call must not.
    router.loadAsNewDocument("/login");
    flushDeletes();
    QVERIFY(login.isNull());
    QCOMPARE(shownName(router), QStringLiteral("login"));
}

// The screens are widgets, so this main has to create a full QApplication.
QTEST_MAIN(TestRouter)
#include "tst_router.moc"
