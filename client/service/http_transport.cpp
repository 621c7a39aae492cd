/*
 * Searches the header list in order, so the first of several equal names wins.
 */
#include "service/http_transport.h"

namespace brenmoor {

QByteArray HttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

}  // namespace brenmoor
