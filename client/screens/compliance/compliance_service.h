#pragma once

#include "service/service_client.h"

#include <QJsonObject>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::screens {

// The service-compliance calls of the reports service; the screen never builds paths.
class ComplianceService {
public:
    explicit ComplianceService(ServiceClient& client) : client_(client) {}

    ServiceReply* summary();
    // One page of the filtered list (the service's own page size).
    ServiceReply* report(const QueryParams& query);
    // The CSV file of the filtered list, as bytes.
    ServiceReply* exportCsv(const QueryParams& query);
    ServiceReply* recordService(qint64 truckId, const QJsonObject& body);

private:
    ServiceClient& client_;
};

}  // namespace brenmoor::screens
