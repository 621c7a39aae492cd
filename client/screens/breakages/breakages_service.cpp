/*
 * Maps each breakage operation to one GET or PUT on the service client, with the arguments placed
 * in the path, the query or the body. The replies are handed back unread, so the caller deals with
 * results and errors.
 */
#include "screens/breakages/breakages_service.h"

#include "service/service_reply.h"

namespace brenmoor::screens {

// The list is built once, at the first call, and shared by reference afterwards. The three report
// heads must equal the first key parts that BreakageReportsScreen sets.
const QStringList& breakageResources() {
    static const QStringList resources{
        QStringLiteral("breakage-weekly"), QStringLiteral("breakage-report-weeks"),
        QStringLiteral("breakage-weekly-report"), QStringLiteral("breakage-monthly-report")};
    return resources;
}

ServiceReply* BreakagesService::weekly(int week, int year) {
    return client_.get(QStringLiteral("/breakages/weekly"),
                       {{QStringLiteral("week"), week}, {QStringLiteral("year"), year}});
}

// The trip goes into the path and the body is passed on unchanged, so the caller has to name the
// product in it.
ServiceReply* BreakagesService::save(qint64 tripId, const QJsonObject& body) {
    return client_.put(QStringLiteral("/breakages/weekly/%1").arg(tripId), body);
}

ServiceReply* BreakagesService::products() {
    return client_.get(QStringLiteral("/products"), {{QStringLiteral("per_page"), 100}});
}

ServiceReply* BreakagesService::reportWeeks() {
    return client_.get(QStringLiteral("/reports/breakages/report-weeks"));
}

ServiceReply* BreakagesService::weeklyReport(int week, int year) {
    return client_.get(QStringLiteral("/reports/breakages/weekly-report"),
                       {{QStringLiteral("week"), week}, {QStringLiteral("year"), year}});
}

ServiceReply* BreakagesService::monthlyReport(int month, int year) {
    return client_.get(QStringLiteral("/reports/breakages/monthly-report"),
                       {{QStringLiteral("month"), month}, {QStringLiteral("year"), year}});
}

}  // namespace brenmoor::screens
