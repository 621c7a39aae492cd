/*
 * Checks the sign-in form's logic without any widgets: the rules for address and password, the
 * messages they give, and what a call to the service does to the form and the session. init builds
 * a chain of fake service, storage, session, client and auth service, in which later links use
 * earlier ones, and cleanup takes it apart from the other end. submit() answers at once whether a
 * call was started; the outcome arrives later through the event loop, in the busy flag, the
 * failure text, the signal and the session.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "fake_service.h"
#include "frame/session/login_form.h"
#include "service/auth_service.h"
#include "service/service_client.h"
#include "service/session.h"
#include "shell/local_storage.h"

using brenmoor::AuthService;
using brenmoor::LocalStorage;
using brenmoor::LoginForm;
using brenmoor::ServiceClient;
using brenmoor::Session;
using brenmoor::test::FakeService;

namespace {

// The token and name are compared by their text in signInSetsTheSession, so they change together.
const QByteArray kSignedIn =
    R"({"data":{"token":"42|secret","user":{"id":42,"name":"Ngozi Eze","email":"ngozi@brenmoor.test","role":"admin","admin_type":"accounting","is_active":true}}})";

}  // namespace

class TestLoginForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emailRule_data();
    void emailRule();
    void passwordRule_data();
    void passwordRule();
    void refusedFormSendsNothing_data();
    void refusedFormSendsNothing();
    void messagesFollowEditsAfterASubmit();
    void signInSetsTheSession();
    void refusedSignIn_data();
    void refusedSignIn();

private:
    QTemporaryDir m_dir;
    // Declared in the order of dependence, so the default destruction, which runs backwards, is
    // also in the right order.
    std::unique_ptr<FakeService> m_service;
    std::unique_ptr<LocalStorage> m_storage;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ServiceClient> m_client;
    std::unique_ptr<AuthService> m_auth;
};

void TestLoginForm::init() {
    m_service = std::make_unique<FakeService>();
    m_storage = std::make_unique<LocalStorage>(m_dir.filePath("store.json"));
    // The file outlives each test, so the entry has to go before the session reads it. Otherwise
    // the successful sign-in would leave the refused ones after it already authenticated.
    m_storage->removeItem("auth-storage");
    m_session = std::make_unique<Session>(*m_storage);
    m_session->hydrate();
    m_client = std::make_unique<ServiceClient>(m_service->baseUrl(), *m_session);
    m_auth = std::make_unique<AuthService>(*m_client);
}

void TestLoginForm::cleanup() {
    // Users go before what they use. After the row without an answer the service has been replaced
    // by null, which reset() accepts.
    m_auth.reset();
    m_client.reset();
    m_session.reset();
    m_storage.reset();
    m_service.reset();
}

// The refused rows each break one thing. A one-letter top level is too short, and the trailing
// space shows that the address is judged as typed, without trimming.
void TestLoginForm::emailRule_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "admin@brenmoor.com" << true;
    QTest::newRow("sub-domain and plus") << "ops+week9@mail.brenmoor.co.uk" << true;
    QTest::newRow("dots in local part") << "ada.okafor@brenmoor.ng" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no at") << "admin.brenmoor.com" << false;
    QTest::newRow("no domain dot") << "admin@localhost" << false;
    QTest::newRow("short top level") << "admin@brenmoor.c" << false;
    QTest::newRow("leading dot") << ".admin@brenmoor.com" << false;
    QTest::newRow("double dot") << "ad..min@brenmoor.com" << false;
    QTest::newRow("space inside") << "ad min@brenmoor.com" << false;
    QTest::newRow("trailing space") << "admin@brenmoor.com " << false;
    QTest::newRow("two ats") << "a@b@brenmoor.com" << false;
}

void TestLoginForm::emailRule() {
    QFETCH(QString, email);
    // A valid value gives an empty text; QString treats null and empty as equal, so either would
    // pass.
    QFETCH(bool, valid);
    QCOMPARE(LoginForm::emailError(email),
             valid ? QString() : QStringLiteral("Invalid email address"));
}

// Length alone decides: 7 characters fail, 8 pass, and 8 spaces pass as well.
void TestLoginForm::passwordRule_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("7 characters") << "abcdefg" << false;
    QTest::newRow("8 characters") << "abcdefgh" << true;
    QTest::newRow("8 spaces") << "        " << true;
    QTest::newRow("long") << "correct horse battery staple" << true;
}

void TestLoginForm::passwordRule() {
    QFETCH(QString, password);
    QFETCH(bool, valid);
    QCOMPARE(LoginForm::passwordError(password),
             valid ? QString() : QStringLiteral("Password must be at least 8 characters"));
}

void TestLoginForm::refusedFormSendsNothing_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("emailMessage");
    QTest::addColumn<QString>("passwordMessage");
    QTest::newRow("7-character password") << "admin@brenmoor.com"
                                          << "1234567"
                                          << ""
                                          << "Password must be at least 8 characters";
    QTest::newRow("bad address") << "admin"
                                 << "long enough"
                                 << "Invalid email address"
                                 << "";
    // Both fields are judged in the same submit, so a bad address does not hide the message for
    // the password.
    QTest::newRow("both") << ""
                          << ""
                          << "Invalid email address"
                          << "Password must be at least 8 characters";
}

void TestLoginForm::refusedFormSendsNothing() {
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, emailMessage);
    QFETCH(QString, passwordMessage);
    LoginForm form(*m_auth, *m_session);
    // False means that no call was started, which is why the form is not busy afterwards.
    QVERIFY(!form.submit(email, password));
    QCOMPARE(form.emailMessage(), emailMessage);
    QCOMPARE(form.passwordMessage(), passwordMessage);
    QVERIFY(!form.isBusy());
    // A marker sent after the refusal: once it has arrived, a stray sign-in would have too.
    m_client->get(QStringLiteral("/marker"));
    QTRY_COMPARE(m_service->requests().size(), 1);
    // A stray sign-in sent earlier would be first in the list, so the target is checked as well as
    // the count.
    QVERIFY(m_service->requests().first().target.endsWith("/marker"));
}

void TestLoginForm::messagesFollowEditsAfterASubmit() {
    LoginForm form(*m_auth, *m_session);
    form.edited("x", "y");  // before the first submit nothing is judged
    QVERIFY(form.emailMessage().isEmpty());
    form.submit("x", "1234567");
    QVERIFY(!form.emailMessage().isEmpty());
    // Mending the address clears its own message, while the seven-digit password keeps the other;
    // the eighth digit below clears that one too.
    form.edited("x@brenmoor.com", "1234567");
    QVERIFY(form.emailMessage().isEmpty());
    QVERIFY(!form.passwordMessage().isEmpty());
    form.edited("x@brenmoor.com", "12345678");
    QVERIFY(form.passwordMessage().isEmpty());
}

void TestLoginForm::signInSetsTheSession() {
    m_service->setHandler([](const FakeService::Request&) {
        return FakeService::Reply{200, kSignedIn};
    });
    LoginForm form(*m_auth, *m_session);
    // The spy has to be connected before the submit, or a signal could be missed.
    QSignalSpy signedIn(&form, &LoginForm::signedIn);
    QVERIFY(form.submit("ngozi@brenmoor.test", "s3cret-pass"));
    // The answer cannot be handled before the event loop runs, so the form is certain to be busy
    // here.
    QVERIFY(form.isBusy());
    QVERIFY(signedIn.wait(30000));
    QVERIFY(!form.isBusy());
    QVERIFY(form.failure().isEmpty());

    QVERIFY(m_session->isAuthenticated());
    QCOMPARE(m_session->token(), QStringLiteral("42|secret"));
    QCOMPARE(m_session->user()->name, QStringLiteral("Ngozi Eze"));

    QCOMPARE(m_service->requests().size(), 1);
    const auto& request = m_service->requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/api/v1/auth/login"));
    // Parsed objects are compared, so the order of members and the spacing do not matter, but an
    // extra member would fail. The outer brackets keep the macro from splitting the braces at
    // their commas.
    QCOMPARE(QJsonDocument::fromJson(request.body).object(),
             (QJsonObject{{"email", "ngozi@brenmoor.test"}, {"password", "s3cret-pass"}}));
}

void TestLoginForm::refusedSignIn_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");
    const QString fallback = QStringLiteral("Login failed. Please check your credentials.");
    QTest::newRow("message") << 422 << QByteArray(R"({"message":"Invalid credentials"})")
                             << "Invalid credentials";
    QTest::newRow("empty message") << 422 << QByteArray(R"({"message":""})") << fallback;
    QTest::newRow("no body") << 500 << QByteArray() << fallback;
    QTest::newRow("too many attempts")
        << 429 << QByteArray(R"({"message":"Too many attempts"})") << "Too many attempts";
    // A success status is not enough: without a token the attempt counts as failed and shows the
    // form's own text.
    QTest::newRow("success without token") << 200 << QByteArray(R"({"data":{}})") << fallback;
    // The negative status is a mark for the test to shut the service down, not something a service
    // could send.
    QTest::newRow("no answer") << -1 << QByteArray() << fallback;
}

void TestLoginForm::refusedSignIn() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    if (status < 0) {
        // Nobody listens at the address any more.
        m_auth.reset();
        m_client.reset();
        // The address has to be read while the service still exists. The new client then calls a
        // port on which nobody listens.
        const QUrl url = m_service->baseUrl();
        m_service.reset();
        m_client = std::make_unique<ServiceClient>(url, *m_session);
        m_auth = std::make_unique<AuthService>(*m_client);
    } else {
        // The handler borrows the row's values by reference, so each submit below is followed by a
        // wait for its call to end before they go out of scope.
        m_service->setHandler([&](const FakeService::Request&) {
            return FakeService::Reply{status, body};
        });
    }
    LoginForm form(*m_auth, *m_session);
    // True even though the service will refuse: the form's own rules alone decide whether a call
    // is made.
    QVERIFY(form.submit("ngozi@brenmoor.test", "wrong-password"));
    QVERIFY(QTest::qWaitFor([&] { return !form.isBusy(); }, 30000));
    QCOMPARE(form.failure(), shown);
    QVERIFY(!m_session->isAuthenticated());

    // A new attempt clears the box while it runs.
    if (m_service) {
        // The first attempt left a failure text, so finding it empty right after this submit shows
        // that it is cleared at the start of a call and not by its result.
        form.submit("ngozi@brenmoor.test", "wrong-password");
        QVERIFY(form.failure().isEmpty());
        // Lets the second call finish before the form is destroyed.
        QVERIFY(QTest::qWaitFor([&] { return !form.isBusy(); }, 30000));
    }
}

// The form class works without widgets, so no display is needed.
QTEST_GUILESS_MAIN(TestLoginForm)
#include "tst_login_form.moc"
