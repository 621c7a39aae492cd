/*
 * Turns trip rows into the JSON the API answers and into the stored facts a change is judged on.
 * One shared declaration carries the select, filters, search and order; a row first becomes a trip
 * with an empty product list, and a second query then fills the products for the whole page. Reads
 * for a change go another way: they take the raw stored units and, on PostgreSQL, lock the trip
 * row. Quantities stay scaled integers until they are written as JSON.
 */
#include "server/api/trips/trip_records.h"

#include <map>

#include "common/date_time.h"
#include "server/api/shared/query_date.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/db/database.h"
#include "server/domain/errors.h"
#include "server/domain/fleet/office_calendar.h"
#include "server/domain/trips/trip_durations.h"

namespace fleet::api {

namespace {

using brenmoor::common::Date;
using brenmoor::common::Decimal;
namespace trips = domain::trips;

// The aliases t, k, b, m and s are relied on by the filters, the search columns and the order, so
// renaming one here means changing those too. The select ends inside its WHERE clause, which lets
// further conditions be appended with AND. A deleted model is cut off in the join condition rather
// than in WHERE, so its trips stay in the list with a null model.
const char* kSelect =
    "SELECT t.id, t.trip_date, t.waybill_number, t.truck_id, t.driver_id, t.kilometer_milli,"
    " t.single_leg_centi, t.diesel_milli, t.capacity_milli, t.customer, t.location,"
    " t.loading_location, t.notes, t.cod_status, t.status, t.trip_leg, t.no_of_trip,"
    " t.rate_milli, t.rate_override_id, t.computed_freight, t.manual_freight, t.loaded_at,"
    " t.departure_time_1st_leg, t.arrival_time_1st_leg, t.departure_time_2nd_leg,"
    " t.arrival_time_2nd_leg, t.created_at, t.updated_at,"
    " k.plate_number, b.id AS b_id, b.name AS b_name, m.id AS m_id, m.name AS m_name,"
    " m.slug AS m_slug, s.name AS driver_name"
    " FROM trips t"
    " JOIN trucks k ON k.id = t.truck_id"
    " JOIN truck_brands b ON b.id = k.brand_id"
    " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
    // A deleted driver's trips keep his name: the staff row is read whatever its state.
    " JOIN staff s ON s.id = t.driver_id"
    " WHERE t.deleted_at IS NULL";

// Missing and unreadable text both give nothing, so a bad stored value shows as null instead of
// failing the whole page. The zero passed on is the UTC offset, as stored instants are in UTC.
std::optional<std::chrono::sys_seconds> storedInstant(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const auto parsed = brenmoor::common::parse_iso_date_time(*text);
    if (!parsed) {
        return std::nullopt;
    }
    return parsed->instant(std::chrono::seconds{0});
}

// Takes thousandths: 12500 stands for 12.5. A missing value stays null and is not turned into 0.
Json decimalOrNull(const std::optional<std::int64_t>& thousandths) {
    return thousandths ? decimalJson(*thousandths) : Json(nullptr);
}

// Takes ten-thousandths of an hour, so 15000 is 1.5 hours. The number is built from text instead
// of going through a floating-point value.
Json hoursJson(const std::optional<std::int64_t>& tenThousandths) {
    return tenThousandths ? exactNumber(trips::hoursText(*tenThousandths)) : Json(nullptr);
}

// Only the first ten characters count, so "2024-03-05T00:00" and "2024-03-05" give the same day.
// Text that is no date falls back to a default Date.
Date storedDate(const std::string& text) {
    return Date::parse(text.substr(0, 10)).value_or(Date());
}

// Appends conditions to a query that already has a WHERE clause and the aliases t and m. The trip
// report runs its own queries through these same filters, so a new condition may use only aliases
// that those queries join as well. Values are bound in the order their placeholders are appended.
void tripFilters(const http::RequestContext& ctx, SqlQuery& query) {
    if (auto from = queryDate(ctx, "start_date")) {
        query.append(" AND t.trip_date >= :from").bind(from->to_string());
    }
    if (auto until = queryDate(ctx, "end_date")) {
        query.append(" AND t.trip_date <= :until").bind(until->to_string());
    }
    if (auto cod = ctx.query("cod_status")) {
        // An unknown value is refused rather than ignored; otherwise a mistyped filter would
        // quietly answer with the unfiltered list.
        if (*cod != "pending" && *cod != "confirmed") {
            throw domain::InvalidInput("cod_status", "COD status must be pending or confirmed.");
        }
        query.append(" AND t.cod_status = :cod").bind(*cod);
    }
    if (auto status = ctx.query("status")) {
        if (*status != "pending" && *status != "delivered") {
            throw domain::InvalidInput("status", "Status must be pending or delivered.");
        }
        query.append(" AND t.status = :status").bind(*status);
    }
    if (auto fleet = ctx.query("fleet")) {
        // "none" finds trucks whose brand has no model and those whose model is deleted, since the
        // left join leaves m.id NULL for both.
        if (*fleet == "none") {
            query.append(" AND m.id IS NULL");
        } else {
            query.append(" AND m.slug = :fleet").bind(*fleet);
        }
    }
    if (auto truck = ctx.queryId("truck_id")) {
        query.append(" AND t.truck_id = :truck").bind(*truck);
    }
    if (auto driver = ctx.queryId("driver_id")) {
        query.append(" AND t.driver_id = :driver").bind(*driver);
    }
}

Json tripJson(const soci::row& row) {
    Json trip = Json::object();
    trip["id"] = rows::toInt(row, "id");
    trip["date"] = rows::text(row, "trip_date");
    trip["waybill_number"] = rows::text(row, "waybill_number");
    trip["truck_id"] = rows::toInt(row, "truck_id");
    Json truck = {{"id", rows::toInt(row, "truck_id")},
                  {"plate_number", rows::text(row, "plate_number")}};
    if (auto model = rows::optInt(row, "m_id")) {
        truck["truck_model"] = {{"id", *model},
                                {"name", rows::text(row, "m_name")},
                                {"slug", rows::text(row, "m_slug")}};
    } else {
        truck["truck_model"] = nullptr;
    }
    truck["truck_brand"] = {{"id", rows::toInt(row, "b_id")}, {"name", rows::text(row, "b_name")}};
    trip["truck"] = std::move(truck);
    trip["driver_id"] = rows::toInt(row, "driver_id");
    trip["driver"] = {{"id", rows::toInt(row, "driver_id")},
                      {"name", rows::text(row, "driver_name")}};
    // Stays an empty array until embedProducts fills it, so a trip without products answers [] and
    // not null.
    trip["trip_products"] = Json::array();
    trip["kilometer"] = decimalOrNull(rows::optInt(row, "kilometer_milli"));
    trip["diesel"] = decimalJson(rows::toInt(row, "diesel_milli"));
    trip["customer"] = rows::text(row, "customer");
    trip["location"] = rows::text(row, "location");
    trip["loading_location"] = rows::textOrNull(row, "loading_location");
    trip["capacity"] = decimalOrNull(rows::optInt(row, "capacity_milli"));
    trip["cod_status"] = rows::text(row, "cod_status");
    trip["status"] = rows::text(row, "status");
    trip["notes"] = rows::textOrNull(row, "notes");
    trip["trip_leg"] = rows::toInt(row, "trip_leg");
    trip["no_of_trip"] = rows::toInt(row, "no_of_trip");
    trip["single_leg_km"] = decimalJson(rows::toInt(row, "single_leg_centi") * 10);
    trip["rate_per_km"] = decimalOrNull(rows::optInt(row, "rate_milli"));
    const auto overrideId = rows::optInt(row, "rate_override_id");
    // Tells only whether an override is recorded on the trip; a trip with no rate at all also
    // answers "global".
    trip["rate_source"] = overrideId ? "override" : "global";
    trip["rate_override_id"] = overrideId ? Json(*overrideId) : Json(nullptr);
    const auto manual = rows::optInt(row, "manual_freight");
    const auto computed = rows::optInt(row, "computed_freight");
    // A manual freight wins by being present, not by its size: a manual 0 beside a computed 50000
    // answers 0 with source "manual". With neither, freight is null and the source still reads
    // "computed".
    const auto freight = manual ? manual : computed;
    trip["freight"] = freight ? moneyJson(*freight) : Json(nullptr);
    trip["freight_source"] = manual ? "manual" : "computed";
    trip["loaded_at"] = TripRecords::instantJson(rows::optText(row, "loaded_at"));
    trips::LegTimes legs[2];
    const char* names[2][2] = {{"departure_time_1st_leg", "arrival_time_1st_leg"},
                               {"departure_time_2nd_leg", "arrival_time_2nd_leg"}};
    // The raw texts go out as office-time strings while the parsed instants are kept, because the
    // durations below need the times of both legs together.
    for (int leg = 0; leg < 2; ++leg) {
        const auto departure = rows::optText(row, names[leg][0]);
        const auto arrival = rows::optText(row, names[leg][1]);
        trip[names[leg][0]] = TripRecords::instantJson(departure);
        trip[names[leg][1]] = TripRecords::instantJson(arrival);
        legs[leg] = {storedInstant(departure), storedInstant(arrival)};
    }
    const auto durations = trips::tripDurations(legs[0], legs[1]);
    trip["time_spent_1st_leg"] = hoursJson(durations.firstLeg);
    trip["time_spent_2nd_leg"] = hoursJson(durations.secondLeg);
    trip["total_time_spent"] = hoursJson(durations.total);
    trip["created_at"] = rows::text(row, "created_at");
    trip["updated_at"] = rows::text(row, "updated_at");
    return trip;
}

}  // namespace

// Shifts the stored UTC instant to the office offset for display. The moment stays the same; only
// its written form changes.
Json TripRecords::instantJson(const std::optional<std::string>& stored) {
    const auto instant = storedInstant(stored);
    if (!instant) {
        return nullptr;
    }
    return brenmoor::common::DateTime::at(*instant, domain::kOfficeUtcOffset)
        .to_iso_string(domain::kOfficeUtcOffset);
}

std::shared_ptr<const Resource> TripRecords::resource() {
    // Built once, on first use, and then shared by every caller. C++ makes this initialisation
    // thread-safe, and the const pointer keeps requests from altering the common declaration.
    static const std::shared_ptr<const Resource> kTrips = [] {
        auto r = std::make_shared<Resource>();
        r->path = "/trips";
        r->table = "trips";
        r->alias = "t";
        r->select = kSelect;
        // Repeats the joins of the select, and must stay in step with it. The inner joins can drop
        // rows, and the filters and search name k, m and s, so a differing join would make the
        // total disagree with the rows listed.
        r->countFrom =
            "FROM trips t JOIN trucks k ON k.id = t.truck_id"
            " JOIN truck_brands b ON b.id = k.brand_id"
            " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
            " JOIN staff s ON s.id = t.driver_id WHERE t.deleted_at IS NULL";
        r->json = tripJson;
        r->notFound = "Trip not found.";
        r->searchColumns = {"LOWER(t.waybill_number)", "LOWER(t.customer)",
                            "LOWER(t.location)",       "LOWER(COALESCE(t.loading_location, ''))",
                            "LOWER(s.name)",           "LOWER(k.plate_number)"};
        r->filters = tripFilters;
        r->orderFor = orderFor;
        r->perPage = 25;
        // Runs after the page's rows are built, so products cost one extra query per page and not
        // one per trip.
        r->pageExtras = [](http::RequestContext& ctx, Json& page) {
            embedProducts(ctx.db(), page["data"]);
        };
        return r;
    }();
    return kTrips;
}

// One bound is enough to switch to day order. Both orders end with the id, which settles equal
// times; without it, rows recorded at the same moment could repeat or go missing between pages.
std::string TripRecords::orderFor(const http::RequestContext& ctx) {
    if (ctx.query("start_date") || ctx.query("end_date")) {
        return "t.trip_date DESC, t.created_at DESC, t.id DESC";
    }
    return "t.created_at DESC, t.id DESC";
}

void TripRecords::embedProducts(soci::session& sql, Json& trips) {
    // An empty list would produce "IN ()", which PostgreSQL rejects.
    if (trips.empty()) {
        return;
    }
    std::string placeholders;
    std::map<std::int64_t, std::size_t> position;
    for (std::size_t i = 0; i < trips.size(); ++i) {
        // Three trips give ":t0, :t1, :t2". The binding loop below walks the trips in this same
        // order, so each id meets its own placeholder.
        placeholders += (i ? ", :t" : ":t") + std::to_string(i);
        // Maps a trip id to its place in the array, so a product row finds its trip without a
        // search.
        position[trips[i]["id"].get<std::int64_t>()] = i;
    }
    SqlQuery query(
        "SELECT tp.id, tp.trip_id, tp.product_id, tp.quantity_milli, p.name"
        " FROM trip_products tp JOIN products p ON p.id = tp.product_id"
        " WHERE tp.trip_id IN (" +
        placeholders + ") ORDER BY tp.trip_id, tp.id");
    for (const auto& trip : trips) {
        query.bind(trip["id"].get<std::int64_t>());
    }
    query.each(sql, [&](const soci::row& row) {
        // The lookup cannot miss, because the query returns products of the listed ids only.
        // Ordering by tp.id keeps a trip's products in a steady order.
        Json& trip = trips[position.at(rows::toInt(row, "trip_id"))];
        trip["trip_products"].push_back(
            {{"id", rows::toInt(row, "id")},
             {"product_id", rows::toInt(row, "product_id")},
             {"quantity", decimalOrNull(rows::optInt(row, "quantity_milli"))},
             {"product",
              {{"id", rows::toInt(row, "product_id")}, {"name", rows::text(row, "name")}}}});
    });
}

Json TripRecords::load(soci::session& sql, std::int64_t id) {
    // Wrapped in a one-element array so that a single trip goes through the same product embedding
    // as a page and has the same shape.
    Json trips = Json::array({resource()->load(sql, id)});
    embedProducts(sql, trips);
    return trips[0];
}

// The flag picks exactly one side: a live trip is not found when the deleted one is asked for, and
// the other way round. The lock names only t, because PostgreSQL refuses FOR UPDATE on the
// nullable side of a left join, and because the truck and brand rows need not be held. It lasts
// until the caller's transaction ends.
TripRecords::Stored TripRecords::stored(soci::session& sql, std::int64_t id, bool deleted) {
    SqlQuery query(
        "SELECT t.id, t.trip_date, t.truck_id, t.driver_id, t.kilometer_milli, t.trip_leg,"
        " t.diesel_milli, t.single_leg_centi, t.rate_milli, t.rate_override_id,"
        " t.manual_freight, t.created_at, k.brand_id, m.slug"
        " FROM trips t JOIN trucks k ON k.id = t.truck_id"
        " JOIN truck_brands b ON b.id = k.brand_id"
        " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
        " WHERE t.id = :id AND t.deleted_at IS " +
        std::string(deleted ? "NOT NULL" : "NULL") +
        std::string(db::dialectOf(sql) == db::Dialect::Postgresql ? " FOR UPDATE OF t" : ""));
    query.bind(id);
    std::optional<Stored> found;
    query.each(sql, [&](const soci::row& row) {
        Stored s;
        s.facts.id = rows::toInt(row, "id");
        s.facts.date = storedDate(rows::text(row, "trip_date"));
        s.facts.truckId = rows::toInt(row, "truck_id");
        if (auto km = rows::optInt(row, "kilometer_milli")) {
            s.facts.kilometer = Decimal::from_thousandths(*km);
        }
        s.facts.tripLeg = static_cast<int>(rows::toInt(row, "trip_leg"));
        s.facts.diesel = Decimal::from_thousandths(rows::toInt(row, "diesel_milli"));
        // Hundredths to thousandths, as everywhere this column is read: 1250 becomes 12500, which
        // is 12.5 km.
        s.facts.singleLegKm = Decimal::from_thousandths(rows::toInt(row, "single_leg_centi") * 10);
        s.driverId = rows::toInt(row, "driver_id");
        s.brandId = rows::toInt(row, "brand_id");
        s.modelSlug = rows::optText(row, "slug");
        s.rateMilli = rows::optInt(row, "rate_milli");
        s.overrideId = rows::optInt(row, "rate_override_id");
        s.manualFreight = rows::optInt(row, "manual_freight");
        s.createdAt = rows::text(row, "created_at");
        found = s;
    });
    // Reached when the id is unknown and also when the trip is in the other deletion state.
    if (!found) {
        throw domain::RecordNotFound("Trip not found.");
    }
    return *found;
}

}  // namespace fleet::api
