#pragma once

#include "service/service_client.h"

#include <QJsonObject>
#include <QString>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::screens {

// The fleet register's calls, one operation per service call; the screens never build paths.
class FleetService {
public:
    explicit FleetService(ServiceClient& client) : client_(client) {}

    // Trucks.
    ServiceReply* trucks(const QueryParams& query);
    ServiceReply* createTruck(const QJsonObject& body);
    ServiceReply* updateTruck(qint64 id, const QJsonObject& body);
    ServiceReply* deleteTruck(qint64 id);
    ServiceReply* assignDriver(qint64 truckId, qint64 driverId);
    ServiceReply* exportTrucks();
    ServiceReply* drivers();

    // Truck models and brands; `isActive` is "true", "false" or empty for all.
    ServiceReply* truckModels(const QString& search, const QString& isActive);
    ServiceReply* createTruckModel(const QJsonObject& body);
    ServiceReply* updateTruckModel(qint64 id, const QJsonObject& body);
    ServiceReply* deleteTruckModel(qint64 id);
    ServiceReply* toggleTruckModel(qint64 id);
    ServiceReply* truckBrands(const QString& search, const QString& isActive);
    ServiceReply* createTruckBrand(const QJsonObject& body);
    ServiceReply* updateTruckBrand(qint64 id, const QJsonObject& body);
    ServiceReply* deleteTruckBrand(qint64 id);
    ServiceReply* toggleTruckBrand(qint64 id);

    // Products.
    ServiceReply* products(const QueryParams& query);
    ServiceReply* createProduct(const QJsonObject& body);
    ServiceReply* updateProduct(qint64 id, const QJsonObject& body);
    ServiceReply* deleteProduct(qint64 id);
    ServiceReply* toggleProductStatus(qint64 id);

    // Settings and rate overrides.
    ServiceReply* settings();
    ServiceReply* updateSetting(const QString& key, const QString& value);
    ServiceReply* settingHistory(const QString& key);
    ServiceReply* correctSettingHistory(const QString& key, qint64 entryId,
                                        const QJsonObject& body);
    ServiceReply* rateOverrides();
    ServiceReply* createRateOverride(const QJsonObject& body);
    ServiceReply* updateRateOverride(qint64 id, const QJsonObject& body);
    ServiceReply* rateOverrideHistory(qint64 id);
    ServiceReply* correctRateOverrideHistory(qint64 id, qint64 entryId, const QJsonObject& body);
    ServiceReply* attachBrand(qint64 overrideId, qint64 brandId);
    ServiceReply* detachBrand(qint64 overrideId, qint64 brandId);

private:
    ServiceClient& client_;
};

}  // namespace brenmoor::screens
