/*
 * Runs a fleet service as a child process, with its database, log and port file in a folder the
 * caller names, and talks HTTP to it. start() goes in a fixed order because each step feeds the
 * next: the port file gives baseUrl_, the health check uses it, and the login gives the token_
 * that call() adds to later requests. All requests go through call(), which blocks in a local
 * event loop until the reply is finished or the time is up.
 */
#include "live_service.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTest>

namespace brenmoor::e2e {

namespace {

// Applies to each call separately, not to a whole start().
constexpr int kCallTimeoutMs = 15000;

}  // namespace

// Anything else, such as the undefined value of a failed call, gives an empty array, so a failure
// looks like an empty list here.
QJsonArray rowsOf(const QJsonValue& data) {
    return data.isArray() ? data.toArray()
                          : data.toObject().value(QStringLiteral("data")).toArray();
}

LiveService::~LiveService() {
    stop();
}

bool LiveService::start(const QString& folder, QString* error, const QStringList& extraArguments) {
    // setProcessEnvironment() replaces the whole environment, so the variables are added to a copy
    // of the system's; otherwise the service would start without things like PATH.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FLEET_ADMIN_EMAIL"), Admin::email());
    env.insert(QStringLiteral("FLEET_ADMIN_PASSWORD"), Admin::password());
    env.insert(QStringLiteral("FLEET_ADMIN_NAME"), Admin::name());
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QDir(folder).filePath(QStringLiteral("service.log")));
    // Port 0: the service binds a free port itself and names it in the port file, so two tests
    // started side by side can never race for one port.
    const QString portFile = QDir(folder).filePath(QStringLiteral("service.port"));
    // A file left by an earlier run in the same folder would be taken for the new port at once.
    QFile::remove(portFile);
    process_.start(
        QStringLiteral(FLEET_SERVICE_BINARY),
        QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                    QStringLiteral("--port-file"), portFile, QStringLiteral("--database"),
                    QStringLiteral("sqlite:") + QDir(folder).filePath(QStringLiteral("fleet.db")),
                    QStringLiteral("--today"), testDay().toString(Qt::ISODate)} +
            extraArguments);
    if (!process_.waitForStarted(30000)) {
        *error = process_.errorString();
        return false;
    }
    // A fresh database is migrated before the port opens; the file appears once it listens.
    quint16 port = 0;
    // Also ends the wait when the process has died, so a crash at startup doesn't cost the full
    // minute.
    const bool listening = QTest::qWaitFor(
        [&]() {
            if (process_.state() != QProcess::Running)
                return true;
            QFile file(portFile);
            // A missing, empty or non-numeric file leaves the port at 0, and the next poll reads
            // it again.
            if (file.open(QIODevice::ReadOnly))
                port = static_cast<quint16>(file.readAll().trimmed().toUInt());
            return port != 0;
        },
        60000);
    // A true result isn't enough, since the wait also returns true for a dead process.
    if (!listening || port == 0 || process_.state() != QProcess::Running) {
        *error = QStringLiteral("the service did not come up (see service.log in %1)").arg(folder);
        return false;
    }
    baseUrl_ = QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port));
    // call() leaves this untouched when it times out, so 0 counts as a failed check too.
    int status = 0;
    call("GET", QStringLiteral("/health"), {}, nullptr, &status);
    if (status != 200) {
        *error = QStringLiteral("the service does not answer its health check");
        return false;
    }

    const QJsonObject login{{QStringLiteral("email"), Admin::email()},
                            {QStringLiteral("password"), Admin::password()}};
    // post() has already unwrapped `data`. A refused login gives an undefined value, which turns
    // into an empty object and then an empty token.
    token_ = post(QStringLiteral("/auth/login"), login)
                 .toObject()
                 .value(QStringLiteral("token"))
                 .toString();
    if (token_.isEmpty()) {
        *error = QStringLiteral("the superadmin could not sign in");
        return false;
    }
    return true;
}

// Asks the process to end, and kills it if it is still there after ten seconds. The last wait
// collects a killed process and returns at once for one that has already finished.
void LiveService::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(10000))
        process_.kill();
    process_.waitForFinished(10000);
}

QJsonValue LiveService::get(const QString& pathAndQuery, QByteArray* raw) {
    return call("GET", pathAndQuery, {}, raw);
}

QJsonValue LiveService::post(const QString& path, const QJsonObject& body) {
    return call("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), nullptr);
}

// A failed post passes through as an empty object, and toInteger() then gives 0.
qint64 LiveService::addDriver(const QString& name, const QString& phone) {
    return post(QStringLiteral("/staff"),
                {{QStringLiteral("name"), name},
                 {QStringLiteral("phone_number"), phone},
                 {QStringLiteral("role"), QStringLiteral("driver")},
                 {QStringLiteral("status"), QStringLiteral("active")},
                 {QStringLiteral("employment_date"), QStringLiteral("2023-01-09")},
                 {QStringLiteral("base_salary"), 150000}})
        .toObject()
        .value(QStringLiteral("id"))
        .toInteger();
}

// On a timeout `raw` and `status` stay as they were; on an HTTP error both are filled although the
// result is undefined.
QJsonValue LiveService::call(const QByteArray& verb, const QString& path, const QByteArray& body,
                             QByteArray* raw, int* status) {
    QNetworkAccessManager network;
    // Joined as text, so the path must begin with a slash and may carry a query: "/health" gives
    // ".../api/v1/health".
    QNetworkRequest request(QUrl(baseUrl_.toString() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    if (!token_.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token_.toUtf8());
    QNetworkReply* reply = network.sendCustomRequest(request, verb, body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!finished.wait(kCallTimeoutMs)) {
        reply->abort();
        delete reply;
        return QJsonValue(QJsonValue::Undefined);
    }
    const QByteArray text = reply->readAll();
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Deleted by hand before the local manager, its parent, goes out of scope.
    delete reply;
    if (status)
        *status = code;
    if (raw)
        *raw = text;
    if (code < 200 || code >= 300) {
        if (code != 0)  // 0: not listening yet, while the service starts
            qWarning("%s %s answered %d: %s", verb.constData(), qPrintable(path), code,
                     text.left(400).constData());
        return QJsonValue(QJsonValue::Undefined);
    }
    // A good answer without `data` is undefined as well, which is why the health check goes by the
    // status.
    return QJsonDocument::fromJson(text).object().value(QStringLiteral("data"));
}

}  // namespace brenmoor::e2e
