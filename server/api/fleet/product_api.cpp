/*
 * Describes products as one Resource value and hands it to the shared resource code, so there are
 * no handlers here. The select, the row reader and the form all name the same columns and have to
 * change together.
 */
#include "server/api/fleet/fleet_routes.h"

#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"

namespace fleet::api {

namespace {

// Looks columns up by name, so each one read here must be in the resource's select. Quantities and
// prices are stored as integers and are converted only on the way out.
Json productJson(const soci::row& row) {
    return {{"id", rows::toInt(row, "id")},
            {"name", rows::text(row, "name")},
            {"sku", rows::textOrNull(row, "sku")},
            {"quantity_per_crate", decimalJson(rows::toInt(row, "quantity_per_crate"))},
            {"product_price", moneyJson(rows::toInt(row, "product_price"))},
            {"crate_price", moneyJson(rows::toInt(row, "crate_price"))},
            {"bottle_price", moneyJson(rows::toInt(row, "bottle_price"))},
            {"description", rows::textOrNull(row, "description")},
            {"is_active", rows::flag(row, "is_active")},
            {"created_at", rows::text(row, "created_at")},
            {"updated_at", rows::text(row, "updated_at")}};
}

std::shared_ptr<const Resource> products() {
    auto r = std::make_shared<Resource>();
    r->path = "/products";
    r->table = "products";
    r->archiveKind = ArchiveKind::Products;
    r->alias = "p";
    // The deleted_at condition keeps archived products out of what this select returns.
    r->select =
        "SELECT p.id, p.name, p.sku, p.quantity_per_crate, p.product_price, p.crate_price,"
        " p.bottle_price, p.description, p.is_active, p.created_at, p.updated_at"
        " FROM products p WHERE p.deleted_at IS NULL";
    r->json = productJson;
    r->notFound = "Product not found.";
    // Bounds are given in the stored unit: for quantity_per_crate 1 is held as 1000 and passes,
    // while 0.5 is 500 and is refused. A one-letter name gets the same message as a missing one.
    r->form = {
        Field::text("name", 150)
            .required("Name must be at least 2 characters")
            .shortest(2, "Name must be at least 2 characters"),
        Field::text("sku", 64),
        // Bottles per crate, kept in thousandths like every quantity.
        Field::decimal("quantity_per_crate")
            .required("Must be at least 1")
            .min(1000, "Must be at least 1"),
        Field::money("product_price")
            .required("Price must be positive")
            .min(0, "Price must be positive"),
        Field::money("crate_price")
            .required("Price must be positive")
            .min(0, "Price must be positive"),
        Field::money("bottle_price")
            .required("Price must be positive")
            .min(0, "Price must be positive"),
        Field::text("description", 2000, TextShape::MultiLine),
    };
    // The form has no is_active field, so a new product gets its active state from here and
    // changes it through the toggle route.
    r->insertDefaults = {{"is_active", "1"}};
    // sku may be NULL, and a comparison with NULL never matches, so it is searched as empty text
    // instead.
    r->searchColumns = {"LOWER(p.name)", "LOWER(COALESCE(p.sku, ''))"};
    r->activeColumn = "is_active";
    // The id settles the order of products with equal names, so a page break between them falls in
    // the same place each time.
    r->order = "LOWER(p.name), p.id";
    r->perPage = 50;
    r->calls.toggle = true;
    r->togglePath = "/toggle-status";
    // Live trips carry it (and their breakages are kept per product): refused while they do.
    // Deleted trips keep naming it; it stays restorable from the archive.
    r->deleteGuards = {
        {"SELECT COUNT(*) FROM trip_products tp JOIN trips t ON t.id = tp.trip_id"
         " WHERE tp.product_id = :id AND t.deleted_at IS NULL",
         [](const Json& product, std::int64_t trips) {
             // A count of 3 for Lemonade reads "Lemonade is carried on 3 trips; delete them
             // first."
             return product["name"].get<std::string>() + " is carried on " + std::to_string(trips) +
                    (trips == 1 ? " trip" : " trips") + "; delete them first.";
         }},
    };
    r->messages = {"Product created successfully", "Product updated successfully",
                   "Product status updated successfully", "Product deleted successfully"};
    return r;
}

}  // namespace

void registerProductRoutes(http::ApiRouter& router) {
    registerResource(router, products());
}

}  // namespace fleet::api
