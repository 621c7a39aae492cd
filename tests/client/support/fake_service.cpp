/*
 * Answers HTTP on the loopback address with whatever the installed handler returns. Incoming bytes
 * gather in a property on their own socket until head and body are complete; then the request is
 * recorded, handed to the handler, answered, and the connection closed. Everything runs from
 * socket signals, so the caller's event loop must be turning.
 */
#include "fake_service.h"

#include <QTcpSocket>

namespace brenmoor::test {

namespace {

QByteArray reasonFor(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 422:
            return "Unprocessable Content";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

FakeService::FakeService(QObject* parent) : QObject(parent) {
    // Until setHandler is called, each request gets the default reply: 200 with an empty object.
    m_handler = [](const Request&) { return Reply{}; };
    // Port 0 lets the system choose a free one, which baseUrl reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl FakeService::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(m_server.serverPort()));
}

void FakeService::serve(QTcpSocket* socket) {
    // Wait until the head and the whole body are in.
    QByteArray data = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", data);
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    // The head is still incomplete; the next readyRead tries again with the bytes kept.
    if (headEnd < 0)
        return;
    Request request;
    // Splitting at the line feed leaves a carriage return, which trimmed() removes.
    const QList<QByteArray> lines = data.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(),
                                   line.mid(colon + 1).trimmed());
    }
    // No header means no body. The 4 below is the blank line's two CR LF pairs.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (data.size() < headEnd + 4 + length)
        return;
    request.body = data.mid(headEnd + 4, length);
    socket->setProperty("buffer", QByteArray());
    m_requests.append(request);

    const Reply reply = m_handler(request);
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonFor(reply.status) + "\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const QByteArray& header : reply.extraHeaders)
        out += header + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += reply.body;
    socket->write(out);
    // Closes only after the pending bytes are written.
    socket->disconnectFromHost();
}

}  // namespace brenmoor::test
