#pragma once

#include "service/service_client.h"

#include <QJsonObject>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::screens {

// The staff calls of the fleet service, one operation per call.
class StaffService {
public:
    explicit StaffService(ServiceClient& client) : client_(client) {}

    // `query`: search, status, role, assigned, page, per_page; empty values are left out.
    ServiceReply* getAll(const QueryParams& query);
    ServiceReply* create(const QJsonObject& body);
    ServiceReply* update(qint64 id, const QJsonObject& body);
    ServiceReply* remove(qint64 id);
    ServiceReply* statusHistory(qint64 id);
    ServiceReply* truckHistory(qint64 id);
    // The CSV files; `role` empty exports every type.
    ServiceReply* exportList(const QString& role);
    ServiceReply* exportBiodata(const QString& role);

private:
    ServiceClient& client_;
};

}  // namespace brenmoor::screens
