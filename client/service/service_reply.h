#pragma once

#include <QObject>

#include <functional>
#include <optional>

#include "service/service_error.h"

namespace brenmoor {

// The pending result of one service call. It ends exactly once, with succeeded() or failed(),
// and deletes itself afterwards. Attach handlers right after starting the call:
//
//   auth.login(email, password)->then(this,
//       [this](const QJsonValue& data) { ... },
//       [this](const ServiceError& error) { ... });
//
// Handlers run in `context`'s thread and are dropped when `context` is destroyed first (a screen
// that is gone gets no answers).
class ServiceReply : public QObject {
    Q_OBJECT
public:
    using DataHandler = std::function<void(const QJsonValue& data)>;
    using ResponseHandler = std::function<void(const ServiceResponse& response)>;
    using BytesHandler = std::function<void(const QByteArray& bytes)>;
    using ErrorHandler = std::function<void(const ServiceError& error)>;

    explicit ServiceReply(QObject* parent = nullptr);

    // On success hands over the envelope's "data" member.
    ServiceReply* then(const QObject* context, DataHandler onData, ErrorHandler onError = {});
    // On success hands over the whole answer (envelope with "meta", status, raw body).
    ServiceReply* thenResponse(const QObject* context, ResponseHandler onResponse,
                               ErrorHandler onError = {});
    // For binary answers: hands over the file.
    ServiceReply* thenBytes(const QObject* context, BytesHandler onBytes,
                            ErrorHandler onError = {});
    // Runs after either outcome.
    ServiceReply* finally(const QObject* context, std::function<void()> onFinished);

    bool isFinished() const { return m_response.has_value() || m_error.has_value(); }
    const std::optional<ServiceResponse>& response() const { return m_response; }
    const std::optional<ServiceError>& error() const { return m_error; }

    // Used by the client to end the call.
    void succeed(const ServiceResponse& response);
    void fail(const ServiceError& error);

signals:
    void succeeded(const brenmoor::ServiceResponse& response);
    void failed(const brenmoor::ServiceError& error);
    void finished();

private:
    std::optional<ServiceResponse> m_response;
    std::optional<ServiceError> m_error;
};

}  // namespace brenmoor
