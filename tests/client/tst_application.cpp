/*
 * Runs a complete Application, with its window, router, session and storage, against a FakeService
 * owned by the test, and drives it through widget events. The description is built once for all
 * tests; before each one the storage file is removed and a new fake made. A test may then set the
 * fake's answers or write a session with storeSignedIn(), and calls start(), which opens that same
 * file. Much of what follows happens in the event loop, so the tests poll with the QTRY macros for
 * a state before checking what depends on it.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "fake_service.h"
#include "frame/session/dashboard_placeholder.h"
#include "service/app_context.h"
#include "service/service_client.h"
#include "service/service_reply.h"
#include "service/session.h"
#include "service/sign_out.h"
#include "service/user.h"
#include "shell/app_description.h"
#include "shell/local_storage.h"
#include "shell/main_window.h"
#include "shell/notification_card.h"
#include "shell/notification_overlay.h"
#include "shell/router.h"

using brenmoor::AppDescription;
using brenmoor::Application;
using brenmoor::ResourceTable;
using brenmoor::ServiceError;
using brenmoor::test::FakeService;

namespace {

// Serves both as the fake's answer to a sign-in and as the source for storeSignedIn(), so both
// ways in give the same token and user. The tests compare "7|tok" and "Musa Bello" literally, so a
// change here has to be made there too. The user object must stay acceptable to User::fromJson(),
// whose result is dereferenced directly.
const QByteArray kSignedIn =
    R"({"data":{"token":"7|tok","user":{"id":7,"name":"Musa Bello","email":"musa@brenmoor.test","role":"superadmin","admin_type":null,"is_active":true}}})";

// Gives null for a missing root, a missing child and a child that is present but not shown, so one
// QVERIFY covers all three. isVisible() also needs every ancestor to be shown. To prove that a
// widget is gone, and not just hidden, use findChild() instead.
template <typename T>
T* visibleChild(QWidget* root, const QString& name) {
    if (!root)
        return nullptr;
    T* child = root->findChild<T*>(name);
    return child && child->isVisible() ? child : nullptr;
}

}  // namespace

// QtTest uses one object for all the tests, so the members carry over from one to the next unless
// init() or cleanup() renews them.
class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theWindow();
    void startWithoutSessionShowsTheSignInCard();
    void startWithSessionGoesToTheDashboard();
    void loginWhileSignedInMovesToTheDashboard();
    void unknownRouteShowsNotFound();
    void shortPasswordIsRefusedInTheForm();
    void signInFromTheCard();
    void refusedSignInShowsTheRedBox();
    void unauthorizedAnswerReloadsTheSignIn();
    void signOutFromThePlaceholder();
    void signOutGoesAheadWhenTheServiceNeverAnswers();

private:
    // The reference is valid until m_app is reset or replaced by another start().
    Application& start(const QString& location = QStringLiteral("/"));
    void storeSignedIn();
    // Asks the router anew on each call and needs a started program. A pointer kept from it goes
    // on meaning the old screen after a navigation, so fetch it again once the location has
    // changed.
    QWidget* screen() const { return m_app->router().currentScreen(); }

    // Empty until initTestCase() has built it. When that function fails QtTest runs none of the
    // tests, so start() can dereference it without a check.
    std::optional<AppDescription> m_description;
    // Outlives each Application, which is what lets storeSignedIn() prepare a session for the next
    // start and lets a test reopen the program on the same file.
    QTemporaryDir m_dir;
    std::unique_ptr<FakeService> m_service;
    // Declared after the service, so that it is also destroyed first if the test object goes away
    // with a program still in it.
    std::unique_ptr<Application> m_app;
};

void TestApplication::initTestCase() {
    QString error;
    m_description = AppDescription::build(ResourceTable::embedded(), &error);
    QVERIFY2(m_description, qPrintable(error));
    Application::applyToApplication(*m_description);
}

void TestApplication::init() {
    // The directory is shared by all tests, so a session stored by one would sign the next one in.
    // Removing a file that isn't there only returns false, which covers the first test.
    QFile::remove(m_dir.filePath("store.json"));
    // A new fake starts without the last test's handler and recorded requests; counts such as the
    // single marker request depend on that.
    m_service = std::make_unique<FakeService>();
}

void TestApplication::cleanup() {
    // The program goes first because it may still have calls open to the service. Resetting an
    // m_app that a test has already emptied does nothing.
    m_app.reset();
    m_service.reset();
}

Application& TestApplication::start(const QString& location) {
    // The new Application is constructed before the assignment destroys the old one. A test that
    // starts twice therefore resets m_app first, so that two programs never hold the same
    // store.json.
    m_app = std::make_unique<Application>(
        *m_description, Application::Options{m_dir.filePath("store.json"), m_service->baseUrl()});
    m_app->start(location);
    return *m_app;
}

// Writes the session through the program's own LocalStorage and Session, so the file has the form
// the program reads back. Call it before start(); both helpers are gone again when it returns.
void TestApplication::storeSignedIn() {
    brenmoor::LocalStorage storage(m_dir.filePath("store.json"));
    brenmoor::Session session(storage);
    session.hydrate();
    const QJsonObject data = QJsonDocument::fromJson(kSignedIn).object()["data"].toObject();
    session.setSession(data["token"].toString(), *brenmoor::User::fromJson(data["user"]));
}

void TestApplication::theWindow() {
    Application& app = start();
    const brenmoor::MainWindow& window = app.window();
    QCOMPARE(window.objectName(), QStringLiteral("main"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Brenmoor Logistics"));
    // 1400 × 900 where the screen has room; a smaller screen gets a window that fits it, never
    // one below the minimum.
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    // A room of 1920 × 1040 leaves 1400 × 900 as it is. A room of 1280 × 680 first cuts it to 1280
    // × 680, and expandedTo() then lifts the height back to 720.
    QCOMPARE(window.size(), QSize(1400, 900).boundedTo(room).expandedTo(QSize(1280, 720)));
    QCOMPARE(window.minimumSize(), QSize(1280, 720));
}

void TestApplication::startWithoutSessionShowsTheSignInCard() {
    Application& app = start();
    // The placeholder comes first...
    QCOMPARE(app.router().currentLocation(), QStringLiteral("/"));
    // Nothing has waited since start() returned, so these checks see the placeholder before the
    // redirect, which has to come later from the event loop.
    QVERIFY(visibleChild<QLabel>(screen(), "startBadge"));
    QCOMPARE(screen()->findChild<QLabel*>("startBadge")->text(), QStringLiteral("Brenmoor"));
    QCOMPARE(screen()->findChild<QLabel*>("startText")->text(), QStringLiteral("Loading..."));
    // ... then the sign-in card.
    QTRY_COMPARE(app.router().currentLocation(), QStringLiteral("/login"));
    QVERIFY(visibleChild<QFrame>(screen(), "loginCard"));
    QVERIFY(app.session().isHydrated());
}

void TestApplication::startWithSessionGoesToTheDashboard() {
    storeSignedIn();
    Application& app = start();
    QTRY_COMPARE(app.router().currentLocation(), QStringLiteral("/dashboard"));
    // findChild() sees hidden widgets as well, so this proves that the dashboard screen has no
    // card at all.
    QVERIFY(!screen()->findChild<QFrame*>("loginCard"));
}

void TestApplication::loginWhileSignedInMovesToTheDashboard() {
    storeSignedIn();
    Application& app = start(QStringLiteral("/login"));
    QTRY_COMPARE(app.router().currentLocation(), QStringLiteral("/dashboard"));
    // The sign-in screen left no history entry behind.
    app.router().back();
    // Compared at once and not polled: a leftover /login entry would send a signed-in user on to
    // the dashboard again, and a polling check could miss the detour.
    QCOMPARE(app.router().currentLocation(), QStringLiteral("/dashboard"));
}

void TestApplication::unknownRouteShowsNotFound() {
    Application& app = start(QStringLiteral("/no/such/page"));
    QCOMPARE(screen()->objectName(), QStringLiteral("notFound"));
    QCOMPARE(screen()->findChild<QLabel*>("notFoundBadge")->text(), QStringLiteral("404"));
    QCOMPARE(screen()->findChild<QLabel*>("notFoundTitle")->text(),
             QStringLiteral("Page Not Found"));
    QCOMPARE(screen()->findChild<QLabel*>("notFoundText")->text(),
             QStringLiteral("The page you're looking for doesn't exist or has been moved."));
    QCOMPARE(screen()->findChild<QPushButton*>("notFoundDashboard")->text(),
             QStringLiteral("Go to Dashboard"));
    auto* login = screen()->findChild<QPushButton*>("notFoundLogin");
    QCOMPARE(login->text(), QStringLiteral("Login"));
    // The click is delivered synchronously and this route change needs no answer from the service,
    // so the location can be compared straight after it.
    QTest::mouseClick(login, Qt::LeftButton);
    QCOMPARE(app.router().currentLocation(), QStringLiteral("/login"));
}

void TestApplication::shortPasswordIsRefusedInTheForm() {
    Application& app = start(QStringLiteral("/login"));
    QWidget* login = screen();
    QTest::keyClicks(login->findChild<QLineEdit*>("loginEmail"), "musa@brenmoor.test");
    // Seven characters, one fewer than the minimum of eight.
    QTest::keyClicks(login->findChild<QLineEdit*>("loginPassword"), "1234567");
    QTest::mouseClick(login->findChild<QPushButton*>("loginSubmit"), Qt::LeftButton);
    auto* message = visibleChild<QLabel>(login, "loginPasswordMessage");
    QVERIFY(message);
    QCOMPARE(message->text(), QStringLiteral("Password must be at least 8 characters"));
    QVERIFY(!visibleChild<QLabel>(login, "loginEmailMessage"));
    // A marker sent through the program's client after the refusal: once it has arrived, a
    // stray sign-in would have too.
    app.context().client.get(QStringLiteral("/marker"));
    QTRY_COMPARE(m_service->requests().size(), 1);
    QVERIFY(m_service->requests().first().target.endsWith("/marker"));
    QCOMPARE(app.router().currentLocation(), QStringLiteral("/login"));
}

void TestApplication::signInFromTheCard() {
    // Every request gets this answer, including any that the dashboard sends once the sign-in is
    // through.
    m_service->setHandler([](const FakeService::Request&) {
        return FakeService::Reply{200, kSignedIn};
    });
    Application& app = start(QStringLiteral("/login"));
    QWidget* login = screen();
    auto* email = login->findChild<QLineEdit*>("loginEmail");
    auto* password = login->findChild<QLineEdit*>("loginPassword");
    auto* submit = login->findChild<QPushButton*>("loginSubmit");
    QCOMPARE(email->placeholderText(), QStringLiteral("Enter your email"));
    QCOMPARE(password->placeholderText(), QStringLiteral("Enter your password"));
    QCOMPARE(submit->text(), QStringLiteral("Sign in"));
    QTest::keyClicks(email, "musa@brenmoor.test");
    QTest::keyClicks(password, "long enough");
    QTest::mouseClick(submit, Qt::LeftButton);
    // While the call runs.
    QCOMPARE(submit->text(), QStringLiteral("Signing in..."));
    // Nothing has waited since the click, so the answer can't have been handled yet and these
    // checks don't race with it.
    QVERIFY(!submit->isEnabled());
    QVERIFY(!email->isEnabled());
    QVERIFY(!password->isEnabled());

    QTRY_COMPARE(app.router().currentLocation(), QStringLiteral("/dashboard"));
    QVERIFY(app.session().isAuthenticated());
    QCOMPARE(app.session().user()->name, QStringLiteral("Musa Bello"));
    // Searches the whole window, hidden widgets included, so the card must have been destroyed and
    // not merely covered by the dashboard.
    QVERIFY(!app.window().findChild<QFrame*>("loginCard"));
}

void TestApplication::refusedSignInShowsTheRedBox() {
    m_service->setHandler([](const FakeService::Request&) {
        return FakeService::Reply{422,
                                  R"({"message":"These credentials do not match our records."})"};
    });
    Application& app = start(QStringLiteral("/login"));
    QWidget* login = screen();
    auto* email = login->findChild<QLineEdit*>("loginEmail");
    auto* password = login->findChild<QLineEdit*>("loginPassword");
    auto* submit = login->findChild<QPushButton*>("loginSubmit");
    QTest::keyClicks(email, "musa@brenmoor.test");
    QTest::keyClicks(password, "wrong password");
    QTest::mouseClick(submit, Qt::LeftButton);
    // The button is disabled while the call runs, so its return marks the end of the call. Only
    // then can the box and the fields be checked.
    QTRY_VERIFY(submit->isEnabled());
    auto* box = visibleChild<QLabel>(login, "loginFailure");
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("These credentials do not match our records."));
    // What was typed stays in place, so the user can correct it and try again.
    QCOMPARE(email->text(), QStringLiteral("musa@brenmoor.test"));
    QCOMPARE(password->text(), QStringLiteral("wrong password"));
    QVERIFY(email->isEnabled() && password->isEnabled());
    QCOMPARE(submit->text(), QStringLiteral("Sign in"));
    QCOMPARE(app.router().currentLocation(), QStringLiteral("/login"));
}

void TestApplication::unauthorizedAnswerReloadsTheSignIn() {
    storeSignedIn();
    // Only the save is refused; whatever else the dashboard asks for gets an empty answer.
    m_service->setHandler([](const FakeService::Request& request) {
        // A 401 on one of the dashboard's own requests could cause a reset by itself and spoil the
        // count of exactly one below.
        if (request.method == "PUT")
            return FakeService::Reply{401, R"({"message":"Unauthenticated."})"};
        return FakeService::Reply{200, R"({"data":[]})"};
    });
    Application& app = start(QStringLiteral("/dashboard"));
    // A QPointer turns null when its widget is deleted, so the test can watch the old screen go
    // without touching freed memory.
    QPointer<QWidget> dashboard = screen();
    int resets = 0;
    app.router().addResetHook([&] { ++resets; });

    bool failed = false;
    app.context()
        .client.put("/trucks/1", QJsonObject{{"plate_number", "ABC"}})
        ->then(
            this, [](const QJsonValue&) {},
            [&](const ServiceError& error) {
                // The caller's own failure handling still runs.
                QCOMPARE(error.status, 401);
                // The card gives the reset something to clear, without which the check for an
                // empty list would prove nothing. A failed QCOMPARE above leaves only this lambda;
                // failed then stays false and the wait below ends the test.
                app.context().notifier.error(QStringLiteral("Failed to save truck"));
                failed = true;
            });
    QTRY_VERIFY(failed);
    // The dashboard may leave for /login by itself once the session is gone; the new document
    // comes all the same.
    QTRY_COMPARE(resets, 1);
    QCOMPARE(app.router().currentLocation(), QStringLiteral("/login"));
    QTRY_VERIFY(dashboard.isNull());
    QVERIFY(!app.session().isAuthenticated());
    // The storage entry itself has to remain, since it is dereferenced here; only the token must
    // be gone from it.
    QVERIFY(!app.storage().item("auth-storage")->contains(QLatin1String("7|tok")));
    // A new document starts without the old notifications.
    QVERIFY(app.window().notifications()->cards().isEmpty());

    // Reopening the program shows the sign-in screen too.
    m_app.reset();
    Application& again = start();
    QTRY_COMPARE(again.router().currentLocation(), QStringLiteral("/login"));
}

void TestApplication::signOutFromThePlaceholder() {
    storeSignedIn();
    m_service->setHandler([](const FakeService::Request&) {
        return FakeService::Reply{200, R"({"data":[]})"};
    });
    Application& app = start(QStringLiteral("/login"));
    QTRY_COMPARE(app.router().currentLocation(), QStringLiteral("/dashboard"));

    // The stand-in dashboard (the frame, when built in, takes its route).
    auto* placeholder = new brenmoor::DashboardPlaceholder(app.context());
    // The widget has no parent and is not on the router, so the test shows it and deletes it
    // itself.
    placeholder->show();
    QCOMPARE(placeholder->findChild<QLabel*>("dashboardUserName")->text(),
             QStringLiteral("Signed in as Musa Bello"));
    auto* signOut = placeholder->findChild<QPushButton*>("dashboardSignOut");
    QTest::mouseClick(signOut, Qt::LeftButton);
    // Disabled as soon as it is clicked, so a second click can't send another logout; the count of
    // one below relies on it.
    QVERIFY(!signOut->isEnabled());
    QTRY_COMPARE(app.router().currentLocation(), QStringLiteral("/login"));
    QVERIFY(!app.session().isAuthenticated());
    delete placeholder;

    // The dashboard may have sent requests of its own, so the logouts are picked out by their full
    // target, API prefix included.
    QList<FakeService::Request> logouts;
    for (const auto& request : m_service->requests()) {
        if (request.target == "/api/v1/auth/logout")
            logouts << request;
    }
    QCOMPARE(logouts.size(), 1);
    QCOMPARE(logouts.first().method, QByteArray("POST"));
    // The session is empty by now, yet the logout must have carried its token: the request has to
    // be built before the session is cleared.
    QCOMPARE(logouts.first().headers.value("authorization"), QByteArray("Bearer 7|tok"));
}

void TestApplication::signOutGoesAheadWhenTheServiceNeverAnswers() {
    // A peer that accepts connections and never answers them.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    // Keeps the accepted sockets open. A closed connection would reach the program as a failed
    // call and end the wait early.
    QList<QTcpSocket*> held;
    connect(&silent, &QTcpServer::newConnection, this, [&] {
        while (auto* socket = silent.nextPendingConnection())
            held << socket;
    });

    storeSignedIn();
    const QUrl base(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(silent.serverPort()));
    // Built by hand because start() would point the program at the fake service.
    m_app = std::make_unique<Application>(*m_description,
                                          Application::Options{m_dir.filePath("store.json"), base});
    m_app->start(QStringLiteral("/dashboard"));
    QTRY_COMPARE(m_app->router().currentLocation(), QStringLiteral("/dashboard"));

    // A short wait stands in for the real one.
    brenmoor::signOut(m_app->context().auth, m_app->session(), m_app->router(),
                      std::chrono::milliseconds(200));
    // No answer will come, so it is the 200 ms limit that leads here, well inside the five seconds
    // that QTRY_COMPARE waits by default.
    QTRY_COMPARE(m_app->router().currentLocation(), QStringLiteral("/login"));
    QVERIFY(!m_app->session().isAuthenticated());
    // Reads the file itself while the program still runs, so the token must be off the disk and
    // not just out of memory.
    QFile stored(m_dir.filePath("store.json"));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QVERIFY(!stored.readAll().contains("7|tok"));
    // The program goes first, while the peer's sockets and server still exist. The sockets are
    // children of silent too, so deleting them before it is destroyed takes them off its list and
    // avoids a second delete.
    m_app.reset();
    qDeleteAll(held);
}

// Supplies main() with a QApplication, which widgets need. The moc include has to follow because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestApplication)
#include "tst_application.moc"
