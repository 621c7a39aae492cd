/*
 * Follows ServiceClient from building a request to handing its outcome to the caller. The first
 * tests inspect addresses and requests without sending them; the later ones mostly send calls to a
 * FakeService, whose handler fixes the answer and which records the requests for checking. The
 * wait helper runs the event loop and turns a reply's callbacks into a plain value. The client
 * takes its token from a Session, and a 401 answer ends that session, so every test and data row
 * starts with a new one that is signed out.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "fake_service.h"
#include "modules/network/qt_http_transport.h"
#include "service/service_client.h"
#include "service/service_reply.h"
#include "service/session.h"
#include "shell/local_storage.h"

using brenmoor::AnswerType;
using brenmoor::LocalStorage;
using brenmoor::QtHttpTransport;
using brenmoor::QueryParams;
using brenmoor::ServiceClient;
using brenmoor::ServiceError;
using brenmoor::ServiceReply;
using brenmoor::ServiceResponse;
using brenmoor::Session;
using brenmoor::User;
using brenmoor::test::FakeService;

namespace {

// The dereference relies on fromJson accepting a record with just these three fields.
User someUser() {
    return *User::fromJson(QJsonObject{{"id", 1}, {"name", "N"}, {"role", "superadmin"}});
}

// Runs the event loop until the reply ends; returns the outcome.
struct Outcome {
    // wait() fills one of the two: the response on success, the error on failure.
    std::optional<ServiceResponse> response;
    std::optional<ServiceError> error;
};

// The callbacks write to local variables by reference, so this function must not return while a
// callback can still come.
Outcome wait(ServiceReply* reply, QObject* context) {
    Outcome outcome;
    bool done = false;
    reply->thenResponse(
        context,
        [&](const ServiceResponse& r) {
            outcome.response = r;
            done = true;
        },
        [&](const ServiceError& e) {
            outcome.error = e;
            done = true;
        });
    // A timeout ends the whole process instead of failing one test. Returning would leave the
    // reply with references to variables that no longer exist.
    if (!QTest::qWaitFor([&] { return done; }, 30000))
        qFatal("the call never ended");
    return outcome;
}

}  // namespace

class TestServiceClient : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void headers_data();
    void headers();
    void pathJoining_data();
    void pathJoining();
    void queryValues_data();
    void queryValues();
    void baseAddressFromTheEnvironment();

    void requestsCarryBodyAndTokenReadAtSendTime();
    void noCookiesTravel();
    void failuresCarryStatusAndBody();
    void noAnswerFailsWithoutStatus();
    void binaryAnswersComeBackUnchanged();
    void unauthorizedEndsTheSessionFirst();

private:
    // One folder serves the whole run, so the store file outlives a single test.
    QTemporaryDir m_dir;
    // Declared before m_session so that, if cleanup() has not run, the session is still destroyed
    // first.
    std::unique_ptr<LocalStorage> m_storage;
    std::unique_ptr<Session> m_session;
};

void TestServiceClient::init() {
    m_storage = std::make_unique<LocalStorage>(m_dir.filePath("store.json"));
    // The file may hold the sign-in of the test or row before. Without this line hydrate() would
    // restore it and a "signed out" row would start signed in.
    m_storage->removeItem("auth-storage");
    m_session = std::make_unique<Session>(*m_storage);
    m_session->hydrate();
}

void TestServiceClient::cleanup() {
    // The session writes to the storage it was given, so it has to go before the storage does.
    m_session.reset();
    m_storage.reset();
}

void TestServiceClient::headers_data() {
    QTest::addColumn<QString>("token");
    QTest::newRow("signed out") << QString();
    // The pipe in the token has to reach the header as it is, without percent encoding.
    QTest::newRow("signed in") << QStringLiteral("9|AbCdEf123");
}

void TestServiceClient::headers() {
    QFETCH(QString, token);
    if (!token.isEmpty())
        m_session->setSession(token, someUser());
    // Nothing is sent in this test, so no server needs to answer at this address.
    ServiceClient client(QUrl("http://127.0.0.1:1/api/v1"), *m_session);
    // As the network module sends it: no cookies either way, no transfer limit.
    const QNetworkRequest request = QtHttpTransport::networkRequest(client.buildRequest("/trucks"));

    QCOMPARE(request.rawHeader("Content-Type"), QByteArray("application/json"));
    QCOMPARE(request.rawHeader("Accept"), QByteArray("application/json"));
    if (token.isEmpty()) {
        QVERIFY(!request.hasRawHeader("Authorization"));
        QVERIFY(!request.hasRawHeader("X-Auth-Token"));
    } else {
        // The same value goes out under two header names, both with the "Bearer " prefix.
        QCOMPARE(request.rawHeader("Authorization"), "Bearer " + token.toUtf8());
        QCOMPARE(request.rawHeader("X-Auth-Token"), "Bearer " + token.toUtf8());
    }
    // Manual keeps Qt from adding stored cookies to the request; the save attribute below does the
    // same for cookies in the answer.
    QCOMPARE(request.attribute(QNetworkRequest::CookieLoadControlAttribute).toInt(),
             int(QNetworkRequest::Manual));
    QCOMPARE(request.attribute(QNetworkRequest::CookieSaveControlAttribute).toInt(),
             int(QNetworkRequest::Manual));
    // Zero means that Qt does not abort a slow transfer by itself.
    QCOMPARE(request.transferTimeout(), 0);
}

void TestServiceClient::pathJoining_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url");
    // All four ways of placing slashes between base and path must end in this one address, with a
    // single slash at the joint.
    const QString expected = QStringLiteral("https://fleet.example/api/v1/trucks/5/status");
    QTest::newRow("leading slash") << "https://fleet.example/api/v1"
                                   << "/trucks/5/status" << expected;
    QTest::newRow("no leading slash") << "https://fleet.example/api/v1"
                                      << "trucks/5/status" << expected;
    QTest::newRow("base ends in slash") << "https://fleet.example/api/v1/"
                                        << "/trucks/5/status" << expected;
    QTest::newRow("both without") << "https://fleet.example/api/v1/"
                                  << "trucks/5/status" << expected;
    QTest::newRow("port kept") << "http://127.0.0.1:8765/api/v1"
                               << "auth/login"
                               << "http://127.0.0.1:8765/api/v1/auth/login";
}

void TestServiceClient::pathJoining() {
    QFETCH(QString, base);
    QFETCH(QString, path);
    QFETCH(QString, url);
    ServiceClient client{QUrl(base), *m_session};
    QCOMPARE(client.buildUrl(path).toString(QUrl::FullyEncoded), url);
}

// Parameters are sent in the order written, not sorted: "min" comes before "active" in one row and
// "start_date" before "end_date" in another.
void TestServiceClient::queryValues_data() {
    QTest::addColumn<QueryParams>("query");
    QTest::addColumn<QString>("sent");  // the query text, empty for none

    QTest::newRow("none") << QueryParams{} << "";
    QTest::newRow("page and size")
        << QueryParams{{"page", 2}, {"per_page", 15}} << "page=2&per_page=15";
    // A null string and an empty one are treated alike: neither leaves a bare "search=" in the
    // address.
    QTest::newRow("empty search left out")
        << QueryParams{{"search", QString()}, {"search2", QStringLiteral("")}, {"page", 1}}
        << "page=1";
    // Covers both forms of "no value": an invalid QVariant and one that holds a null pointer.
    QTest::newRow("null and absent left out")
        << QueryParams{{"status", QVariant()}, {"fleet", QVariant::fromValue(nullptr)}, {"page", 1}}
        << "page=1";
    // The test for leaving a value out must not be "is it falsy": 0 and false are real filter
    // values and have to be sent.
    QTest::newRow("zero and false are values")
        << QueryParams{{"min", 0}, {"active", false}} << "min=0&active=false";
    // A raw & or = would split the value into further parameters. The space becomes %20 and the
    // plus %2B, so the two cannot be confused, and é is sent as its two UTF-8 bytes.
    QTest::newRow("text is encoded") << QueryParams{{"search", QStringLiteral("a&b=c +d/é")}}
                                     << "search=a%26b%3Dc%20%2Bd%2F%C3%A9";
    QTest::newRow("dates as written")
        << QueryParams{{"start_date", "2025-03-03"}, {"end_date", "2025-03-09"}}
        << "start_date=2025-03-03&end_date=2025-03-09";
}

void TestServiceClient::queryValues() {
    QFETCH(QueryParams, query);
    QFETCH(QString, sent);
    ServiceClient client(QUrl("http://127.0.0.1:8765/api/v1"), *m_session);
    const QUrl url = client.buildUrl("/trips", query);
    QCOMPARE(url.query(QUrl::FullyEncoded), sent);
    // The query must not leak into the path, where a question mark would be encoded as text.
    QCOMPARE(url.path(), QStringLiteral("/api/v1/trips"));
}

void TestServiceClient::baseAddressFromTheEnvironment() {
    qputenv("BRENMOOR_SERVICE_URL", "https://fleet.brenmoor.example/api/v1");
    QCOMPARE(ServiceClient::defaultBaseUrl(), QUrl("https://fleet.brenmoor.example/api/v1"));
    // An empty variable counts as not set and gives the local default. The changed result also
    // shows that the environment is read at each call, not once.
    qputenv("BRENMOOR_SERVICE_URL", "");
    QCOMPARE(ServiceClient::defaultBaseUrl(), QUrl("http://127.0.0.1:8765/api/v1"));
    // The variable belongs to the whole process, so it is removed before later tests run.
    qunsetenv("BRENMOOR_SERVICE_URL");
}

// One client is used across a sign-in and a sign-out. This shows that it asks the session for the
// token at each request instead of keeping a copy from its construction.
void TestServiceClient::requestsCarryBodyAndTokenReadAtSendTime() {
    FakeService service;
    service.setHandler([](const FakeService::Request&) {
        return FakeService::Reply{200, R"({"data":{"id":3,"plate":"ABC-123"},"meta":{"n":1}})"};
    });
    ServiceClient client(service.baseUrl(), *m_session);

    // Signed in after the client was made: the very next request carries the token.
    m_session->setSession("late-token", someUser());
    Outcome outcome = wait(client.put("trucks/3", QJsonObject{{"plate", "ABC-123"}}), this);
    QVERIFY(outcome.response);
    // data() and meta() give the two top-level members of the JSON answer, so callers do not
    // unpack the envelope themselves.
    QCOMPARE(outcome.response->data().toObject().value("plate").toString(),
             QStringLiteral("ABC-123"));
    QCOMPARE(outcome.response->meta().value("n").toInt(), 1);

    m_session->signOut();
    // The empty search is dropped on the way, which is why the recorded target below ends in
    // "?page=1" alone.
    outcome = wait(client.get("/trucks", {{"search", ""}, {"page", 1}}), this);
    QVERIFY(outcome.response);

    const auto& requests = service.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].method, QByteArray("PUT"));
    QCOMPARE(requests[0].target, QByteArray("/api/v1/trucks/3"));
    // Recorded header names are looked up in lower case, although the client sets "Authorization".
    QCOMPARE(requests[0].headers.value("authorization"), QByteArray("Bearer late-token"));
    QCOMPARE(requests[0].headers.value("x-auth-token"), QByteArray("Bearer late-token"));
    QCOMPARE(QJsonDocument::fromJson(requests[0].body).object(),
             (QJsonObject{{"plate", "ABC-123"}}));
    QCOMPARE(requests[1].method, QByteArray("GET"));
    QCOMPARE(requests[1].target, QByteArray("/api/v1/trucks?page=1"));
    QVERIFY(!requests[1].headers.contains("authorization"));
    QVERIFY(!requests[1].headers.contains("x-auth-token"));
    QCOMPARE(requests[1].headers.value("accept"), QByteArray("application/json"));
}

// Two calls are needed: the first answer hands out a cookie, and only the second request could
// carry it back.
void TestServiceClient::noCookiesTravel() {
    FakeService service;
    service.setHandler([](const FakeService::Request&) {
        FakeService::Reply reply;
        reply.extraHeaders = {"Set-Cookie: session=abc; Path=/"};
        return reply;
    });
    ServiceClient client(service.baseUrl(), *m_session);
    wait(client.get("/health"), this);
    wait(client.get("/health"), this);
    QCOMPARE(service.requests().size(), 2);
    QVERIFY(!service.requests()[1].headers.contains("cookie"));
}

// An error status with a JSON body must keep all three parts: the number, the text from "message",
// and the parsed body, from which a form can read the errors of each field.
void TestServiceClient::failuresCarryStatusAndBody() {
    FakeService service;
    service.setHandler([](const FakeService::Request&) {
        return FakeService::Reply{
            422,
            R"({"message":"The plate number has already been taken.","errors":{"plate_number":["The plate number has already been taken."]}})"};
    });
    ServiceClient client(service.baseUrl(), *m_session);
    const Outcome outcome = wait(client.post("/trucks", QJsonObject{{"plate_number", "X"}}), this);
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->status, 422);
    QVERIFY(outcome.error->hasAnswer());
    QCOMPARE(outcome.error->message(), QStringLiteral("The plate number has already been taken."));
    QVERIFY(outcome.error->body.toObject().value("errors").isObject());
}

void TestServiceClient::noAnswerFailsWithoutStatus() {
    // A port that nobody listens on any more.
    QTcpServer probe;
    // Port 0 lets the system pick a free port. Closing the probe again leaves a number where a
    // connection is refused.
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    ServiceClient client(QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port)), *m_session);
    const Outcome outcome = wait(client.post("/auth/logout"), this);
    QVERIFY(outcome.error);
    // Status 0 stands for "no HTTP answer at all". The reason is then found in networkError, and
    // hasAnswer() tells the two kinds of failure apart.
    QCOMPARE(outcome.error->status, 0);
    QVERIFY(!outcome.error->hasAnswer());
    QVERIFY(outcome.error->networkError != QNetworkReply::NoError);
}

void TestServiceClient::binaryAnswersComeBackUnchanged() {
    // Line ends, quotes and bytes outside ASCII could be changed by a conversion to text, so an
    // equal result shows that the body was passed on raw.
    const QByteArray csv = "Plate,Brand\r\n\"ABC-123\",\"DAF\"\r\n\xEF\xBB\xBF";
    FakeService service;
    // The handler refers to csv by reference; csv is declared before the service and so outlives
    // it.
    service.setHandler([&](const FakeService::Request&) {
        return FakeService::Reply{200, csv, "text/csv"};
    });
    ServiceClient client(service.baseUrl(), *m_session);
    QByteArray received;
    bool done = false;
    // No failure callback is given here, so a failed call shows up as the timeout below.
    client.get("/trucks/export", {{"status", "active"}}, AnswerType::Binary)
        ->thenBytes(this, [&](const QByteArray& bytes) {
            received = bytes;
            done = true;
        });
    QVERIFY(QTest::qWaitFor([&] { return done; }, 30000));
    QCOMPARE(received, csv);
}

// On a 401 three things happen in a fixed order: the session is signed out, the caller's failure
// callback runs, and the unauthorized signal is emitted. A listener that changes the screen on the
// signal therefore acts after the caller has finished its own handling.
void TestServiceClient::unauthorizedEndsTheSessionFirst() {
    FakeService service;
    service.setHandler([](const FakeService::Request&) {
        return FakeService::Reply{401, R"({"message":"Unauthenticated."})"};
    });
    m_session->setSession("expired", someUser());
    ServiceClient client(service.baseUrl(), *m_session);

    QStringList order;
    connect(&client, &ServiceClient::unauthorized, this, [&] { order << "unauthorized"; });
    bool done = false;
    client.post("/trips", QJsonObject{{"truck_id", 1}})
        ->then(
            this, [&](const QJsonValue&) { order << "success"; },
            [&](const ServiceError& error) {
                // The session is already over when the caller hears of the failure.
                order << QStringLiteral("failed %1 signed-in=%2")
                             .arg(error.status)
                             .arg(m_session->isAuthenticated());
                done = true;
            });
    QVERIFY(QTest::qWaitFor([&] { return done; }, 30000));
    // done is already set inside the failure callback, so the signal has to be emitted by the time
    // qWaitFor returns. The 0 is isAuthenticated() as read within the callback.
    QCOMPARE(order, (QStringList{"failed 401 signed-in=0", "unauthorized"}));
    QVERIFY(m_session->token().isEmpty());
    // Signing out writes a new record instead of removing it, so there is an item to dereference,
    // and the old token must not be left in it.
    QVERIFY(!m_storage->item("auth-storage")->contains(QLatin1String("expired")));
}

// Network calls and qWaitFor need an event loop but no GUI, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestServiceClient)
#include "tst_service_client.moc"
