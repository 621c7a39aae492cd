/*
 * Turns each trip operation into one request on the client it holds by reference and hands back
 * the reply that will carry the outcome. Except in list, that is the client's own reply,
 * unchanged. The list call puts a second reply in between, so the answer can be reshaped before
 * the caller sees it. No call keeps anything for the next one.
 */
#include "screens/trips/trips_service.h"

#include "service/service_reply.h"

#include <QJsonArray>

namespace brenmoor::screens {

namespace {

// The tail goes after a slash: id 12 alone gives /trips/12, and with the tail cod-status it gives
// /trips/12/cod-status. Nothing is escaped here, so a tail must already be fit for a path.
QString tripPath(qint64 id, const char* tail = nullptr) {
    QString path = QStringLiteral("/trips/%1").arg(id);
    if (tail != nullptr)
        path += QLatin1Char('/') + QLatin1String(tail);
    return path;
}

}  // namespace

const QStringList& tripResources() {
    static const QStringList resources{
        QStringLiteral("trips"), QStringLiteral("trip-report-fleet"), QStringLiteral("trip-report"),
        QStringLiteral("tracking-trips"), QStringLiteral("tracking-report-fleet")};
    return resources;
}

ServiceReply* TripsService::list(const QueryParams& query) {
    // The caller gets this reply at once; one of the two callbacks below settles it later, so both
    // outcomes have to be passed on.
    auto* result = new ServiceReply(&client_);
    client_.get(QStringLiteral("/trips"), query)
        ->thenResponse(
            result,
            [result](const ServiceResponse& response) {
                QJsonObject page = response.data().toObject();
                const QJsonObject meta = response.meta();
                for (const char* key : {"applicable_rate", "override_rates"}) {
                    const QString name = QLatin1String(key);
                    // A name that meta lacks is skipped rather than inserted as null; one it has
                    // replaces a member of that name in the page.
                    if (meta.contains(name))
                        page.insert(name, meta.value(name));
                }
                QJsonObject body = response.body.toObject();
                body.insert(QStringLiteral("data"), page);
                // The response arrives const, so a copy takes the new body. Its other fields carry
                // over, and meta also stays in the body.
                ServiceResponse copy = response;
                copy.body = body;
                result->succeed(copy);
            },
            [result](const ServiceError& error) { result->fail(error); });
    return result;
}

ServiceReply* TripsService::create(const QJsonObject& body) {
    return client_.post(QStringLiteral("/trips"), body);
}

ServiceReply* TripsService::update(qint64 id, const QJsonObject& body) {
    return client_.put(tripPath(id), body);
}

ServiceReply* TripsService::save(qint64 id, const QJsonObject& body) {
    return id == 0 ? create(body) : update(id, body);
}

ServiceReply* TripsService::remove(qint64 id) {
    return client_.del(tripPath(id));
}

ServiceReply* TripsService::setCodStatus(qint64 id, const QString& codStatus) {
    return client_.put(tripPath(id, "cod-status"),
                       QJsonObject{{QStringLiteral("cod_status"), codStatus}});
}

ServiceReply* TripsService::setDeliveryStatus(qint64 id, const QString& status) {
    return client_.put(tripPath(id, "status"), QJsonObject{{QStringLiteral("status"), status}});
}

ServiceReply* TripsService::updateTracking(qint64 id, const QJsonObject& fields) {
    return client_.put(tripPath(id, "tracking"), fields);
}

// The period goes in the JSON body here, under the same names and in the same ISO format that
// period() gives to queries.
ServiceReply* TripsService::recalculateRates(const QDate& start, const QDate& end) {
    return client_.post(QStringLiteral("/trips/recalculate-rates"),
                        QJsonObject{{QStringLiteral("start_date"), start.toString(Qt::ISODate)},
                                    {QStringLiteral("end_date"), end.toString(Qt::ISODate)}});
}

ServiceReply* TripsService::exportCsv(const QueryParams& query) {
    return client_.get(QStringLiteral("/trips/export"), query, AnswerType::Binary);
}

ServiceReply* TripsService::report(const QDate& start, const QDate& end) {
    return client_.get(QStringLiteral("/trips/reports"), period(start, end));
}

QueryParams TripsService::period(const QDate& start, const QDate& end) {
    return {{QStringLiteral("start_date"), start.toString(Qt::ISODate)},
            {QStringLiteral("end_date"), end.toString(Qt::ISODate)}};
}

}  // namespace brenmoor::screens
