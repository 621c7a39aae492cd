#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>

namespace brenmoor::test {

// A tiny HTTP/1.1 server on a free loopback port that answers every request with the handler's
// reply and remembers what it received. Good enough for the client's own requests.
class FakeService : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray target;                     // path and query as sent
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };
    struct Reply {
        int status = 200;
        QByteArray body = "{}";
        QByteArray contentType = "application/json";
        QList<QByteArray> extraHeaders = {};  // whole header lines, "Name: value"
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit FakeService(QObject* parent = nullptr);

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Base address in the service's form: http://127.0.0.1:<port>/api/v1
    QUrl baseUrl() const;
    const QList<Request>& requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    Handler m_handler;
    QList<Request> m_requests;
};

}  // namespace brenmoor::test
