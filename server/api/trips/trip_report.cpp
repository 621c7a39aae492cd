/*
 * Builds the trip report from one aggregated query, whose rows are summed in memory into totals
 * and into groups by driver, truck, fleet and customer. Product quantity, truck maintenance, the
 * newest trips and profit each need a query or reader of their own, and their results are joined
 * to the groups by key. The queries over trips share the trip list's filters, so they cover the
 * same selection. Profit comes last, because it is written into groups that must already exist.
 * Money is summed as integer kobo and distances as hundredths of a kilometre.
 */
#include "server/api/trips/trip_report.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/date.h"
#include "server/api/shared/query_date.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/trips/trip_profits.h"
#include "server/api/trips/trip_records.h"
#include "server/domain/errors.h"

namespace fleet::api {

namespace {

using brenmoor::common::Date;

// The order matters: a manual freight replaces the computed one, and a trip with neither counts as
// 0 instead of making the value NULL.
const char* kFreight = "COALESCE(t.manual_freight, t.computed_freight, 0)";
// Shared by the queries that go through the trip filters, which refer to the aliases t and m. None
// of these joins multiplies a trip, as each goes from the trip towards a single parent row; a join
// to many rows here would inflate the sums.
const char* kJoins =
    " JOIN trucks k ON k.id = t.truck_id"
    " JOIN truck_brands b ON b.id = k.brand_id"
    " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
    " JOIN staff s ON s.id = t.driver_id";

// Sums in stored units, kept as integers so that adding many trips loses nothing to rounding. The
// freight is in kobo, the distance in hundredths of a kilometre.
struct Figures {
    std::int64_t trips = 0;
    std::int64_t freight = 0;
    std::int64_t kmCenti = 0;
};

void add(Figures& to, const Figures& figures) {
    to.trips += figures.trips;
    to.freight += figures.freight;
    to.kmCenti += figures.kmCenti;
}

void putFigures(Json& group, const Figures& figures) {
    group["trip_count"] = figures.trips;
    group["total_freight"] = moneyJson(figures.freight);
    // Decimal JSON takes thousandths: 1250 hundredths become 12500, which reads as 12.5 km.
    group["total_km"] = decimalJson(figures.kmCenti * 10);
}

// Most trips first, then by name, so equal counts keep one order on both engines.
void sortGroups(Json& groups, const std::string& nameMember) {
    // Each group must already hold its trip count and the named member, so putFigures runs first.
    // Groups equal in both count and name keep their incoming order, which is the ascending key
    // order of the map they came from.
    std::vector<Json> sorted(groups.begin(), groups.end());
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Json& a, const Json& b) {
        const auto countA = a["trip_count"].get<std::int64_t>();
        const auto countB = b["trip_count"].get<std::int64_t>();
        if (countA != countB) {
            return countA > countB;
        }
        return asciiLower(a[nameMember].get<std::string>()) <
               asciiLower(b[nameMember].get<std::string>());
    });
    groups = Json::array();
    for (auto& group : sorted) {
        groups.push_back(std::move(group));
    }
}

// The selected trips summed per driver, truck and customer: every grouping of the report and
// its totals add up from these few rows, so the trips are walked once, not once a grouping.
struct Cell {
    std::int64_t driverId = 0;
    std::string driverName;
    std::int64_t truckId = 0;
    std::string plate;
    std::string brand;
    std::optional<std::string> model;
    std::optional<std::string> fleetSlug;
    std::string customer;
    // The smallest trip id in the cell; byCustomer uses it to decide which spelling of a name came
    // first.
    std::int64_t firstId = 0;
    Figures figures;
    // Kept apart from the figures because diesel appears only in the summary, not in the groups.
    std::int64_t dieselMilli = 0;
};

std::vector<Cell> cellsOf(http::RequestContext& ctx) {
    // The sums are cast because PostgreSQL widens a SUM over bigint to numeric, while the rows are
    // read as integers. COALESCE covers a group whose values are all NULL, where SUM itself gives
    // NULL.
    SqlQuery query(std::string("SELECT t.driver_id, s.name AS driver_name, t.truck_id,"
                               " k.plate_number, b.name AS brand_name, m.name AS model_name,"
                               " m.slug AS model_slug, t.customer, MIN(t.id) AS first_id,"
                               " COUNT(*) AS trip_count, CAST(COALESCE(SUM(") +
                   kFreight +
                   "), 0) AS BIGINT) AS freight,"
                   " CAST(COALESCE(SUM(t.single_leg_centi), 0) AS BIGINT) AS km_centi,"
                   " CAST(COALESCE(SUM(t.diesel_milli), 0) AS BIGINT) AS diesel"
                   " FROM trips t" +
                   kJoins + " WHERE t.deleted_at IS NULL");
    // The filters add AND conditions, so they must come before the GROUP BY that is appended next.
    TripRecords::resource()->applyFilters(ctx, query);
    query.append(
        " GROUP BY t.driver_id, s.name, t.truck_id, k.plate_number, b.name, m.name, m.slug,"
        " t.customer");
    std::vector<Cell> cells;
    query.each(ctx.db(), [&](const soci::row& row) {
        Cell cell;
        cell.driverId = rows::toInt(row, "driver_id");
        cell.driverName = rows::text(row, "driver_name");
        cell.truckId = rows::toInt(row, "truck_id");
        cell.plate = rows::text(row, "plate_number");
        cell.brand = rows::text(row, "brand_name");
        cell.model = rows::optText(row, "model_name");
        cell.fleetSlug = rows::optText(row, "model_slug");
        cell.customer = rows::text(row, "customer");
        cell.firstId = rows::toInt(row, "first_id");
        cell.figures = {rows::toInt(row, "trip_count"), rows::toInt(row, "freight"),
                        rows::toInt(row, "km_centi")};
        cell.dieselMilli = rows::toInt(row, "diesel");
        cells.push_back(std::move(cell));
    });
    return cells;
}

Json byDriver(const std::vector<Cell>& cells) {
    struct Driver {
        std::string name;
        Figures figures;
    };
    std::map<std::int64_t, Driver> drivers;
    for (const Cell& cell : cells) {
        // A driver has one cell for each truck and customer he drove for: cells of 3 and 2 trips
        // add up to one group of 5.
        Driver& driver = drivers[cell.driverId];
        driver.name = cell.driverName;
        add(driver.figures, cell.figures);
    }
    Json groups = Json::array();
    for (const auto& [id, driver] : drivers) {
        Json group = {{"driver_id", id},
                      {"driver", {{"id", id}, {"name", driver.name}}},
                      {"driver_name", driver.name}};
        putFigures(group, driver.figures);
        groups.push_back(std::move(group));
    }
    sortGroups(groups, "driver_name");
    return groups;
}

Json truckHead(std::int64_t id, const std::string& plate, const std::string& brand,
               const std::optional<std::string>& model) {
    return Json{{"truck_id", id},
                {"truck",
                 {{"id", id},
                  {"plate_number", plate},
                  {"truck_model", model ? Json{{"name", *model}} : Json(nullptr)},
                  {"truck_brand", {{"name", brand}}}}},
                {"plate_number", plate},
                {"brand", brand},
                {"model", model ? Json(*model) : Json(nullptr)}};
}

Json byTruck(http::RequestContext& ctx, const std::vector<Cell>& cells,
             std::int64_t& maintenanceTotal) {
    struct Truck {
        Json head;
        Figures figures;
        std::int64_t maintenance = 0;
    };
    std::map<std::int64_t, Truck> trucks;
    for (const Cell& cell : cells) {
        Truck& truck = trucks[cell.truckId];
        // A null head marks an entry the map has just created, so the head is built once per
        // truck.
        if (truck.head.is_null()) {
            truck.head = truckHead(cell.truckId, cell.plate, cell.brand, cell.model);
        }
        add(truck.figures, cell.figures);
    }
    // Maintenance follows only the dates and the truck: what was spent on the truck then.
    SqlQuery spent(
        "SELECT tm.truck_id, k.plate_number, b.name AS brand_name, m.name AS model_name,"
        " CAST(COALESCE(SUM(tm.cost), 0) AS BIGINT) AS cost"
        " FROM truck_maintenance tm JOIN trucks k ON k.id = tm.truck_id"
        " JOIN truck_brands b ON b.id = k.brand_id"
        " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
        " WHERE tm.deleted_at IS NULL AND tm.cost IS NOT NULL");
    if (auto from = queryDate(ctx, "start_date")) {
        spent.append(" AND tm.log_date >= :from").bind(from->to_string());
    }
    if (auto until = queryDate(ctx, "end_date")) {
        // log_date is office-local `yyyy-mm-ddTHH:MM`: every time of the last day sorts below
        // the next day's date.
        spent.append(" AND tm.log_date < :until").bind(until->add_days(1).to_string());
    }
    if (auto truck = ctx.queryId("truck_id")) {
        spent.append(" AND tm.truck_id = :truck").bind(*truck);
    }
    spent.append(" GROUP BY tm.truck_id, k.plate_number, b.name, m.name");
    spent.each(ctx.db(), [&](const soci::row& row) {
        const auto cost = rows::toInt(row, "cost");
        // A zero sum would otherwise add a group with neither trips nor costs.
        if (cost == 0) {
            return;
        }
        const auto id = rows::toInt(row, "truck_id");
        // May create a truck that has no selected trips. It then appears with zero trips and its
        // maintenance cost, and sorts after the trucks that have trips.
        Truck& truck = trucks[id];
        if (truck.head.is_null()) {
            truck.head = truckHead(id, rows::text(row, "plate_number"),
                                   rows::text(row, "brand_name"), rows::optText(row, "model_name"));
        }
        // Assigned, not added: the query is grouped by truck and returns one row for each.
        truck.maintenance = cost;
    });
    Json groups = Json::array();
    // The caller's variable is overwritten, and holds the sum over all groups once this function
    // returns.
    maintenanceTotal = 0;
    for (auto& [id, truck] : trucks) {
        Json group = truck.head;
        putFigures(group, truck.figures);
        group["total_maintenance_cost"] = moneyJson(truck.maintenance);
        maintenanceTotal += truck.maintenance;
        groups.push_back(std::move(group));
    }
    sortGroups(groups, "plate_number");
    return groups;
}

Json byFleet(const std::vector<Cell>& cells) {
    struct Fleet {
        std::string name;
        Figures figures;
    };
    std::map<std::string, Fleet> fleets;
    for (const Cell& cell : cells) {
        // Trips without a live model gather under "none", the same word the fleet filter accepts,
        // so a client can pass a group's slug back as the filter.
        Fleet& fleet = fleets[cell.fleetSlug.value_or("none")];
        fleet.name = cell.model.value_or("No fleet type");
        add(fleet.figures, cell.figures);
    }
    Json groups = Json::array();
    for (const auto& [slug, fleet] : fleets) {
        Json group = {{"fleet_slug", slug}, {"fleet_name", fleet.name}};
        putFigures(group, fleet.figures);
        groups.push_back(std::move(group));
    }
    sortGroups(groups, "fleet_name");
    return groups;
}

Json byCustomer(const std::vector<Cell>& cells) {
    // Spellings of one customer (any case) are one group, named as first recorded.
    struct Customer {
        std::int64_t firstId = 0;
        std::string name;
        Figures figures;
    };
    std::map<std::string, Customer> customers;
    for (const Cell& cell : cells) {
        Customer& customer = customers[asciiLower(cell.customer)];
        // An empty name marks a new entry. If "Blue Shop" was first used on trip 12 and "BLUE
        // SHOP" on trip 5, both share one key and the group is named "BLUE SHOP", whichever cell
        // is read first.
        if (customer.name.empty() || cell.firstId < customer.firstId) {
            customer.name = cell.customer;
            customer.firstId = cell.firstId;
        }
        add(customer.figures, cell.figures);
    }
    Json groups = Json::array();
    for (const auto& [key, customer] : customers) {
        Json group = {{"customer_name", customer.name}};
        putFigures(group, customer.figures);
        groups.push_back(std::move(group));
    }
    sortGroups(groups, "customer_name");
    return groups;
}

Json newestTrips(http::RequestContext& ctx) {
    SqlQuery query(std::string("SELECT t.id, t.trip_date, t.customer, s.name AS driver_name,"
                               " k.plate_number, t.manual_freight, t.computed_freight,"
                               " t.single_leg_centi, t.kilometer_milli, t.status, t.cod_status"
                               " FROM trips t") +
                   kJoins + " WHERE t.deleted_at IS NULL");
    TripRecords::resource()->applyFilters(ctx, query);
    // Only this list is capped at 500; the summary and the groups still count every selected trip.
    // The trip date leads even when no range is asked, unlike the order of the trip list.
    query.append(" ORDER BY t.trip_date DESC, t.created_at DESC, t.id DESC LIMIT 500");
    Json trips = Json::array();
    query.each(ctx.db(), [&](const soci::row& row) {
        // The same preference as in the sums, except that a trip with neither freight answers null
        // here, while it adds 0 to the totals.
        auto freight = rows::optInt(row, "manual_freight");
        if (!freight) {
            freight = rows::optInt(row, "computed_freight");
        }
        const auto km = rows::optInt(row, "kilometer_milli");
        trips.push_back({{"id", rows::toInt(row, "id")},
                         {"date", rows::text(row, "trip_date")},
                         {"customer", rows::text(row, "customer")},
                         {"driver_name", rows::text(row, "driver_name")},
                         {"plate_number", rows::text(row, "plate_number")},
                         {"freight", freight ? moneyJson(*freight) : Json(nullptr)},
                         {"total_km", decimalJson(rows::toInt(row, "single_leg_centi") * 10)},
                         {"kilometer", km ? decimalJson(*km) : Json(nullptr)},
                         {"status", rows::text(row, "status")},
                         {"cod_status", rows::text(row, "cod_status")}});
    });
    return trips;
}

// The profit of the selected trips summed per driver, truck, fleet and customer (customers by
// their spelling in any case, as the report groups them).
struct ProfitTotals {
    // Amounts in kobo. The map keys must match what addProfits reads back from the finished
    // groups.
    std::int64_t total = 0;
    std::map<std::int64_t, std::int64_t> drivers;
    std::map<std::int64_t, std::int64_t> trucks;
    std::map<std::string, std::int64_t> fleets;
    std::map<std::string, std::int64_t> customers;
};

ProfitTotals profitTotals(http::RequestContext& ctx) {
    struct Trip {
        std::int64_t id, driver, truck;
        std::string fleet, customer;
    };
    SqlQuery query(std::string("SELECT t.id, t.trip_date, t.driver_id, t.truck_id, t.customer,"
                               " m.slug AS model_slug FROM trips t") +
                   kJoins + " WHERE t.deleted_at IS NULL");
    // With the same filters as the cells, the trips summed here are those counted in the groups.
    TripRecords::resource()->applyFilters(ctx, query);
    std::vector<Trip> trips;
    std::set<brenmoor::common::IsoWeek> weeks;
    query.each(ctx.db(), [&](const soci::row& row) {
        // Profit is read by whole ISO weeks, so the weeks touched are collected first. A date that
        // cannot be parsed adds no week, but its trip stays in the list.
        if (auto day = Date::parse(rows::text(row, "trip_date"))) {
            weeks.insert(brenmoor::common::iso_week_of(*day));
        }
        trips.push_back({rows::toInt(row, "id"), rows::toInt(row, "driver_id"),
                         rows::toInt(row, "truck_id"),
                         rows::optText(row, "model_slug").value_or("none"),
                         asciiLower(rows::text(row, "customer"))});
    });
    const auto profits = tripProfitsOfWeeks(ctx.db(), weeks);
    ProfitTotals totals;
    for (const Trip& trip : trips) {
        const auto it = profits.find(trip.id);
        // The weeks can contain trips outside the selection, so the loop goes over the selected
        // trips and looks each one up. A trip the reader does not answer for counts as 0; without
        // a reader all of them do.
        const std::int64_t kobo = it == profits.end() ? 0 : it->second.profit.kobo();
        totals.total += kobo;
        totals.drivers[trip.driver] += kobo;
        totals.trucks[trip.truck] += kobo;
        totals.fleets[trip.fleet] += kobo;
        totals.customers[trip.customer] += kobo;
    }
    return totals;
}

template <typename Key, typename Read>
void putProfits(Json& groups, const std::map<Key, std::int64_t>& totals, Read keyOf) {
    // Walks the groups rather than the totals, so every group gets the member. A truck listed only
    // for its maintenance has no total and answers 0.
    for (Json& group : groups) {
        const auto it = totals.find(keyOf(group));
        group["total_profit"] = moneyJson(it == totals.end() ? 0 : it->second);
    }
}

// Edits the finished groups in place, so it must run after they are in the report.
void addProfits(http::RequestContext& ctx, Json& report) {
    const ProfitTotals totals = profitTotals(ctx);
    report["summary"]["total_profit"] = moneyJson(totals.total);
    putProfits(report["by_driver"], totals.drivers,
               [](const Json& g) { return g["driver_id"].get<std::int64_t>(); });
    putProfits(report["by_truck"], totals.trucks,
               [](const Json& g) { return g["truck_id"].get<std::int64_t>(); });
    putProfits(report["by_fleet"], totals.fleets,
               [](const Json& g) { return g["fleet_slug"].get<std::string>(); });
    putProfits(report["by_customer"], totals.customers,
               [](const Json& g) { return asciiLower(g["customer_name"].get<std::string>()); });
}

}  // namespace

Json TripReport::build(http::RequestContext& ctx, bool withProfit) {
    auto& sql = ctx.db();
    const std::vector<Cell> cells = cellsOf(ctx);
    Figures total;
    std::int64_t dieselMilli = 0;
    for (const Cell& cell : cells) {
        add(total, cell.figures);
        dieselMilli += cell.dieselMilli;
    }
    Json summary = Json::object();
    summary["total_trips"] = total.trips;
    summary["total_freight"] = moneyJson(total.freight);
    summary["total_km"] = decimalJson(total.kmCenti * 10);
    summary["total_diesel"] = decimalJson(dieselMilli);
    // Summed in its own query because joining the products to the cells query would repeat a trip
    // for each product line: a trip with two lines would count its freight and distance twice.
    SqlQuery quantity(std::string("SELECT CAST(COALESCE(SUM(tp.quantity_milli), 0) AS BIGINT)"
                                  " FROM trip_products tp JOIN trips t ON t.id = tp.trip_id") +
                      kJoins + " WHERE t.deleted_at IS NULL");
    TripRecords::resource()->applyFilters(ctx, quantity);
    summary["total_quantity"] = decimalJson(quantity.scalar(sql));

    std::int64_t maintenance = 0;
    Json report = Json::object();
    report["summary"] = std::move(summary);
    report["by_driver"] = byDriver(cells);
    // Fills the maintenance sum as a side effect, so the summary member below can be written only
    // after this call.
    report["by_truck"] = byTruck(ctx, cells, maintenance);
    // Goes through the report, since the local summary has been moved from by now.
    report["summary"]["total_maintenance_cost"] = moneyJson(maintenance);
    report["by_fleet"] = byFleet(cells);
    report["by_customer"] = byCustomer(cells);
    report["trips"] = newestTrips(ctx);
    // Without profit the total_profit members are absent altogether, not zero or null, and the
    // profit reader is never called.
    if (withProfit) {
        addProfits(ctx, report);
    }
    return report;
}

}  // namespace fleet::api
