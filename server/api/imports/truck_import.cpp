/*
 * Sets out how a sheet of trucks is imported, as one ImportKind that truckImport() fills in. Its
 * body function turns a row's cells into the JSON body of a truck: plain cells are copied, choices
 * go through storedChoice, and the brand text becomes an id through the lookups, or else a problem
 * on the row.
 */
#include "server/api/fleet/fleet_routes.h"
#include "server/api/imports/import_kind.h"

namespace fleet::api {

namespace {

// Pairs each field name, the key a row's cells carry, with the headings it goes by in a sheet.
std::vector<ImportColumn> truckColumns() {
    return {{"plate_number", {"Plate Number", "Plate"}},
            {"brand", {"Brand", "Truck Brand", "brand_id"}},
            {"model", {"Model", "Fleet", "Truck Model"}},
            {"fuel_source", {"Fuel Source"}},
            {"year", {"Year"}},
            {"current_odometer", {"Current Odometer (km)", "Current Odometer", "Odometer"}},
            {"status", {"Status"}},
            {"vehicle_license_number", {"VLN", "Vehicle License Number"}},
            {"model_number", {"Model Number"}},
            {"engine_number", {"Engine Number"}},
            {"chassis_number", {"Chassis Number"}},
            {"next_due_at_km", {"Next Service Due (km)", "Next Due At Km"}},
            {"initial_last_service_date", {"Last Service Date", "Initial Last Service Date"}},
            // Worked out from the brand, the assignments and the settings: not the truck's own.
            {"", {"Fuel Source (resolved)"}},
            {"", {"Driver"}},
            {"", {"Service Interval (km)"}}};
}

}  // namespace

ImportKind truckImport() {
    ImportKind kind;
    kind.path = "/imports/trucks";
    kind.noun = "truck";
    kind.nouns = "trucks";
    kind.columns = truckColumns();
    kind.keyField = "plate_number";
    kind.keyWords = "plate number";
    kind.body = [](http::RequestContext&, const ImportSheet::Cells& cells, ImportLookups& lookups,
                   RowProblems& problems) {
        Json body = Json::object();
        for (const auto& [field, text] : cells) {
            // Neither goes into the body as text: brand is replaced by brand_id below, and model
            // only helps to find it.
            if (field != "brand" && field != "model") {
                body[field] = text;
            }
        }
        // Must follow the copying loop, since it overwrites the raw text; the count check keeps
        // at() from throwing when the cell is absent.
        for (const char* field : {"status", "fuel_source"}) {
            if (cells.count(field) != 0) {
                body[field] = storedChoice(cells.at(field));
            }
        }
        if (auto brand = cells.find("brand"); brand != cells.end()) {
            const auto model = cells.find("model");
            // Without a model cell the brand is looked up by its text alone.
            const auto found = lookups.brand(
                brand->second,
                model == cells.end() ? std::nullopt : std::optional<std::string>(model->second));
            if (found.id) {
                body["brand_id"] = *found.id;
            } else {
                // The body is still returned, just without brand_id.
                problems.emplace_back("brand", found.problem);
            }
        }
        return body;
    };
    kind.formToColumn = {{"brand_id", "brand"}};
    kind.insert = insertTruck;
    kind.unique = truckUniqueRules;
    return kind;
}

}  // namespace fleet::api
