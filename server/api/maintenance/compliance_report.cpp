/*
 * Works out how far each live truck has run since its last service and joins to that its income
 * and maintenance cost for the current year. rows() takes the settings in force today, runs one
 * query, passes each record through the domain's compliance rule and sorts the result. It applies
 * no filters: a caller reads them with Filters::from and tests the finished rows one by one with
 * Filters::admits. Odometer readings arrive in metres and are rounded to whole kilometres before
 * any comparison, and money stays in kobo until json() renders it.
 */
#include "server/api/maintenance/compliance_report.h"

#include <algorithm>

#include "server/api/fleet/rate_store.h"
#include "server/api/shared/query_date.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/domain/errors.h"

namespace fleet::api {

namespace maintenance = domain::maintenance;
using brenmoor::common::Date;
using brenmoor::common::Decimal;

namespace {

// Rounds to the nearest kilometre, halves upwards: 1499 metres give 1999 / 1000 = 1 and 1500 give
// 2000 / 1000 = 2. This holds for readings of zero or more, as integer division cuts towards zero.
std::int64_t wholeKm(std::int64_t metres) {
    return (metres + 500) / 1000;
}

// A missing setting and one that does not parse both give the fallback. A fraction is dropped, not
// rounded: "7500.9" is 7500900 thousandths and gives 7500.
std::int64_t settingInteger(const std::optional<std::string>& value, std::int64_t fallback) {
    if (!value) {
        return fallback;
    }
    auto parsed = Decimal::parse(*value);
    return parsed ? parsed->thousandths() / 1000 : fallback;
}

// The year-to-date sums come from the kept yearly figures, less the few trips and records dated
// after today (trips may be entered a week ahead, records a day): those ranges are read through
// the date indexes, so no request adds up a year of trips.
const char* kSelect =
    "SELECT t.id, t.plate_number, t.next_due_at_km, t.initial_last_service_date,"
    " t.odometer_metres, b.name AS make, b.service_interval_km AS brand_interval,"
    " m.name AS model, s.name AS driver_name,"
    " (SELECT sv.odometer_metres FROM truck_services sv WHERE sv.truck_id = t.id"
    "  ORDER BY sv.service_date DESC, sv.odometer_metres DESC, sv.id DESC LIMIT 1) AS svc_metres,"
    " (SELECT sv.service_date FROM truck_services sv WHERE sv.truck_id = t.id"
    "  ORDER BY sv.service_date DESC, sv.odometer_metres DESC, sv.id DESC LIMIT 1) AS svc_date,"
    " (SELECT r.reading_metres FROM odometer_readings r WHERE r.truck_id = t.id"
    "  ORDER BY r.reading_date, r.recorded_at, r.id LIMIT 1) AS first_metres,"
    " f.income_kobo AS year_income, f.maintenance_kobo AS year_cost,"
    " ahead.income AS income_ahead, mahead.cost AS cost_ahead"
    " FROM trucks t"
    " JOIN truck_brands b ON b.id = t.brand_id"
    " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
    " LEFT JOIN truck_assignments a ON a.truck_id = t.id AND a.unassigned_at IS NULL"
    " LEFT JOIN staff s ON s.id = a.driver_id"
    " LEFT JOIN truck_year_figures f ON f.truck_id = t.id AND f.year = :year"
    " LEFT JOIN (SELECT truck_id,"
    "  CAST(SUM(COALESCE(manual_freight, computed_freight)) AS BIGINT) AS income"
    "  FROM trips WHERE deleted_at IS NULL AND trip_date > :today AND trip_date < :next0"
    "  GROUP BY truck_id) ahead ON ahead.truck_id = t.id"
    " LEFT JOIN (SELECT truck_id, CAST(SUM(cost) AS BIGINT) AS cost FROM truck_maintenance"
    "  WHERE deleted_at IS NULL AND log_date >= :tomorrow AND log_date < :next1"
    "  GROUP BY truck_id) mahead ON mahead.truck_id = t.id"
    " WHERE t.deleted_at IS NULL";

// Ignores the case of ASCII letters. An empty part is found in every text, so an empty filter lets
// every row through.
bool contains(const std::string& text, const std::string& part) {
    return asciiLower(text).find(asciiLower(part)) != std::string::npos;
}

}  // namespace

// A missing driver or service date keeps its key with a null value, whereas a missing model has
// already become an empty text in rows().
Json ComplianceReport::Row::json() const {
    return {{"id", id},
            {"truck_no", truckNo},
            {"make", make},
            {"model", model},
            {"current_odometer", currentOdometer},
            {"last_service_odometer", lastServiceOdometer},
            {"km_since_last_service", figures.kmSinceLastService},
            {"service_interval", interval},
            {"next_service_due_at", figures.nextServiceDueAt},
            {"remaining_km", figures.remaining},
            {"total_income", moneyJson(incomeKobo)},
            {"total_maintenance_cost", moneyJson(maintenanceKobo)},
            {"last_service_date", lastServiceDate ? Json(*lastServiceDate) : Json()},
            {"status", maintenance::complianceStatusName(figures.status)},
            {"driver_name", driverName ? Json(*driverName) : Json()}};
}

// A parameter that is absent leaves its filter unset, and an unset filter restricts nothing.
ComplianceReport::Filters ComplianceReport::Filters::from(const http::RequestContext& ctx) {
    Filters f;
    f.make = ctx.query("make");
    f.truckNo = ctx.query("truck_no");
    if (auto status = ctx.query("status")) {
        std::string upper = *status;
        // The character goes through unsigned char because std::toupper is undefined for negative
        // values, which bytes outside ASCII can be.
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (upper != "COMPLIANT" && upper != "DUE" && upper != "OVERDUE") {
            throw domain::InvalidInput("status", "The status must be COMPLIANT, DUE or OVERDUE.");
        }
        // Kept in capitals because admits() compares it letter for letter with the status name.
        f.status = upper;
    }
    f.minKm = ctx.queryInt("min_km");
    f.maxKm = ctx.queryInt("max_km");
    f.serviceFrom = queryDate(ctx, "last_service_date_start");
    f.serviceTo = queryDate(ctx, "last_service_date_end");
    return f;
}

// A row must pass every filter that is set. The kilometre and date limits are inclusive, so a
// truck at exactly min_km or max_km is kept.
bool ComplianceReport::Filters::admits(const Row& row) const {
    if (make && !contains(row.make, *make)) {
        return false;
    }
    if (truckNo && !contains(row.truckNo, *truckNo)) {
        return false;
    }
    if (status && *status != maintenance::complianceStatusName(row.figures.status)) {
        return false;
    }
    if (minKm && row.figures.kmSinceLastService < *minKm) {
        return false;
    }
    if (maxKm && row.figures.kmSinceLastService > *maxKm) {
        return false;
    }
    if (serviceFrom || serviceTo) {
        // yyyy-mm-dd texts compare as the dates they name.
        if (!row.lastServiceDate) {
            // With either date limit set, a truck whose last service date is unknown is left out,
            // as it cannot be placed inside the range.
            return false;
        }
        if (serviceFrom && *row.lastServiceDate < serviceFrom->to_string()) {
            return false;
        }
        if (serviceTo && *row.lastServiceDate > serviceTo->to_string()) {
            return false;
        }
    }
    return true;
}

std::vector<ComplianceReport::Row> ComplianceReport::rows(std::optional<std::int64_t> truckId) {
    const auto settings = loadSettingsBook(sql_);
    const std::int64_t defaultInterval =
        settingInteger(settings.valueOn("service_interval_km", today_), 10000);
    // The default of 10 appears twice for two cases: the text when the setting is missing, the
    // number when its value cannot be parsed.
    const Decimal duePercent =
        Decimal::parse(settings.valueOn("service_due_percent", today_).value_or("10"))
            .value_or(Decimal::from_integer(10));
    // The first day of next year is the exclusive end of both "ahead" ranges, which keeps next
    // year's entries from being taken off this year's figures.
    const std::string nextYear = Date::from_ymd(today_.year() + 1, 1, 1)->to_string();
    SqlQuery query(kSelect);
    // Values are bound in the order the placeholders appear in the query: year, today, next0,
    // tomorrow, next1. Trips are compared with today itself, but maintenance from tomorrow on,
    // because a log date with a time of day sorts after the bare text of its own day.
    query.bind(std::to_string(today_.year()))
        .bind(today_.to_string())
        .bind(nextYear)
        .bind(today_.add_days(1).to_string())
        .bind(nextYear);
    // The extra condition follows the query's closing WHERE clause, and its value comes last, in
    // step with its placeholder.
    if (truckId) {
        query.append(" AND t.id = :truck").bind(*truckId);
    }
    std::vector<Row> result;
    query.each(sql_, [&](const soci::row& r) {
        Row row;
        row.id = rows::toInt(r, "id");
        row.truckNo = rows::text(r, "plate_number");
        row.make = rows::text(r, "make");
        row.model = rows::optText(r, "model").value_or("");
        row.driverName = rows::optText(r, "driver_name");
        row.interval = rows::optInt(r, "brand_interval").value_or(defaultInterval);
        row.currentOdometer = wholeKm(rows::toInt(r, "odometer_metres"));
        const auto nextDue = rows::optInt(r, "next_due_at_km");
        if (auto serviced = rows::optInt(r, "svc_metres")) {
            row.lastServiceOdometer = wholeKm(*serviced);
            row.lastServiceDate = rows::optText(r, "svc_date");
        } else {
            // With no service on record the starting point is an assumed one, drawn from the next
            // due distance, the interval and the first odometer reading, or 0 when there is no
            // reading either. The date then comes from the truck's own initial service date.
            row.lastServiceOdometer = maintenance::assumedLastServiceOdometer(
                nextDue, row.interval, wholeKm(rows::optInt(r, "first_metres").value_or(0)));
            row.lastServiceDate = rows::optText(r, "initial_last_service_date");
        }
        row.figures = maintenance::compliance(
            {row.interval, row.lastServiceOdometer, row.currentOdometer, nextDue}, duePercent);
        // The kept yearly figure includes entries dated later this year, so those are taken off:
        // 900000 kept with 50000 ahead gives 850000 to date. A truck without a figure, or with
        // nothing ahead, counts 0 for that part.
        row.incomeKobo = rows::optInt(r, "year_income").value_or(0) -
                         rows::optInt(r, "income_ahead").value_or(0);
        row.maintenanceKobo =
            rows::optInt(r, "year_cost").value_or(0) - rows::optInt(r, "cost_ahead").value_or(0);
        result.push_back(std::move(row));
    });
    // std::sort does not keep equal elements in place, so the id settles rows that tie on both
    // distance and plate and the order is the same on every call.
    std::sort(result.begin(), result.end(), [](const Row& a, const Row& b) {
        if (a.figures.remaining != b.figures.remaining) {
            return a.figures.remaining < b.figures.remaining;
        }
        const std::string pa = asciiLower(a.truckNo);
        const std::string pb = asciiLower(b.truckNo);
        return pa != pb ? pa < pb : a.id < b.id;
    });
    return result;
}

// Runs the full report query narrowed to one truck, so the interval follows the same fallback as
// the report. A deleted truck gives no row and is answered as not found.
std::int64_t ComplianceReport::intervalOf(std::int64_t truckId) {
    const auto all = rows(truckId);
    if (all.empty()) {
        throw domain::RecordNotFound("Truck not found.");
    }
    return all.front().interval;
}

}  // namespace fleet::api
