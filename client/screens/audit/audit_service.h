#pragma once

#include "service/service_client.h"

#include <QString>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::screens {

// The audit trail's calls: a filtered page of entries, a record's history and the chain check.
class AuditService {
public:
    explicit AuditService(ServiceClient& client) : client_(client) {}

    ServiceReply* list(const QueryParams& query);
    ServiceReply* history(const QString& kind, qint64 recordId);
    ServiceReply* verify();

private:
    ServiceClient& client_;
};

}  // namespace brenmoor::screens
