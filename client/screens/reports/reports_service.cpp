#include "screens/reports/reports_service.h"

#include "service/service_reply.h"

namespace brenmoor::screens {

namespace {

QueryParams weekYear(int week, int year) {
    return {{QStringLiteral("week"), week}, {QStringLiteral("year"), year}};
}

QueryParams yearOnly(int year) {
    if (year <= 0)
        return {};
    return {{QStringLiteral("year"), year}};
}

}  // namespace

const QStringList& incomeResources() {
    static const QStringList resources{QStringLiteral("income-weeks"),
                                       QStringLiteral("income-preview")};
    return resources;
}

ServiceReply* ReportsService::incomeWeeks() {
    return client_.get(QStringLiteral("/reports/income"));
}

ServiceReply* ReportsService::incomePreview(int week, int year) {
    return client_.get(QStringLiteral("/reports/income/preview"), weekYear(week, year));
}

ServiceReply* ReportsService::incomeUpdateLine(const QJsonObject& body) {
    return client_.patch(QStringLiteral("/reports/income/line"), body);
}

ServiceReply* ReportsService::incomeAdjustIncome(const QJsonObject& body) {
    return client_.post(QStringLiteral("/reports/income/adjust-income"), body);
}

ServiceReply* ReportsService::incomeFinalize(const QJsonObject& body) {
    return client_.post(QStringLiteral("/reports/income/finalize"), body);
}

ServiceReply* ReportsService::incomeExport(int week, int year) {
    return client_.get(QStringLiteral("/reports/income/%1/export").arg(week), yearOnly(year),
                       AnswerType::Binary);
}

ServiceReply* ReportsService::trackingWeeks() {
    return client_.get(QStringLiteral("/reports/tracking"));
}

ServiceReply* ReportsService::trackingWeekReport(int week, int year) {
    return client_.get(QStringLiteral("/reports/tracking/%1").arg(week), yearOnly(year));
}

ServiceReply* ReportsService::trackingExport(int week, int year) {
    return client_.get(QStringLiteral("/reports/tracking/%1/export").arg(week), yearOnly(year),
                       AnswerType::Binary);
}

}  // namespace brenmoor::screens
