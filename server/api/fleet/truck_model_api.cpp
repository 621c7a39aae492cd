/*
 * Declares truck models, the level above brands, as a Resource whose routes come from
 * registerResource. The select adds the number of live brands to each model and modelJson shapes
 * the row. A model's fuel source is the last fallback for trucks whose own and brand's values are
 * empty.
 */
#include "server/api/fleet/fleet_routes.h"

#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"

namespace fleet::api {

namespace {

Json modelJson(const soci::row& row) {
    return {{"id", rows::toInt(row, "id")},
            {"name", rows::text(row, "name")},
            {"slug", rows::text(row, "slug")},
            {"default_fuel_source", rows::text(row, "default_fuel_source")},
            {"is_active", rows::flag(row, "is_active")},
            {"brands_count", rows::toInt(row, "brands_count")},
            {"created_at", rows::text(row, "created_at")},
            {"updated_at", rows::text(row, "updated_at")}};
}

std::shared_ptr<const Resource> truckModels() {
    auto r = std::make_shared<Resource>();
    r->path = "/truck-models";
    r->table = "truck_models";
    r->alias = "m";
    // The subquery counts brands under the same condition as the delete guard below, so
    // brands_count tells in advance whether deletion will be refused.
    r->select =
        "SELECT m.id, m.name, m.slug, m.default_fuel_source, m.is_active, m.created_at,"
        " m.updated_at,"
        " (SELECT COUNT(*) FROM truck_brands b WHERE b.model_id = m.id AND b.deleted_at IS NULL)"
        " AS brands_count FROM truck_models m WHERE m.deleted_at IS NULL";
    r->json = modelJson;
    r->notFound = "Truck model not found.";
    // Unlike on a brand, the fuel source is required here, because no further level exists to
    // supply one.
    r->form = {
        Field::text("name", 100).required("Name is required"),
        // The slug is a key: taken exactly as typed, never trimmed into validity.
        Field::key("slug", 50, "Slug must be lowercase alphanumeric with underscores")
            .required("Slug is required"),
        Field::choice("default_fuel_source", {"brewery", "yard"},
                      "Fuel source must be brewery or yard")
            .required("Fuel source is required"),
        Field::boolean("is_active", true),
    };
    // Names the index behind the slug, so that a duplicate is reported as a message on that field.
    r->unique = {{"slug", "truck_models_slug", "The slug has already been taken.", false}};
    r->searchColumns = {"LOWER(m.name)"};
    r->activeColumn = "is_active";
    r->order = "LOWER(m.name), m.id";
    // A model whose brands remain would leave them pointing nowhere: refused until they move.
    r->deleteGuards = {
        {"SELECT COUNT(*) FROM truck_brands WHERE model_id = :id AND deleted_at IS NULL",
         [](const Json& model, std::int64_t brands) {
             // The noun follows the count: 1 gives "1 truck brand", 2 gives "2 truck brands".
             return model["name"].get<std::string>() + " is used by " + std::to_string(brands) +
                    (brands == 1 ? " truck brand" : " truck brands") +
                    "; move or delete them first.";
         }},
    };
    r->calls.toggle = true;
    // Same slot order as for brands: create, update, status change, delete.
    r->messages = {"Model created successfully", "Model updated successfully",
                   "Model status updated", "Model deleted successfully"};
    return r;
}

}  // namespace

void registerTruckModelRoutes(http::ApiRouter& router) {
    registerResource(router, truckModels());
}

}  // namespace fleet::api
