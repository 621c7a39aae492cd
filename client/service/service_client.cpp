/*
 * Turns calls such as get() and post() into HTTP requests and their answers into the outcome of a
 * ServiceReply. The verbs share one path: send() has buildRequest() supply address and headers,
 * adds method and body, and hands the request to the transport together with a new reply, which
 * the caller gets back at once. When the transport answers, finish() sorts the answer by status
 * and ends that reply. The session is read for its token on the way out and signed out on a 401 on
 * the way back.
 */
#include "service/service_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

#include "service/module_transport.h"
#include "service/service_reply.h"
#include "service/session.h"

#ifndef BRENMOOR_DEFAULT_SERVICE_URL
// Applies when the build defines no address of its own; BRENMOOR_SERVICE_URL still overrides
// either one at run time.
#define BRENMOOR_DEFAULT_SERVICE_URL "http://127.0.0.1:8765/api/v1"
#endif

namespace brenmoor {

namespace {

const QByteArray kJson = QByteArrayLiteral("application/json");

// Written like a browser's encodeURIComponent, with spaces as %20.
QByteArray encodeComponent(const QString& text) {
    // The second argument lists characters to leave as they are. "a b/c*" becomes "a%20b%2Fc*".
    return QUrl::toPercentEncoding(text, QByteArrayLiteral("-_.!~*'()"));
}

QString queryText(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

}  // namespace

ServiceClient::ServiceClient(const QUrl& baseUrl, Session& session, HttpTransport* transport,
                             QObject* parent)
    : QObject(parent), m_baseUrl(baseUrl), m_session(session), m_transport(transport) {
    // m_transport is the pointer that send() uses in both cases; m_ownTransport is set only here
    // and keeps the default transport alive as long as the client.
    if (m_transport == nullptr) {
        m_ownTransport = std::make_unique<ModuleTransport>();
        m_transport = m_ownTransport.get();
    }
}

ServiceClient::~ServiceClient() = default;

QUrl ServiceClient::defaultBaseUrl() {
    const QString fromEnvironment =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("BRENMOOR_SERVICE_URL"));
    // A variable holding only spaces counts as unset, and spaces around an address are cut off.
    if (!fromEnvironment.trimmed().isEmpty())
        return QUrl(fromEnvironment.trimmed());
    return QUrl(QStringLiteral(BRENMOOR_DEFAULT_SERVICE_URL));
}

QUrl ServiceClient::buildUrl(const QString& path, const QueryParams& query) const {
    QString base = m_baseUrl.toString(QUrl::FullyEncoded);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QString relative = path;
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    QUrl url(base + QLatin1Char('/') + relative, QUrl::StrictMode);

    // Starts from a query already written in `path`, so "trucks?page=2" with the parameter limit =
    // 10 ends in "page=2&limit=10".
    QByteArray encoded = url.query(QUrl::FullyEncoded).toLatin1();
    for (const auto& [name, value] : query) {
        if (value.isNull() || !value.isValid())
            continue;
        const QString text = queryText(value);
        // The test is on the text, not on the value: false and 0 become "false" and "0" and are
        // sent.
        if (text.isEmpty())
            continue;
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += encodeComponent(name) + '=' + encodeComponent(text);
    }
    // The text is percent-encoded by now, so it must be set in a mode that reads "%20" as an
    // escape; QUrl::DecodedMode would turn its "%" into "%25".
    if (!encoded.isEmpty())
        url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    return url;
}

// Leaves method, body and hasBody for send() to fill in.
HttpRequest ServiceClient::buildRequest(const QString& path, const QueryParams& query) const {
    HttpRequest request;
    request.url = buildUrl(path, query);
    request.headers.append({QByteArrayLiteral("Content-Type"), kJson});
    request.headers.append({QByteArrayLiteral("Accept"), kJson});
    const QString token = m_session.token();
    // Signed out, the request carries neither token header; otherwise both carry the same "Bearer
    // ..." value.
    if (!token.isEmpty()) {
        const QByteArray bearer = QByteArrayLiteral("Bearer ") + token.toUtf8();
        request.headers.append({QByteArrayLiteral("Authorization"), bearer});
        request.headers.append({QByteArrayLiteral("X-Auth-Token"), bearer});
    }
    return request;
}

ServiceReply* ServiceClient::get(const QString& path, const QueryParams& query, AnswerType answer) {
    // Undefined means "no body" to send(). A default-constructed QJsonValue is null instead, which
    // send() writes as the text "null".
    return send(QByteArrayLiteral("GET"), path, QJsonValue(QJsonValue::Undefined), query, answer);
}

ServiceReply* ServiceClient::post(const QString& path, const QJsonValue& body,
                                  const QueryParams& query, AnswerType answer) {
    return send(QByteArrayLiteral("POST"), path, body, query, answer);
}

ServiceReply* ServiceClient::put(const QString& path, const QJsonValue& body,
                                 const QueryParams& query, AnswerType answer) {
    return send(QByteArrayLiteral("PUT"), path, body, query, answer);
}

ServiceReply* ServiceClient::patch(const QString& path, const QJsonValue& body,
                                   const QueryParams& query, AnswerType answer) {
    return send(QByteArrayLiteral("PATCH"), path, body, query, answer);
}

ServiceReply* ServiceClient::del(const QString& path, const QueryParams& query, AnswerType answer) {
    return send(QByteArrayLiteral("DELETE"), path, QJsonValue(QJsonValue::Undefined), query,
                answer);
}

ServiceReply* ServiceClient::send(const QByteArray& method, const QString& path,
                                  const QJsonValue& body, const QueryParams& query,
                                  AnswerType answer) {
    HttpRequest request = buildRequest(path, query);
    request.method = method;
    // QJsonDocument holds only an object or an array at its top level, so a plain value is wrapped
    // in an array and the brackets are cut off again: null is written as "[null]" and goes out as
    // "null". An undefined value leaves the payload empty.
    QByteArray& payload = request.body;
    if (body.isObject())
        payload = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    else if (body.isArray())
        payload = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    else if (!body.isUndefined())
        payload = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact).mid(1).chopped(1);

    // False only for a GET or DELETE with an empty payload; a POST, PUT or PATCH counts as having
    // a body even when it is empty.
    request.hasBody = !(payload.isEmpty() && (method == "GET" || method == "DELETE"));

    // The client is the parent, so replies still pending are destroyed with it. As the client is
    // also the receiver given to the transport, finish() is not called for them afterwards.
    auto* result = new ServiceReply(this);
    m_transport->send(request, this, [this, result, answer](const HttpAnswer& reply) {
        finish(reply, result, answer);
    });
    return result;
}

void ServiceClient::finish(const HttpAnswer& reply, ServiceReply* result, AnswerType answer) {
    const int status = reply.status;
    const QByteArray& bytes = reply.body;

    // Whatever lies outside 200 to 299 is a failure, including status 0, where no answer came.
    if (status >= 200 && status < 300) {
        ServiceResponse response;
        response.status = status;
        response.bytes = bytes;
        if (answer == AnswerType::Json) {
            // An empty or non-JSON body leaves the envelope undefined, as a browser client would.
            const QJsonDocument doc = QJsonDocument::fromJson(bytes);
            if (doc.isObject())
                response.body = doc.object();
            else if (doc.isArray())
                response.body = doc.array();
        }
        result->succeed(response);
        return;
    }

    ServiceError error;
    error.status = status;
    error.rawBody = bytes;
    error.networkError = reply.networkError;
    error.networkErrorText = reply.networkErrorText;
    // Parsed whatever AnswerType was asked for, so a failed binary export still yields the
    // service's "message".
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isObject())
        error.body = doc.object();
    else if (doc.isArray())
        error.body = doc.array();

    if (status == 401) {
        // The session ends before anyone hears of the failure, so that nothing runs with the
        // dead token; the caller's failure handling still runs, then the application reloads.
        m_session.signOut();
        // Handlers whose context lives in this thread run inside fail(), so they are done before
        // unauthorized() goes out.
        result->fail(error);
        emit unauthorized();
        return;
    }
    result->fail(error);
}

}  // namespace brenmoor
