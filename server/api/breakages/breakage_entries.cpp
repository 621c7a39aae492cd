/*
 * Lists, values, stores and releases the breakage entry kept for a product on a trip. A save runs
 * from the request body through readSave to a checked form, then takes the trip lock, reads the
 * product's current prices, values the counts, and updates or inserts the row. The stored row is
 * read back through the same entryJson that the weekly list uses. Prices and computed values are
 * copied into the entry, so a later price change alters nothing until the entry is saved again.
 * The has_data flag written by a save decides whether releaseTripProduct may delete the entry.
 */
#include "server/api/breakages/breakage_entries.h"

#include <array>

#include "server/api/shared/form_reader.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/trips/trip_records.h"
#include "server/domain/breakages/breakage_value.h"
#include "server/domain/errors.h"

namespace fleet::api {

namespace {

using brenmoor::common::Decimal;
using brenmoor::common::Money;
namespace breakages = domain::breakages;

// Shared by storedEntry and weekly, so both must alias breakage_entries as e. The e_ aliases keep
// the entry's ids and timestamps apart from the trip and product columns that weekly selects
// beside them; entryJson looks columns up by these exact names.
const char* kEntryColumns =
    "e.id AS e_id, e.trip_id AS e_trip_id, e.trip_product_id AS e_tp_id,"
    " e.product_id AS e_product_id, e.customer_reject_milli, e.full_bottle_return_milli,"
    " e.allowance_milli, e.crates_shortage_milli, e.empties_bottle_shortage_milli,"
    " e.driver_debt_payment, e.quantity_per_crate_milli, e.product_price, e.crate_price,"
    " e.bottle_price, e.is_can, e.return_value, e.crates_value, e.empties_value,"
    " e.driver_debt_value, e.total_value, e.units_milli, e.created_at AS e_created_at,"
    " e.updated_at AS e_updated_at";

// The entry as stored: the six figures, the prices it was valued at and its value.
Json entryJson(const soci::row& row) {
    // Stored as 0 or 1. The flag is the one saved with the entry, so the kind shown matches the
    // prices it was valued at.
    const bool can = rows::toInt(row, "is_can") != 0;
    return {
        {"id", rows::toInt(row, "e_id")},
        {"trip_id", rows::toInt(row, "e_trip_id")},
        {"trip_product_id", rows::toInt(row, "e_tp_id")},
        {"product_id", rows::toInt(row, "e_product_id")},
        {"customer_reject", decimalJson(rows::toInt(row, "customer_reject_milli"))},
        {"full_bottle_return", decimalJson(rows::toInt(row, "full_bottle_return_milli"))},
        {"allowance", decimalJson(rows::toInt(row, "allowance_milli"))},
        {"crates_shortage", decimalJson(rows::toInt(row, "crates_shortage_milli"))},
        {"empties_bottle_shortage", decimalJson(rows::toInt(row, "empties_bottle_shortage_milli"))},
        {"driver_debt_payment", moneyJson(rows::toInt(row, "driver_debt_payment"))},
        {"kind", can ? "can" : "bottle"},
        {"quantity_per_crate", decimalJson(rows::toInt(row, "quantity_per_crate_milli"))},
        {"product_price", moneyJson(rows::toInt(row, "product_price"))},
        {"crate_price", moneyJson(rows::toInt(row, "crate_price"))},
        {"bottle_price", moneyJson(rows::toInt(row, "bottle_price"))},
        {"return_value", moneyJson(rows::toInt(row, "return_value"))},
        {"crates_value", moneyJson(rows::toInt(row, "crates_value"))},
        {"empties_value", moneyJson(rows::toInt(row, "empties_value"))},
        {"driver_debt_value", moneyJson(rows::toInt(row, "driver_debt_value"))},
        {"total_value", moneyJson(rows::toInt(row, "total_value"))},
        {"units", decimalJson(rows::toInt(row, "units_milli"))},
        {"created_at", rows::text(row, "e_created_at")},
        {"updated_at", rows::text(row, "e_updated_at")},
    };
}

// Pairs a count's key in the request body with the label used in its error message.
struct CountField {
    const char* name;
    const char* label;
};
// The order matters: readSave stores each value at its index here and then fills BreakageCounts by
// position, so reordering this table alone would put figures in the wrong counts without a compile
// error.
const std::array<CountField, 5> kCounts = {{
    {"customer_reject", "Customer reject"},
    {"full_bottle_return", "Full bottle return"},
    {"allowance", "Allowance"},
    {"crates_shortage", "Crates shortage"},
    {"empties_bottle_shortage", "Empties shortage"},
}};

// What save needs from the body once it has passed the checks; prices and values are left out
// because the service works them out itself.
struct SaveForm {
    std::int64_t productId = 0;
    breakages::BreakageCounts counts;
};

// The body of a save: the product and the six figures, each absent one 0, none below 0.
SaveForm readSave(const Json& body) {
    // Problems are gathered on the form and raised together at throwIfInvalid, so one answer can
    // report several bad fields.
    FormReader form(body);
    SaveForm save;
    // Holds an optional id, which may be read only after throwIfInvalid has let the form through.
    const auto product =
        form.id("product_id", "The product is required.", "The product is required.");
    std::array<Decimal, 5> values{};
    for (std::size_t i = 0; i < kCounts.size(); ++i) {
        const auto value = form.decimal(kCounts[i].name, "");
        // Zero passes and only figures below it are refused; an absent count skips the test.
        if (value && *value < Decimal{}) {
            form.add(kCounts[i].name, std::string(kCounts[i].label) + " cannot be negative.");
        }
        // A refused negative is stored here too, which does no harm because the form then fails
        // before the values are used.
        values[i] = value.value_or(Decimal{});
    }
    Money debt;
    // Debt is parsed only when it was filled in; otherwise it keeps the default Money.
    if (form.filled("driver_debt_payment")) {
        if (auto value = form.money("driver_debt_payment", ""); value) {
            if (value->kobo() < 0) {
                form.add("driver_debt_payment", "Driver debt cannot be negative.");
            }
            debt = *value;
        }
    }
    // Must come before product is dereferenced below, since a missing product is recorded on the
    // form and leaves the optional empty.
    form.throwIfInvalid();
    save.productId = *product;
    // Filled by position: the five counts in kCounts order, then the debt.
    save.counts = {values[0], values[1], values[2], values[3], values[4], debt};
    return save;
}

// Reads the row back by id so the answer shows what the database holds, timestamps included. With
// no matching row the result stays JSON null.
Json storedEntry(soci::session& sql, std::int64_t entryId) {
    SqlQuery query(std::string("SELECT ") + kEntryColumns +
                   " FROM breakage_entries e WHERE e.id = :id");
    query.bind(entryId);
    Json entry;
    query.each(sql, [&](const soci::row& row) { entry = entryJson(row); });
    return entry;
}

}  // namespace

Json BreakageEntries::weekly(soci::session& sql, brenmoor::common::IsoWeek week) {
    // The range is half open: when Monday is the 1st, :next is the 8th, so Sunday the 7th is
    // included even if its stored value carries a time of day.
    const auto monday = brenmoor::common::iso_week_monday(week);
    // The entry is left joined so that a trip product with nothing entered yet still gives a row
    // to fill in. Ordering by trip before product keeps a trip's products together.
    SqlQuery query(std::string("SELECT t.id AS trip_id, t.trip_date, t.waybill_number, t.customer,"
                               " t.location, k.plate_number, s.name AS driver_name, tp.id AS tp_id,"
                               " tp.product_id, tp.quantity_milli, p.name AS product_name, ") +
                   kEntryColumns +
                   " FROM trips t"
                   " JOIN trip_products tp ON tp.trip_id = t.id"
                   " JOIN products p ON p.id = tp.product_id"
                   " JOIN trucks k ON k.id = t.truck_id"
                   " JOIN staff s ON s.id = t.driver_id"
                   " LEFT JOIN breakage_entries e ON e.trip_product_id = tp.id"
                   " WHERE t.deleted_at IS NULL AND t.trip_date >= :monday AND t.trip_date < :next"
                   " ORDER BY t.trip_date, t.id, LOWER(p.name), tp.id");
    query.bind(monday.to_string()).bind(monday.add_days(7).to_string());
    Json trips = Json::array();
    query.each(sql, [&](const soci::row& row) {
        // A trip product may have no quantity; that is answered as null rather than 0.
        const auto quantity = rows::optInt(row, "quantity_milli");
        // One element per trip product, not per trip: a trip with three products appears three
        // times under the same id, told apart by trip_product_id.
        trips.push_back({
            {"id", rows::toInt(row, "trip_id")},
            {"trip_product_id", rows::toInt(row, "tp_id")},
            {"product_id", rows::toInt(row, "product_id")},
            {"product_name", rows::text(row, "product_name")},
            {"quantity", quantity ? decimalJson(*quantity) : Json(nullptr)},
            {"date", rows::text(row, "trip_date").substr(0, 10)},
            {"truck_no", rows::text(row, "plate_number")},
            {"driver_name", rows::text(row, "driver_name")},
            {"customer", rows::text(row, "customer")},
            {"location", rows::text(row, "location")},
            {"waybill_number", rows::text(row, "waybill_number")},
            {"breakage", rows::optInt(row, "e_id") ? entryJson(row) : Json(nullptr)},
        });
    });
    return {{"week", week.week},
            {"year", week.year},
            {"start_date", monday.to_string()},
            {"end_date", brenmoor::common::iso_week_sunday(week).to_string()},
            {"trips", std::move(trips)}};
}

// Steps depend on their order: the body is checked before the database is touched, and the trip is
// locked before its product line and existing entry are read. Reading them earlier could let two
// saves both find no entry and both insert one.
Json BreakageEntries::save(http::RequestContext& ctx, std::int64_t tripId) {
    const SaveForm form = readSave(formBody(ctx));
    auto& sql = ctx.db();
    // Locks the trip on PostgreSQL: saves of one trip and a change of its products queue.
    TripRecords::stored(sql, tripId);

    // Matching on trip and product together both finds the line and proves the product belongs to
    // this trip.
    SqlQuery line(
        "SELECT tp.id, p.quantity_per_crate, p.product_price, p.crate_price, p.bottle_price"
        " FROM trip_products tp JOIN products p ON p.id = tp.product_id"
        " WHERE tp.trip_id = :trip AND tp.product_id = :product");
    line.bind(":trip", tripId).bind(":product", form.productId);
    std::optional<std::int64_t> tripProductId;
    breakages::ProductPrices prices;
    line.each(sql, [&](const soci::row& row) {
        tripProductId = rows::toInt(row, "id");
        // The products table holds this figure in thousandths although its column name does not
        // say so: 24 per crate is stored as 24000. The prices are in kobo.
        prices.quantityPerCrate = Decimal::from_thousandths(rows::toInt(row, "quantity_per_crate"));
        prices.productPrice = Money::from_kobo(rows::toInt(row, "product_price"));
        prices.cratePrice = Money::from_kobo(rows::toInt(row, "crate_price"));
        prices.bottlePrice = Money::from_kobo(rows::toInt(row, "bottle_price"));
    });
    // No row ran the callback, so the prices are unset as well; going on would value the entry
    // with defaults.
    if (!tripProductId) {
        throw domain::InvalidInput("product_id", "The product is not on this trip.");
    }

    // A copy, because the form is const and the empties shortage may be replaced after valuation.
    breakages::BreakageCounts counts = form.counts;
    const auto value = breakages::breakageValue(prices, counts);
    if (value.missingUnits) {
        // A can row's missing units are the service's own figure, never the one sent.
        counts.emptiesBottleShortage = *value.missingUnits;
    }
    // Taken after the replacement above, so a can entry whose only figure is the computed missing
    // units still counts as data. Reports skip entries with 0 here.
    const long long hasData = counts.isEmpty() ? 0 : 1;

    // Decides between UPDATE and INSERT, which keeps one entry per trip product however often it
    // is saved.
    SqlQuery existing("SELECT id FROM breakage_entries WHERE trip_product_id = :tp");
    existing.bind(":tp", *tripProductId);
    std::optional<std::int64_t> entryId;
    existing.each(sql, [&](const soci::row& row) { entryId = rows::toInt(row, "id"); });

    const std::string now = ctx.nowText();
    const std::int64_t user = ctx.user().id;
    // Both statements use the same names from :cr to :at, so one chain of binds serves either. The
    // UPDATE leaves the trip, product and creation columns alone; the INSERT uses :by and :at
    // twice, so creator and last editor start out equal.
    SqlQuery write(
        entryId ? "UPDATE breakage_entries SET customer_reject_milli = :cr,"
                  " full_bottle_return_milli = :fb, allowance_milli = :al,"
                  " crates_shortage_milli = :cs, empties_bottle_shortage_milli = :es,"
                  " driver_debt_payment = :dd, quantity_per_crate_milli = :q, product_price = :pp,"
                  " crate_price = :cp, bottle_price = :bp, is_can = :can, return_value = :rv,"
                  " crates_value = :cv, empties_value = :ev, driver_debt_value = :dv,"
                  " total_value = :tv, units_milli = :u, has_data = :hd, updated_by = :by,"
                  " updated_at = :at WHERE id = :id"
                : "INSERT INTO breakage_entries (customer_reject_milli, full_bottle_return_milli,"
                  " allowance_milli, crates_shortage_milli, empties_bottle_shortage_milli,"
                  " driver_debt_payment, quantity_per_crate_milli, product_price, crate_price,"
                  " bottle_price, is_can, return_value, crates_value, empties_value,"
                  " driver_debt_value, total_value, units_milli, has_data, updated_by,"
                  " updated_at, trip_product_id, trip_id, product_id, created_by, created_at)"
                  " VALUES (:cr, :fb, :al, :cs, :es, :dd, :q, :pp, :cp, :bp, :can, :rv, :cv,"
                  " :ev, :dv, :tv, :u, :hd, :by, :at, :tp, :trip, :product, :by, :at)");
    // Quantities are written in thousandths and money in kobo, the same units entryJson reads
    // back.
    write.bind(":cr", counts.customerReject.thousandths())
        .bind(":fb", counts.fullBottleReturn.thousandths())
        .bind(":al", counts.allowance.thousandths())
        .bind(":cs", counts.cratesShortage.thousandths())
        .bind(":es", counts.emptiesBottleShortage.thousandths())
        .bind(":dd", counts.driverDebtPayment.kobo())
        .bind(":q", prices.quantityPerCrate.thousandths())
        .bind(":pp", prices.productPrice.kobo())
        .bind(":cp", prices.cratePrice.kobo())
        .bind(":bp", prices.bottlePrice->kobo())
        .bind(":can", prices.isCan() ? 1 : 0)
        .bind(":rv", value.returnValue.kobo())
        .bind(":cv", value.cratesValue.kobo())
        .bind(":ev", value.emptiesValue.kobo())
        .bind(":dv", value.driverDebtValue.kobo())
        .bind(":tv", value.total.kobo())
        .bind(":u", value.units.thousandths())
        .bind(":hd", hasData)
        .bind(":by", user)
        .bind(":at", now);
    // :id exists only in the UPDATE, and the names bound after this branch only in the INSERT.
    if (entryId) {
        write.bind(":id", *entryId);
        write.run(sql);
        return storedEntry(sql, *entryId);
    }
    write.bind(":tp", *tripProductId).bind(":trip", tripId).bind(":product", form.productId);

    write.run(sql);
    // The INSERT returns no id here, so it is looked up by the trip product, which had no entry
    // before this write.
    SqlQuery added("SELECT id FROM breakage_entries WHERE trip_product_id = :tp");
    added.bind(":tp", *tripProductId);
    return storedEntry(sql, added.scalar(sql));
}

// Call this before deleting the trip product, while the entry can still be found by it. With no
// entry it does nothing.
void BreakageEntries::releaseTripProduct(soci::session& sql, std::int64_t tripProductId) {
    SqlQuery entry(
        "SELECT e.id, e.has_data, p.name FROM breakage_entries e"
        " JOIN products p ON p.id = e.product_id WHERE e.trip_product_id = :tp");
    entry.bind(":tp", tripProductId);
    std::optional<std::int64_t> emptyEntry;
    entry.each(sql, [&](const soci::row& row) {
        // Throws from inside the row callback, so the delete below is not reached and the recorded
        // figures stay.
        if (rows::toInt(row, "has_data") != 0) {
            throw domain::ConflictingState(
                "Breakages are recorded for " + rows::text(row, "name") +
                " on this trip; clear them on the breakage entry before removing the product.");
        }
        emptyEntry = rows::toInt(row, "id");
    });
    // The delete waits until the SELECT has finished, so no second statement runs while its rows
    // are being read.
    if (emptyEntry) {
        SqlQuery drop("DELETE FROM breakage_entries WHERE id = :id");
        drop.bind(":id", *emptyEntry);
        drop.run(sql);
    }
}

}  // namespace fleet::api
