#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include "service/http_transport.h"

namespace brenmoor {

// HTTP through Qt Network, without cookies: requests carry no credentials but the token
// headers the service client writes. Answers compressed by the service are inflated here.
class QtHttpTransport final : public HttpTransport {
public:
    QtHttpTransport();

    void send(const HttpRequest& request, QObject* receiver, Done done) override;

    // The Qt request for `request`, as sent.
    static QNetworkRequest networkRequest(const HttpRequest& request);

private:
    QNetworkAccessManager network_;
};

}  // namespace brenmoor
