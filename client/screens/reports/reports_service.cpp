/*
 * Maps each report operation to one HTTP call on the shared ServiceClient: a path, a method and
 * either query parameters or a JSON body. Nothing is checked, cached or parsed here; the caller
 * gets the ServiceReply and attaches its own handlers. The small helpers at the top build the
 * recurring parameter lists, so the choice of helper decides whether a year may be left out.
 * Exports differ from the other reads in asking for a binary answer.
 */
#include "screens/reports/reports_service.h"

#include "service/service_reply.h"

namespace brenmoor::screens {

namespace {

QueryParams weekYear(int week, int year) {
    return {{QStringLiteral("week"), week}, {QStringLiteral("year"), year}};
}

// A year of 0 or below means none was given, and the parameter is left out altogether.
// trackingWeekReport(12, 0) thus asks for /reports/tracking/12 with no query.
QueryParams yearOnly(int year) {
    if (year <= 0)
        return {};
    return {{QStringLiteral("year"), year}};
}

QueryParams weekYearSection(int week, int year, const QString& section) {
    return {{QStringLiteral("week"), week},
            {QStringLiteral("year"), year},
            {QStringLiteral("section"), section}};
}

// Unlike yearOnly(), this sends the year whatever its value, so callers must pass a real one.
QueryParams yearSection(int year, const QString& section) {
    return {{QStringLiteral("year"), year}, {QStringLiteral("section"), section}};
}

// The look-up lists are read whole, a page of the service's largest size at a time.
QueryParams lookupPage(int page, QueryParams extra = {}) {
    // `extra` is taken by value, so the caller's list is not changed. The filters come first: page
    // 2 of the drivers is sent as role=driver, page=2, per_page=500.
    extra.append({QStringLiteral("page"), page});
    extra.append({QStringLiteral("per_page"), 500});
    return extra;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may hold on to
// the reference.
const QStringList& incomeResources() {
    static const QStringList resources{QStringLiteral("income-weeks"),
                                       QStringLiteral("income-preview")};
    return resources;
}

ServiceReply* ReportsService::incomeWeeks() {
    return client_.get(QStringLiteral("/reports/income"));
}

// A preview takes its week from the query, whereas the export of the same report has it in the
// path.
ServiceReply* ReportsService::incomePreview(int week, int year) {
    return client_.get(QStringLiteral("/reports/income/preview"), weekYear(week, year));
}

// The only PATCH in this class: it changes one line of the report, while the other writes here are
// POSTs.
ServiceReply* ReportsService::incomeUpdateLine(const QJsonObject& body) {
    return client_.patch(QStringLiteral("/reports/income/line"), body);
}

ServiceReply* ReportsService::incomeAdjustIncome(const QJsonObject& body) {
    return client_.post(QStringLiteral("/reports/income/adjust-income"), body);
}

ServiceReply* ReportsService::incomeFinalize(const QJsonObject& body) {
    return client_.post(QStringLiteral("/reports/income/finalize"), body);
}

// "%1" without the L flag writes the week in plain digits, free of any locale's grouping or
// numerals, as a path needs. AnswerType::Binary keeps the file's bytes from being handled as JSON.
ServiceReply* ReportsService::incomeExport(int week, int year) {
    return client_.get(QStringLiteral("/reports/income/%1/export").arg(week), yearOnly(year),
                       AnswerType::Binary);
}

ServiceReply* ReportsService::trackingWeeks() {
    return client_.get(QStringLiteral("/reports/tracking"));
}

// Shares its path with the export below apart from the "/export" ending, and treats a missing year
// in the same way.
ServiceReply* ReportsService::trackingWeekReport(int week, int year) {
    return client_.get(QStringLiteral("/reports/tracking/%1").arg(week), yearOnly(year));
}

ServiceReply* ReportsService::trackingExport(int week, int year) {
    return client_.get(QStringLiteral("/reports/tracking/%1/export").arg(week), yearOnly(year),
                       AnswerType::Binary);
}

ServiceReply* ReportsService::pnlWeeks() {
    return client_.get(QStringLiteral("/reports/pnl"));
}

// Week, year and section are all query parameters here. pnlReport() moves the week into the path,
// so the two calls are not interchangeable by parameters alone.
ServiceReply* ReportsService::pnlPreview(int week, int year, const QString& section) {
    return client_.get(QStringLiteral("/reports/pnl/preview"),
                       weekYearSection(week, year, section));
}

ServiceReply* ReportsService::pnlReport(int week, int year, const QString& section) {
    return client_.get(QStringLiteral("/reports/pnl/%1").arg(week), yearSection(year, section));
}

// Posts to the same path that pnlWeeks() reads; the HTTP method alone tells saving from listing.
ServiceReply* ReportsService::pnlSave(const QJsonObject& body) {
    return client_.post(QStringLiteral("/reports/pnl"), body);
}

ServiceReply* ReportsService::pnlFinalize(const QJsonObject& body) {
    return client_.post(QStringLiteral("/reports/pnl/finalize"), body);
}

// Works by calendar month instead of week, so it builds its own parameters and uses none of the
// week helpers.
ServiceReply* ReportsService::pnlMonthly(int month, int year, const QString& section) {
    return client_.get(QStringLiteral("/reports/pnl/monthly"),
                       {{QStringLiteral("month"), month},
                        {QStringLiteral("year"), year},
                        {QStringLiteral("section"), section}});
}

// The typed text travels as a query value and not as part of the path, so a slash in it cannot
// change which address is called.
ServiceReply* ReportsService::pnlRepairCategories(const QString& typed) {
    return client_.get(QStringLiteral("/reports/pnl/repair-categories"),
                       {{QStringLiteral("q"), typed}});
}

// Needs the section along with the year, unlike the other exports, because a P&L statement is kept
// per section.
ServiceReply* ReportsService::pnlExport(int week, int year, const QString& section) {
    return client_.get(QStringLiteral("/reports/pnl/%1/export").arg(week),
                       yearSection(year, section), AnswerType::Binary);
}

ServiceReply* ReportsService::retirementWeeks() {
    return client_.get(QStringLiteral("/reports/retirement"));
}

// Always sends the year, even 0; only the retirement export leaves a missing one out.
ServiceReply* ReportsService::retirementPreview(int week, int year) {
    return client_.get(QStringLiteral("/reports/retirement/preview"), weekYear(week, year));
}

ServiceReply* ReportsService::retirementCostNames(const QString& typed) {
    return client_.get(QStringLiteral("/reports/retirement/cost-names"),
                       {{QStringLiteral("q"), typed}});
}

// The week is not an argument of a save or a finalize, so whatever identifies the report has to be
// in `body`.
ServiceReply* ReportsService::retirementSave(const QJsonObject& body) {
    return client_.post(QStringLiteral("/reports/retirement"), body);
}

ServiceReply* ReportsService::retirementFinalize(const QJsonObject& body) {
    return client_.post(QStringLiteral("/reports/retirement/finalize"), body);
}

ServiceReply* ReportsService::retirementExport(int week, int year) {
    return client_.get(QStringLiteral("/reports/retirement/%1/export").arg(week), yearOnly(year),
                       AnswerType::Binary);
}

ServiceReply* ReportsService::budgetWeeks() {
    return client_.get(QStringLiteral("/reports/budget"));
}

ServiceReply* ReportsService::budgetPreview(int week, int year) {
    return client_.get(QStringLiteral("/reports/budget/preview"), weekYear(week, year));
}

ServiceReply* ReportsService::budgetSave(const QJsonObject& body) {
    return client_.post(QStringLiteral("/reports/budget"), body);
}

// Returns names for text typed so far, under the same "q" parameter as the repair categories and
// the retirement cost names.
ServiceReply* ReportsService::budgetExtraItemNames(const QString& typed) {
    return client_.get(QStringLiteral("/reports/budget/extra-item-names"),
                       {{QStringLiteral("q"), typed}});
}

ServiceReply* ReportsService::budgetFinalize(const QJsonObject& body) {
    return client_.post(QStringLiteral("/reports/budget/finalize"), body);
}

ServiceReply* ReportsService::budgetExport(int week, int year) {
    return client_.get(QStringLiteral("/reports/budget/%1/export").arg(week), yearOnly(year),
                       AnswerType::Binary);
}

// Lives under /trips, not /reports like the other analyses. The query is passed on as it stands,
// so the caller decides which filters appear.
ServiceReply* ReportsService::tripReports(const QueryParams& query) {
    return client_.get(QStringLiteral("/trips/reports"), query);
}

ServiceReply* ReportsService::profitability(const QueryParams& query) {
    return client_.get(QStringLiteral("/reports/profitability"), query);
}

// Both parts are filled in by one arg() call, so a percent sequence inside `group` is not replaced
// again by `type`. For kt and weekly the path becomes /reports/breakages/kt/weekly.
ServiceReply* ReportsService::breakageAnalytics(const QString& group, const QString& type,
                                                const QueryParams& query) {
    return client_.get(QStringLiteral("/reports/breakages/%1/%2").arg(group, type), query);
}

ServiceReply* ReportsService::breakageSummary(const QueryParams& query) {
    return client_.get(QStringLiteral("/reports/breakages/summary"), query);
}

// `analysis` becomes the last part of the path as it stands, so it must be one of the service's
// own names and not display text.
ServiceReply* ReportsService::maintenanceAnalysis(const QString& analysis,
                                                  const QueryParams& query) {
    return client_.get(QStringLiteral("/reports/maintenance/%1").arg(analysis), query);
}

ServiceReply* ReportsService::trucksPage(int page) {
    return client_.get(QStringLiteral("/trucks"), lookupPage(page));
}

// Drivers are staff members with the role "driver", so they are read from /staff with a filter and
// not from a list of their own.
ServiceReply* ReportsService::driversPage(int page) {
    return client_.get(QStringLiteral("/staff"),
                       lookupPage(page, {{QStringLiteral("role"), QStringLiteral("driver")}}));
}

ServiceReply* ReportsService::productsPage(int page) {
    return client_.get(QStringLiteral("/products"), lookupPage(page));
}

}  // namespace brenmoor::screens
