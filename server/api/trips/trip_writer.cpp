/*
 * Writes trips to the database: recording, editing, deleting, restoring, tracking and the two
 * status changes. Create and update collect field errors from the truck, driver, product and
 * shipment checks, throw them together, price the trip from the rate book, ask the guard, and only
 * then write the trip and its product lines. Work that can alter a truck's distance locks the
 * truck first and refreshes its odometer after the write. No transaction is opened in these
 * methods, so the caller's must span the whole call for the locks and the several statements to
 * hold together.
 */
#include "server/api/trips/trip_writer.h"

#include <set>
#include <sstream>

#include "common/date_format.h"
#include "server/api/fleet/odometer.h"
#include "server/api/fleet/rate_store.h"
#include "server/api/shared/deletion_mark.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/api/trips/trip_guards.h"
#include "server/api/trips/trip_records.h"
#include "server/db/database.h"
#include "server/domain/errors.h"
#include "server/domain/trips/rate_recalculation.h"
#include "server/domain/trips/trip_journey.h"

namespace fleet::api {

namespace {

using brenmoor::common::Date;
using brenmoor::common::Decimal;
namespace trips = domain::trips;

// Turns 2.5 into 2500 and passes an absent value through as absent, so an unknown distance is not
// stored as zero.
std::optional<long long> milli(const std::optional<Decimal>& value) {
    return value ? std::optional<long long>(value->thousandths()) : std::nullopt;
}

// These names serve both as the request's field names and as column names placed directly into the
// SQL of track(), so they must stay fixed identifiers. Their order also decides the order in which
// track() binds the times.
const char* kTimeColumns[] = {"loaded_at", "departure_time_1st_leg", "arrival_time_1st_leg",
                              "departure_time_2nd_leg", "arrival_time_2nd_leg"};

// Picks out the day, truck, distance and leg, which update() compares before and after an edit to
// decide whether to price again and whether a typed freight survives.
trips::Journey journeyOf(const trips::TripFacts& facts) {
    return {facts.date, facts.truckId, facts.kilometer, facts.tripLeg};
}

// The money figures of a trip at a rate, in stored units.
struct Priced {
    std::optional<std::int64_t> rateMilli;
    std::optional<std::int64_t> overrideId;
    // Empty on a manual-freight fleet and on a trip without a rate; kobo otherwise.
    std::optional<std::int64_t> computedFreight;
};

// Keeps the rate and its override even for a manual fleet and leaves only the computed freight
// empty. The caller chooses the rate, so the same function serves a fresh rate in create() and a
// stored one in track().
Priced priceAt(const trips::TripFacts& facts, std::optional<std::int64_t> rateMilli,
               std::optional<std::int64_t> overrideId, bool manualFleet) {
    Priced priced{rateMilli, overrideId, std::nullopt};
    if (!manualFleet && rateMilli) {
        priced.computedFreight =
            trips::computedFreight(facts.singleLegKm, Decimal::from_thousandths(*rateMilli)).kobo();
    }
    return priced;
}

// The columns a create and an update both write from the form and its pricing, by name.
void bindForm(SqlQuery& query, const TripForm& trip, const trips::TripFacts& after,
              const Priced& priced) {
    // The single leg comes from the derived facts, not from the form, and goes from thousandths to
    // hundredths by integer division: 12.345 km is 12345 thousandths and is stored as 1234. The
    // manual freight is left out because create() writes NULL and update() decides it separately.
    query.bind(":d", trip.date.to_string())
        .bind(":w", trip.waybillNumber)
        .bind(":k", trip.truckId)
        .bind(":dr", trip.driverId)
        .bind(":km", milli(trip.kilometer))
        .bind(":sl", after.singleLegKm.thousandths() / 10)
        .bind(":di", trip.diesel.thousandths())
        .bind(":ca", trip.capacityMilli)
        .bind(":cu", trip.customer)
        .bind(":lo", trip.location)
        .bind(":ll", trip.loadingLocation)
        .bind(":no", trip.notes)
        .bind(":cod", trip.codStatus)
        .bind(":leg", trip.tripLeg)
        .bind(":r", priced.rateMilli)
        .bind(":o", priced.overrideId)
        .bind(":cf", priced.computedFreight)
        .bind(":la", trip.loadedAt);
}

}  // namespace

// Keeps three cases apart for each time: a field not sent gets no entry and its column stays as it
// is, a blank one gets an empty entry that clears the column, and a filled one gets its stored
// text.
TripWriter::Tracking TripWriter::Tracking::read(const Json& body) {
    FormReader form(body);
    Tracking tracking;
    for (const char* column : kTimeColumns) {
        if (!form.has(column)) {
            continue;
        }
        const auto text = form.text(column, 40);
        if (!text) {
            // An empty result can mean a blank field or one the reader has already refused; only
            // the blank one may clear the stored time.
            if (!form.failed(column)) {
                tracking.times[column] = std::nullopt;
            }
            continue;
        }
        const auto stored = storedInstantText(*text);
        if (!stored) {
            form.add(column, "Must be an ISO 8601 date and time");
            continue;
        }
        tracking.times[column] = stored;
    }
    if (form.has("km_covered")) {
        tracking.hasKmCovered = true;
        if (auto km = form.decimal("km_covered", "")) {
            if (km->thousandths() < 0) {
                form.add("km_covered", "KM covered must be 0 or greater");
            }
            // A negative distance is assigned here too, but the error just added makes
            // throwIfInvalid() stop before the result is returned.
            tracking.kmCovered = *km;
        }
    }
    form.throwIfInvalid();
    return tracking;
}

// Reports problems on the form instead of throwing, and returns an empty Truck when none is found.
// The caller must therefore call throwIfInvalid() before it uses the brand or model for pricing. A
// truck whose brand has no live model still passes, with an empty slug.
TripWriter::Truck TripWriter::checkedTruck(FormReader& form, std::int64_t truckId,
                                           bool truckChanged) {
    auto& sql = ctx_.db();
    SqlQuery query(
        "SELECT k.plate_number, k.status, k.brand_id, m.slug FROM trucks k"
        " JOIN truck_brands b ON b.id = k.brand_id"
        " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
        // The writer has locked the truck already (Odometer::lockTrucks): a competing truck
        // delete waits for this trip, then counts it.
        " WHERE k.id = :id AND k.deleted_at IS NULL");
    query.bind(truckId);
    std::optional<Truck> truck;
    query.each(sql, [&](const soci::row& row) {
        truck = Truck{rows::text(row, "plate_number"), rows::text(row, "status"),
                      rows::toInt(row, "brand_id"), rows::optText(row, "slug")};
    });
    if (!truck) {
        form.add("truck_id", "The selected truck does not exist.");
        return {};
    }
    // Only a newly chosen truck is refused for being out of service, so a trip already recorded on
    // one can still be edited. create() passes true because its truck is always a new choice.
    if (truckChanged && truck->status == "out_of_service") {
        form.add("truck_id", "Truck " + truck->plate + " is out of service");
    }
    return *truck;
}

// Reads the staff row with the share-lock clause, so the driver found here is meant to stay
// unchanged until the trip is written.
void TripWriter::checkDriver(FormReader& form, std::int64_t driverId, bool unchanged) {
    // A trip keeps the driver it was recorded with, even one deleted since; a new choice must
    // be a live driver.
    SqlQuery query(std::string("SELECT role FROM staff WHERE id = :id") +
                   (unchanged ? "" : " AND deleted_at IS NULL") + lockForShare(ctx_.db()));
    query.bind(driverId);
    bool found = false;
    std::optional<std::string> role;
    query.each(ctx_.db(), [&](const soci::row& row) {
        found = true;
        role = rows::optText(row, "role");
    });
    if (!found) {
        // The role is tested for an unchanged driver too, and a NULL role counts as not being a
        // driver.
        form.add("driver_id", "The selected driver does not exist.");
    } else if (role != "driver") {
        form.add("driver_id", "The selected staff member is not a driver.");
    }
}

// A trip id of 0 means a new trip, which has no earlier products, so each product must then be
// live.
void TripWriter::checkProducts(FormReader& form, const TripForm& trip, std::int64_t tripId) {
    auto& sql = ctx_.db();
    std::set<std::int64_t> already;
    if (tripId != 0) {
        SqlQuery onTrip("SELECT product_id FROM trip_products WHERE trip_id = :t");
        onTrip.bind(":t", tripId);
        onTrip.each(sql,
                    [&](const soci::row& row) { already.insert(rows::toInt(row, "product_id")); });
    }
    for (std::size_t i = 0; i < trip.products.size(); ++i) {
        const auto productId = trip.products[i].productId;
        // A product already on the trip stays even when deleted since; a new one must be live.
        SqlQuery exists(
            std::string("SELECT COUNT(*) FROM (SELECT id FROM products WHERE id = :id") +
            (already.count(productId) ? "" : " AND deleted_at IS NULL") + lockForShare(sql) +
            ") found");
        exists.bind(productId);
        if (exists.scalar(sql) == 0) {
            // The key carries the line's zero-based position, so a bad second line is reported as
            // products.1.product_id.
            form.add("products." + std::to_string(i) + ".product_id",
                     "The selected product does not exist.");
        }
    }
}

// Looks for another live trip with the same number, ignoring case: "ab12" clashes with "AB12".
// Deleted trips do not hold their number, which is why restore() has to look again. The trip's own
// id is excluded so an edit can keep its number; create() passes 0 to stand for no trip.
void TripWriter::checkShipment(FormReader& form, const std::string& number, std::int64_t tripId) {
    SqlQuery taken(
        "SELECT t.trip_date, k.plate_number FROM trips t JOIN trucks k ON k.id = t.truck_id"
        " WHERE LOWER(t.waybill_number) = LOWER(:w) AND t.deleted_at IS NULL AND t.id <> :self"
        " ORDER BY t.id LIMIT 1");
    taken.bind(":w", number).bind(":self", tripId);
    taken.each(ctx_.db(), [&](const soci::row& row) {
        const auto day = Date::parse(rows::text(row, "trip_date")).value_or(Date());
        form.add("waybill_number", "Shipment " + number + " is already recorded (trip of " +
                                       brenmoor::common::format_date(day) + ", truck " +
                                       rows::text(row, "plate_number") + ")");
    });
}

// Decides whether freight on this fleet is typed by hand, using the setting in force on the trip's
// day rather than today. Without a setting the list is "kt". Slugs are split at commas and
// compared exactly, with no trimming, so "kt,ab" lists both while "kt, ab" does not match "ab". A
// truck without a model slug is always on computed freight.
bool TripWriter::manualFreightFleet(const std::optional<std::string>& modelSlug, Date day) {
    if (!modelSlug) {
        return false;
    }
    const auto listed = loadSettingsBook(ctx_.db()).valueOn("manual_freight_fleets", day);
    std::stringstream slugs(listed.value_or("kt"));
    std::string slug;
    while (std::getline(slugs, slug, ',')) {
        if (slug == *modelSlug) {
            return true;
        }
    }
    return false;
}

// Passes the facts on both sides of the change: nothing before for create and restore, nothing
// after for delete. No result is used here, so only an exception can stop the change, and the call
// has to come before the first write.
void TripWriter::askGuard(trips::TripAction action, const std::optional<trips::TripFacts>& before,
                          const std::optional<trips::TripFacts>& after) {
    guard_.check({action, before, after, ctx_.user().isSuperadmin(), ctx_.user().id});
}

// Brings the trip's product lines into step with the form by comparing product ids. With A and B
// stored and B and C sent, A is released and deleted, B has its quantity updated, and C is
// inserted.
void TripWriter::writeProducts(std::int64_t tripId, const TripForm& trip) {
    auto& sql = ctx_.db();
    std::map<std::int64_t, std::int64_t> kept;  // product → trip-product id
    SqlQuery existing("SELECT id, product_id FROM trip_products WHERE trip_id = :t");
    existing.bind(":t", tripId);
    existing.each(sql, [&](const soci::row& row) {
        kept[rows::toInt(row, "product_id")] = rows::toInt(row, "id");
    });
    std::set<std::int64_t> sent;
    for (const auto& line : trip.products) {
        sent.insert(line.productId);
    }
    // Dropped products go first, so a product dropped and sent again never meets itself.
    for (const auto& [productId, rowId] : kept) {
        if (!sent.count(productId)) {
            // A product whose breakages are recorded stays on the trip (409), so no debt loses
            // its trip; an empty entry goes with the product.
            releaseTripProduct(sql, rowId);
            SqlQuery drop("DELETE FROM trip_products WHERE id = :id");
            drop.bind(":id", rowId);
            drop.run(sql);
        }
    }
    for (const auto& line : trip.products) {
        // Updating in place keeps the row id, by which releaseTripProduct() finds a line's
        // breakages. Deleting and inserting again would give the line a new id.
        if (auto found = kept.find(line.productId); found != kept.end()) {
            SqlQuery change("UPDATE trip_products SET quantity_milli = :q WHERE id = :id");
            change.bind(":q", line.quantityMilli).bind(":id", found->second);
            change.run(sql);
        } else {
            SqlQuery add(
                "INSERT INTO trip_products (trip_id, product_id, quantity_milli, created_at)"
                " VALUES (:t, :p, :q, :c)");
            add.bind(":t", tripId)
                .bind(":p", line.productId)
                .bind(":q", line.quantityMilli)
                .bind(":c", ctx_.nowText());
            add.run(sql);
        }
    }
}

// Returns the new trip's id. An error in a check or a refusal by the guard ends the call before
// the insert.
std::int64_t TripWriter::create(const TripForm& trip) {
    auto& sql = ctx_.db();
    // The lock comes before checkedTruck() reads the truck, since that query takes none of its
    // own.
    Odometer(sql).lockTrucks({trip.truckId});
    // The trip is already parsed, so this reader over an empty object serves only to collect the
    // errors of the checks below.
    FormReader form(Json::object());
    const Truck truck = checkedTruck(form, trip.truckId, true);
    checkDriver(form, trip.driverId, false);
    checkProducts(form, trip, 0);
    checkShipment(form, trip.waybillNumber, 0);
    form.throwIfInvalid();

    trips::TripFacts after{0,
                           trip.date,
                           trip.truckId,
                           trip.kilometer,
                           trip.tripLeg,
                           trip.diesel,
                           trips::singleLegKm(trip.tripLeg, trip.kilometer)};
    // The rate is that of the truck's brand on the trip's date, so a trip entered late is priced
    // for the day it ran.
    const auto rate = loadRateBook(sql).rateFor(truck.brandId, trip.date);
    const Priced priced = priceAt(after, rate.perKm.thousandths(), rate.overrideId,
                                  manualFreightFleet(truck.modelSlug, trip.date));
    askGuard(trips::TripAction::Create, std::nullopt, after);

    SqlQuery insert(
        "INSERT INTO trips (trip_date, waybill_number, truck_id, driver_id, kilometer_milli,"
        " single_leg_centi, diesel_milli, capacity_milli, customer, location, loading_location,"
        " notes, cod_status, status, trip_leg, no_of_trip, rate_milli, rate_override_id,"
        " computed_freight, manual_freight, loaded_at, created_by, created_at, updated_at)"
        " VALUES (:d, :w, :k, :dr, :km, :sl, :di, :ca, :cu, :lo, :ll, :no, :cod, 'pending', :leg,"
        " 1, :r, :o, :cf, NULL, :la, :by, :c, :u) RETURNING id");
    // The form binds its shared columns by name first; the insert then adds the three only it has.
    // scalar() runs the statement and reads back the id from RETURNING, which the product lines
    // need.
    bindForm(insert, trip, after, priced);
    insert.bind(":by", ctx_.user().id).bind(":c", ctx_.nowText()).bind(":u", ctx_.nowText());
    const std::int64_t id = insert.scalar(sql);
    writeProducts(id, trip);
    // Refreshing comes after the insert so that the new trip is among the rows the odometer can
    // see.
    Odometer(sql).refresh(trip.truckId);
    return id;
}

// Compares the stored trip with the form to decide what must be worked out again. The rate may be
// kept while the computed freight is still recalculated, since an edit can change the distance
// without changing the rate.
void TripWriter::update(std::int64_t id, const TripForm& trip) {
    auto& sql = ctx_.db();
    const TripRecords::Stored stored = TripRecords::stored(sql, id);
    // Moving a trip affects the distance of two trucks, so the old and the new one are locked in a
    // single call before either is checked.
    Odometer(sql).lockTrucks({stored.facts.truckId, trip.truckId});
    const bool truckChanged = stored.facts.truckId != trip.truckId;
    FormReader form(Json::object());
    const Truck truck = checkedTruck(form, trip.truckId, truckChanged);
    checkDriver(form, trip.driverId, trip.driverId == stored.driverId);
    checkProducts(form, trip, id);
    checkShipment(form, trip.waybillNumber, id);
    form.throwIfInvalid();

    trips::TripFacts after{id,
                           trip.date,
                           trip.truckId,
                           trip.kilometer,
                           trip.tripLeg,
                           trip.diesel,
                           trips::singleLegKm(trip.tripLeg, trip.kilometer)};
    std::optional<std::int64_t> rateMilli = stored.rateMilli;
    std::optional<std::int64_t> overrideId = stored.overrideId;
    // Only a new day or truck prices the trip again; other edits keep the rate it was priced at.
    if (trips::rateInputsChanged(journeyOf(stored.facts), journeyOf(after)) || !rateMilli) {
        const auto rate = loadRateBook(sql).rateFor(truck.brandId, trip.date);
        rateMilli = rate.perKm.thousandths();
        overrideId = rate.overrideId;
    }
    // The fleet is judged by the new truck and the new date, so moving a trip to another truck can
    // switch it between typed and computed freight.
    const bool manualFleet = manualFreightFleet(truck.modelSlug, trip.date);
    const Priced priced = priceAt(after, rateMilli, overrideId, manualFleet);
    // Starts empty, so a typed freight is cleared to NULL unless the rule below says it still fits
    // the edited journey.
    std::optional<std::int64_t> manual;
    if (trips::keepsManualFreight(manualFleet, journeyOf(stored.facts), journeyOf(after))) {
        manual = stored.manualFreight;
    }
    askGuard(trips::TripAction::Update, stored.facts, after);

    SqlQuery change(
        "UPDATE trips SET trip_date = :d, waybill_number = :w, truck_id = :k, driver_id = :dr,"
        " kilometer_milli = :km, single_leg_centi = :sl, diesel_milli = :di,"
        " capacity_milli = :ca, customer = :cu, location = :lo, loading_location = :ll,"
        " notes = :no, cod_status = :cod, trip_leg = :leg, rate_milli = :r,"
        " rate_override_id = :o, computed_freight = :cf, manual_freight = :mf, loaded_at = :la,"
        " updated_at = :u WHERE id = :id");
    bindForm(change, trip, after, priced);
    change.bind(":mf", manual).bind(":u", ctx_.nowText()).bind(":id", id);
    change.run(sql);
    writeProducts(id, trip);
    Odometer odometer(sql);
    odometer.refresh(trip.truckId);
    // The truck that lost the trip is refreshed too, or its odometer would still include this
    // trip's distance.
    if (truckChanged) {
        odometer.refresh(stored.facts.truckId);
    }
}

// Marks the trip as deleted and keeps its row, so restore() can bring it back. The guard is asked
// before the mark, and the odometer is refreshed after it so the truck no longer counts the trip.
void TripWriter::remove(std::int64_t id) {
    auto& sql = ctx_.db();
    const TripRecords::Stored stored = TripRecords::stored(sql, id);
    Odometer(sql).lockTrucks({stored.facts.truckId});
    askGuard(trips::TripAction::Delete, stored.facts, std::nullopt);
    // The trip's breakage entries leave with it, in its batch, and come back with it.
    DeletionMark::mark(ctx_, ArchiveKind::Trips, id).markTripBreakages(id);
    Odometer(sql).refresh(stored.facts.truckId);
}

// Brings back a deleted trip once its truck and driver are live and its shipment number is free.
// Unlike create(), it throws at the first conflict, so a deleted truck is reported before a
// deleted driver.
void TripWriter::restore(std::int64_t id) {
    auto& sql = ctx_.db();
    const TripRecords::Stored stored = TripRecords::stored(sql, id, true);
    // The left join keeps a trip whose driver has no staff row; its driver_gone is then NULL and
    // it passes the driver test. The batch is read here, before the deletion mark is cleared.
    SqlQuery facts(
        "SELECT t.waybill_number, t.deletion_batch, k.plate_number, k.deleted_at AS truck_gone,"
        " d.name AS driver_name, d.deleted_at AS driver_gone FROM trips t"
        " JOIN trucks k ON k.id = t.truck_id LEFT JOIN staff d ON d.id = t.driver_id"
        " WHERE t.id = :id");
    facts.bind(":id", id);
    std::string waybill, plate, driver;
    std::optional<std::int64_t> batch;
    bool truckGone = false, driverGone = false;
    facts.each(sql, [&](const soci::row& row) {
        waybill = rows::text(row, "waybill_number");
        batch = rows::optInt(row, "deletion_batch");
        plate = rows::text(row, "plate_number");
        truckGone = rows::optText(row, "truck_gone").has_value();
        driver = rows::optText(row, "driver_name").value_or("");
        driverGone = rows::optText(row, "driver_gone").has_value();
    });
    if (truckGone) {
        throw domain::ConflictingState("Truck " + plate + " is deleted; restore truck " + plate +
                                       " first.");
    }
    if (driverGone) {
        throw domain::ConflictingState("Driver " + driver + " is deleted; restore driver " +
                                       driver + " first.");
    }
    // The number may have been taken while this trip was deleted, because checkShipment() looks
    // only at live trips.
    SqlQuery taken(
        "SELECT COUNT(*) FROM trips WHERE LOWER(waybill_number) = LOWER(:w)"
        " AND deleted_at IS NULL AND id <> :id");
    taken.bind(":w", waybill).bind(":id", id);
    if (taken.scalar(sql) > 0) {
        throw domain::ConflictingState("The shipment number " + waybill +
                                       " is now used by another trip.");
    }
    Odometer(sql).lockTrucks({stored.facts.truckId});
    // Restoring is put to the guard like a creation, with nothing before and the stored facts
    // after.
    askGuard(trips::TripAction::Restore, std::nullopt, stored.facts);
    DeletionMark::clear(sql, ArchiveKind::Trips, id);
    // The batch ties the breakage entries to this deletion; a trip without one has no entries to
    // bring back.
    if (batch) {
        DeletionMark::clearTripBreakages(sql, id, *batch);
    }
    Odometer(sql).refresh(stored.facts.truckId);
}

// Gives the guard the same facts on both sides because no journey figure changes; for that reason
// the truck is neither locked nor refreshed. The value is written as passed, so the caller must
// supply a valid one.
void TripWriter::setCodStatus(std::int64_t id, const std::string& value) {
    const TripRecords::Stored stored = TripRecords::stored(ctx_.db(), id);
    askGuard(trips::TripAction::CodStatus, stored.facts, stored.facts);
    SqlQuery change("UPDATE trips SET cod_status = :v, updated_at = :u WHERE id = :id");
    change.bind(":v", value).bind(":u", ctx_.nowText()).bind(":id", id);
    change.run(ctx_.db());
}

// Works as setCodStatus() does, on the status column that create() starts at 'pending'.
void TripWriter::setDeliveryStatus(std::int64_t id, const std::string& value) {
    const TripRecords::Stored stored = TripRecords::stored(ctx_.db(), id);
    askGuard(trips::TripAction::DeliveryStatus, stored.facts, stored.facts);
    SqlQuery change("UPDATE trips SET status = :v, updated_at = :u WHERE id = :id");
    change.bind(":v", value).bind(":u", ctx_.nowText()).bind(":id", id);
    change.run(ctx_.db());
}

// Writes only what tracking sent. A new distance also changes the single leg, the freight and the
// truck's odometer, while times alone leave those untouched.
void TripWriter::track(std::int64_t id, const Tracking& tracking) {
    auto& sql = ctx_.db();
    const TripRecords::Stored stored = TripRecords::stored(sql, id);
    trips::TripFacts after = stored.facts;
    std::optional<trips::TrackedDistance> distance;
    if (tracking.hasKmCovered) {
        distance = trips::distanceFromTracking(tracking.kmCovered, stored.facts.tripLeg,
                                               stored.facts.singleLegKm);
    }
    // The distance rule may yield nothing even when the field was sent; the trip then keeps its
    // figures and the truck is not locked.
    if (distance) {
        after.kilometer = distance->kilometer;
        after.singleLegKm = distance->singleLegKm;
        Odometer(sql).lockTrucks({stored.facts.truckId});
    }
    askGuard(trips::TripAction::Tracking, stored.facts, after);

    std::string assignments;
    std::size_t i = 0;
    // Only names from the fixed list enter the SQL text; the values are bound. If just the first
    // departure and arrival are sent, the text gets placeholders :t0 and :t1.
    for (const char* column : kTimeColumns) {
        if (tracking.times.count(column)) {
            assignments += std::string(column) + " = :t" + std::to_string(i++) + ", ";
        }
    }
    if (distance) {
        assignments +=
            "kilometer_milli = :km, single_leg_centi = :sl, computed_freight = :cf,"
            " manual_freight = :mf, ";
    }
    // Each piece ends with a comma, and updated_at always follows, so the statement stays valid
    // even when no time or distance was sent.
    SqlQuery change("UPDATE trips SET " + assignments + "updated_at = :u WHERE id = :id");
    // These binds name no placeholder and so go by position: times in list order, then distance,
    // single leg, computed and manual freight, update time and id. Adding a column means changing
    // the text and the binds at the same place. An empty time writes NULL.
    for (const char* column : kTimeColumns) {
        if (auto found = tracking.times.find(column); found != tracking.times.end()) {
            change.bind(found->second);
        }
    }
    if (distance) {
        const bool manualFleet = manualFreightFleet(stored.modelSlug, stored.facts.date);
        // Uses the rate stored on the trip and does not look up a new one. At an unchanged rate, a
        // longer distance alone changes the computed freight; a trip without a rate gets NULL.
        const Priced priced = priceAt(after, stored.rateMilli, stored.overrideId, manualFleet);
        // The distance changed, so a typed freight on a computed fleet no longer fits it.
        std::optional<std::int64_t> manual;
        if (manualFleet) {
            manual = stored.manualFreight;
        }
        change.bind(milli(after.kilometer))
            .bind(after.singleLegKm.thousandths() / 10)
            .bind(priced.computedFreight)
            .bind(manual);
    }
    change.bind(ctx_.nowText()).bind(id);
    change.run(sql);
    // Runs after the update so the refresh sees the new distance, and under the same condition
    // that took the truck's lock.
    if (distance) {
        Odometer(sql).refresh(stored.facts.truckId);
    }
}

}  // namespace fleet::api
