/*
 * Turns the JSON body of a trip into a `TripForm`, or throws with the messages of the fields that
 * failed. The reader collects problems as it goes, so one bad field does not stop the checks of
 * the next; values may be copied into the form even when they are refused, because the single
 * throw at the end keeps such a form from reaching the caller. Limits on dates, legs, counts and
 * shipment numbers come from the trip rules in the domain layer.
 */
#include "server/api/trips/trip_form.h"

#include "common/date_time.h"
#include "server/api/shared/form_reader.h"
#include "server/domain/clock.h"
#include "server/domain/fleet/office_calendar.h"
#include "server/domain/trips/trip_durations.h"
#include "server/domain/trips/trip_rules.h"
#include "server/http/api_error.h"

namespace fleet::api {

namespace {

namespace trips = domain::trips;

// The products list: one entry per product, each read with the form's own number rules.
void readProducts(const Json& body, FormReader& form, std::vector<TripForm::ProductLine>& lines) {
    // A missing list, a value that is not an array and an empty array all get the same message.
    const Json* list = body.contains("products") ? &body["products"] : nullptr;
    if (!list || !list->is_array() || list->empty()) {
        form.add("products", "At least one product is required");
        return;
    }
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < list->size(); ++i) {
        // Messages name the entry by its zero-based position: a bad quantity in the second product
        // is reported under `products.1.quantity`.
        const std::string prefix = "products." + std::to_string(i) + ".";
        const Json& entry = (*list)[i];
        if (!entry.is_object()) {
            form.add(prefix + "product_id", "Product is required");
            continue;
        }
        FormReader item(form, entry, prefix);
        TripForm::ProductLine line;
        const auto id = item.id("product_id", "Product is required", "Product is required");
        const auto quantity = item.decimal("quantity", "");
        // No quantity at all is accepted and leaves the line without one; a quantity that was
        // given but could not be read drops the line, its message being recorded already.
        if (!id || item.failed("quantity")) {
            continue;
        }
        if (quantity && quantity->thousandths() < 0) {
            form.add(prefix + "quantity", "Quantity must be 0 or greater");
            continue;
        }
        line.productId = *id;
        if (quantity) {
            line.quantityMilli = quantity->thousandths();
        }
        lines.push_back(line);
        // Only accepted lines are compared for repeats, so an entry already refused does not also
        // count as a duplicate.
        ids.push_back(*id);
    }
    if (const auto repeat = trips::firstRepeatedProduct(ids)) {
        form.add("products", "Each product may appear only once on a trip");
    }
}

}  // namespace

// Parses the text, turns it into an instant with the office's UTC offset, brings that to the
// minute and writes it in the domain's own format. Text that does not parse gives nothing, which
// the caller turns into a field message.
std::optional<std::string> storedInstantText(const std::string& text) {
    const auto parsed = brenmoor::common::parse_iso_date_time(text);
    if (!parsed) {
        return std::nullopt;
    }
    const auto instant = trips::toTheMinute(parsed->instant(domain::kOfficeUtcOffset));
    return domain::instantText(domain::TimePoint(instant));
}

TripForm TripForm::read(const Json& body, brenmoor::common::Date today) {
    FormReader form(body);
    TripForm trip;
    if (auto date = form.date("date")) {
        trip.date = *date;
        if (auto problem = trips::dateProblem(*date, today)) {
            form.add("date", *problem);
        }
    } else if (!form.failed("date")) {
        form.add("date", "Date is required");
    }
    const auto waybill = form.text("waybill_number", 100);
    const auto shipment = form.text("shipment_number", 100);
    // The number may come in either field, so both are weighed together. A problem found by the
    // rule is reported under `shipment_number`. A missing number is reported under
    // `waybill_number`, and only if neither field has failed already.
    const auto number = trips::shipmentNumber(waybill, shipment);
    if (number.problem) {
        form.add("shipment_number", *number.problem);
    } else if (!number.value && !form.failed("waybill_number") && !form.failed("shipment_number")) {
        form.add("waybill_number", "Shipment number is required");
    } else if (number.value) {
        trip.waybillNumber = *number.value;
    }
    if (auto truck = form.id("truck_id", "Truck is required", "Truck is required")) {
        trip.truckId = *truck;
    }
    if (auto driver = form.id("driver_id", "Driver is required", "Driver is required")) {
        trip.driverId = *driver;
    }
    readProducts(body, form, trip.products);
    if (auto km = form.decimal("kilometer", "")) {
        if (km->thousandths() < 0) {
            form.add("kilometer", "Kilometer must be 0 or greater");
        }
        trip.kilometer = *km;
    }
    // Of the three figures, diesel alone passes a message for a missing value; kilometer and
    // capacity pass an empty one.
    if (auto diesel = form.decimal("diesel", "Diesel is required")) {
        if (diesel->thousandths() < 0) {
            form.add("diesel", "Diesel must be 0 or greater");
        }
        trip.diesel = *diesel;
    }
    if (auto capacity = form.decimal("capacity", "")) {
        if (capacity->thousandths() < 0) {
            // A capacity of 0 counts as not given and leaves the field unset, while 12.5 is stored
            // as 12500 thousandths.
            form.add("capacity", "Capacity must be 0 or greater");
        } else if (capacity->thousandths() > 0) {
            trip.capacityMilli = capacity->thousandths();
        }
    }
    trip.customer = form.requiredText("customer", "Customer is required");
    trip.location = form.requiredText("location", "Location is required");
    trip.loadingLocation = form.text("loading_location");
    trip.notes = form.text("notes", 2000, TextShape::MultiLine);
    if (auto cod = form.oneOf("cod_status", {"pending", "confirmed"},
                              "COD status must be pending or confirmed")) {
        trip.codStatus = *cod;
    }
    if (auto loaded = form.text("loaded_at", 40)) {
        // An empty result here means unreadable text, since an absent `loaded_at` never enters
        // this branch.
        trip.loadedAt = storedInstantText(*loaded);
        if (!trip.loadedAt) {
            form.add("loaded_at", "Loaded at must be a date and time (yyyy-mm-ddTHH:MM)");
        }
    }
    if (auto legs = form.integer("trip_leg", "")) {
        if (auto problem = trips::tripLegProblem(*legs)) {
            form.add("trip_leg", *problem);
        } else {
            // Narrowed to `int` only after the rule has accepted the value.
            trip.tripLeg = static_cast<int>(*legs);
        }
    }
    // The count is checked but not carried into the form.
    if (auto count = form.integer("no_of_trip", "")) {
        if (auto problem = trips::tripCountProblem(*count)) {
            form.add("no_of_trip", *problem);
        }
    }
    // Must stay after the last check: it reports all collected messages together, and the return
    // below is reached only when there are none.
    form.throwIfInvalid();
    return trip;
}

}  // namespace fleet::api
