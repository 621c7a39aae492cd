/*
 * Turns each audit request into a GET through the shared service client and hands the pending
 * reply straight back to the caller.
 */
#include "screens/audit/audit_service.h"

namespace brenmoor::screens {

ServiceReply* AuditService::list(const QueryParams& query) {
    return client_.get(QStringLiteral("/audit"), query);
}

ServiceReply* AuditService::history(const QString& kind, qint64 recordId) {
    return client_.get(QStringLiteral("/audit/%1/%2").arg(kind).arg(recordId));
}

ServiceReply* AuditService::verify() {
    return client_.get(QStringLiteral("/audit/verify"));
}

}  // namespace brenmoor::screens
