#include "server/api/fleet/fleet_routes.h"

#include "server/api/personnel/form_reader.h"
#include "server/api/personnel/row_reader.h"
#include "server/api/personnel/sql_query.h"
#include "server/domain/clock.h"
#include "server/http/page.h"

namespace fleet::api {

namespace {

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

const char* kSelect =
    "SELECT id, name, sku, quantity_per_crate, product_price, crate_price, bottle_price,"
    " description, is_active, created_at, updated_at FROM products WHERE deleted_at IS NULL";

Json loadProduct(soci::session& sql, std::int64_t id) {
    SqlQuery query(std::string(kSelect) + " AND id = :id");
    query.bind(static_cast<long long>(id));
    Json found;
    query.each(sql, [&](const soci::row& row) { found = productJson(row); });
    if (found.is_null()) {
        throw http::NotFound("Product not found.");
    }
    return found;
}

struct ProductForm {
    std::string name;
    std::optional<std::string> sku;
    long long quantity = 0;  // thousandths
    long long prices[3] = {0, 0, 0};
    std::optional<std::string> description;
};

ProductForm readProduct(const Json& body) {
    FormReader form(body);
    ProductForm values;
    auto name = form.text("name", 150);
    if ((!name || name->size() < 2) && !form.failed("name")) {
        form.add("name", "Name must be at least 2 characters");
    }
    values.name = name.value_or("");
    values.sku = form.text("sku", 64);
    if (auto quantity = form.decimal("quantity_per_crate", "Must be at least 1")) {
        if (quantity->thousandths() < 1000) {
            form.add("quantity_per_crate", "Must be at least 1");
        }
        values.quantity = quantity->thousandths();
    }
    const char* priceFields[] = {"product_price", "crate_price", "bottle_price"};
    for (int i = 0; i < 3; ++i) {
        if (auto price = form.money(priceFields[i], "Price must be positive")) {
            if (price->kobo() < 0) {
                form.add(priceFields[i], "Price must be positive");
            }
            values.prices[i] = price->kobo();
        }
    }
    values.description = form.text("description", 2000);
    form.throwIfInvalid();
    return values;
}

// The form's columns in the order both the insert and the update name them.
SqlQuery& bindProduct(SqlQuery& query, const ProductForm& values) {
    return query.bind(values.name)
        .bind(values.sku)
        .bind(values.quantity)
        .bind(values.prices[0])
        .bind(values.prices[1])
        .bind(values.prices[2])
        .bind(values.description);
}
}  // namespace

void registerProductRoutes(http::ApiRouter& router) {
    using domain::Right;
    router.get("/products", Right::Read, [](http::RequestContext& ctx) {
        const auto page = http::PageRequest::from(ctx, 50, 500);
        auto filter = [&](SqlQuery& query) {
            if (auto search = ctx.query("search")) {
                const std::string pattern = containsPattern(*search);
                query.append(
                    " AND (LOWER(name) LIKE :q1 ESCAPE '!'"
                    " OR LOWER(COALESCE(sku, '')) LIKE :q2 ESCAPE '!')");
                query.bind(pattern).bind(pattern);
            }
            if (auto active = ctx.query("is_active")) {
                query.append(" AND is_active = :a")
                    .bind(static_cast<long long>(*active == "true" || *active == "1"));
            }
        };
        SqlQuery count("SELECT COUNT(*) FROM products WHERE deleted_at IS NULL");
        filter(count);
        SqlQuery query(kSelect);
        filter(query);
        query.append(" ORDER BY LOWER(name), id LIMIT :l OFFSET :o")
            .bind(page.perPage)
            .bind(page.offset());
        Json rowsJson = Json::array();
        query.each(ctx.db(), [&](const soci::row& row) { rowsJson.push_back(productJson(row)); });
        return http::Reply::ok(http::pageObject(std::move(rowsJson), count.scalar(ctx.db()), page));
    });

    router.get("/products/:id", Right::Read, [](http::RequestContext& ctx) {
        return http::Reply::ok(loadProduct(ctx.db(), ctx.idParam()));
    });

    router.post("/products", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const ProductForm values = readProduct(ctx.body());
        const std::string now = domain::instantText(std::chrono::system_clock::now());
        SqlQuery insert(
            "INSERT INTO products (name, sku, quantity_per_crate, product_price, "
            "crate_price, bottle_price, description, is_active, created_at, "
            "updated_at) VALUES (:n, :s, :q, :p, :c, :b, :d, 1, :ca, :ua) RETURNING id");
        bindProduct(insert, values).bind(now).bind(now);
        return http::Reply::created(loadProduct(sql, insert.scalar(sql)),
                                    "Product created successfully");
    });

    router.put("/products/:id", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        loadProduct(sql, id);
        const ProductForm values = readProduct(ctx.body());
        SqlQuery update(
            "UPDATE products SET name = :n, sku = :s, quantity_per_crate = :q, "
            "product_price = :p, crate_price = :c, bottle_price = :b, "
            "description = :d, updated_at = :u WHERE id = :id");
        bindProduct(update, values)
            .bind(domain::instantText(std::chrono::system_clock::now()))
            .bind(static_cast<long long>(id));
        update.run(sql);
        return http::Reply::ok(loadProduct(sql, id), "Product updated successfully");
    });

    router.patch("/products/:id/toggle-status", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        loadProduct(sql, id);
        SqlQuery update(
            "UPDATE products SET is_active = 1 - is_active, updated_at = :u "
            "WHERE id = :id");
        update.bind(domain::instantText(std::chrono::system_clock::now()))
            .bind(static_cast<long long>(id));
        update.run(sql);
        return http::Reply::ok(loadProduct(sql, id), "Product status updated successfully");
    });

    // Trips keep naming a deleted product; it stays restorable from the archive.
    router.del("/products/:id", Right::Delete, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        loadProduct(sql, id);
        SqlQuery update("UPDATE products SET deleted_at = :d, deleted_by = :u WHERE id = :id");
        update.bind(domain::instantText(std::chrono::system_clock::now()))
            .bind(static_cast<long long>(ctx.user().id))
            .bind(static_cast<long long>(id));
        update.run(sql);
        return http::Reply::message("Product deleted successfully");
    });
}

}  // namespace fleet::api
