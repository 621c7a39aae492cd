#pragma once

#include "service/service_client.h"

#include <QJsonObject>
#include <QStringList>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::screens {

// The cache keys' heads of every result that shows breakage figures: a saved row marks them
// all stale, so the reports read the new entry.
const QStringList& breakageResources();

// The breakage calls of the fleet service, one operation per call; the screens never build paths.
class BreakagesService {
public:
    explicit BreakagesService(ServiceClient& client) : client_(client) {}

    // `trips`: one row per trip product of the ISO week.
    ServiceReply* weekly(int week, int year);
    // Creates or replaces the entry of the trip's product named in `body`.
    ServiceReply* save(qint64 tripId, const QJsonObject& body);
    // The product list, whose prices value the rows.
    ServiceReply* products();
    ServiceReply* reportWeeks();
    ServiceReply* weeklyReport(int week, int year);
    ServiceReply* monthlyReport(int month, int year);

private:
    ServiceClient& client_;
};

}  // namespace brenmoor::screens
