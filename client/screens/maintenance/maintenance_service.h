#pragma once

#include "service/service_client.h"

#include <QJsonObject>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::screens {

// The calls of the Maintenance Management screen; the screen never builds paths.
class MaintenanceService {
public:
    explicit MaintenanceService(ServiceClient& client) : client_(client) {}

    ServiceReply* records(const QueryParams& query = {});
    // Create when `id` is 0, else update.
    ServiceReply* saveRecord(qint64 id, const QJsonObject& body);
    ServiceReply* removeRecord(qint64 id);

    ServiceReply* reasons();
    ServiceReply* saveReason(qint64 id, const QJsonObject& body);
    ServiceReply* removeReason(qint64 id);
    ServiceReply* toggleReason(qint64 id);

    // The truck choices of the record form.
    ServiceReply* trucks();

private:
    ServiceClient& client_;
};

}  // namespace brenmoor::screens
