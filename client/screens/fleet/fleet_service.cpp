/*
 * Translates operations on trucks, models, brands, products, rate overrides and settings into HTTP
 * calls. Record kinds share one route: collectionOf() gives the path names, collectionPath() and
 * recordPath() build the paths from them, and the generic methods choose the verb. Settings are
 * addressed by text key instead of id, so they go through keyPath(). Each method returns the
 * client's reply object straight away without looking at the answer.
 */
#include "screens/fleet/fleet_service.h"

#include <QUrl>

namespace brenmoor::screens {

namespace {

// Both pointers refer to string literals, which live as long as the program, so copies of this
// struct own nothing.
struct Collection {
    const char* path;
    const char* toggle;  // the path under a record that flips is_active; none for the others
};

// The switch has no default, so a compiler can warn when a new FleetRecord value lacks a case. A
// new kind needs its path here before the generic methods can serve it.
Collection collectionOf(FleetRecord kind) {
    switch (kind) {
        case FleetRecord::Truck:
            return {"trucks", nullptr};
        case FleetRecord::TruckModel:
            return {"truck-models", "/toggle"};
        case FleetRecord::TruckBrand:
            return {"truck-brands", "/toggle"};
        case FleetRecord::Product:
            return {"products", "/toggle-status"};
        case FleetRecord::RateOverride:
            return {"rate-overrides", nullptr};
    }
    // Reached only by a value outside the listed cases; it gives an empty path name.
    return {"", nullptr};
}

QString collectionPath(FleetRecord kind) {
    return QLatin1Char('/') + QLatin1String(collectionOf(kind).path);
}

// The tail must bring its own leading slash: Truck, 7 and "/assign-driver" give
// /trucks/7/assign-driver, and no tail gives /trucks/7.
QString recordPath(FleetRecord kind, qint64 id, const char* tail = "") {
    return QStringLiteral("%1/%2%3").arg(collectionPath(kind)).arg(id).arg(QLatin1String(tail));
}

// A setting key comes from the service's own list, but it still goes into a path: encode it.
QString keyPath(const QString& key) {
    // The encoded form is plain ASCII, so fromLatin1 loses nothing. A "/" in the key becomes %2F
    // and can't start a new path segment.
    return QString::fromLatin1(QUrl::toPercentEncoding(key));
}

}  // namespace

ServiceReply* FleetService::list(FleetRecord kind, const QueryParams& query) {
    return client_.get(collectionPath(kind), query);
}
ServiceReply* FleetService::create(FleetRecord kind, const QJsonObject& body) {
    return client_.post(collectionPath(kind), body);
}
ServiceReply* FleetService::update(FleetRecord kind, qint64 id, const QJsonObject& body) {
    return client_.put(recordPath(kind, id), body);
}
// An id of 0 marks a record not yet stored and creates it with a POST; any other id updates that
// record with a PUT.
ServiceReply* FleetService::save(FleetRecord kind, qint64 id, const QJsonObject& body) {
    return id == 0 ? create(kind, body) : update(kind, id, body);
}
ServiceReply* FleetService::remove(FleetRecord kind, qint64 id) {
    return client_.del(recordPath(kind, id));
}
ServiceReply* FleetService::toggle(FleetRecord kind, qint64 id) {
    const char* tail = collectionOf(kind).toggle;
    // Call this only for kinds with a toggle path, which are models, brands and products.
    // TruckModel 7 gives PATCH /truck-models/7/toggle. The assertion is active in debug builds
    // only.
    Q_ASSERT(tail != nullptr);
    return client_.patch(recordPath(kind, id, tail != nullptr ? tail : ""));
}

// Only builds parameters for list() and sends nothing. Both names are present even when their text
// is empty.
QueryParams FleetService::activeFilter(const QString& search, const QString& isActive) {
    return {{QStringLiteral("search"), search}, {QStringLiteral("is_active"), isActive}};
}

ServiceReply* FleetService::assignDriver(qint64 truckId, qint64 driverId) {
    return client_.post(recordPath(FleetRecord::Truck, truckId, "/assign-driver"),
                        QJsonObject{{QStringLiteral("driver_id"), driverId}});
}
// Asks for a binary answer, since the export is a file and not a JSON body.
ServiceReply* FleetService::exportTrucks() {
    return client_.get(QStringLiteral("/trucks/export"), {}, AnswerType::Binary);
}
// Asks for staff with the driver role and no truck, in a single page of 200.
// DriverChoices::options() takes such a list and adds the truck's own driver.
ServiceReply* FleetService::freeDrivers() {
    return client_.get(QStringLiteral("/staff"),
                       {{QStringLiteral("role"), QStringLiteral("driver")},
                        {QStringLiteral("assigned"), 0},
                        {QStringLiteral("per_page"), 200}});
}

ServiceReply* FleetService::settings() {
    return client_.get(QStringLiteral("/settings"));
}
// The value travels as text, even for settings that hold a number.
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
ServiceReply* FleetService::rateOverrideHistory(qint64 id) {
    return client_.get(recordPath(FleetRecord::RateOverride, id, "/history"));
}
// Override 4 and entry 9 give /rate-overrides/4/history/9. The first arg() inserts a path without
// "%" signs, so the second can only fill %2.
ServiceReply* FleetService::correctRateOverrideHistory(qint64 id, qint64 entryId,
                                                       const QJsonObject& body) {
    return client_.put(
        QStringLiteral("%1/history/%2").arg(recordPath(FleetRecord::RateOverride, id)).arg(entryId),
        body);
}
ServiceReply* FleetService::attachBrand(qint64 overrideId, qint64 brandId) {
    return client_.post(recordPath(FleetRecord::RateOverride, overrideId, "/attach-brand"),
                        QJsonObject{{QStringLiteral("truck_brand_id"), brandId}});
}
// The brand's id goes into the path, as in /rate-overrides/4/detach-brand/9, whereas attachBrand()
// sends it in the body.
ServiceReply* FleetService::detachBrand(qint64 overrideId, qint64 brandId) {
    return client_.del(QStringLiteral("%1/detach-brand/%2")
                           .arg(recordPath(FleetRecord::RateOverride, overrideId))
                           .arg(brandId));
}

}  // namespace brenmoor::screens
