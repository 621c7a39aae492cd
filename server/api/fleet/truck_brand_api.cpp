/*
 * Declares the truck brand register for the shared resource code, which supplies the routes from
 * it; unlike trucks, brands need no handlers of their own. The declaration holds the SQL, the form
 * rules, the delete guard and the reply texts, and brandJson turns each selected row into the JSON
 * sent out. A brand carries defaults for its trucks: the truck register falls back to its fuel
 * source and its model.
 */
#include "server/api/fleet/fleet_routes.h"

#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"

namespace fleet::api {

namespace {

// The id in model_id is the brand's own column, while truck_model comes from a join that skips
// deleted models. A brand whose model was deleted therefore still shows the id next to a null
// truck_model.
Json brandJson(const soci::row& row) {
    Json brand = {{"id", rows::toInt(row, "id")},
                  {"name", rows::text(row, "name")},
                  {"model_id", rows::intOrNull(row, "model_id")},
                  {"truck_model", nullptr},
                  {"fuel_source", rows::textOrNull(row, "fuel_source")},
                  {"service_interval_km", rows::intOrNull(row, "service_interval_km")},
                  {"is_active", rows::flag(row, "is_active")},
                  {"rate_override", nullptr},
                  {"trucks_count", rows::toInt(row, "trucks_count")},
                  {"created_at", rows::text(row, "created_at")},
                  {"updated_at", rows::text(row, "updated_at")}};
    if (auto model = rows::optInt(row, "m_id")) {
        brand["truck_model"] = {{"id", *model},
                                {"name", rows::text(row, "m_name")},
                                {"slug", rows::text(row, "m_slug")},
                                {"default_fuel_source", rows::text(row, "m_fuel")},
                                {"is_active", rows::flag(row, "m_active")}};
    }
    if (auto link = rows::optInt(row, "o_id")) {
        brand["rate_override"] = {{"id", *link}, {"name", rows::text(row, "o_name")}};
    }
    return brand;
}

std::shared_ptr<const Resource> truckBrands() {
    auto r = std::make_shared<Resource>();
    r->path = "/truck-brands";
    r->table = "truck_brands";
    r->alias = "b";
    // Trucks are counted in a subquery rather than a join, so the brand stays a single row and one
    // without trucks shows 0.
    r->select =
        "SELECT b.id, b.name, b.model_id, b.fuel_source, b.service_interval_km, b.is_active,"
        " b.created_at, b.updated_at, m.id AS m_id, m.name AS m_name, m.slug AS m_slug,"
        " m.default_fuel_source AS m_fuel, m.is_active AS m_active, o.id AS o_id,"
        " o.name AS o_name,"
        " (SELECT COUNT(*) FROM trucks t WHERE t.brand_id = b.id AND t.deleted_at IS NULL)"
        " AS trucks_count"
        " FROM truck_brands b"
        " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
        " LEFT JOIN rate_overrides o ON o.id = b.rate_override_id"
        " WHERE b.deleted_at IS NULL";
    r->json = brandJson;
    r->notFound = "Truck brand not found.";
    // Only the name is required. An interval of 999 km is refused and 1,000 passes; left blank,
    // the truck export shows the general interval instead.
    r->form = {
        Field::text("name", 100).required("Name is required"),
        Field::integer("model_id").refersTo("truck_models", "The selected model does not exist."),
        Field::choice("fuel_source", {"brewery", "yard"}, "Fuel source must be brewery or yard"),
        Field::integer("service_interval_km").min(1000, "Must be at least 1,000 km"),
        Field::boolean("is_active", true),
    };
    r->searchColumns = {"LOWER(b.name)"};
    r->activeColumn = "is_active";
    // Names may repeat, so the id settles ties and keeps the order steady from page to page.
    r->order = "LOWER(b.name), b.id";
    // Trucks are registered under a brand; deleting it under them is refused.
    r->deleteGuards = {
        {"SELECT COUNT(*) FROM trucks WHERE brand_id = :id AND deleted_at IS NULL",
         [](const Json& brand, std::int64_t trucks) {
             // Two trucks give "… has 2 trucks; move or delete them first." The shared lock in
             // readTruck keeps a truck being saved from slipping past this count.
             return brand["name"].get<std::string>() + " has " + std::to_string(trucks) +
                    (trucks == 1 ? " truck" : " trucks") + "; move or delete them first.";
         }},
    };
    // A deleted brand no longer follows its rate override.
    r->onDelete = {"UPDATE truck_brands SET rate_override_id = NULL WHERE id = :id"};
    r->calls.toggle = true;
    r->messages = {"Brand created successfully", "Brand updated successfully",
                   "Brand status updated", "Brand deleted successfully"};
    return r;
}

}  // namespace

void registerTruckBrandRoutes(http::ApiRouter& router) {
    registerResource(router, truckBrands());
}

}  // namespace fleet::api
