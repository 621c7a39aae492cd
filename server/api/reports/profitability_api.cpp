/*
 * Answers the profitability call by joining two reads on the trip id. The route settles the period
 * and passes the work to analysis through a kept cache. There the live trips of the period are
 * listed first, then weekTripProfits supplies the profits of the weeks that touch it. Each matched
 * trip is added once to the fleet total and once to each grouping, and totalJson and losers turn
 * those sums into the answer.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "server/api/reports/profitability_trips.h"
#include "server/api/reports/report_routes.h"
#include "server/api/shared/kept_read.h"
#include "server/api/shared/query_date.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/domain/errors.h"
#include "server/http/result_cache.h"

// The profitability analysis: profit per truck per month, and the trucks, customers and routes
// that lost money over a period. Every figure adds the trips' own profit, so it agrees with the
// trip list and the income report to the kobo.
namespace fleet::api::reports {

namespace {

using brenmoor::common::Date;
using brenmoor::common::Money;

// Running sums of one group. The name is the text to show and is kept apart from the map key,
// which may be lower-cased or carry an id.
struct Total {
    std::string name;
    std::int64_t trips = 0;
    Money freight;
    Money profit;
};

// Counts the trip even when its freight or profit is zero.
void add(Total& to, const domain::reports::TripProfit& profit) {
    to.trips += 1;
    to.freight += profit.freight;
    to.profit += profit.profit;
}

Json totalJson(const Total& total) {
    Json out = {{"trip_count", total.trips},
                {"total_freight", moneyJson(total.freight.kobo())},
                {"total_profit", moneyJson(total.profit.kobo())}};
    // marginPct may give no value, and the margin is then sent as null, not as 0.
    const auto margin = domain::reports::marginPct(total.profit, total.freight);
    out["margin"] = margin ? decimalJson(margin->thousandths()) : Json(nullptr);
    return out;
}

// Those that lost money, the largest loss first (then by name).
Json losers(const std::map<std::string, Total>& totals, const char* nameMember) {
    // Points into the caller's map, which must stay unchanged until the rows are built.
    std::vector<const Total*> losing;
    for (const auto& [key, total] : totals) {
        // A group that breaks even exactly is not a loser.
        if (total.profit.kobo() < 0) {
            losing.push_back(&total);
        }
    }
    // Ascending profit puts -500 before -200. Entries equal in both profit and name keep the map's
    // key order, so the list comes out the same each time.
    std::stable_sort(losing.begin(), losing.end(), [](const Total* a, const Total* b) {
        return a->profit != b->profit ? a->profit < b->profit : a->name < b->name;
    });
    Json rows = Json::array();
    for (const Total* total : losing) {
        Json row = totalJson(*total);
        row[nameMember] = total->name;
        rows.push_back(std::move(row));
    }
    return rows;
}

Json analysis(http::RequestContext& ctx, Date from, Date until) {
    auto& sql = ctx.db();
    struct Trip {
        std::int64_t id;
        std::string month, plate, customerKey, customer, route;
        std::int64_t truckId;
    };
    std::vector<Trip> trips;
    // BETWEEN takes in both end dates. The order by id matters further down, where the first trip
    // of a customer or route decides the spelling shown.
    SqlQuery query(
        "SELECT t.id, t.trip_date, t.truck_id, k.plate_number, t.customer, t.loading_location,"
        " t.location FROM trips t JOIN trucks k ON k.id = t.truck_id"
        " WHERE t.deleted_at IS NULL AND t.trip_date BETWEEN :f AND :t ORDER BY t.id");
    query.bind(from.to_string()).bind(until.to_string()).each(sql, [&](const soci::row& row) {
        // Trips without a customer get an empty name and so share one group.
        const std::string customer = rows::optText(row, "customer").value_or("");
        const std::string route = rows::optText(row, "loading_location").value_or("—") +
                                  " \u2192 " + rows::optText(row, "location").value_or("—");
        // The first seven characters of a date such as 2026-03-14 give the month key 2026-03,
        // which sorts by time as plain text.
        trips.push_back({rows::toInt(row, "id"), rows::text(row, "trip_date").substr(0, 7),
                         rows::text(row, "plate_number"), asciiLower(customer), customer, route,
                         rows::toInt(row, "truck_id")});
    });
    // Whole weeks are read, so this can hold trips from just outside the period; they are ignored
    // because the loop below goes by the trips listed above.
    const TripProfitMap profits = weekTripProfits(sql, weeksBetween(from, until));

    Total fleet;
    std::map<std::pair<std::int64_t, std::string>, Total> truckMonths;
    std::map<std::string, Total> months, trucks, customers, routes;
    for (const Trip& trip : trips) {
        const auto it = profits.find(trip.id);
        // A trip without a profit is left out of the summary and the groups alike, which keeps
        // them in agreement.
        if (it == profits.end()) {
            continue;
        }
        const auto& profit = it->second;
        add(fleet, profit);
        Total& cell = truckMonths[{trip.truckId, trip.month}];
        cell.name = trip.plate;
        add(cell, profit);
        add(months[trip.month], profit);
        // The id in the key keeps two trucks with the same plate apart.
        Total& truck = trucks[trip.plate + "|" + std::to_string(trip.truckId)];
        truck.name = trip.plate;
        add(truck, profit);
        // The key is lower-cased, so "Main Depot" and "MAIN DEPOT" add up as one customer.
        Total& customer = customers[trip.customerKey];
        if (customer.name.empty()) {
            customer.name = trip.customer;  // as first recorded
        }
        add(customer, profit);
        Total& route = routes[asciiLower(trip.route)];
        if (route.name.empty()) {
            route.name = trip.route;
        }
        add(route, profit);
    }
    Json byTruckMonth = Json::array();
    for (const auto& [key, total] : truckMonths) {
        Json row = totalJson(total);
        row["truck_id"] = key.first;
        row["plate_number"] = total.name;
        row["month"] = key.second;
        byTruckMonth.push_back(std::move(row));
    }
    Json monthly = Json::array();
    for (const auto& [month, total] : months) {
        Json row = totalJson(total);
        row["month"] = month;
        monthly.push_back(std::move(row));
    }
    return {{"period", {{"start", from.to_string()}, {"end", until.to_string()}}},
            {"summary", totalJson(fleet)},
            {"monthly", std::move(monthly)},
            {"by_truck_month", std::move(byTruckMonth)},
            {"losing_trucks", losers(trucks, "plate_number")},
            {"losing_customers", losers(customers, "customer_name")},
            {"losing_routes", losers(routes, "route")}};
}

// One cache for the whole process, built on the first call and shared by later requests.
http::ResultCache& kept() {
    static http::ResultCache cache(64);
    return cache;
}

}  // namespace

void registerProfitabilityRoutes(http::ApiRouter& router) {
    router.get("/reports/profitability", domain::Right::SeeProfit, [](http::RequestContext& ctx) {
        // Without dates: the twelve months up to today.
        const Date until = queryDate(ctx, "end_date").value_or(ctx.today());
        // Counts back from the chosen end date, not from today; 364 days back with both ends
        // included makes 365 days.
        const Date from = queryDate(ctx, "start_date").value_or(until.add_days(-364));
        // Equal dates pass and give a period of one day.
        if (until < from) {
            throw domain::InvalidInput("end_date",
                                       "The end date must not be before the start date");
        }
        if (until.add_days(-800) > from) {
            throw domain::InvalidInput("start_date", "The period may be at most two years long");
        }
        // The callback holds references to ctx and both dates, so it must run before this handler
        // returns.
        return keptRead(ctx, kept(), "trips", "profitability",
                        [&] { return analysis(ctx, from, until); });
    });
}

}  // namespace fleet::api::reports
