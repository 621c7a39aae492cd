#include "server/api/fleet/fleet_routes.h"

#include "server/api/personnel/form_reader.h"
#include "server/api/personnel/row_reader.h"
#include "server/api/personnel/sql_query.h"
#include "server/domain/clock.h"

namespace fleet::api {

namespace {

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

const char* kSelect =
    "SELECT b.id, b.name, b.model_id, b.fuel_source, b.service_interval_km, b.is_active,"
    " b.created_at, b.updated_at, m.id AS m_id, m.name AS m_name, m.slug AS m_slug,"
    " m.default_fuel_source AS m_fuel, m.is_active AS m_active, o.id AS o_id, o.name AS o_name,"
    " (SELECT COUNT(*) FROM trucks t WHERE t.brand_id = b.id AND t.deleted_at IS NULL)"
    " AS trucks_count"
    " FROM truck_brands b"
    " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
    " LEFT JOIN rate_overrides o ON o.id = b.rate_override_id"
    " WHERE b.deleted_at IS NULL";

Json loadBrand(soci::session& sql, std::int64_t id) {
    SqlQuery query(std::string(kSelect) + " AND b.id = :id");
    query.bind(static_cast<long long>(id));
    Json found;
    query.each(sql, [&](const soci::row& row) { found = brandJson(row); });
    if (found.is_null()) {
        throw http::NotFound("Truck brand not found.");
    }
    return found;
}

struct BrandForm {
    std::string name;
    std::optional<long long> modelId;
    std::optional<std::string> fuelSource;
    std::optional<long long> interval;
    bool active = true;
};

BrandForm readBrand(soci::session& sql, const Json& body) {
    FormReader form(body);
    BrandForm values;
    values.name = form.requiredText("name", "Name is required", 100);
    if (auto model = form.integer("model_id", ""); model && *model != 0) {
        long long exists = 0;
        const long long id = *model;
        sql << "SELECT COUNT(*) FROM truck_models WHERE id = :id AND deleted_at IS NULL",
            soci::use(id), soci::into(exists);
        if (exists == 0) {
            form.add("model_id", "The selected model does not exist.");
        }
        values.modelId = *model;
    }
    values.fuelSource =
        form.oneOf("fuel_source", {"brewery", "yard"}, "Fuel source must be brewery or yard");
    if (auto interval = form.integer("service_interval_km", "")) {
        if (*interval < 1000) {
            form.add("service_interval_km", "Must be at least 1,000 km");
        }
        values.interval = *interval;
    }
    values.active = form.boolean("is_active", true);
    form.throwIfInvalid();
    return values;
}

}  // namespace

void registerTruckBrandRoutes(http::ApiRouter& router) {
    using domain::Right;
    router.get("/truck-brands", Right::Read, [](http::RequestContext& ctx) {
        SqlQuery query(kSelect);
        if (auto search = ctx.query("search")) {
            query.append(" AND LOWER(b.name) LIKE :q ESCAPE '!'").bind(containsPattern(*search));
        }
        if (auto active = ctx.query("is_active")) {
            query.append(" AND b.is_active = :a")
                .bind(static_cast<long long>(*active == "true" || *active == "1"));
        }
        query.append(" ORDER BY LOWER(b.name), b.id");
        Json list = Json::array();
        query.each(ctx.db(), [&](const soci::row& row) { list.push_back(brandJson(row)); });
        return http::Reply::ok(std::move(list));
    });

    router.get("/truck-brands/:id", Right::Read, [](http::RequestContext& ctx) {
        return http::Reply::ok(loadBrand(ctx.db(), ctx.idParam()));
    });

    router.post("/truck-brands", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const BrandForm values = readBrand(sql, ctx.body());
        const std::string now = domain::instantText(std::chrono::system_clock::now());
        SqlQuery insert(
            "INSERT INTO truck_brands (name, model_id, fuel_source, "
            "service_interval_km, is_active, created_at, updated_at) VALUES "
            "(:n, :m, :f, :i, :a, :c, :u) RETURNING id");
        insert.bind(values.name)
            .bind(values.modelId)
            .bind(values.fuelSource)
            .bind(values.interval)
            .bind(static_cast<long long>(values.active))
            .bind(now)
            .bind(now);
        return http::Reply::created(loadBrand(sql, insert.scalar(sql)),
                                    "Brand created successfully");
    });

    router.put("/truck-brands/:id", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        loadBrand(sql, id);
        const BrandForm values = readBrand(sql, ctx.body());
        SqlQuery update(
            "UPDATE truck_brands SET name = :n, model_id = :m, fuel_source = :f, "
            "service_interval_km = :i, is_active = :a, updated_at = :u WHERE id = :id");
        update.bind(values.name)
            .bind(values.modelId)
            .bind(values.fuelSource)
            .bind(values.interval)
            .bind(static_cast<long long>(values.active))
            .bind(domain::instantText(std::chrono::system_clock::now()))
            .bind(static_cast<long long>(id));
        update.run(sql);
        return http::Reply::ok(loadBrand(sql, id), "Brand updated successfully");
    });

    router.patch("/truck-brands/:id/toggle", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        loadBrand(sql, id);
        SqlQuery update(
            "UPDATE truck_brands SET is_active = 1 - is_active, updated_at = :u "
            "WHERE id = :id");
        update.bind(domain::instantText(std::chrono::system_clock::now()))
            .bind(static_cast<long long>(id));
        update.run(sql);
        return http::Reply::ok(loadBrand(sql, id), "Brand status updated");
    });

    // Trucks are registered under a brand; deleting it under them is refused.
    router.del("/truck-brands/:id", Right::Delete, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        const Json brand = loadBrand(sql, id);
        const auto trucks = brand["trucks_count"].get<std::int64_t>();
        if (trucks > 0) {
            throw http::Conflict(brand["name"].get<std::string>() + " has " +
                                 std::to_string(trucks) + (trucks == 1 ? " truck" : " trucks") +
                                 "; move or delete them first.");
        }
        SqlQuery update(
            "UPDATE truck_brands SET deleted_at = :d, deleted_by = :u, "
            "rate_override_id = NULL WHERE id = :id");
        update.bind(domain::instantText(std::chrono::system_clock::now()))
            .bind(static_cast<long long>(ctx.user().id))
            .bind(static_cast<long long>(id));
        update.run(sql);
        return http::Reply::message("Brand deleted successfully");
    });
}

}  // namespace fleet::api
