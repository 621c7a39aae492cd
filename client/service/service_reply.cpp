/*
 * Keeps the outcome of one call and brings it to handlers, whether they were attached before or
 * after the end. then(), thenBytes() and finally() wrap their handlers and go through
 * thenResponse(), which connects them to the signals or, once an outcome is stored, queues them.
 * succeed() and fail() store the outcome first, then emit, then schedule deletion.
 */
#include "service/service_reply.h"

#include <QMetaObject>

namespace brenmoor {

ServiceReply::ServiceReply(QObject* parent) : QObject(parent) {}

ServiceReply* ServiceReply::thenResponse(const QObject* context, ResponseHandler onResponse,
                                         ErrorHandler onError) {
    // The outcome is copied into the queued call because this object may already be deleted when
    // that call runs.
    if (isFinished()) {
        // Already over: run the handler on the next turn of the event loop, as if just finished.
        QMetaObject::invokeMethod(
            const_cast<QObject*>(context),
            [response = m_response, error = m_error, onResponse, onError] {
                if (response && onResponse)
                    onResponse(*response);
                else if (error && onError)
                    onError(*error);
            },
            Qt::QueuedConnection);
        return this;
    }
    if (onResponse)
        connect(this, &ServiceReply::succeeded, context, std::move(onResponse));
    if (onError)
        connect(this, &ServiceReply::failed, context, std::move(onError));
    return this;
}

ServiceReply* ServiceReply::then(const QObject* context, DataHandler onData, ErrorHandler onError) {
    ResponseHandler handler;
    // An empty `onData` leaves `handler` empty too, so thenResponse() attaches nothing for
    // success.
    if (onData)
        handler = [onData = std::move(onData)](const ServiceResponse& r) { onData(r.data()); };
    return thenResponse(context, std::move(handler), std::move(onError));
}

ServiceReply* ServiceReply::thenBytes(const QObject* context, BytesHandler onBytes,
                                      ErrorHandler onError) {
    ResponseHandler handler;
    if (onBytes)
        handler = [onBytes = std::move(onBytes)](const ServiceResponse& r) { onBytes(r.bytes); };
    return thenResponse(context, std::move(handler), std::move(onError));
}

// One of the two wrappers runs, since a reply has one outcome. `onFinished` is called without a
// test, so it must hold a function.
ServiceReply* ServiceReply::finally(const QObject* context, std::function<void()> onFinished) {
    return thenResponse(
        context, [onFinished](const ServiceResponse&) { onFinished(); },
        [onFinished](const ServiceError&) { onFinished(); });
}

void ServiceReply::succeed(const ServiceResponse& response) {
    if (isFinished())
        return;
    // Stored before the signals, so isFinished() is already true inside the handlers, and one
    // attached from there takes the queued path instead of joining the running emission.
    m_response = response;
    emit succeeded(response);
    emit finished();
    deleteLater();
}

void ServiceReply::fail(const ServiceError& error) {
    if (isFinished())
        return;
    // With the error stored, any later succeed() or fail() returns at its first test.
    m_error = error;
    emit failed(error);
    emit finished();
    deleteLater();
}

}  // namespace brenmoor
