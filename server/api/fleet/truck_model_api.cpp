#include "server/api/fleet/fleet_routes.h"

#include "server/api/personnel/form_reader.h"
#include "server/api/personnel/row_reader.h"
#include "server/api/personnel/sql_query.h"
#include "server/domain/clock.h"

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

const char* kSelect =
    "SELECT m.id, m.name, m.slug, m.default_fuel_source, m.is_active, m.created_at, m.updated_at,"
    " (SELECT COUNT(*) FROM truck_brands b WHERE b.model_id = m.id AND b.deleted_at IS NULL)"
    " AS brands_count FROM truck_models m WHERE m.deleted_at IS NULL";

Json loadModel(soci::session& sql, std::int64_t id) {
    SqlQuery query(std::string(kSelect) + " AND m.id = :id");
    query.bind(static_cast<long long>(id));
    Json found;
    query.each(sql, [&](const soci::row& row) { found = modelJson(row); });
    if (found.is_null()) {
        throw http::NotFound("Truck model not found.");
    }
    return found;
}

struct ModelForm {
    std::string name;
    std::string slug;
    std::string fuelSource;
    bool active = true;
};

ModelForm readModel(soci::session& sql, const Json& body, std::int64_t selfId) {
    FormReader form(body);
    ModelForm values;
    values.name = form.requiredText("name", "Name is required", 100);
    // The slug is a key: taken exactly as typed, never trimmed into validity.
    auto slug = body.find("slug");
    if (slug == body.end() || slug->is_null() ||
        (slug->is_string() && slug->get<std::string>().empty())) {
        form.add("slug", "Slug is required");
    } else if (!slug->is_string()) {
        form.add("slug", "Slug must be lowercase alphanumeric with underscores");
    } else {
        values.slug = slug->get<std::string>();
        bool valid = values.slug.size() <= 50;
        for (char c : values.slug) {
            valid = valid && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
        }
        if (!valid) {
            form.add("slug", "Slug must be lowercase alphanumeric with underscores");
        } else {
            long long taken = 0;
            const long long self = selfId;
            sql << "SELECT COUNT(*) FROM truck_models WHERE slug = :s AND deleted_at IS NULL AND "
                   "id <> :id",
                soci::use(values.slug), soci::use(self), soci::into(taken);
            if (taken > 0) {
                form.add("slug", "The slug has already been taken.");
            }
        }
    }
    auto fuel = form.oneOf("default_fuel_source", {"brewery", "yard"},
                           "Fuel source must be brewery or yard");
    if (!fuel && !form.failed("default_fuel_source")) {
        form.add("default_fuel_source", "Fuel source is required");
    }
    values.fuelSource = fuel.value_or("");
    values.active = form.boolean("is_active", true);
    form.throwIfInvalid();
    return values;
}

}  // namespace

void registerTruckModelRoutes(http::ApiRouter& router) {
    using domain::Right;
    router.get("/truck-models", Right::Read, [](http::RequestContext& ctx) {
        SqlQuery query(kSelect);
        if (auto search = ctx.query("search")) {
            query.append(" AND LOWER(m.name) LIKE :q ESCAPE '!'").bind(containsPattern(*search));
        }
        if (auto active = ctx.query("is_active")) {
            query.append(" AND m.is_active = :a")
                .bind(static_cast<long long>(*active == "true" || *active == "1"));
        }
        query.append(" ORDER BY LOWER(m.name), m.id");
        Json list = Json::array();
        query.each(ctx.db(), [&](const soci::row& row) { list.push_back(modelJson(row)); });
        return http::Reply::ok(std::move(list));
    });

    router.get("/truck-models/:id", Right::Read, [](http::RequestContext& ctx) {
        return http::Reply::ok(loadModel(ctx.db(), ctx.idParam()));
    });

    router.post("/truck-models", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const ModelForm values = readModel(sql, ctx.body(), 0);
        const std::string now = domain::instantText(std::chrono::system_clock::now());
        SqlQuery insert(
            "INSERT INTO truck_models (name, slug, default_fuel_source, is_active, "
            "created_at, updated_at) VALUES (:n, :s, :f, :a, :c, :u) RETURNING id");
        insert.bind(values.name)
            .bind(values.slug)
            .bind(values.fuelSource)
            .bind(static_cast<long long>(values.active))
            .bind(now)
            .bind(now);
        return http::Reply::created(loadModel(sql, insert.scalar(sql)),
                                    "Model created successfully");
    });

    router.put("/truck-models/:id", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        loadModel(sql, id);
        const ModelForm values = readModel(sql, ctx.body(), id);
        SqlQuery update(
            "UPDATE truck_models SET name = :n, slug = :s, default_fuel_source = :f, "
            "is_active = :a, updated_at = :u WHERE id = :id");
        update.bind(values.name)
            .bind(values.slug)
            .bind(values.fuelSource)
            .bind(static_cast<long long>(values.active))
            .bind(domain::instantText(std::chrono::system_clock::now()))
            .bind(static_cast<long long>(id));
        update.run(sql);
        return http::Reply::ok(loadModel(sql, id), "Model updated successfully");
    });

    router.patch("/truck-models/:id/toggle", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        loadModel(sql, id);
        SqlQuery update(
            "UPDATE truck_models SET is_active = 1 - is_active, updated_at = :u "
            "WHERE id = :id");
        update.bind(domain::instantText(std::chrono::system_clock::now()))
            .bind(static_cast<long long>(id));
        update.run(sql);
        return http::Reply::ok(loadModel(sql, id), "Model status updated");
    });

    // A model whose brands remain would leave them pointing nowhere: refused until they move.
    router.del("/truck-models/:id", Right::Delete, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        const Json model = loadModel(sql, id);
        const auto brands = model["brands_count"].get<std::int64_t>();
        if (brands > 0) {
            throw http::Conflict(
                model["name"].get<std::string>() + " is used by " + std::to_string(brands) +
                (brands == 1 ? " truck brand" : " truck brands") + "; move or delete them first.");
        }
        SqlQuery update("UPDATE truck_models SET deleted_at = :d, deleted_by = :u WHERE id = :id");
        update.bind(domain::instantText(std::chrono::system_clock::now()))
            .bind(static_cast<long long>(ctx.user().id))
            .bind(static_cast<long long>(id));
        update.run(sql);
        return http::Reply::message("Model deleted successfully");
    });
}

}  // namespace fleet::api
