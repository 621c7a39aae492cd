/*
 * Serves three read calls: the list of weeks, one week as JSON, and the same week as a CSV
 * download. weekTrips feeds the last two with the trip calls' own select and JSON writer, so a
 * change to that answer reaches both. weekReport adds up the trips and its answer goes through a
 * result cache, while the week list and the export query the database on each request. Sums stay
 * in Decimal or whole ten-thousandths until written, so the adding brings in no binary rounding.
 */
#include <set>

#include "common/csv_writer.h"
#include "common/decimal.h"
#include "server/api/reports/report_routes.h"
#include "server/api/reports/weekly_report.h"
#include "server/api/shared/kept_read.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/api/trips/trip_records.h"
#include "server/http/result_cache.h"

// The tracking report: one week's trips as tracked (distance, diesel, time on the road), with
// the distance of each day. Read-only; the trips' own tracking calls change what it shows.
namespace fleet::api::reports {

using brenmoor::common::Date;
using brenmoor::common::Decimal;
using brenmoor::common::IsoWeek;

namespace {

std::string weekLabel(IsoWeek week) {
    return "Week " + std::to_string(week.week) + ", " + std::to_string(week.year);
}

// The week's trips as the trip calls answer them, by date, then loaded-at.
Json weekTrips(soci::session& sql, IsoWeek week) {
    const auto resource = TripRecords::resource();
    // The resource's select already has its WHERE clause, so the range is added with AND, on the
    // alias t. Monday and Sunday both count; t.id settles trips with the same date and loaded-at,
    // which keeps the order steady between reads.
    SqlQuery query(resource->select +
                   " AND t.trip_date BETWEEN :f AND :t ORDER BY t.trip_date, t.loaded_at, t.id");
    Json trips = Json::array();
    query.bind(brenmoor::common::iso_week_monday(week).to_string())
        .bind(brenmoor::common::iso_week_sunday(week).to_string())
        .each(sql, [&](const soci::row& row) { trips.push_back(resource->json(row)); });
    return trips;
}

// Exact numbers the trip answers carry, read back as decimals.
Decimal decimalOf(const Json& value) {
    if (isExactNumber(value)) {
        return Decimal::parse(exactNumberText(value)).value_or(Decimal());
    }
    // A plain JSON number goes through its printed text; anything else, null included, counts as
    // zero and leaves the sum as it was.
    return value.is_number() ? Decimal::parse(value.dump()).value_or(Decimal()) : Decimal();
}

// Hours to 0.0001 h, summed exactly in ten-thousandths.
std::int64_t tenThousandthsOf(const Json& hours) {
    if (hours.is_null()) {
        return 0;
    }
    const std::string text = isExactNumber(hours) ? exactNumberText(hours) : hours.dump();
    const auto point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // Four digits fix the scale: "7.5" gives 7 and "5000", so 75000, and "12" gives 12 and "0000",
    // so 120000. Digits past the fourth are cut off, not rounded.
    fraction.resize(4, '0');
    return std::stoll(whole.empty() ? "0" : whole) * 10000 + std::stoll(fraction);
}

// Zeros must go in front before those at the end come off: 10050 leaves 50, padded to "0050" and
// trimmed to "005", which gives 1.005; unpadded it would read 1.5. With 80000 the fraction trims
// to nothing and the point goes too, giving 8.
Json hoursJson(std::int64_t tenThousandths) {
    std::string fraction = std::to_string(tenThousandths % 10000);
    fraction.insert(0, 4 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return exactNumber(std::to_string(tenThousandths / 10000) +
                       (fraction.empty() ? "" : "." + fraction));
}

Json weekReport(soci::session& sql, IsoWeek week) {
    const Json trips = weekTrips(sql, week);
    const Date monday = brenmoor::common::iso_week_monday(week);
    std::map<std::string, Decimal> daily;
    // All seven days start at zero, so a day without trips still shows in the chart data.
    for (int d = 0; d < 7; ++d) {
        daily[monday.add_days(d).to_string()] = Decimal();
    }
    Decimal distance;
    Decimal fuel;
    std::int64_t hours = 0;
    int completed = 0;
    Json rows = Json::array();
    for (const auto& trip : trips) {
        // trip is const, so [] cannot add a missing key: each trip answer must carry the keys read
        // in this loop, with truck and driver as objects.
        const Decimal km = decimalOf(trip["single_leg_km"]);
        distance += km;
        fuel += decimalOf(trip["diesel"]);
        hours += tenThousandthsOf(trip["total_time_spent"]);
        completed += trip["status"] == "delivered" ? 1 : 0;
        daily[trip["date"].get<std::string>()] += km;
        rows.push_back({{"id", trip["id"]},
                        {"date", trip["date"]},
                        {"truck", {{"plate_number", trip["truck"]["plate_number"]}}},
                        {"driver", {{"name", trip["driver"]["name"]}}},
                        {"customer", trip["customer"]},
                        {"location", trip["location"]},
                        {"total_km", trip["single_leg_km"]},
                        {"loaded_at", trip["loaded_at"]},
                        {"status", trip["status"]},
                        {"diesel", trip["diesel"]},
                        {"total_time_spent", trip["total_time_spent"]}});
    }
    Json days = Json::object();
    for (const auto& [day, km] : daily) {
        days[day] = decimalJson(km.thousandths());
    }
    return {{"week_number", week.week},
            {"year", week.year},
            {"period",
             {{"start", monday.to_string()},
              {"end", brenmoor::common::iso_week_sunday(week).to_string()}}},
            {"summary",
             {{"total_trips", trips.size()},
              {"completed_trips", completed},
              {"total_distance_km", decimalJson(distance.thousandths())},
              {"total_fuel_liters", decimalJson(fuel.thousandths())},
              {"total_time_hours", hoursJson(hours)}}},
            {"chart_data", {{"daily_distance", std::move(days)}}},
            {"trips", std::move(rows)}};
}

// The current week and every week with a trip, newest first.
Json trackingWeeks(soci::session& sql, Date today) {
    // Starting from the current week keeps the list from being empty when there are no trips. The
    // set folds the dates of one week into a single entry and keeps the weeks in order for the
    // backward walk below.
    std::set<IsoWeek> weeks = {brenmoor::common::iso_week_of(today)};
    SqlQuery days("SELECT DISTINCT trip_date FROM trips WHERE deleted_at IS NULL");
    days.each(sql, [&](const soci::row& row) {
        if (const auto day = Date::parse(rows::text(row, "trip_date"))) {
            // The ISO year can differ from the calendar year: 2027-01-01 is a Friday and falls in
            // week 53 of 2026.
            weeks.insert(brenmoor::common::iso_week_of(*day));
        }
    });
    Json list = Json::array();
    for (auto it = weeks.rbegin(); it != weeks.rend(); ++it) {
        list.push_back({{"week_number", it->week},
                        {"year", it->year},
                        {"label", weekLabel(*it)},
                        {"start_date", brenmoor::common::iso_week_monday(*it).to_string()},
                        {"end_date", brenmoor::common::iso_week_sunday(*it).to_string()}});
    }
    return list;
}

// Makes a CSV cell of a JSON value: null becomes an empty cell, and strings are taken out with get
// because dump() would put JSON quotes around them.
std::string text(const Json& value) {
    if (value.is_null()) {
        return {};
    }
    if (isExactNumber(value)) {
        return exactNumberText(value);
    }
    return value.is_string() ? value.get<std::string>() : value.dump();
}

http::Reply trackingExport(soci::session& sql, IsoWeek week) {
    brenmoor::common::CsvWriter csv;
    csv.add_row({"Date", "Trip ID", "Truck", "Driver", "Customer", "Location", "KM", "Loaded At",
                 "Dep 1st Leg", "Arr 1st Leg", "Dep 2nd Leg", "Arr 2nd Leg", "Time 1st Leg (h)",
                 "Time 2nd Leg (h)", "Total Time (h)", "Status", "Fuel (L)"});
    for (const auto& t : weekTrips(sql, week)) {
        // Cells go by position, so a new column needs the same place here and in the header row.
        csv.add_row(std::vector<std::string>{
            text(t["date"]), text(t["id"]), text(t["truck"]["plate_number"]),
            text(t["driver"]["name"]), text(t["customer"]), text(t["location"]),
            text(t["single_leg_km"]), text(t["loaded_at"]), text(t["departure_time_1st_leg"]),
            text(t["arrival_time_1st_leg"]), text(t["departure_time_2nd_leg"]),
            text(t["arrival_time_2nd_leg"]), text(t["time_spent_1st_leg"]),
            text(t["time_spent_2nd_leg"]), text(t["total_time_spent"]), text(t["status"]),
            text(t["diesel"])});
    }
    return http::Reply::csv(
        "tracking-week-" + std::to_string(week.week) + "-" + std::to_string(week.year) + ".csv",
        csv.bytes());
}

}  // namespace

void registerTrackingRoutes(http::ApiRouter& router) {
    router.get("/reports/tracking", domain::Right::Read, [](http::RequestContext& ctx) {
        return http::Reply::ok(trackingWeeks(ctx.db(), ctx.today()));
    });
    // Kept under the trips register, which watches the trips, trucks and staff it shows.
    auto kept = std::make_shared<http::ResultCache>(64, std::size_t{64} * 1024 * 1024);
    // The handler holds its own shared_ptr, so the cache lives on after this function returns and
    // is shared between requests.
    router.get("/reports/tracking/:week", domain::Right::Read, [kept](http::RequestContext& ctx) {
        const IsoWeek week = pathWeek(ctx);
        auto& sql = ctx.db();
        // The key is built from the parsed week, not the raw path, so spellings that parse to the
        // same week share one entry; week 11 of 2026 is kept as /reports/tracking/11/2026.
        return keptRead(
            ctx, *kept, "trips",
            "/reports/tracking/" + std::to_string(week.week) + "/" + std::to_string(week.year),
            [&] {
                Json answer;
                inTransaction(sql, [&] { answer = weekReport(sql, week); });
                return answer;
            });
    });
    router.get("/reports/tracking/:week/export", domain::Right::Read,
               [](http::RequestContext& ctx) { return trackingExport(ctx.db(), pathWeek(ctx)); });
}

}  // namespace fleet::api::reports
