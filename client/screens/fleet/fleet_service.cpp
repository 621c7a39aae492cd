#include "screens/fleet/fleet_service.h"

#include <QUrl>

namespace brenmoor::screens {

namespace {

QString idPath(const char* resource, qint64 id, const char* tail = "") {
    return QStringLiteral("/%1/%2%3").arg(QLatin1String(resource)).arg(id).arg(QLatin1String(tail));
}

// A setting key comes from the service's own list, but it still goes into a path: encode it.
QString keyPath(const QString& key) {
    return QString::fromLatin1(QUrl::toPercentEncoding(key));
}

QueryParams activeQuery(const QString& search, const QString& isActive) {
    return {{QStringLiteral("search"), search}, {QStringLiteral("is_active"), isActive}};
}

}  // namespace

ServiceReply* FleetService::trucks(const QueryParams& query) {
    return client_.get(QStringLiteral("/trucks"), query);
}
ServiceReply* FleetService::createTruck(const QJsonObject& body) {
    return client_.post(QStringLiteral("/trucks"), body);
}
ServiceReply* FleetService::updateTruck(qint64 id, const QJsonObject& body) {
    return client_.put(idPath("trucks", id), body);
}
ServiceReply* FleetService::deleteTruck(qint64 id) {
    return client_.del(idPath("trucks", id));
}
ServiceReply* FleetService::assignDriver(qint64 truckId, qint64 driverId) {
    return client_.post(idPath("trucks", truckId, "/assign-driver"),
                        QJsonObject{{QStringLiteral("driver_id"), driverId}});
}
ServiceReply* FleetService::exportTrucks() {
    return client_.get(QStringLiteral("/trucks/export"), {}, AnswerType::Binary);
}
ServiceReply* FleetService::drivers() {
    return client_.get(
        QStringLiteral("/staff"),
        {{QStringLiteral("role"), QStringLiteral("driver")}, {QStringLiteral("per_page"), 200}});
}

ServiceReply* FleetService::truckModels(const QString& search, const QString& isActive) {
    return client_.get(QStringLiteral("/truck-models"), activeQuery(search, isActive));
}
ServiceReply* FleetService::createTruckModel(const QJsonObject& body) {
    return client_.post(QStringLiteral("/truck-models"), body);
}
ServiceReply* FleetService::updateTruckModel(qint64 id, const QJsonObject& body) {
    return client_.put(idPath("truck-models", id), body);
}
ServiceReply* FleetService::deleteTruckModel(qint64 id) {
    return client_.del(idPath("truck-models", id));
}
ServiceReply* FleetService::toggleTruckModel(qint64 id) {
    return client_.patch(idPath("truck-models", id, "/toggle"));
}
ServiceReply* FleetService::truckBrands(const QString& search, const QString& isActive) {
    return client_.get(QStringLiteral("/truck-brands"), activeQuery(search, isActive));
}
ServiceReply* FleetService::createTruckBrand(const QJsonObject& body) {
    return client_.post(QStringLiteral("/truck-brands"), body);
}
ServiceReply* FleetService::updateTruckBrand(qint64 id, const QJsonObject& body) {
    return client_.put(idPath("truck-brands", id), body);
}
ServiceReply* FleetService::deleteTruckBrand(qint64 id) {
    return client_.del(idPath("truck-brands", id));
}
ServiceReply* FleetService::toggleTruckBrand(qint64 id) {
    return client_.patch(idPath("truck-brands", id, "/toggle"));
}

ServiceReply* FleetService::products(const QueryParams& query) {
    return client_.get(QStringLiteral("/products"), query);
}
ServiceReply* FleetService::createProduct(const QJsonObject& body) {
    return client_.post(QStringLiteral("/products"), body);
}
ServiceReply* FleetService::updateProduct(qint64 id, const QJsonObject& body) {
    return client_.put(idPath("products", id), body);
}
ServiceReply* FleetService::deleteProduct(qint64 id) {
    return client_.del(idPath("products", id));
}
ServiceReply* FleetService::toggleProductStatus(qint64 id) {
    return client_.patch(idPath("products", id, "/toggle-status"));
}

ServiceReply* FleetService::settings() {
    return client_.get(QStringLiteral("/settings"));
}
ServiceReply* FleetService::updateSetting(const QString& key, const QString& value) {
    return client_.put(QStringLiteral("/settings/") + keyPath(key),
                       QJsonObject{{QStringLiteral("value"), value}});
}
ServiceReply* FleetService::settingHistory(const QString& key) {
    return client_.get(QStringLiteral("/settings/%1/history").arg(keyPath(key)));
}
ServiceReply* FleetService::correctSettingHistory(const QString& key, qint64 entryId,
                                                  const QJsonObject& body) {
    return client_.put(QStringLiteral("/settings/%1/history/%2").arg(keyPath(key)).arg(entryId),
                       body);
}
ServiceReply* FleetService::rateOverrides() {
    return client_.get(QStringLiteral("/rate-overrides"));
}
ServiceReply* FleetService::createRateOverride(const QJsonObject& body) {
    return client_.post(QStringLiteral("/rate-overrides"), body);
}
ServiceReply* FleetService::updateRateOverride(qint64 id, const QJsonObject& body) {
    return client_.put(idPath("rate-overrides", id), body);
}
ServiceReply* FleetService::rateOverrideHistory(qint64 id) {
    return client_.get(idPath("rate-overrides", id, "/history"));
}
ServiceReply* FleetService::correctRateOverrideHistory(qint64 id, qint64 entryId,
                                                       const QJsonObject& body) {
    return client_.put(QStringLiteral("/rate-overrides/%1/history/%2").arg(id).arg(entryId), body);
}
ServiceReply* FleetService::attachBrand(qint64 overrideId, qint64 brandId) {
    return client_.post(idPath("rate-overrides", overrideId, "/attach-brand"),
                        QJsonObject{{QStringLiteral("truck_brand_id"), brandId}});
}
ServiceReply* FleetService::detachBrand(qint64 overrideId, qint64 brandId) {
    return client_.del(
        QStringLiteral("/rate-overrides/%1/detach-brand/%2").arg(overrideId).arg(brandId));
}

}  // namespace brenmoor::screens
