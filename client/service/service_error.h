#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace brenmoor {

// A successful (2xx) answer.
struct ServiceResponse {
    int status = 0;
    QJsonValue body;   // the parsed envelope; undefined for binary answers or an empty body
    QByteArray bytes;  // the raw body (the file itself for binary answers)

    // The envelope's "data" member: what a service object hands to its screen.
    QJsonValue data() const { return body.toObject().value(QLatin1String("data")); }
    QJsonObject meta() const { return body.toObject().value(QLatin1String("meta")).toObject(); }
};

// A failed call: an error status, or no answer at all (status 0).
struct ServiceError {
    int status = 0;
    QJsonValue body;     // the parsed answer body; undefined when there was none or it was no JSON
    QByteArray rawBody;  // the body as received (keeps the order of "errors" members)
    int networkError = 0;  // the transport's error code (see HttpAnswer), 0 for none
    QString networkErrorText;

    bool hasAnswer() const { return status != 0; }
    QString message() const;  // the body's "message", empty when absent
};

}  // namespace brenmoor
