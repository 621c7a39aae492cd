/*
 * Declares the inventory categories as one Resource and hands it to registerResource(), so no
 * handler is written here. The declaration is built on the first call of categories() and the same
 * object is returned from then on. Its select feeds categoryJson(), which finds columns by name: a
 * column renamed or dropped in the select has to change there too.
 */
#include "server/api/inventory/inventory_resources.h"
#include "server/api/shared/row_reader.h"

namespace fleet::api::inventory {

namespace {

Json categoryJson(const soci::row& row) {
    return {{"id", rows::toInt(row, "id")},
            {"name", rows::text(row, "name")},
            {"description", rows::textOrNull(row, "description")},
            {"is_active", rows::flag(row, "is_active")},
            {"items_count", rows::toInt(row, "items_count")},
            {"created_at", rows::text(row, "created_at")},
            {"updated_at", rows::text(row, "updated_at")}};
}

}  // namespace

std::shared_ptr<const Resource> categories() {
    static const std::shared_ptr<const Resource> declared = [] {
        auto r = std::make_shared<Resource>();
        r->path = "/inventory/categories";
        r->table = "inventory_categories";
        r->alias = "c";
        // Deleted items are left out of items_count, just as in the delete guard's own count, so a
        // category that shows 0 items is one in which the guard finds none.
        r->select =
            "SELECT c.id, c.name, c.description, c.is_active, c.created_at, c.updated_at,"
            " (SELECT COUNT(*) FROM inventory_items i WHERE i.category_id = c.id"
            " AND i.deleted_at IS NULL) AS items_count"
            " FROM inventory_categories c WHERE c.deleted_at IS NULL";
        r->json = categoryJson;
        r->notFound = "Inventory category not found.";
        r->form = {
            Field::text("name", 100).required("Name is required"),
            Field::text("description", 1000, TextShape::MultiLine),
        };
        r->unique = {{"name", "inventory_categories_name",
                      "A category with this name already exists.", true}};
        r->searchColumns = {"LOWER(c.name)"};
        r->activeColumn = "is_active";
        r->order = "LOWER(c.name), c.id";
        // Items keep pointing at their category; it goes only once they have moved or gone.
        r->deleteGuards = {
            {"SELECT COUNT(*) FROM inventory_items WHERE category_id = :id AND deleted_at IS NULL",
             [](const Json&, std::int64_t items) {
                 // With one item left this reads "Move or delete its 1 item first", with three
                 // "Move or delete its 3 items first".
                 return "Move or delete its " + std::to_string(items) +
                        (items == 1 ? " item" : " items") + " first";
             }},
        };
        r->calls.toggle = true;
        r->messages = {"Category created successfully", "Category updated successfully",
                       "Category status updated", "Category deleted successfully"};
        return r;
    }();
    return declared;
}

void registerCategoryRoutes(http::ApiRouter& router) {
    registerResource(router, categories());
}

}  // namespace fleet::api::inventory
