/*
 * Gets the text of a failed answer; a body that is no object, or a "message" that is no string,
 * gives an empty one.
 */
#include "service/service_error.h"

namespace brenmoor {

QString ServiceError::message() const {
    const QJsonValue m = body.toObject().value(QLatin1String("message"));
    return m.isString() ? m.toString() : QString();
}

}  // namespace brenmoor
