#pragma once

#include <QJsonObject>
#include <QString>

#include "service/service_client.h"

namespace brenmoor::frame {

// The spreadsheet imports of the service: one call per kind ("staff", "trucks", "trips"), as a
// preview (nothing written) or the import itself (all rows or none). Copyable.
class ImportService {
public:
    explicit ImportService(ServiceClient& client) : client_(&client) {}

    // `sheet` is {"headings": [...], "rows": [[...]]}; `extra` adds to the query (the class of a
    // staff list).
    ServiceReply* send(const QString& kind, const QJsonObject& sheet, bool dryRun,
                       const QueryParams& extra = {}) const;

private:
    ServiceClient* client_;
};

}  // namespace brenmoor::frame
