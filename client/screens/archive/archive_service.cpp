/*
 * Sends the two archive requests: the list always asks for type "all", and restoring trip 12 posts
 * to /archive/trips/12/restore.
 */
#include "screens/archive/archive_service.h"

#include "service/service_client.h"

namespace brenmoor::screens {

ServiceReply* ArchiveService::list() {
    return client_.get(QStringLiteral("/archive"),
                       {{QStringLiteral("type"), QStringLiteral("all")}});
}

ServiceReply* ArchiveService::restore(const QString& kind, qint64 id) {
    return client_.post(QStringLiteral("/archive/%1/%2/restore").arg(kind).arg(id));
}

}  // namespace brenmoor::screens
