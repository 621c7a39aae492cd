// The network module: Qt Network, with the Kerberos and proxy libraries it links, is loaded with
// the program's first request instead of at start-up.
#include "qt_http_transport.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkInformation>
#include <QNetworkReply>

namespace brenmoor {

namespace {

// A cookie jar that neither keeps nor hands out cookies.
class NoCookies : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

}  // namespace

QtHttpTransport::QtHttpTransport() {
    network_.setCookieJar(new NoCookies(&network_));
    network_.setTransferTimeout(0);
}

QNetworkRequest QtHttpTransport::networkRequest(const HttpRequest& request) {
    QNetworkRequest out(request.url);
    for (const auto& [name, value] : request.headers)
        out.setRawHeader(name, value);
    out.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    out.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    out.setTransferTimeout(0);
    return out;
}

void QtHttpTransport::send(const HttpRequest& request, QObject* receiver, Done done) {
    const QNetworkRequest out = networkRequest(request);
    QNetworkReply* reply = request.hasBody
                               ? network_.sendCustomRequest(out, request.method, request.body)
                               : network_.sendCustomRequest(out, request.method);
    QObject::connect(reply, &QNetworkReply::finished, receiver, [reply, done = std::move(done)] {
        reply->deleteLater();
        HttpAnswer answer;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        answer.status = status.isValid() ? status.toInt() : 0;
        answer.body = reply->readAll();
        answer.networkError = static_cast<int>(reply->error());
        answer.networkErrorText = reply->errorString();
        done(answer);
    });
}

}  // namespace brenmoor

extern "C" Q_DECL_EXPORT brenmoor::HttpTransport* brenmoor_make_http_transport() {
    return new brenmoor::QtHttpTransport;
}

// Calls `online` whenever the system reports the network reachable again, for as long as
// `context` lives. False when the system offers no reachability backend.
extern "C" Q_DECL_EXPORT bool brenmoor_watch_reachability(QObject* context,
                                                          const std::function<void()>& online) {
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return false;
    QObject::connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged,
                     context, [online](QNetworkInformation::Reachability reachability) {
                         if (reachability == QNetworkInformation::Reachability::Online)
                             online();
                     });
    return true;
}
