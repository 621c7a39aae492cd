/*
 * Reads the live trips of a date range, lets the domain plan decide which prices change, and
 * writes those changes back. Each row becomes facts for the guard and a priced trip for the plan;
 * afterwards one update runs per planned change. Read and write belong in one transaction, because
 * the row locks the read takes on PostgreSQL must last until the updates are done.
 */
#include "server/api/trips/trip_rate_recalculation.h"

#include <sstream>
#include <vector>

#include "server/api/fleet/rate_store.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/db/database.h"
#include "server/domain/trips/rate_recalculation.h"

namespace fleet::api {

using brenmoor::common::Date;
using brenmoor::common::Decimal;
namespace trips = domain::trips;

TripRateRecalculation::Result TripRateRecalculation::run(Date from, Date until) {
    auto& sql = ctx_.db();
    SqlQuery select(
        "SELECT t.id, t.trip_date, t.truck_id, t.kilometer_milli, t.trip_leg, t.diesel_milli,"
        " t.single_leg_centi, t.rate_milli, t.rate_override_id, k.brand_id, m.slug"
        " FROM trips t JOIN trucks k ON k.id = t.truck_id"
        " JOIN truck_brands b ON b.id = k.brand_id"
        " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
        " WHERE t.deleted_at IS NULL AND t.trip_date >= :a AND t.trip_date <= :b ORDER BY t.id" +
        // In id order, so two recalculations of overlapping ranges queue instead of each
        // holding trips the other waits for.
        std::string(db::dialectOf(sql) == db::Dialect::Postgresql ? " FOR UPDATE OF t" : ""));
    // Both bounds are inclusive, so the same day given twice reprices just that day.
    select.bind(from.to_string()).bind(until.to_string());
    const auto settings = loadSettingsBook(sql);
    std::vector<trips::PricedTrip> priced;
    select.each(sql, [&](const soci::row& row) {
        trips::TripFacts facts;
        facts.id = rows::toInt(row, "id");
        facts.date = Date::parse(rows::text(row, "trip_date")).value_or(Date());
        facts.truckId = rows::toInt(row, "truck_id");
        if (auto km = rows::optInt(row, "kilometer_milli")) {
            facts.kilometer = Decimal::from_thousandths(*km);
        }
        facts.tripLeg = static_cast<int>(rows::toInt(row, "trip_leg"));
        facts.diesel = Decimal::from_thousandths(rows::toInt(row, "diesel_milli"));
        // Hundredths of a kilometre become thousandths: a stored 1250 is 12.50 km, passed on as
        // 12500.
        facts.singleLegKm = Decimal::from_thousandths(rows::toInt(row, "single_leg_centi") * 10);
        trips::PricedTrip trip;
        trip.id = facts.id;
        trip.date = facts.date;
        trip.brandId = rows::toInt(row, "brand_id");
        if (auto rate = rows::optInt(row, "rate_milli")) {
            trip.ratePerKm = Decimal::from_thousandths(*rate);
        }
        trip.overrideId = rows::optInt(row, "rate_override_id");
        trip.singleLegKm = facts.singleLegKm;
        if (auto slug = rows::optText(row, "slug")) {
            // The setting is a comma-separated list of model slugs, taken as it stood on the
            // trip's own date, with "kt" when there is no value. An entry must equal the slug
            // exactly, spaces included. A truck without a live model has no slug and skips this
            // test.
            std::stringstream slugs(
                settings.valueOn("manual_freight_fleets", facts.date).value_or("kt"));
            std::string listed;
            while (std::getline(slugs, listed, ',')) {
                trip.manualFreightFleet = trip.manualFreightFleet || listed == *slug;
            }
        }
        // The answer travels with the trip, so the plan can leave locked trips out of its changes
        // and report how many it skipped.
        trip.locked = guard_.locksMoney(facts);
        priced.push_back(trip);
    });
    const auto plan = trips::planRecalculation(priced, loadRateBook(sql));
    // One prepared statement for the whole range: a week of thousands of trips in one pass.
    long long rate = 0;
    long long overrideId = 0;
    soci::indicator overrideInd = soci::i_null;
    long long freight = 0;
    soci::indicator freightInd = soci::i_null;
    long long tripId = 0;
    const std::string now = ctx_.nowText();
    // soci::use binds these variables by reference: they must outlive the statement, and each loop
    // pass sets them before execute sends them.
    soci::statement apply =
        (sql.prepare << "UPDATE trips SET rate_milli = :r, rate_override_id = :o,"
                        " computed_freight = :f, updated_at = :u WHERE id = :id",
         soci::use(rate), soci::use(overrideId, overrideInd), soci::use(freight, freightInd),
         soci::use(now), soci::use(tripId));
    for (const auto& change : plan.changes) {
        rate = change.ratePerKm.thousandths();
        overrideId = change.overrideId.value_or(0);
        // The indicator decides what is stored: with i_null the column becomes NULL and the 0 put
        // in the variable is ignored.
        overrideInd = change.overrideId ? soci::i_ok : soci::i_null;
        freight = change.computedFreight ? change.computedFreight->kobo() : 0;
        freightInd = change.computedFreight ? soci::i_ok : soci::i_null;
        tripId = change.tripId;
        apply.execute(true);
    }
    return {static_cast<std::int64_t>(plan.changes.size()), plan.skippedLocked};
}

}  // namespace fleet::api
