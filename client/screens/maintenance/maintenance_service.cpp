/*
 * Turns each call into one request on the shared client and returns the reply at once, so handling
 * the result is left to the caller. Log records and off-road reasons each have a collection path,
 * and a single entry is reached by adding its id.
 */
#include "screens/maintenance/maintenance_service.h"

namespace brenmoor::screens {

namespace {
// Builds the path of one entry: "/off-road-reasons" and 7 give "/off-road-reasons/7".
QString one(const char* path, qint64 id) {
    return QStringLiteral("%1/%2").arg(QLatin1String(path)).arg(id);
}
}  // namespace

ServiceReply* MaintenanceService::records(const QueryParams& query) {
    return client_.get(QStringLiteral("/truck-maintenance"), query);
}

ServiceReply* MaintenanceService::saveRecord(qint64 id, const QJsonObject& body) {
    return id == 0 ? client_.post(QStringLiteral("/truck-maintenance"), body)
                   : client_.put(one("/truck-maintenance", id), body);
}

ServiceReply* MaintenanceService::removeRecord(qint64 id) {
    return client_.del(one("/truck-maintenance", id));
}

ServiceReply* MaintenanceService::reasons() {
    return client_.get(QStringLiteral("/off-road-reasons"));
}

ServiceReply* MaintenanceService::saveReason(qint64 id, const QJsonObject& body) {
    return id == 0 ? client_.post(QStringLiteral("/off-road-reasons"), body)
                   : client_.put(one("/off-road-reasons", id), body);
}

ServiceReply* MaintenanceService::removeReason(qint64 id) {
    return client_.del(one("/off-road-reasons", id));
}

// Sends only the id and no wanted state, so the caller cannot choose on or off through this call.
ServiceReply* MaintenanceService::toggleReason(qint64 id) {
    return client_.patch(one("/off-road-reasons", id) + QStringLiteral("/toggle"));
}

ServiceReply* MaintenanceService::trucks() {
    // The register pages by 50; the picker needs every truck, so it asks for the largest page.
    return client_.get(QStringLiteral("/trucks"), {{QStringLiteral("per_page"), 500}});
}

}  // namespace brenmoor::screens
