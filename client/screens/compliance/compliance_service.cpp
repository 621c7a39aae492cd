/*
 * Maps each service-compliance action to one call on the shared client: GETs for reading and a
 * POST for recording a service.
 */
#include "screens/compliance/compliance_service.h"

namespace brenmoor::screens {

ServiceReply* ComplianceService::summary() {
    return client_.get(QStringLiteral("/reports/service-compliance/summary"));
}

ServiceReply* ComplianceService::report(const QueryParams& query) {
    return client_.get(QStringLiteral("/reports/service-compliance"), query);
}

// Asks for a binary answer because the body is a file to keep as bytes.
ServiceReply* ComplianceService::exportCsv(const QueryParams& query) {
    return client_.get(QStringLiteral("/reports/service-compliance/export"), query,
                       AnswerType::Binary);
}

// Truck 42 gives /reports/service-compliance/42/record-service.
ServiceReply* ComplianceService::recordService(qint64 truckId, const QJsonObject& body) {
    return client_.post(
        QStringLiteral("/reports/service-compliance/%1/record-service").arg(truckId), body);
}

}  // namespace brenmoor::screens
