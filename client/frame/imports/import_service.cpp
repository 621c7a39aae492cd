/*
 * Turns one import call into a POST to the path of its kind, with dry_run written out after the
 * caller's own query parameters.
 */
#include "frame/imports/import_service.h"

namespace brenmoor::frame {

ServiceReply* ImportService::send(const QString& kind, const QJsonObject& sheet, bool dryRun,
                                  const QueryParams& extra) const {
    QueryParams query = extra;
    query.append(
        {QStringLiteral("dry_run"), dryRun ? QStringLiteral("true") : QStringLiteral("false")});
    return client_->post(QStringLiteral("imports/") + kind, sheet, query);
}

}  // namespace brenmoor::frame
