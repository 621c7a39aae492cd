/*
 * Serves the trip routes: list, export, report, single trip, and the changes to them. List pages
 * and reports are kept as answers tied to the version of the trips register, with the reader's
 * right to see profit as part of their key. The handlers that change trips read the request first,
 * then do guard, write and audit entry in one `inTransaction` call, and load the trip for the
 * reply after the commit. Since that work may run again, whatever it hands out is assigned afresh
 * on every run.
 */
#include <algorithm>
#include <set>

#include "common/csv_writer.h"
#include "common/iso_week.h"
#include "common/labels.h"
#include "server/api/fleet/rate_store.h"
#include "server/api/shared/audit_trail.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/kept_read.h"
#include "server/api/shared/paging.h"
#include "server/api/shared/query_date.h"
#include "server/api/shared/register_version.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/transaction.h"
#include "server/api/trips/trip_form.h"
#include "server/api/trips/trip_guards.h"
#include "server/api/trips/trip_profits.h"
#include "server/api/trips/trip_rate_recalculation.h"
#include "server/api/trips/trip_records.h"
#include "server/api/trips/trip_report.h"
#include "server/api/trips/trip_routes.h"
#include "server/api/trips/trip_writer.h"
#include "server/domain/errors.h"
#include "server/domain/rights.h"
#include "server/http/page.h"
#include "server/http/result_cache.h"

namespace fleet::api {

namespace {

using brenmoor::common::Date;
using brenmoor::common::Decimal;

// A racing duplicate shipment becomes the field's message, not a 500.
std::vector<UniqueRule> shipmentRule(const std::string& number) {
    return {{"trips_waybill_live", "waybill_number", "Shipment " + number + " is already recorded",
             "trips.waybill_number"}};
}

// The rates the trip screen shows beside the week: the global rate and every override in
// force on the week's last day, or today while the week is still running.
Json rateMeta(http::RequestContext& ctx) {
    auto& sql = ctx.db();
    // Takes the earlier of today and `end_date`. On a Wednesday, a week that ended last Sunday
    // shows that Sunday's rates, while one ending next Sunday shows Wednesday's.
    Date day = ctx.today();
    if (auto until = queryDate(ctx, "end_date"); until && *until < day) {
        day = *until;
    }
    Json meta = Json::object();
    const auto global = loadSettingsBook(sql).valueOn("rate_per_km", day);
    // A rate that is missing or does not parse becomes null in the answer, so the trip page is
    // still served.
    const auto rate = global ? Decimal::parse(*global) : std::nullopt;
    meta["applicable_rate"] = rate ? decimalJson(rate->thousandths()) : Json(nullptr);
    Json overrides = Json::array();
    SqlQuery named("SELECT id, name FROM rate_overrides ORDER BY LOWER(name), id");
    named.each(sql, [&](const soci::row& row) {
        const auto id = rows::toInt(row, "id");
        const auto history = loadOverrideHistory(sql, id);
        // An override with no entry covering the day is left out of the list, not shown with a
        // null value.
        if (const auto* entry = history.covering(day)) {
            overrides.push_back({{"id", id},
                                 {"name", rows::text(row, "name")},
                                 {"current_value", decimalJson(entry->value.thousandths())}});
        }
    });
    meta["override_rates"] = std::move(overrides);
    return meta;
}

// Week pages as written, by query and office day (the rates of `meta` depend on today), for as
// long as the trips register is unchanged: the week screens ask for the same pages again and
// again, and a page costs several joins over the week.
http::ResultCache& tripPages() {
    // One cache for the whole process, built on first use and shared by all requests, so the keys
    // must carry everything that makes two answers differ.
    static http::ResultCache cache(512);
    return cache;
}

// Reports of a date range, kept the same way: the trips register also follows the maintenance
// records whose costs the report shows.
http::ResultCache& tripReports() {
    static http::ResultCache cache(128);
    return cache;
}

// The filters of the trip lists and the report, as one key of kept answers.
std::string filterKey(const http::RequestContext& ctx) {
    // An absent filter adds `-|`, an empty one `0:|` and the text `ab` adds `2:ab|`. A filter
    // added to the lists must be added here as well, or requests with different values of it would
    // share one kept answer.
    std::string key;
    for (const char* name : {"start_date", "end_date", "search", "cod_status", "status", "fleet",
                             "truck_id", "driver_id"}) {
        const auto value = ctx.query(name);
        // Length-prefixed, so no search text can stand for another key.
        key += value ? std::to_string(value->size()) + ":" + *value : std::string("-");
        key += '|';
    }
    return key;
}

bool seesProfit(const http::RequestContext& ctx) {
    return domain::holds(ctx.user(), domain::Right::SeeProfit);
}

http::Reply tripReport(http::RequestContext& ctx) {
    const bool profit = seesProfit(ctx);
    // The right is part of the key, so a reader without it is never handed a report that was built
    // with profit.
    return keptRead(ctx, tripReports(), "trips", profit ? "report+profit" : "report",
                    [&] { return TripReport::build(ctx, profit); });
}

// `profit` and `margin` on each trip of the page, from the weeks its trips fall in.
void addProfits(soci::session& sql, Json& body) {
    Json& page = body["data"];
    // The first pass only gathers the distinct weeks, so one call fetches the profits for the
    // whole page; the second pass hands them out by trip id. A trip whose date does not parse adds
    // no week.
    std::set<brenmoor::common::IsoWeek> weeks;
    for (const Json& trip : page["data"]) {
        if (auto day = Date::parse(trip.value("date", std::string()))) {
            weeks.insert(brenmoor::common::iso_week_of(*day));
        }
    }
    const auto profits = tripProfitsOfWeeks(sql, weeks);
    for (Json& trip : page["data"]) {
        if (auto it = profits.find(trip.value("id", std::int64_t{0})); it != profits.end()) {
            putProfit(trip, it->second);
        } else {
            // Both fields are set to null, so every trip on the page has the same shape whether or
            // not a profit was found.
            trip["profit"] = nullptr;
            trip["margin"] = nullptr;
        }
    }
}

http::Reply listTrips(http::RequestContext& ctx) {
    const auto trips = TripRecords::resource();
    auto& sql = ctx.db();
    const auto page = readPage(ctx, *trips->perPage);
    // Read before the rows. If a trip changes in between, the newer page is kept under the older
    // version and is simply not found again. Read afterwards, the version could label an outdated
    // page as current.
    const std::int64_t version = registerVersion(sql, "trips");
    const bool profit = seesProfit(ctx);
    // Page 2 at 50 per page, for a reader without the profit right, gives today's date followed by
    // `|2|50|-|` and then the filters. Today belongs in the key because the rates in `meta` change
    // with the day even when no trip does.
    const std::string key = ctx.today().to_string() + "|" + std::to_string(page.page) + "|" +
                            std::to_string(page.perPage) + "|" + (profit ? "p|" : "-|") +
                            filterKey(ctx);
    if (auto kept = tripPages().find(key, version)) {
        return http::Reply::fromWritten(std::move(kept));
    }
    // Profits and rates are put into the body before it is written, because a kept page is sent as
    // it stands and nothing can be added to it later.
    auto reply = trips->list(ctx);
    if (profit) {
        addProfits(sql, reply.body);
    }
    reply.withMeta(rateMeta(ctx));
    // Version 0 is not used for keeping: the page is built and answered directly, without being
    // stored.
    if (version == 0) {
        return reply;
    }
    // Written once, then shared by the cache and this reply. The store has to come before the
    // `std::move`, which leaves `written` empty.
    auto written = std::make_shared<const std::string>(writeJson(reply.body));
    tripPages().store(key, version, written);
    return http::Reply::fromWritten(std::move(written));
}

// Null becomes an empty cell and a string loses its JSON quotes; other values, such as numbers,
// appear as they do in the JSON answers.
std::string cell(const Json& value) {
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return writeJson(value);
}

http::Reply exportTrips(http::RequestContext& ctx) {
    const auto trips = TripRecords::resource();
    auto& sql = ctx.db();
    // The query and order of the list, without its paging, so the file holds every trip that the
    // filters match.
    SqlQuery query = trips->listQuery(ctx);
    query.append(" ORDER BY " + trips->orderOf(ctx));
    Json rows = Json::array();
    query.each(sql, [&](const soci::row& row) { rows.push_back(trips->json(row)); });
    // Products in pages, as the list embeds them, so a long range never builds one huge IN.
    Json all = Json::array();
    // 1200 trips are handled as 500, 500 and 200. The chunks are appended in turn, which keeps the
    // order of the query. The rows are moved, not copied, so `rows` must not be read after this
    // loop.
    for (std::size_t start = 0; start < rows.size(); start += 500) {
        Json chunk = Json::array();
        for (std::size_t i = start; i < std::min(rows.size(), start + 500); ++i) {
            chunk.push_back(std::move(rows[i]));
        }
        TripRecords::embedProducts(sql, chunk);
        for (auto& trip : chunk) {
            all.push_back(std::move(trip));
        }
    }
    brenmoor::common::CsvWriter csv;
    // The 22 titles and the 22 cells of each trip below are matched by position alone: a column
    // added, removed or moved in one list needs the same change in the other.
    csv.add_row({"Date",      "Shipment No", "Truck",          "Fleet",         "Brand",
                 "Driver",    "Products",    "Customer",       "Location",      "Loading Location",
                 "Capacity",  "Kilometer",   "Trip Leg",       "Single Leg KM", "Diesel (L)",
                 "Rate/KM",   "Freight",     "Freight Source", "COD Status",    "Delivery Status",
                 "Loaded At", "Notes"});
    for (const auto& trip : all) {
        std::string products;
        for (const auto& line : trip["trip_products"]) {
            // Two products, the first with a quantity of 12.5 and the second with none, read
            // `Cement (12.5), Sand`.
            products += (products.empty() ? "" : ", ") + line["product"]["name"].get<std::string>();
            if (!line["quantity"].is_null()) {
                products += " (" + cell(line["quantity"]) + ")";
            }
        }
        const Json& truck = trip["truck"];
        // The fleet cell tests the model for null first, because a name cannot be looked up in a
        // null value.
        csv.add_row(std::vector<std::string>{
            cell(trip["date"]),
            cell(trip["waybill_number"]),
            cell(truck["plate_number"]),
            truck["truck_model"].is_null() ? "" : cell(truck["truck_model"]["name"]),
            cell(truck["truck_brand"]["name"]),
            cell(trip["driver"]["name"]),
            products,
            cell(trip["customer"]),
            cell(trip["location"]),
            cell(trip["loading_location"]),
            cell(trip["capacity"]),
            cell(trip["kilometer"]),
            cell(trip["trip_leg"]),
            cell(trip["single_leg_km"]),
            cell(trip["diesel"]),
            cell(trip["rate_per_km"]),
            cell(trip["freight"]),
            brenmoor::common::capitalize_first(cell(trip["freight_source"])),
            brenmoor::common::capitalize_first(cell(trip["cod_status"])),
            brenmoor::common::capitalize_first(cell(trip["status"])),
            cell(trip["loaded_at"]),
            cell(trip["notes"])});
    }
    // Named after the week of the range's first day, as the trip screen saves it.
    const Date first = queryDate(ctx, "start_date").value_or(ctx.today());
    // The year is taken from the week, not from the date: under ISO numbering 30 December can
    // belong to week 1 of the next year. Without a `start_date` the file is named after the
    // current week.
    const auto week = brenmoor::common::iso_week_of(first);
    return http::Reply::csv(
        "trips_week" + std::to_string(week.week) + "_" + std::to_string(week.year) + ".csv",
        csv.bytes());
}

// `oneOf` gives nothing both for a missing value and for a refused one. The `failed` test adds the
// message only where none is recorded yet, so the field does not get it twice. Either way
// `throwIfInvalid` leaves before the empty value would be read.
std::string requiredChoice(http::RequestContext& ctx, const std::string& field,
                           std::initializer_list<const char*> allowed, const std::string& message) {
    const Json& body = formBody(ctx);
    FormReader form(body);
    const auto value = form.oneOf(field, allowed, message);
    if (!value && !form.failed(field)) {
        form.add(field, message);
    }
    form.throwIfInvalid();
    return *value;
}

}  // namespace

void registerTripRoutes(http::ApiRouter& router) {
    using domain::Right;

    router.get("/trips", Right::Read, listTrips);
    router.get("/trips/export", Right::Read, exportTrips);
    router.get("/trips/reports", Right::Read, tripReport);

    router.post("/trips/recalculate-rates", Right::RecalculateRates, [](http::RequestContext& ctx) {
        const Json& body = formBody(ctx);
        FormReader form(body);
        const auto from = form.date("start_date");
        const auto until = form.date("end_date");
        // A date that was given but refused already has its own message; only a missing one is
        // called required.
        if (!from && !form.failed("start_date")) {
            form.add("start_date", "Start date is required");
        }
        if (!until && !form.failed("end_date")) {
            form.add("end_date", "End date is required");
        }
        // Compared only when both dates were read. Equal dates pass, so a range may be a single
        // day.
        if (from && until && *until < *from) {
            form.add("end_date", "The end date must be on or after the start date");
        }
        form.throwIfInvalid();
        // Declared outside so the reply can use it after the commit. Each run assigns the whole
        // result, so counts of a run that was rolled back do not add up with those of the next.
        TripRateRecalculation::Result result;
        auto& sql = ctx.db();
        inTransaction(sql, [&] {
            auto guard = tripChangeGuard(sql);
            result = TripRateRecalculation(ctx, *guard).run(*from, *until);
        });
        const auto n = result.updated;
        return http::Reply::ok(
            {{"updated_count", n}, {"skipped_finalized", result.skippedFinalized}},
            n == 0 ? "All trips already have the correct rates"
                   : std::to_string(n) + (n == 1 ? " trip" : " trips") +
                         " updated with corrected rates");
    });

    router.get("/trips/:id", Right::Read, [](http::RequestContext& ctx) {
        return http::Reply::ok(TripRecords::load(ctx.db(), ctx.idParam()));
    });

    router.post("/trips", Right::Everyday, [](http::RequestContext& ctx) {
        const TripForm form = TripForm::read(formBody(ctx), ctx.today());
        auto& sql = ctx.db();
        // Set by the run that commits; an id from a run that was rolled back is overwritten.
        std::int64_t id = 0;
        inTransaction(
            sql,
            [&] {
                // Taken inside the work, so every run gets its own guard, and held in a variable
                // because the writer uses it by reference.
                auto guard = tripChangeGuard(sql);
                id = TripWriter(ctx, *guard).create(form);
                // Recorded in the same transaction as the trip, so neither is stored without the
                // other. The empty `Json()` stands for the state before creation.
                audit::record(sql, {"trips", id, "create",
                                    audit::changesBetween(Json(), TripRecords::load(sql, id))});
            },
            shipmentRule(form.waybillNumber));
        return http::Reply::created(TripRecords::load(sql, id), "Trip created successfully!");
    });

    router.put("/trips/:id", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        // Loaded before the form is read, so an error from loading comes ahead of the field
        // messages. The result is not kept, since the state to compare with is read again under
        // the guard.
        TripRecords::load(sql, id);
        const TripForm form = TripForm::read(formBody(ctx), ctx.today());
        inTransaction(
            sql,
            [&] {
                auto guard = tripChangeGuard(sql);
                // Read on every run, after the guard and before the write. A copy from outside
                // could miss a change committed in the meantime, and the audit entry would then
                // credit that change to this user.
                const Json before = TripRecords::load(sql, id);
                TripWriter(ctx, *guard).update(id, form);
                audit::record(sql, {"trips", id, "update",
                                    audit::changesBetween(before, TripRecords::load(sql, id))});
            },
            shipmentRule(form.waybillNumber));
        return http::Reply::ok(TripRecords::load(sql, id), "Trip updated successfully!");
    });

    router.del("/trips/:id", Right::Delete, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        inTransaction(sql, [&] {
            auto guard = tripChangeGuard(sql);
            TripWriter(ctx, *guard).remove(id);
        });
        return http::Reply::message("Trip deleted successfully");
    });

    router.put("/trips/:id/cod-status", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        TripRecords::load(sql, id);
        // Checked before the transaction starts, so a refused value never takes the guard.
        const std::string value = requiredChoice(ctx, "cod_status", {"pending", "confirmed"},
                                                 "COD status must be pending or confirmed");
        inTransaction(sql, [&] {
            auto guard = tripChangeGuard(sql);
            const Json before = TripRecords::load(sql, id);
            TripWriter(ctx, *guard).setCodStatus(id, value);
            // The comparison needs the trip loaded again after the write; `before` holds the state
            // as this run found it.
            audit::record(sql, {"trips", id, "status change",
                                audit::changesBetween(before, TripRecords::load(sql, id))});
        });
        return http::Reply::ok(TripRecords::load(sql, id), "COD status updated");
    });

    router.put("/trips/:id/status", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        TripRecords::load(sql, id);
        // In the request body `status` means the delivery status; the COD status has its own route
        // and field.
        const std::string value = requiredChoice(ctx, "status", {"pending", "delivered"},
                                                 "Status must be pending or delivered");
        inTransaction(sql, [&] {
            auto guard = tripChangeGuard(sql);
            const Json before = TripRecords::load(sql, id);
            TripWriter(ctx, *guard).setDeliveryStatus(id, value);
            audit::record(sql, {"trips", id, "status change",
                                audit::changesBetween(before, TripRecords::load(sql, id))});
        });
        return http::Reply::ok(TripRecords::load(sql, id), "Delivery status updated");
    });

    router.put("/trips/:id/tracking", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        TripRecords::load(sql, id);
        // Parsed once, outside the work, so a repeated run applies the same values.
        const auto tracking = TripWriter::Tracking::read(formBody(ctx));
        inTransaction(sql, [&] {
            auto guard = tripChangeGuard(sql);
            const Json before = TripRecords::load(sql, id);
            TripWriter(ctx, *guard).track(id, tracking);
            // The trail files this under `update`, as it does a full edit, and not under `status
            // change`.
            audit::record(sql, {"trips", id, "update",
                                audit::changesBetween(before, TripRecords::load(sql, id))});
        });
        return http::Reply::ok(TripRecords::load(sql, id), "Tracking updated successfully");
    });
}

}  // namespace fleet::api
