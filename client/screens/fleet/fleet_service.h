#pragma once

#include "service/service_client.h"

#include <QJsonObject>
#include <QString>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::screens {

// The kinds of fleet record, each a collection of the service with the same calls on it.
enum class FleetRecord { Truck, TruckModel, TruckBrand, Product, RateOverride };

// The fleet register's calls, one operation per service call; the screens never build paths.
class FleetService {
public:
    explicit FleetService(ServiceClient& client) : client_(client) {}

    // The calls every kind of record has.
    ServiceReply* list(FleetRecord kind, const QueryParams& query = {});
    ServiceReply* create(FleetRecord kind, const QJsonObject& body);
    ServiceReply* update(FleetRecord kind, qint64 id, const QJsonObject& body);
    // What an add/edit form sends: create when `id` is 0, else update.
    ServiceReply* save(FleetRecord kind, qint64 id, const QJsonObject& body);
    ServiceReply* remove(FleetRecord kind, qint64 id);
    // Switches a truck model, truck brand or product between active and inactive.
    ServiceReply* toggle(FleetRecord kind, qint64 id);

    // The list filter of truck models and brands; `isActive` is "true", "false" or empty for all.
    static QueryParams activeFilter(const QString& search, const QString& isActive);

    // Trucks.
    ServiceReply* assignDriver(qint64 truckId, qint64 driverId);
    ServiceReply* exportTrucks();
    // The drivers assigned to no truck (the service's staff filter), for the assignment picker.
    ServiceReply* freeDrivers();

    // Settings and rate overrides.
    ServiceReply* settings();
    ServiceReply* updateSetting(const QString& key, const QString& value);
    ServiceReply* settingHistory(const QString& key);
    ServiceReply* correctSettingHistory(const QString& key, qint64 entryId,
                                        const QJsonObject& body);
    ServiceReply* rateOverrideHistory(qint64 id);
    ServiceReply* correctRateOverrideHistory(qint64 id, qint64 entryId, const QJsonObject& body);
    ServiceReply* attachBrand(qint64 overrideId, qint64 brandId);
    ServiceReply* detachBrand(qint64 overrideId, qint64 brandId);

private:
    ServiceClient& client_;
};

}  // namespace brenmoor::screens
