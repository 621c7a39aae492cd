#pragma once

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>

#include "service/http_transport.h"

namespace brenmoor {

class ServiceReply;
class Session;

// Query parameters in the order they are written. A parameter whose value is null, invalid or
// an empty text is left out, so screens can pass their filters as they stand.
using QueryParams = QList<QPair<QString, QVariant>>;

enum class AnswerType {
    Json,    // the envelope, parsed
    Binary,  // a file made by the service (exports), handed over unchanged
};

// The one client of the fleet service. It keeps no state of its own: the token is read from the
// session when each request is built. Every call ends in its ServiceReply; an HTTP 401 answer to
// any call first signs the session out, then fails the call, then emits unauthorized() (the
// application answers by loading /login as a new document).
class ServiceClient : public QObject {
    Q_OBJECT
public:
    // `transport` may be given by tests (it must outlive the client); by default the client
    // sends through the network module.
    ServiceClient(const QUrl& baseUrl, Session& session, HttpTransport* transport = nullptr,
                  QObject* parent = nullptr);
    ~ServiceClient() override;

    // BRENMOOR_SERVICE_URL when set, else the address built into the program.
    static QUrl defaultBaseUrl();

    QUrl baseUrl() const { return m_baseUrl; }
    // The base address and `path` joined by exactly one "/", plus the query.
    QUrl buildUrl(const QString& path, const QueryParams& query = {}) const;
    // The complete request: address, default headers, token headers when signed in.
    HttpRequest buildRequest(const QString& path, const QueryParams& query = {}) const;

    ServiceReply* get(const QString& path, const QueryParams& query = {},
                      AnswerType answer = AnswerType::Json);
    ServiceReply* post(const QString& path, const QJsonValue& body = {},
                       const QueryParams& query = {}, AnswerType answer = AnswerType::Json);
    ServiceReply* put(const QString& path, const QJsonValue& body = {},
                      const QueryParams& query = {}, AnswerType answer = AnswerType::Json);
    ServiceReply* patch(const QString& path, const QJsonValue& body = {},
                        const QueryParams& query = {}, AnswerType answer = AnswerType::Json);
    ServiceReply* del(const QString& path, const QueryParams& query = {},
                      AnswerType answer = AnswerType::Json);

signals:
    void unauthorized();

private:
    ServiceReply* send(const QByteArray& method, const QString& path, const QJsonValue& body,
                       const QueryParams& query, AnswerType answer);
    void finish(const HttpAnswer& reply, ServiceReply* result, AnswerType answer);

    QUrl m_baseUrl;
    Session& m_session;
    std::unique_ptr<HttpTransport> m_ownTransport;
    HttpTransport* m_transport;
};

}  // namespace brenmoor
