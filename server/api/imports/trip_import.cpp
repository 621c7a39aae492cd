/*
 * Describes the import of trips: the headings it knows, how a row becomes the body of a create,
 * and how that body is written. The body function swaps the truck, driver and product words for
 * ids through the lookups, with productParts() splitting the products cell first. A word that is
 * not found adds a problem and leaves its id out, and the rest of the body is still built. The
 * insert function then reads the body as a TripForm and hands it to TripWriter.
 */
#include "server/api/imports/import_kind.h"
#include "server/api/trips/trip_form.h"
#include "server/api/trips/trip_guards.h"
#include "server/api/trips/trip_writer.h"

namespace fleet::api {

namespace {

std::vector<ImportColumn> tripColumns() {
    // Columns headed truck_id and driver_id fill the same fields as Truck and Driver, so their
    // cells are looked up as a plate and as a staff code or name, not taken as ids.
    return {{"date", {"Date"}},
            {"waybill_number", {"Shipment No", "Shipment Number", "Waybill Number", "Waybill"}},
            {"truck", {"Truck", "Plate Number", "truck_id"}},
            {"driver", {"Driver", "driver_id"}},
            {"products", {"Products"}},
            {"customer", {"Customer"}},
            {"location", {"Location"}},
            {"loading_location", {"Loading Location"}},
            {"capacity", {"Capacity"}},
            {"kilometer", {"Kilometer", "KM"}},
            {"trip_leg", {"Trip Leg"}},
            {"diesel", {"Diesel (L)", "Diesel"}},
            {"cod_status", {"COD Status"}},
            {"loaded_at", {"Loaded At"}},
            {"notes", {"Notes"}},
            // The truck's own, or worked out by the service from the rates and distance.
            {"", {"Fleet"}},
            {"", {"Brand"}},
            {"", {"Single Leg KM"}},
            {"", {"Rate/KM"}},
            {"", {"Freight"}},
            {"", {"Freight Source"}},
            {"", {"Delivery Status"}}};
}

// "Lager (12), Malt" as the export writes a trip's products: names, each with its quantity in
// brackets when it has one. Commas inside brackets belong to the quantity.
std::vector<std::pair<std::string, std::string>> productParts(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> parts;
    std::string current;
    // How many brackets are open at this point. "Lager (1,200), Malt" splits only at the second
    // comma and gives Lager with "1,200" and Malt with no quantity.
    int depth = 0;
    auto flush = [&] {
        std::string part = current;
        current.clear();
        auto trim = [](std::string s) {
            const auto a = s.find_first_not_of(" \t");
            const auto b = s.find_last_not_of(" \t");
            return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
        };
        part = trim(part);
        // Doubled or trailing separators make empty parts, which are dropped: "Lager,, Malt,"
        // gives two products.
        if (part.empty()) {
            return;
        }
        std::string quantity;
        if (part.back() == ')') {
            // The last opening bracket is the one that counts, so "Malt (Can) (12)" gives the name
            // "Malt (Can)" and the quantity "12". The quantity is cut out before `part` is
            // shortened, because `open` is a position in the longer text.
            if (auto open = part.rfind('('); open != std::string::npos) {
                quantity = trim(part.substr(open + 1, part.size() - open - 2));
                part = trim(part.substr(0, open));
            }
        }
        parts.emplace_back(part, quantity);
    };
    for (char c : text) {
        if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        }
        if ((c == ',' || c == ';') && depth == 0) {
            flush();
        } else {
            current += c;
        }
    }
    // The last product has no separator after it to trigger this.
    flush();
    return parts;
}

}  // namespace

ImportKind tripImport() {
    ImportKind kind;
    kind.path = "/imports/trips";
    kind.noun = "trip";
    kind.nouns = "trips";
    kind.columns = tripColumns();
    kind.keyField = "waybill_number";
    kind.keyWords = "shipment number";
    kind.body = [](http::RequestContext&, const ImportSheet::Cells& cells, ImportLookups& lookups,
                   RowProblems& problems) {
        Json body = Json::object();
        for (const auto& [field, text] : cells) {
            // These three hold words where the body needs ids or a list of lines, so they are
            // handled one by one below.
            if (field != "truck" && field != "driver" && field != "products") {
                body[field] = text;
            }
        }
        if (cells.count("cod_status") != 0) {
            body["cod_status"] = storedChoice(cells.at("cod_status"));
        }
        if (auto truck = cells.find("truck"); truck != cells.end()) {
            const auto found = lookups.truck(truck->second);
            if (found.id) {
                body["truck_id"] = *found.id;
            } else {
                problems.emplace_back("truck", found.problem);
            }
        }
        if (auto driver = cells.find("driver"); driver != cells.end()) {
            // The first "driver" is the role a member must have, the second the word used in the
            // messages.
            const auto found = lookups.staff(driver->second, "driver", "driver");
            if (found.id) {
                body["driver_id"] = *found.id;
            } else {
                problems.emplace_back("driver", found.problem);
            }
        }
        if (auto products = cells.find("products"); products != cells.end()) {
            Json lines = Json::array();
            for (const auto& [name, quantity] : productParts(products->second)) {
                const auto found = lookups.product(name);
                if (!found.id) {
                    problems.emplace_back("products", found.problem);
                    // Going on to the next product lets one row report every name that is not
                    // found.
                    continue;
                }
                Json line = {{"product_id", *found.id}};
                if (!quantity.empty()) {
                    // The quantity is passed on as the text found in the brackets, and left out
                    // altogether when there was none.
                    line["quantity"] = quantity;
                }
                lines.push_back(std::move(line));
            }
            body["products"] = std::move(lines);
        }
        return body;
    };
    kind.insert = [](http::RequestContext& ctx, const Json& body) {
        const TripForm form = TripForm::read(body, ctx.today());
        // Kept in a local so that it lives until create() has returned, since the writer is built
        // from *guard.
        auto guard = tripChangeGuard(ctx.db());
        return TripWriter(ctx, *guard).create(form);
    };
    kind.unique = []() -> const std::vector<UniqueRule>& {
        // Static because a reference to the list is returned and must stay valid after the call.
        static const std::vector<UniqueRule> rules = {{"trips_waybill_live", "waybill_number",
                                                       "The shipment number is already recorded",
                                                       "trips.waybill_number"}};
        return rules;
    };
    // Brings the form's names back to the sheet's columns, so a message about no_of_trip appears
    // under the Trip Leg column. The same names decide whether a column was already refused by a
    // lookup.
    kind.formToColumn = {{"truck_id", "truck"},
                         {"driver_id", "driver"},
                         {"shipment_number", "waybill_number"},
                         {"no_of_trip", "trip_leg"}};
    return kind;
}

}  // namespace fleet::api
