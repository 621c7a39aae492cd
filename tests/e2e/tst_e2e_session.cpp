/*
 * Drives the whole program, real windows over real HTTP, against one service process that both
 * tests share. Set-up picks a free port, starts the service with an administrator taken from the
 * constants below, and polls its health address until it answers. Each test then builds its own
 * program through one factory, always over the same storage file, so whatever one program saves
 * the next one reads. Order matters: the rejected sign-in comes first, while nothing is stored,
 * and the sign-out test comes last because it kills the service.
 */
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "service/app_context.h"
#include "service/auth_service.h"
#include "service/service_client.h"
#include "service/service_reply.h"
#include "service/session.h"
#include "service/sign_out.h"
#include "shell/app_description.h"
#include "shell/local_storage.h"
#include "shell/main_window.h"
#include "shell/router.h"

using brenmoor::AppDescription;
using brenmoor::Application;
using brenmoor::ResourceTable;

namespace {

// These values go to the service as its administrator and are also typed into the sign-in form, so
// both sides have to keep reading them from here.
const QString kAdminEmail = QStringLiteral("chief@brenmoor.test");
const QString kAdminPassword = QStringLiteral("e2e-Pass-2025!");
const QString kAdminName = QStringLiteral("Chief Superadmin");

// Port 0 lets the system choose an unused port. The probe closes when it goes out of scope on
// return, which frees the port for the service to bind.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace

// Signs in through the card, restarts the program over the same storage, and signs out with the
// service gone, all against a fleet service of its own on a fresh SQLite database.
class TestEndToEndSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test runs these slots in the order they are declared. This one expects to start at the
    // sign-in card, so it has to run before a test that stores a token.
    void wrongPasswordShowsTheServiceMessage();
    void signInRestartAndSignOut();

private:
    std::unique_ptr<Application> startProgram();
    bool serviceAnswers();

    // Declared before the process, so it is destroyed after it: the directory holding the database
    // and the log is removed last.
    QTemporaryDir m_dir;
    QProcess m_service;
    QUrl m_baseUrl;
    // Empty until initTestCase has built it; startProgram dereferences it without checking.
    std::optional<AppDescription> m_description;
};

void TestEndToEndSession::initTestCase() {
    QVERIFY(m_dir.isValid());
    const quint16 port = freePort();
    m_baseUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port));

    // Starts from the test's own environment so the service still inherits the usual variables,
    // with the three administrator settings added.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FLEET_ADMIN_EMAIL", kAdminEmail);
    env.insert("FLEET_ADMIN_PASSWORD", kAdminPassword);
    env.insert("FLEET_ADMIN_NAME", kAdminName);
    m_service.setProcessEnvironment(env);
    // The service's error output appears among the test's own messages, while its standard output
    // goes to the log file in the temporary directory.
    m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_service.setStandardOutputFile(m_dir.filePath("service.log"));
    m_service.start(QStringLiteral(FLEET_SERVICE_BINARY),
                    {"--listen", QStringLiteral("127.0.0.1:%1").arg(port), "--database",
                     "sqlite:" + m_dir.filePath("fleet.db")});
    QVERIFY2(m_service.waitForStarted(30000), qPrintable(m_service.errorString()));
    // Stops waiting as soon as the process dies, instead of using up the full minute. The
    // comparison that follows tells the two ways out apart.
    QTRY_VERIFY_WITH_TIMEOUT(serviceAnswers() || m_service.state() != QProcess::Running, 60000);
    QCOMPARE(m_service.state(), QProcess::Running);

    QString error;
    m_description = AppDescription::build(ResourceTable::embedded(), &error);
    QVERIFY2(m_description, qPrintable(error));
    Application::applyToApplication(*m_description);
}

// Asks politely first and kills after ten seconds. After a complete run there is nothing to stop,
// since the last test has already ended the service.
void TestEndToEndSession::cleanupTestCase() {
    if (m_service.state() != QProcess::NotRunning) {
        m_service.terminate();
        if (!m_service.waitForFinished(10000))
            m_service.kill();
        m_service.waitForFinished(10000);
    }
}

// One polling attempt, called repeatedly by initTestCase. A refused connection also finishes the
// reply, but without an HTTP status, so the status reads as 0 and the attempt counts as a failure.
bool TestEndToEndSession::serviceAnswers() {
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(m_baseUrl.toString() + "/health")));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!finished.wait(5000)) {
        reply->abort();
        delete reply;
        return false;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    delete reply;
    if (status == 200)
        return true;
    // A refusal comes back almost at once; the pause keeps the polling from becoming a tight loop.
    QTest::qWait(100);
    return false;
}

// Calling this twice is what makes a restart: a new program object, but the same storage file and
// service address.
std::unique_ptr<Application> TestEndToEndSession::startProgram() {
    auto app = std::make_unique<Application>(
        *m_description, Application::Options{m_dir.filePath("local-storage.json"), m_baseUrl});
    return app;
}

void TestEndToEndSession::wrongPasswordShowsTheServiceMessage() {
    auto app = startProgram();
    app->start();
    QTRY_COMPARE(app->router().currentLocation(), QStringLiteral("/login"));
    QWidget* login = app->router().currentScreen();
    QTest::keyClicks(login->findChild<QLineEdit*>("loginEmail"), kAdminEmail);
    QTest::keyClicks(login->findChild<QLineEdit*>("loginPassword"), "not-the-password");
    auto* submit = login->findChild<QPushButton*>("loginSubmit");
    QTest::mouseClick(submit, Qt::LeftButton);
    // Checked before any waiting, while the request is still under way. The button becoming
    // enabled again is then the sign that the answer has arrived.
    QVERIFY(!submit->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(submit->isEnabled(), 30000);
    auto* box = login->findChild<QLabel*>("loginFailure");
    QVERIFY(box->isVisible());
    QVERIFY(!box->text().isEmpty());
    QCOMPARE(app->router().currentLocation(), QStringLiteral("/login"));
    QVERIFY(!app->session().isAuthenticated());
}

void TestEndToEndSession::signInRestartAndSignOut() {
    const QString storageFile = m_dir.filePath("local-storage.json");
    // Lives outside the block below so that the restarted program's token can be compared with the
    // first one's.
    QString token;
    {
        auto app = startProgram();
        app->start();
        QTRY_COMPARE(app->router().currentLocation(), QStringLiteral("/login"));
        QWidget* login = app->router().currentScreen();
        QTest::keyClicks(login->findChild<QLineEdit*>("loginEmail"), kAdminEmail);
        QTest::keyClicks(login->findChild<QLineEdit*>("loginPassword"), kAdminPassword);
        QTest::mouseClick(login->findChild<QPushButton*>("loginSubmit"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(app->router().currentRoute().path.startsWith("/dashboard"), 30000);
        QVERIFY(app->session().isAuthenticated());
        QCOMPARE(app->session().user()->name, kAdminName);
        QCOMPARE(app->session().user()->email, kAdminEmail);
        QCOMPARE(app->session().user()->role, QStringLiteral("superadmin"));
        token = app->session().token();
        QVERIFY(!token.isEmpty());

        // The token works for the next call.
        QString profileName;
        app->context().auth.getProfile()->then(this, [&](const QJsonValue& data) {
            profileName = data.toObject().value("name").toString();
        });
        QTRY_COMPARE_WITH_TIMEOUT(profileName, kAdminName, 30000);
    }

    // A restart: new window, session and client over the same storage.
    auto app = startProgram();
    // Connected before start() so that even a brief detour through the sign-in page is recorded.
    // Looking at the final location alone would miss it.
    QStringList visited;
    connect(&app->router(), &brenmoor::Router::routeChanged, this,
            [&](const QString& location) { visited << location; });
    app->start();
    QTRY_VERIFY(app->router().currentRoute().path.startsWith("/dashboard"));
    // A refused token would show in the answers of the dashboard's first requests: send one more
    // with the stored token and wait for its answer (and whatever it queues) before looking.
    bool answered = false;
    // finally is used because only the arrival of an answer matters here; a refusal would show in
    // the route checks below.
    app->context()
        .client.get(QStringLiteral("/staff"), {{QStringLiteral("per_page"), 1}})
        ->finally(this, [&answered]() { answered = true; });
    QTRY_VERIFY(answered);
    QCoreApplication::processEvents();
    QVERIFY(app->router().currentRoute().path.startsWith("/dashboard"));
    QVERIFY2(!visited.contains("/login"), qPrintable(visited.join(", ")));
    QVERIFY(!app->window().findChild<QFrame*>("loginCard"));
    // The same token proves that the session was restored from storage and not obtained by a new
    // sign-in.
    QCOMPARE(app->session().token(), token);

    // Sign out with the service gone: the program still returns to the sign-in card and no
    // token is left in local storage.
    m_service.kill();
    // Waits for the process to be gone, so the sign-out request cannot still reach it.
    QVERIFY(m_service.waitForFinished(10000));
    brenmoor::signOut(app->context().auth, app->session(), app->router());
    QTRY_COMPARE_WITH_TIMEOUT(app->router().currentLocation(), QStringLiteral("/login"), 30000);
    QTRY_VERIFY(app->window().findChild<QFrame*>("loginCard"));
    QVERIFY(!app->session().isAuthenticated());

    // Looks at the raw bytes first: the entry must still exist, but the token must appear nowhere
    // in the file.
    QFile stored(storageFile);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const QByteArray contents = stored.readAll();
    QVERIFY(contents.contains("auth-storage"));
    QVERIFY(!contents.contains(token.toUtf8()));
    // Then reads the file as a next start would, through fresh storage and session objects that
    // share nothing with the running program.
    brenmoor::LocalStorage reread(storageFile);
    brenmoor::Session session(reread);
    session.hydrate();
    QVERIFY(!session.isAuthenticated());
    QVERIFY(session.token().isEmpty());
}

QTEST_MAIN(TestEndToEndSession)
#include "tst_e2e_session.moc"
