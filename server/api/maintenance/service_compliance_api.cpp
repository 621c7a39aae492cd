/*
 * Reports how trucks stand against their service interval, as a summary, a filtered page and a CSV
 * export, and records new services. The reads take their rows from ComplianceReport for the office
 * day; the summary counts all of them, while the page and the export share filteredRows. Summary
 * and page go through keptRead and the trips register, whereas the export is built on each
 * request. recordService writes the service, the truck's next due point and, where needed, an
 * odometer reading in one transaction.
 */
#include "common/csv_writer.h"
#include "common/money.h"
#include "server/api/fleet/odometer.h"
#include "server/api/maintenance/compliance_report.h"
#include "server/api/maintenance/maintenance_routes.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/kept_read.h"
#include "server/api/shared/paging.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/transaction.h"
#include "server/domain/errors.h"

namespace fleet::api {

namespace {

using domain::maintenance::ComplianceStatus;

constexpr std::int64_t kPageSize = 20;

// Everything a compliance answer reads bumps the trips register (trips, trucks, brands, models,
// staff, settings, maintenance records, services, readings and assignments), and the office day
// is part of the key, so the summary and pages the manager opens every morning are built once a
// change, not once a request.
http::ResultCache& complianceAnswers() {
    static http::ResultCache cache(256);
    return cache;
}

// Builds the whole report and then drops rows in memory, so a narrow filter does not make the
// report itself cheaper. The rows keep the report's order.
std::vector<ComplianceReport::Row> filteredRows(http::RequestContext& ctx) {
    const auto filters = ComplianceReport::Filters::from(ctx);
    auto all = ComplianceReport(ctx.db(), ctx.today()).rows();
    std::vector<ComplianceReport::Row> kept;
    for (auto& row : all) {
        if (filters.admits(row)) {
            kept.push_back(std::move(row));
        }
    }
    return kept;
}

// Ignores the request's filters, so the figures describe the whole report even when the page
// beside it is narrowed.
Json summaryOf(http::RequestContext& ctx) {
    std::int64_t compliant = 0;
    std::int64_t due = 0;
    std::int64_t overdue = 0;
    std::int64_t overdueKm = 0;
    const auto all = ComplianceReport(ctx.db(), ctx.today()).rows();
    for (const auto& row : all) {
        // There is no default case: a status added to the enum would count in total_trucks but in
        // none of the groups until it gets a case here.
        switch (row.figures.status) {
            case ComplianceStatus::Compliant:
                ++compliant;
                break;
            case ComplianceStatus::Due:
                ++due;
                break;
            case ComplianceStatus::Overdue:
                ++overdue;
                overdueKm += row.figures.overdueKm;
                break;
        }
    }
    return {{"total_trucks", static_cast<std::int64_t>(all.size())},
            {"compliant", compliant},
            {"due", due},
            {"overdue", overdue},
            {"total_overdue_km", overdueKm}};
}

Json pageOf(http::RequestContext& ctx) {
    const auto page = readPage(ctx, kPageSize);
    const auto kept = filteredRows(ctx);
    Json data = Json::array();
    // Clamping the offset to the row count makes a page past the end empty instead of reading
    // beyond the vector. With 45 rows and 20 to a page, page 3 covers indexes 40 to 44, while page
    // 4's offset of 60 becomes 45 and the loop does not run.
    const auto first = static_cast<std::size_t>(
        std::min<std::int64_t>(page.offset(), static_cast<std::int64_t>(kept.size())));
    const auto last = std::min(kept.size(), first + static_cast<std::size_t>(page.perPage));
    for (std::size_t i = first; i < last; ++i) {
        data.push_back(kept[i].json());
    }
    return http::pageObject(std::move(data), static_cast<std::int64_t>(kept.size()), page);
}

http::Reply summary(http::RequestContext& ctx) {
    // The summary and the page share one cache, so each needs a name of its own in the key.
    return keptRead(ctx, complianceAnswers(), "trips", "compliance-summary",
                    [&] { return summaryOf(ctx); });
}

http::Reply report(http::RequestContext& ctx) {
    return keptRead(ctx, complianceAnswers(), "trips", "compliance-page",
                    [&] { return pageOf(ctx); });
}

std::string km(std::int64_t value) {
    return std::to_string(value);
}

// Amounts stay whole kobo until this point, so the net profit in the export is an exact integer
// subtraction.
std::string naira(std::int64_t kobo) {
    return brenmoor::common::Money::from_kobo(kobo).to_string();
}

http::Reply exportCsv(http::RequestContext& ctx) {
    brenmoor::common::CsvWriter csv;
    csv.add_row({"Truck No", "Make", "Model", "Driver", "Current KM", "Last Service KM",
                 "Last Service Date", "KM Since Service", "Interval", "Next Due At", "Remaining KM",
                 "Status", "Total Income", "Total Maintenance", "Net Profit"});
    // The cells must keep the order of the fifteen headings above, as nothing else ties them
    // together. A truck without a driver or an earlier service gets an empty cell, and the rows
    // are not paged.
    for (const auto& row : filteredRows(ctx)) {
        csv.add_row(std::vector<std::string>{
            row.truckNo, row.make, row.model, row.driverName.value_or(""), km(row.currentOdometer),
            km(row.lastServiceOdometer), row.lastServiceDate.value_or(""),
            km(row.figures.kmSinceLastService), km(row.interval), km(row.figures.nextServiceDueAt),
            km(row.figures.remaining),
            domain::maintenance::complianceStatusName(row.figures.status), naira(row.incomeKobo),
            naira(row.maintenanceKobo), naira(row.incomeKobo - row.maintenanceKobo)});
    }
    return http::Reply::csv("service-compliance-report.csv", csv.bytes());
}

http::Reply recordService(http::RequestContext& ctx) {
    auto& sql = ctx.db();
    const std::int64_t truckId = ctx.idParam();
    FormReader form(formBody(ctx));
    const auto odometer =
        form.integer("last_service_odometer", "The service odometer is required.");
    if (odometer && *odometer < 0) {
        form.add("last_service_odometer", "The service odometer must be at least 0.");
    }
    std::optional<brenmoor::common::Date> day;
    if (!form.filled("last_service_date")) {
        form.add("last_service_date", "The service date is required.");
    } else {
        day = form.date("last_service_date");
        if (day && *day > ctx.today()) {
            form.add("last_service_date", "The service date may not be after today.");
        }
    }
    // The code below dereferences odometer and day without asking again, so it depends on this
    // throw: an empty value must have left a message in the form.
    form.throwIfInvalid();
    inTransaction(sql, [&] {
        long long live = 0;
        const long long id = truckId;
        // The lock lasts until the commit, so on PostgreSQL two services recorded at once for the
        // same truck cannot mix their updates of its next due point.
        sql << "SELECT COUNT(*) FROM (SELECT id FROM trucks WHERE id = :id AND deleted_at IS NULL" +
                   lockForUpdate(sql) + ") found",
            soci::use(id), soci::into(live);
        if (live == 0) {
            throw domain::RecordNotFound("Truck not found.");
        }
        // The form gives kilometres and the table holds metres: 45,200 km is stored as 45,200,000.
        const long long metres = *odometer * 1000;
        const std::string date = day->to_string();
        const long long user = ctx.user().id;
        const std::string now = ctx.nowText();
        sql << "INSERT INTO truck_services (truck_id, service_date, odometer_metres, recorded_by,"
               " recorded_at) VALUES (:t, :d, :m, :u, :r)",
            soci::use(id), soci::use(date), soci::use(metres), soci::use(user), soci::use(now);
        // Stays in kilometres, unlike the service row: an odometer of 45,200 with an interval of
        // 10,000 makes the next service due at 55,200.
        const long long nextDue = *odometer + ComplianceReport(sql, ctx.today()).intervalOf(id);
        sql << "UPDATE trucks SET next_due_at_km = :n, updated_at = :u WHERE id = :id",
            soci::use(nextDue), soci::use(now), soci::use(id);
        // A service read off a higher odometer than the trips account for is a new reading.
        Odometer odometerBook(sql);
        // Strictly higher, so a service at or below the figure already known for that day adds no
        // reading. Both sides are in metres.
        if (metres > odometerBook.metresOn(truckId, *day)) {
            odometerBook.record(truckId, metres, *day, "service", ctx.user().id, now);
        }
    });
    // Read after the transaction, so the row reflects the new service. If the report has no row
    // for the truck the answer carries null, since calling front on an empty vector is undefined.
    const auto row = ComplianceReport(sql, ctx.today()).rows(truckId);
    return http::Reply::ok(row.empty() ? Json() : row.front().json(),
                           "Service recorded successfully");
}

}  // namespace

void registerServiceComplianceRoutes(http::ApiRouter& router) {
    using domain::Right;
    router.get("/reports/service-compliance/summary", Right::Read, summary);
    router.get("/reports/service-compliance/export", Right::Read, exportCsv);
    router.get("/reports/service-compliance", Right::Read, report);
    router.post("/reports/service-compliance/:id/record-service", Right::Everyday, recordService);
}

}  // namespace fleet::api
