/*
 * Maps each staff operation to one HTTP request on the shared client and returns the pending
 * reply; answers and errors are left to the caller.
 */
#include "screens/personnel/staff_service.h"

namespace brenmoor::screens {

namespace {

// Builds the path of one record: 7 with "/status-history" gives "/staff/7/status-history", and
// without a tail "/staff/7".
QString staffPath(qint64 id, const char* tail = "") {
    return QStringLiteral("/staff/%1%2").arg(id).arg(QLatin1String(tail));
}

}  // namespace

ServiceReply* StaffService::getAll(const QueryParams& query) {
    return client_.get(QStringLiteral("/staff"), query);
}

ServiceReply* StaffService::create(const QJsonObject& body) {
    return client_.post(QStringLiteral("/staff"), body);
}

// Sends the edited record as a PUT, with the id in the path rather than in the body.
ServiceReply* StaffService::update(qint64 id, const QJsonObject& body) {
    return client_.put(staffPath(id), body);
}

ServiceReply* StaffService::remove(qint64 id) {
    return client_.del(staffPath(id));
}

ServiceReply* StaffService::statusHistory(qint64 id) {
    return client_.get(staffPath(id, "/status-history"));
}

ServiceReply* StaffService::truckHistory(qint64 id) {
    return client_.get(staffPath(id, "/truck-history"));
}

// The answer is a file rather than JSON, so it is requested as binary.
ServiceReply* StaffService::exportList(const QString& role) {
    return client_.get(QStringLiteral("/staff/export"), {{QStringLiteral("role"), role}},
                       AnswerType::Binary);
}

ServiceReply* StaffService::exportBiodata(const QString& role) {
    return client_.get(QStringLiteral("/staff/biodata/export"), {{QStringLiteral("role"), role}},
                       AnswerType::Binary);
}

}  // namespace brenmoor::screens
