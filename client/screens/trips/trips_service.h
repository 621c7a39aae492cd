#pragma once

#include "service/service_client.h"

#include <QDate>
#include <QJsonObject>
#include <QStringList>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::screens {

// The cache keys' heads of every result that shows trips: a change to a trip marks them all
// stale, the dashboard's figures included.
const QStringList& tripResources();

// The trip calls of the fleet service, one operation per call; the screens never build paths.
class TripsService {
public:
    explicit TripsService(ServiceClient& client) : client_(client) {}

    // The page object of trips with the answer's `meta.applicable_rate` and
    // `meta.override_rates` copied into it, so one cached result holds everything the list shows.
    ServiceReply* list(const QueryParams& query);
    ServiceReply* create(const QJsonObject& body);
    ServiceReply* update(qint64 id, const QJsonObject& body);
    // Create when `id` is 0, else update.
    ServiceReply* save(qint64 id, const QJsonObject& body);
    ServiceReply* remove(qint64 id);
    ServiceReply* setCodStatus(qint64 id, const QString& codStatus);
    ServiceReply* setDeliveryStatus(qint64 id, const QString& status);
    ServiceReply* updateTracking(qint64 id, const QJsonObject& fields);
    ServiceReply* recalculateRates(const QDate& start, const QDate& end);
    // The CSV file itself.
    ServiceReply* exportCsv(const QueryParams& query);
    ServiceReply* report(const QDate& start, const QDate& end);

    // Start and end of a period as the calls take them.
    static QueryParams period(const QDate& start, const QDate& end);

private:
    ServiceClient& client_;
};

}  // namespace brenmoor::screens
