/*
 * Turns stored breakage entries into a week list, a period report, grouped analytics and a summary
 * by truck model. All four start from the join text of entriesOfLiveTrips. The week list and
 * period report let the database count and sum, while analytics and summary load Entry rows
 * through entries and add them up in Sums. Quantities stay in integer thousandths and money in
 * integer kobo until the JSON is built, so adding them loses nothing to rounding. Values come from
 * the saved entry and are not recalculated from current prices.
 */
#include "server/api/breakages/breakage_reports.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "common/date_format.h"
#include "common/iso_week.h"
#include "server/api/shared/query_date.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/domain/errors.h"

namespace fleet::api {

namespace {

using brenmoor::common::Date;
namespace breakages = domain::breakages;

// Every report reads entries through the same join: live trips only, so a deleted trip's
// breakages leave the reports and come back when the trip is restored.
std::string entriesOfLiveTrips(bool withProducts = false) {
    // The text ends inside the WHERE clause, so callers go on with AND or GROUP BY, not a second
    // WHERE. The model's deleted_at test sits in the join condition on purpose: in the WHERE
    // clause it would drop entries of trucks whose brand has no live model, instead of giving them
    // a null model.
    return std::string(
               " FROM breakage_entries e"
               " JOIN trips t ON t.id = e.trip_id"
               " JOIN trucks k ON k.id = t.truck_id"
               " JOIN truck_brands b ON b.id = k.brand_id"
               " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
               " JOIN staff s ON s.id = t.driver_id") +
           // The analytics name the product, read whatever its state: a deleted product's
           // breakages stay in the figures.
           (withProducts ? " JOIN products p ON p.id = e.product_id" : "") +
           " WHERE e.has_data = 1 AND t.deleted_at IS NULL";
}

Date storedDate(const std::string& text) {
    // Keeps the first ten characters, so a time of day after the date is ignored. Text that does
    // not parse gives a default Date rather than an error.
    return Date::parse(text.substr(0, 10)).value_or(Date());
}

// Fleet types in the order the office reads them: F&V, KT, then the others by slug.
int fleetRank(const std::string& slug) {
    // Slugs other than these two share rank 2, and so does the "none" used for a missing model;
    // their order by slug comes from the caller's stable sort.
    if (slug == "fnv") {
        return 0;
    }
    return slug == "kt" ? 1 : 2;
}

// One entry as the analytics count it.
struct Entry {
    Date date;
    std::int64_t driverId = 0;
    std::string driverName;
    std::int64_t truckId = 0;
    std::string plate;
    // The model's display name, or "No model" when the join found none.
    std::string model;
    std::string productName;
    std::int64_t customerReject = 0;  // thousandths
    std::int64_t cratesShortage = 0;
    std::int64_t fullBottleReturn = 0;
    std::int64_t emptiesShortage = 0;
    // Also thousandths; read from the saved units, not added up from the four counts above.
    std::int64_t units = 0;
    std::int64_t value = 0;  // kobo
};

// An absent start leaves the range open at the beginning. The end is always set and its day is
// included.
struct Filters {
    std::optional<Date> start;
    Date end;
};

Filters readFilters(http::RequestContext& ctx) {
    // Without an end date the range runs to today.
    Filters filters{queryDate(ctx, "start_date"), queryDate(ctx, "end_date").value_or(ctx.today())};
    // Equal dates pass and give a one-day range. A start after today with no end date is refused
    // here too, because the end has already become today.
    if (filters.start && filters.end < *filters.start) {
        throw domain::InvalidInput("end_date", "The end date must be on or after the start date.");
    }
    return filters;
}

// The entries of the filters, newest first; `group` keeps only one breakage group.
std::vector<Entry> entries(http::RequestContext& ctx, const Filters& filters,
                           std::optional<breakages::BreakageGroup> group) {
    SqlQuery query(
        std::string("SELECT t.trip_date, t.driver_id, s.name AS driver_name, t.truck_id,"
                    " k.plate_number, m.slug, m.name AS model_name, b.name AS brand_name,"
                    " p.name AS product_name, e.customer_reject_milli, e.crates_shortage_milli,"
                    " e.full_bottle_return_milli, e.empties_bottle_shortage_milli,"
                    " e.units_milli, e.total_value") +
        entriesOfLiveTrips(true));
    // The exclusive bound is the day after the end, so trips on the end date count whatever time
    // their stored value carries.
    query.append(" AND t.trip_date < :until").bind(filters.end.add_days(1).to_string());
    if (filters.start) {
        query.append(" AND t.trip_date >= :from").bind(filters.start->to_string());
    }
    // The product filter is read from the request here, so it applies to both analytics and
    // summary.
    if (auto product = ctx.queryId("product_id")) {
        query.append(" AND e.product_id = :product").bind(*product);
    }
    // Analytics relies on this order: it takes the last element as the earliest entry, and its
    // trips rows keep the sequence as it is. The ids settle entries of the same date.
    query.append(" ORDER BY t.trip_date DESC, t.id DESC, e.id DESC");
    std::vector<Entry> found;
    query.each(ctx.db(), [&](const soci::row& row) {
        const auto slug = rows::optText(row, "slug");
        // Filtered in code rather than SQL because breakageGroupOf decides the group from the
        // model slug and the brand name. Without a group, each row is kept.
        if (group && breakages::breakageGroupOf(slug, rows::text(row, "brand_name")) != *group) {
            return;
        }
        Entry e;
        e.date = storedDate(rows::text(row, "trip_date"));
        e.driverId = rows::toInt(row, "driver_id");
        e.driverName = rows::text(row, "driver_name");
        e.truckId = rows::toInt(row, "truck_id");
        e.plate = rows::text(row, "plate_number");
        e.model = rows::optText(row, "model_name").value_or("No model");
        e.productName = rows::text(row, "product_name");
        e.customerReject = rows::toInt(row, "customer_reject_milli");
        e.cratesShortage = rows::toInt(row, "crates_shortage_milli");
        e.fullBottleReturn = rows::toInt(row, "full_bottle_return_milli");
        e.emptiesShortage = rows::toInt(row, "empties_bottle_shortage_milli");
        e.units = rows::toInt(row, "units_milli");
        e.value = rows::toInt(row, "total_value");
        found.push_back(std::move(e));
    });
    return found;
}

// The four counts, the units and the value of a set of entries.
struct Sums {
    // Same units as Entry: thousandths for the counts and units, kobo for the value.
    std::int64_t customerReject = 0;
    std::int64_t cratesShortage = 0;
    std::int64_t fullBottleReturn = 0;
    std::int64_t emptiesShortage = 0;
    std::int64_t units = 0;
    std::int64_t value = 0;

    void add(const Entry& e) {
        customerReject += e.customerReject;
        cratesShortage += e.cratesShortage;
        fullBottleReturn += e.fullBottleReturn;
        emptiesShortage += e.emptiesShortage;
        units += e.units;
        value += e.value;
    }
    // Adds its keys to a row that already holds the period or trip fields. The units go out as
    // total_breakages, a quantity, while total_value is money.
    void write(Json& row) const {
        row["customer_reject"] = decimalJson(customerReject);
        row["crates_shortage"] = decimalJson(cratesShortage);
        row["full_bottle_return"] = decimalJson(fullBottleReturn);
        row["empties_bottle_shortage"] = decimalJson(emptiesShortage);
        row["total_breakages"] = decimalJson(units);
        row["total_value"] = moneyJson(value);
    }
};

// One output row in the making: head holds the period fields and stays null until the group's
// first entry arrives.
struct Group {
    Json head;
    std::string driverName;
    std::string plate;
    Sums sums;
};

// Rows per (period, driver, truck): newest period first, then most units lost.
Json grouped(const std::vector<Entry>& found,
             const std::function<std::pair<std::string, Json>(const Entry&)>& periodOf) {
    // Ids stand beside the names so that two drivers with the same name stay apart. Names come
    // first in the tuple so that the map's own order is alphabetical, which later settles ties.
    std::map<std::tuple<std::string, std::string, std::int64_t, std::string, std::int64_t>, Group>
        groups;
    for (const Entry& e : found) {
        auto [key, head] = periodOf(e);
        auto& group = groups[{key, e.driverName, e.driverId, e.plate, e.truckId}];
        // A null head marks a new group. periodOf must therefore return a non-null head, as its
        // callers here do.
        if (group.head.is_null()) {
            group.head = std::move(head);
            group.driverName = e.driverName;
            group.plate = e.plate;
        }
        group.sums.add(e);
    }
    // Pointers into the map stay valid because nothing is inserted after this point. keys runs
    // parallel to ordered, position by position.
    std::vector<const Group*> ordered;
    std::vector<std::string> keys;
    for (const auto& [key, group] : groups) {
        ordered.push_back(&group);
        keys.push_back(std::get<0>(key));
    }
    // Sorting positions instead of the groups keeps the two parallel vectors matched.
    std::vector<std::size_t> index(ordered.size());
    for (std::size_t i = 0; i < index.size(); ++i) {
        index[i] = i;
    }
    // Later keys come first, compared as text, which works because sortKey pads its number. Within
    // a period the larger unit total wins, and equal totals keep the map's order by driver, then
    // plate.
    std::stable_sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
        if (keys[a] != keys[b]) {
            return keys[a] > keys[b];
        }
        return ordered[a]->sums.units > ordered[b]->sums.units;
    });
    Json rows = Json::array();
    for (std::size_t i : index) {
        // Copies the head, since the groups are held through const pointers.
        Json row = ordered[i]->head;
        row["driver_name"] = ordered[i]->driverName;
        row["plate_number"] = ordered[i]->plate;
        ordered[i]->sums.write(row);
        rows.push_back(std::move(row));
    }
    return rows;
}

// A non-zero place picks the tens digit and 0 the ones digit: 7 gives '0' and then '7'. The value
// must lie between 0 and 99.
char twoDigits(int value, int place) {
    return static_cast<char>('0' + (place ? value / 10 : value % 10));
}

// Pads the number to two digits so that text order equals time order: week 9 gives "2024-09",
// which sorts before "2024-10"; unpadded, "2024-9" would sort after it.
std::string sortKey(int year, int number) {
    std::string key = std::to_string(year) + "-";
    key += twoDigits(number, 1);
    key += twoDigits(number, 0);
    return key;
}

}  // namespace

Json BreakageReports::reportWeeks(soci::session& sql) {
    // The database counts per trip date and the loop folds those dates into ISO weeks, so the week
    // rule lives in one place and not in SQL.
    SqlQuery query(std::string("SELECT t.trip_date, COUNT(*) AS entries") + entriesOfLiveTrips() +
                   " GROUP BY t.trip_date");
    std::map<brenmoor::common::IsoWeek, long long> weeks;
    query.each(sql, [&](const soci::row& row) {
        // A week seen for the first time starts at 0. Dates with 2, 3 and 1 entries in one week
        // add up to 6.
        weeks[brenmoor::common::iso_week_of(storedDate(rows::text(row, "trip_date")))] +=
            rows::toInt(row, "entries");
    });
    Json answer = Json::array();
    // Walks the map backwards, so the week that sorts last is listed first. Weeks without entries
    // do not appear.
    for (auto it = weeks.rbegin(); it != weeks.rend(); ++it) {
        answer.push_back({{"week_number", it->first.week},
                          {"year", it->first.year},
                          {"start_date", brenmoor::common::iso_week_monday(it->first).to_string()},
                          {"end_date", brenmoor::common::iso_week_sunday(it->first).to_string()},
                          {"breakage_count", it->second}});
    }
    return answer;
}

// Both dates are included. PostgreSQL sums BIGINT columns as NUMERIC, so the casts in the query
// bring the totals back to integers for toInt.
Json BreakageReports::periodReport(soci::session& sql, Date first, Date last) {
    // Sums per fleet type and driver in the database; a trip has one truck and one driver, so
    // the drivers' trip counts add up to their fleet's and the fleets' to the report's.
    SqlQuery query(
        std::string("SELECT m.slug, m.name AS model_name, t.driver_id, s.name AS driver_name,"
                    " COUNT(DISTINCT e.trip_id) AS trips,"
                    " CAST(SUM(e.return_value) AS BIGINT) AS return_value,"
                    " CAST(SUM(e.crates_value) AS BIGINT) AS crates_value,"
                    " CAST(SUM(e.empties_value) AS BIGINT) AS empties_value,"
                    " CAST(SUM(e.driver_debt_value) AS BIGINT) AS debt_value,"
                    " CAST(SUM(e.total_value) AS BIGINT) AS total_value") +
        entriesOfLiveTrips() +
        " AND t.trip_date >= :from AND t.trip_date < :until"
        " GROUP BY m.slug, m.name, t.driver_id, s.name");
    query.bind(first.to_string()).bind(last.add_days(1).to_string());

    // Serves twice: as one driver's row and, with id and name left unset, as the running sum of a
    // fleet.
    struct Driver {
        std::int64_t id = 0;
        std::string name;
        std::int64_t trips = 0, returns = 0, crates = 0, empties = 0, debt = 0, total = 0;
    };
    struct Fleet {
        std::string name;
        std::vector<Driver> drivers;
    };
    // Keyed by slug, with "none" for entries whose truck has no live model.
    std::map<std::string, Fleet> fleets;
    query.each(sql, [&](const soci::row& row) {
        const auto slug = rows::optText(row, "slug");
        Fleet& fleet = fleets[slug.value_or("none")];
        fleet.name = rows::optText(row, "model_name").value_or("No model");
        // Filled by position, so the values must follow Driver's field order; the neighbouring
        // amounts share one type, and a swap would compile.
        fleet.drivers.push_back({rows::toInt(row, "driver_id"), rows::text(row, "driver_name"),
                                 rows::toInt(row, "trips"), rows::toInt(row, "return_value"),
                                 rows::toInt(row, "crates_value"),
                                 rows::toInt(row, "empties_value"), rows::toInt(row, "debt_value"),
                                 rows::toInt(row, "total_value")});
    });

    std::vector<std::string> order;
    for (const auto& [slug, fleet] : fleets) {
        order.push_back(slug);
    }
    // The map already gives the slugs alphabetically and the stable sort only moves the ranked
    // ones forward: abc, fnv, kt, none becomes fnv, kt, abc, none.
    std::stable_sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
        return fleetRank(a) < fleetRank(b);
    });
    std::int64_t totalTrips = 0, total = 0, fnv = 0, kt = 0;
    Json byFleet = Json::array();
    for (const auto& slug : order) {
        Fleet& fleet = fleets[slug];
        // Highest total first, then name and id ascending. The totals are swapped between the two
        // sides to reverse only that part: for a at 500 and b at 300, 300 < 500 puts a first.
        std::sort(fleet.drivers.begin(), fleet.drivers.end(), [](const Driver& a, const Driver& b) {
            return std::tie(b.total, a.name, a.id) < std::tie(a.total, b.name, b.id);
        });
        Driver sum;
        Json drivers = Json::array();
        for (const Driver& d : fleet.drivers) {
            sum.trips += d.trips;
            sum.returns += d.returns;
            sum.crates += d.crates;
            sum.empties += d.empties;
            sum.debt += d.debt;
            sum.total += d.total;
            drivers.push_back({{"driver_id", d.id},
                               {"driver_name", d.name},
                               {"trip_count", d.trips},
                               {"return_value", moneyJson(d.returns)},
                               {"crates_value", moneyJson(d.crates)},
                               {"empties_value", moneyJson(d.empties)},
                               {"driver_debt_value", moneyJson(d.debt)},
                               {"total_breakages", moneyJson(d.total)}});
        }
        // Report totals grow from the fleet sums, so they agree with the by_fleet figures.
        totalTrips += sum.trips;
        total += sum.total;
        // Only these two fleets get a total of their own, which stays 0 if they have no entries.
        // Other fleets count in total alone, so fnv plus kt can be less than the report's total.
        if (slug == "fnv") {
            fnv = sum.total;
        } else if (slug == "kt") {
            kt = sum.total;
        }
        byFleet.push_back({{"fleet_type", slug},
                           {"fleet_name", fleet.name},
                           {"total_trips", sum.trips},
                           {"total_return_value", moneyJson(sum.returns)},
                           {"total_crates_value", moneyJson(sum.crates)},
                           {"total_empties_value", moneyJson(sum.empties)},
                           {"total_driver_debt_value", moneyJson(sum.debt)},
                           {"total_breakages", moneyJson(sum.total)},
                           {"drivers", std::move(drivers)}});
    }
    // total_breakages is money in this report, unlike in analytics and summary, where the same key
    // holds units.
    return {{"start_date", first.to_string()}, {"end_date", last.to_string()},
            {"total_trips", totalTrips},       {"total_breakages", moneyJson(total)},
            {"fnv_total", moneyJson(fnv)},     {"kt_total", moneyJson(kt)},
            {"by_fleet", std::move(byFleet)}};
}

// kind chooses how the rows are built; the summary and the per-driver list are the same for each
// kind. A kind other than trips, weekly or monthly gets the whole range as one period.
Json BreakageReports::analytics(http::RequestContext& ctx, breakages::BreakageGroup group,
                                const std::string& kind) {
    const Filters filters = readFilters(ctx);
    const std::vector<Entry> found = entries(ctx, filters, group);

    Sums totals;
    // Keyed by name and then id, so namesakes stay separate and drivers start in alphabetical
    // order.
    std::map<std::pair<std::string, std::int64_t>, Sums> perDriver;
    for (const Entry& e : found) {
        totals.add(e);
        perDriver[{e.driverName, e.driverId}].add(e);
    }

    Json rows = Json::array();
    // One row per entry, so a trip with two products that have breakages gives two rows.
    if (kind == "trips") {
        for (const Entry& e : found) {
            // A Sums holding a single entry, so these rows carry the same count keys as the
            // grouped ones.
            Sums one;
            one.add(e);
            Json row = {{"date", e.date.to_string()},
                        {"driver_name", e.driverName},
                        {"plate_number", e.plate},
                        {"product_name", e.productName}};
            one.write(row);
            rows.push_back(std::move(row));
        }
    } else if (kind == "weekly") {
        // Uses the ISO year, not the calendar year: a day at the end of December can belong to
        // week 1 of the next year and is then keyed and labelled with that year.
        rows = grouped(found, [](const Entry& e) {
            const auto week = brenmoor::common::iso_week_of(e.date);
            return std::pair<std::string, Json>{
                sortKey(week.year, week.week),
                {{"week", week.week},
                 {"year", week.year},
                 {"week_label",
                  "Week " + std::to_string(week.week) + ", " + std::to_string(week.year)}}};
        });
    } else if (kind == "monthly") {
        // Here the calendar year goes with the month, so a late December day stays in its own
        // year.
        rows = grouped(found, [](const Entry& e) {
            return std::pair<std::string, Json>{
                sortKey(e.date.year(), e.date.month()),
                {{"month", e.date.month()},
                 {"year", e.date.year()},
                 {"month_label", std::string(brenmoor::common::month_name(e.date.month())) + " " +
                                     std::to_string(e.date.year())}}};
        });
    } else {
        // The range the entries were read over: from the filter, else the earliest entry.
        const Date first =
            filters.start ? *filters.start : (found.empty() ? filters.end : found.back().date);
        const std::string period = brenmoor::common::format_date(first) + " \u2013 " +
                                   brenmoor::common::format_date(filters.end);
        // The key is the same for each entry, so grouping comes down to driver and truck, ordered
        // by units alone.
        rows = grouped(found, [&](const Entry&) {
            return std::pair<std::string, Json>{"", {{"period", period}}};
        });
    }

    // Copied into a vector because a map cannot be re-sorted by its values. The stable sort then
    // keeps drivers with equal units in name order.
    std::vector<std::pair<std::pair<std::string, std::int64_t>, Sums>> drivers(perDriver.begin(),
                                                                               perDriver.end());
    std::stable_sort(drivers.begin(), drivers.end(),
                     [](const auto& a, const auto& b) { return a.second.units > b.second.units; });
    Json byDriver = Json::array();
    for (const auto& [key, sums] : drivers) {
        byDriver.push_back({{"driver_id", key.second},
                            {"driver_name", key.first},
                            {"total_breakages", decimalJson(sums.units)},
                            {"total_value", moneyJson(sums.value)}});
    }
    // start_date is null when no start was given, even though the period label may show the
    // earliest entry's date.
    return {{"report_type", kind},
            {"start_date", filters.start ? Json(filters.start->to_string()) : Json(nullptr)},
            {"end_date", filters.end.to_string()},
            {"summary",
             {{"total_breakages", decimalJson(totals.units)},
              {"total_customer_reject", decimalJson(totals.customerReject)},
              {"total_crates_shortage", decimalJson(totals.cratesShortage)},
              {"total_full_bottle_return", decimalJson(totals.fullBottleReturn)},
              {"total_empties_shortage", decimalJson(totals.emptiesShortage)},
              {"total_value", moneyJson(totals.value)}}},
            {"breakages", std::move(rows)},
            {"by_driver", std::move(byDriver)}};
}

Json BreakageReports::summary(http::RequestContext& ctx) {
    const Filters filters = readFilters(ctx);
    // No group is passed, so this summary spans all breakage groups.
    const std::vector<Entry> found = entries(ctx, filters, std::nullopt);
    // Sets of ids count a driver or truck once, however many entries it has.
    struct Model {
        Sums sums;
        std::set<std::int64_t> drivers, trucks;
    };
    // Keyed by display name, so models sharing a name are merged, and entries without a live model
    // gather under "No model".
    std::map<std::string, Model> models;
    Sums totals;
    // Kept apart from the per-model sets because those cannot simply be added: a driver with
    // entries on two models counts once in each model but only once in drivers_affected.
    std::set<std::int64_t> drivers, trucks;
    for (const Entry& e : found) {
        totals.add(e);
        drivers.insert(e.driverId);
        trucks.insert(e.truckId);
        Model& model = models[e.model];
        model.sums.add(e);
        model.drivers.insert(e.driverId);
        model.trucks.insert(e.truckId);
    }
    Json byModel = Json::array();
    // Models come out in name order from the map, not by size of loss.
    for (const auto& [name, model] : models) {
        byModel.push_back({{"model", name},
                           {"total_breakages", decimalJson(model.sums.units)},
                           {"total_value", moneyJson(model.sums.value)},
                           {"drivers_count", model.drivers.size()},
                           {"trucks_count", model.trucks.size()}});
    }
    return {{"start_date", filters.start ? Json(filters.start->to_string()) : Json(nullptr)},
            {"end_date", filters.end.to_string()},
            {"summary",
             {{"total_breakages", decimalJson(totals.units)},
              {"total_value", moneyJson(totals.value)},
              {"drivers_affected", drivers.size()},
              {"trucks_affected", trucks.size()}}},
            {"by_model", std::move(byModel)}};
}

}  // namespace fleet::api
