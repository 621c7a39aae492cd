#include "server/api/inventory/inventory_resources.h"
#include "server/api/inventory/stock_ledger.h"
#include "server/api/shared/kept_read.h"
#include "server/api/shared/row_reader.h"

namespace fleet::api::inventory {

using brenmoor::common::Decimal;
using brenmoor::common::Money;

namespace {

Json itemJson(const soci::row& row) {
    // Decides between a nested category and null: the select's LEFT JOIN also returns items
    // without a category, and their category_name and category_active are null, so those are read
    // only once an id is known.
    const auto categoryId = rows::optInt(row, "category_id");
    Json category = nullptr;
    if (categoryId) {
        category = {{"id", *categoryId},
                    {"name", rows::text(row, "category_name")},
                    {"is_active", rows::flag(row, "category_active")}};
    }
    return {{"id", rows::toInt(row, "id")},
            {"name", rows::text(row, "name")},
            {"category_id", rows::intOrNull(row, "category_id")},
            {"category", category},
            {"sku", rows::textOrNull(row, "sku")},
            {"unit", rows::text(row, "unit")},
            {"quantity", decimalJson(rows::toInt(row, "quantity"))},
            {"unit_cost", moneyJson(rows::toInt(row, "unit_cost"))},
            {"description", rows::textOrNull(row, "description")},
            {"is_active", rows::flag(row, "is_active")},
            {"created_at", rows::text(row, "created_at")},
            {"updated_at", rows::text(row, "updated_at")}};
}

// An inactive category takes no new items and none moved into it; an item already there may
// stay while it is edited.
void checkCategoryOpen(soci::session& sql, FormReader& form, const FormValues& values,
                       std::optional<std::int64_t> storedCategory) {
    // Nothing is looked up when no category is sent, when the field has already failed, or when
    // the item keeps the category it has. A create passes no stored category, so whichever one it
    // names is checked.
    const auto category = values.number("category_id");
    if (!category || form.failed("category_id") || category == storedCategory) {
        return;
    }
    // The category's row is held until the item is written, so a switch racing this save
    // either comes first and is seen here, or waits for it.
    SqlQuery active(
        "SELECT is_active FROM inventory_categories WHERE id = :id"
        " AND deleted_at IS NULL" +
        lockForShare(sql));
    active.bind(*category);
    // Stays false when the query finds no row, so a missing or deleted category gets no error
    // here. That case belongs to the form's refersTo() rule, which has its own message.
    bool closed = false;
    active.each(sql, [&](const soci::row& row) { closed = !rows::flag(row, "is_active"); });
    if (closed) {
        form.add("category_id", "The selected category is inactive.");
    }
}

// Null becomes an empty optional, so checkCategoryOpen() can compare it with the submitted
// category directly: an item without a category that is put into category 4 counts as moved and is
// checked.
std::optional<std::int64_t> storedCategoryOf(const Json& item) {
    if (item["category_id"].is_null()) {
        return std::nullopt;
    }
    return item["category_id"].get<std::int64_t>();
}

// The stock a new item starts with; a later `quantity` is not read, as the stock on hand
// changes only by movements.
std::optional<Decimal> openingStock(FormReader& form) {
    if (!form.filled("quantity")) {
        return std::nullopt;
    }
    return form.decimal("quantity", "");
}

void checkItem(FormReader& form, FormValues& values, bool creating) {
    if (!creating) {
        return;
    }
    if (const auto opening = openingStock(form); opening && *opening < Decimal{}) {
        form.add("quantity", "Quantity may not be negative");
    }
    if (!values.number("unit_cost")) {
        values.set("unit_cost", {false, std::nullopt, 0});
    }
}

void checkStoredItem(Resource::Write& write) {
    auto& sql = write.ctx.db();
    if (write.creating()) {
        checkCategoryOpen(sql, write.form, write.values, std::nullopt);
        return;
    }
    const Json& stored = *write.stored;
    if (!write.values.number("unit_cost")) {
        // Left out, the running average stays as the movements made it.
        write.values.set("unit_cost", {false, std::nullopt,
                                       Money::parse(exactNumberText(stored["unit_cost"]))->kobo()});
    }
    checkCategoryOpen(sql, write.form, write.values, storedCategoryOf(stored));
}

void fileOpeningStock(Resource::Write& write) {
    if (!write.creating()) {
        return;
    }
    FormReader form(write.body);
    if (const auto opening = openingStock(form); opening && *opening > Decimal{}) {
        recordOpeningStock(write.ctx.db(), write.id, *opening,
                           {write.ctx.user().id, write.ctx.nowText()});
    }
}

}  // namespace

std::shared_ptr<const Resource> items() {
    static const std::shared_ptr<const Resource> declared = [] {
        auto r = std::make_shared<Resource>();
        r->path = "/inventory/items";
        r->table = "inventory_items";
        r->alias = "i";
        r->select =
            "SELECT i.id, i.name, i.category_id, c.name AS category_name,"
            " c.is_active AS category_active, i.sku, i.unit, i.quantity, i.unit_cost,"
            " i.description, i.is_active, i.created_at, i.updated_at"
            " FROM inventory_items i LEFT JOIN inventory_categories c ON c.id = i.category_id"
            " WHERE i.deleted_at IS NULL";
        r->json = itemJson;
        r->notFound = "Inventory item not found.";
        r->form = {
            Field::text("name", 150).required("Name is required"),
            Field::integer("category_id")
                .refersTo("inventory_categories", "The selected category does not exist."),
            Field::text("sku", 64),
            Field::text("unit", 30).required("Unit is required"),
            Field::money("unit_cost").min(0, "Unit cost may not be negative"),
            Field::text("description", 2000, TextShape::MultiLine),
        };
        r->unique = {
            {"sku", "inventory_items_sku", "This SKU is already used by another item.", true}};
        r->searchColumns = {"LOWER(i.name)", "LOWER(COALESCE(i.sku, ''))"};
        r->activeColumn = "is_active";
        r->filters = [](const http::RequestContext& ctx, SqlQuery& query) {
            if (const auto category = ctx.queryId("category_id")) {
                query.append(" AND i.category_id = :category").bind(*category);
            }
        };
        r->check = checkItem;
        r->checkWrite = checkStoredItem;
        r->afterWrite = fileOpeningStock;
        r->order = "LOWER(i.name), i.id";
        r->perPage = 15;
        // The stock value card counts every item the filters keep, not the page on screen;
        // each item's value is rounded to kobo once, as the page rows show it.
        r->pageExtras = [r = r.get()](http::RequestContext& ctx, Json& page) {
            SqlQuery stock(
                "SELECT i.quantity, i.unit_cost FROM inventory_items i"
                " WHERE i.deleted_at IS NULL");
            r->applyFilters(ctx, stock);
            Money total;
            stock.each(ctx.db(), [&](const soci::row& row) {
                total += brenmoor::common::money_product(
                    Decimal::from_thousandths(rows::toInt(row, "quantity")),
                    Money::from_kobo(rows::toInt(row, "unit_cost")));
            });
            page["total_stock_value"] = moneyJson(total.kobo());
        };
        // The history stays with a deleted item; what is still on the shelf must go out first.
        r->deleteGuards = {
            {"SELECT ABS(quantity) FROM inventory_items WHERE id = :id",
             [](const Json& item, std::int64_t) {
                 return "Issue the remaining " + exactNumberText(item["quantity"]) + " " +
                        item["unit"].get<std::string>() + " first";
             }},
        };
        // Listed through keptRead below.
        r->calls.list = false;
        r->calls.toggle = true;
        r->messages = {"Item created successfully", "Item updated successfully",
                       "Item status updated", "Item deleted successfully"};
        return r;
    }();
    return declared;
}

void registerItemRoutes(http::ApiRouter& router) {
    // Every keystroke in the search box asks for a page, and a page counts and orders the whole
    // store: a page is kept until a category, an item or a movement changes.
    router.get("/inventory/items", domain::Right::Read, [](http::RequestContext& ctx) {
        return keptRead(ctx, keptAnswers(), "inventory", "items",
                        [&] { return items()->list(ctx).body.at("data"); });
    });
    registerResource(router, items());
}

}  // namespace fleet::api::inventory
