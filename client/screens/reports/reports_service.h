#pragma once

#include "service/service_client.h"

#include <QJsonObject>
#include <QStringList>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::screens {

// Cache heads of the income report's results: a finalize or an income adjustment marks them
// stale, and so does a saved pricing setting.
const QStringList& incomeResources();

// The weekly report calls of the fleet service, one operation per call; the screens never build
// paths.
class ReportsService {
public:
    explicit ReportsService(ServiceClient& client) : client_(client) {}

    ServiceReply* incomeWeeks();
    ServiceReply* incomePreview(int week, int year);
    // `body` carries week, year, section, trip_id and freight or tmate_name.
    ServiceReply* incomeUpdateLine(const QJsonObject& body);
    ServiceReply* incomeAdjustIncome(const QJsonObject& body);
    ServiceReply* incomeFinalize(const QJsonObject& body);
    ServiceReply* incomeExport(int week, int year);

    ServiceReply* trackingWeeks();
    // `year` 0 leaves it out.
    ServiceReply* trackingWeekReport(int week, int year);
    ServiceReply* trackingExport(int week, int year);

    ServiceReply* pnlWeeks();
    ServiceReply* pnlPreview(int week, int year, const QString& section);
    ServiceReply* pnlReport(int week, int year, const QString& section);
    ServiceReply* pnlSave(const QJsonObject& body);
    ServiceReply* pnlFinalize(const QJsonObject& body);
    ServiceReply* pnlMonthly(int month, int year, const QString& section);
    ServiceReply* pnlRepairCategories(const QString& typed);
    ServiceReply* pnlExport(int week, int year, const QString& section);

    ServiceReply* retirementWeeks();
    ServiceReply* retirementPreview(int week, int year);
    ServiceReply* retirementCostNames(const QString& typed);
    ServiceReply* retirementSave(const QJsonObject& body);
    ServiceReply* retirementFinalize(const QJsonObject& body);
    ServiceReply* retirementExport(int week, int year);

    ServiceReply* budgetWeeks();
    ServiceReply* budgetPreview(int week, int year);
    ServiceReply* budgetSave(const QJsonObject& body);
    ServiceReply* budgetExtraItemNames(const QString& typed);
    ServiceReply* budgetFinalize(const QJsonObject& body);
    ServiceReply* budgetExport(int week, int year);
    // The analyses of the reports hub; `query` holds only the filters that are set.
    ServiceReply* tripReports(const QueryParams& query);
    ServiceReply* profitability(const QueryParams& query);
    // `group` fnv, kt or sino; `type` trips, weekly, monthly or cumulative.
    ServiceReply* breakageAnalytics(const QString& group, const QString& type,
                                    const QueryParams& query);
    ServiceReply* breakageSummary(const QueryParams& query);
    // `analysis` off-road-analysis, breakdown-tat, monthly-summary or weekly-summary.
    ServiceReply* maintenanceAnalysis(const QString& analysis, const QueryParams& query);
    // One page of the hub's look-up lists.
    ServiceReply* trucksPage(int page);
    ServiceReply* driversPage(int page);
    ServiceReply* productsPage(int page);

private:
    ServiceClient& client_;
};

}  // namespace brenmoor::screens
