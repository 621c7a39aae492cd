#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

class QObject;

namespace brenmoor {

// One request as the service client writes it: the transport adds only what HTTP itself needs.
struct HttpRequest {
    QByteArray method;
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // GET and DELETE calls without a body go out without one (no Content-Length: 0).
    bool hasBody = false;

    // The value of header `name` (compared without case), empty when it was not set.
    QByteArray header(const QByteArray& name) const;
};

// What came back: a status and body, or no answer at all (status 0) with the transport's reason.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    int networkError = 0;  // the transport's own error code; 0 when there was none
    QString networkErrorText;
};

// Carries requests to the service. The program's transport is the network module
// (client/modules/network), loaded with the first request, so Qt Network and the Kerberos and
// proxy libraries behind it stay out of start-up.
class HttpTransport {
public:
    using Done = std::function<void(const HttpAnswer&)>;

    HttpTransport() = default;
    virtual ~HttpTransport() = default;
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Sends `request`; `done` runs once, later, on `receiver`'s thread, and never once
    // `receiver` is gone.
    virtual void send(const HttpRequest& request, QObject* receiver, Done done) = 0;
};

// The network module's entry points.
using MakeHttpTransport = HttpTransport* (*)();
using WatchReachability = bool (*)(QObject* context, const std::function<void()>& online);

}  // namespace brenmoor
