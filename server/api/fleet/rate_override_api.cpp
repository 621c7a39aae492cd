#include "server/api/fleet/dated_values.h"
#include "server/api/fleet/fleet_routes.h"
#include "server/api/personnel/form_reader.h"
#include "server/api/personnel/row_reader.h"
#include "server/db/database.h"
#include "server/domain/clock.h"
#include "server/domain/fleet/office_calendar.h"
#include "server/domain/fleet/rate_book.h"

namespace fleet::api {

namespace {

using brenmoor::common::Decimal;

DatedTable overrideTable(std::int64_t id) {
    return DatedTable{"rate_override_history", "override_id",
                      [id](SqlQuery& query) { query.bind(static_cast<long long>(id)); },
                      "rate_override", std::to_string(id)};
}

// The value now in force; when the override is not in force today, its latest entry's value.
Json overrideJson(soci::session& sql, const Json& stored) {
    const std::int64_t id = stored["id"];
    const auto history = domain::loadOverrideHistory(sql, id);
    const auto* inForce = history.covering(domain::officeToday());
    const auto* shown = inForce ? inForce : (history.empty() ? nullptr : &history.entries().back());
    Json brands = Json::array();
    SqlQuery query(
        "SELECT id, name FROM truck_brands WHERE rate_override_id = :o AND "
        "deleted_at IS NULL ORDER BY LOWER(name), id");
    query.bind(static_cast<long long>(id));
    query.each(sql, [&](const soci::row& brand) {
        brands.push_back({{"id", rows::toInt(brand, "id")}, {"name", rows::text(brand, "name")}});
    });
    return {{"id", id},
            {"name", stored["name"]},
            {"description", stored["description"]},
            {"current_value", shown ? decimalJson(shown->value.thousandths()) : Json(nullptr)},
            {"is_in_force", inForce != nullptr},
            {"truck_brands", std::move(brands)},
            {"created_at", stored["created_at"]},
            {"updated_at", stored["updated_at"]}};
}

Json loadOverride(soci::session& sql, std::int64_t id) {
    SqlQuery query(
        "SELECT id, name, description, created_at, updated_at FROM rate_overrides "
        "WHERE id = :id");
    query.bind(static_cast<long long>(id));
    Json stored;
    query.each(sql, [&](const soci::row& row) {
        stored = {{"id", rows::toInt(row, "id")},
                  {"name", rows::text(row, "name")},
                  {"description", rows::textOrNull(row, "description")},
                  {"created_at", rows::text(row, "created_at")},
                  {"updated_at", rows::text(row, "updated_at")}};
    });
    if (stored.is_null()) {
        throw http::NotFound("Rate override not found.");
    }
    // The brands and history are read once this statement is finished.
    return overrideJson(sql, stored);
}

struct OverrideForm {
    std::string name;
    Decimal value;
    std::optional<std::string> description;
};

OverrideForm readOverride(const Json& body) {
    FormReader form(body);
    OverrideForm values;
    values.name = form.requiredText("name", "Name is required", 100);
    if (auto value = form.decimal("value", "Rate is required")) {
        if (value->thousandths() < 0) {
            form.add("value", "The rate must be at least 0.");
        }
        values.value = *value;
    }
    values.description = form.text("description", 500);
    form.throwIfInvalid();
    return values;
}

std::optional<std::string> rateProblem(const Json& body) {
    FormReader form(body);
    auto value = form.decimal("value", "The value is required.");
    if (!value) {
        return std::string("The value must be a number of at least 0.");
    }
    if (value->thousandths() < 0) {
        return std::string("The value must be a number of at least 0.");
    }
    return std::nullopt;
}

// Files a change of the override's rate in its dated history.
void recordOverrideValue(soci::session& sql, std::int64_t id, const domain::DatedChange& change,
                         const Decimal& value, std::int64_t userId) {
    applyDatedChange(
        sql, overrideTable(id), change,
        [&value](SqlQuery& query) { query.bind(static_cast<long long>(value.thousandths())); },
        userId);
}
}  // namespace

void registerRateOverrideRoutes(http::ApiRouter& router) {
    using domain::Right;
    router.get("/rate-overrides", Right::Read, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        std::vector<std::int64_t> ids;
        SqlQuery query("SELECT id FROM rate_overrides ORDER BY LOWER(name), id");
        query.each(sql, [&](const soci::row& row) { ids.push_back(rows::toInt(row, "id")); });
        Json list = Json::array();
        for (auto id : ids) {
            list.push_back(loadOverride(sql, id));
        }
        return http::Reply::ok(std::move(list));
    });

    router.post("/rate-overrides", Right::Settings, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const OverrideForm values = readOverride(ctx.body());
        const std::string now = domain::instantText(std::chrono::system_clock::now());
        SqlQuery insert(
            "INSERT INTO rate_overrides (name, description, created_at, updated_at) "
            "VALUES (:n, :d, :c, :u) RETURNING id");
        insert.bind(values.name).bind(values.description).bind(now).bind(now);
        db::Transaction tx(sql);
        const std::int64_t id = insert.scalar(sql);
        domain::DatedChange change;
        change.kind = domain::DatedChange::Kind::CloseAndAdd;
        change.newFrom = domain::officeToday();
        recordOverrideValue(sql, id, change, values.value, ctx.user().id);
        tx.commit();
        return http::Reply::created(loadOverride(sql, id), "Rate override created");
    });

    router.put("/rate-overrides/:id", Right::Settings, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        loadOverride(sql, id);
        const OverrideForm values = readOverride(ctx.body());
        db::Transaction tx(sql);
        SqlQuery update(
            "UPDATE rate_overrides SET name = :n, description = :d, updated_at = :u "
            "WHERE id = :id");
        update.bind(values.name)
            .bind(values.description)
            .bind(domain::instantText(std::chrono::system_clock::now()))
            .bind(static_cast<long long>(id));
        update.run(sql);
        // Compared with the value the screen shows, so renaming an ended override does not
        // quietly start it again.
        const auto history = domain::loadOverrideHistory(sql, id);
        const auto today = domain::officeToday();
        const auto* inForce = history.covering(today);
        const auto* shown =
            inForce ? inForce : (history.empty() ? nullptr : &history.entries().back());
        const auto change = domain::planChange<Decimal>(
            history, today, shown ? std::optional<Decimal>(shown->value) : std::nullopt,
            values.value);
        recordOverrideValue(sql, id, change, values.value, ctx.user().id);
        tx.commit();
        return http::Reply::ok(loadOverride(sql, id), "Rate override updated");
    });

    router.get("/rate-overrides/:id/history", Right::Read, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        loadOverride(sql, id);
        return http::Reply::ok(datedHistoryJson(sql, overrideTable(id), [](const soci::row& row) {
            return decimalJson(rows::toInt(row, "value"));
        }));
    });

    router.put("/rate-overrides/:id/history/:historyId", Right::Settings,
               [](http::RequestContext& ctx) {
                   auto& sql = ctx.db();
                   const std::int64_t id = ctx.idParam();
                   const std::int64_t entryId = ctx.idParam("historyId");
                   loadOverride(sql, id);
                   FormReader form(ctx.body());
                   const auto value = form.decimal("value", "");
                   db::Transaction tx(sql);
                   const auto history = domain::loadOverrideHistory(sql, id);
                   correctDatedEntry<Decimal>(
                       sql, overrideTable(id), history, entryId, ctx.body(), rateProblem,
                       [&value](SqlQuery& query) {
                           query.bind(static_cast<long long>(value ? value->thousandths() : 0));
                       },
                       ctx.user().id);
                   tx.commit();
                   return http::Reply::message("History entry updated");
               });

    // A brand follows at most one override; a second attach is refused, naming the first.
    router.post("/rate-overrides/:id/attach-brand", Right::Settings, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        const Json override = loadOverride(sql, id);
        FormReader form(ctx.body());
        const auto brandId = form.integer("truck_brand_id", "Please select a truck brand.");
        form.throwIfInvalid();
        std::string brandName;
        long long current = 0;
        soci::indicator currentInd = soci::i_null;
        const long long brand = *brandId;
        sql << "SELECT name, rate_override_id FROM truck_brands WHERE id = :id AND "
               "deleted_at IS NULL",
            soci::use(brand), soci::into(brandName), soci::into(current, currentInd);
        if (!sql.got_data()) {
            throw http::ValidationError(http::ValidationError::FieldMessages{
                {"truck_brand_id", {"The selected truck brand does not exist."}}});
        }
        if (currentInd == soci::i_ok && current == id) {
            return http::Reply::ok(override, "Truck brand attached");
        }
        if (currentInd == soci::i_ok) {
            std::string otherName;
            sql << "SELECT name FROM rate_overrides WHERE id = :id", soci::use(current),
                soci::into(otherName);
            const std::string message =
                brandName + " already uses the override " + otherName + "; detach it there first";
            throw http::ValidationError(
                http::ValidationError::FieldMessages{{"truck_brand_id", {message}}}, message);
        }
        db::Transaction tx(sql);
        const long long overrideId = id;
        sql << "UPDATE truck_brands SET rate_override_id = :o WHERE id = :id",
            soci::use(overrideId), soci::use(brand);
        audit(sql, overrideTable(id), std::nullopt, "attach", std::nullopt, std::to_string(brand),
              ctx.user().id);
        tx.commit();
        return http::Reply::ok(loadOverride(sql, id), "Truck brand attached");
    });

    router.del("/rate-overrides/:id/detach-brand/:brandId", Right::Settings,
               [](http::RequestContext& ctx) {
                   auto& sql = ctx.db();
                   const std::int64_t id = ctx.idParam();
                   const long long brand = ctx.idParam("brandId");
                   loadOverride(sql, id);
                   long long attached = 0;
                   const long long overrideId = id;
                   sql << "SELECT COUNT(*) FROM truck_brands WHERE id = :b AND "
                          "rate_override_id = :o",
                       soci::use(brand), soci::use(overrideId), soci::into(attached);
                   if (attached == 0) {
                       throw http::NotFound("That truck brand is not attached to this override.");
                   }
                   db::Transaction tx(sql);
                   sql << "UPDATE truck_brands SET rate_override_id = NULL WHERE id = :b",
                       soci::use(brand);
                   audit(sql, overrideTable(id), std::nullopt, "detach", std::to_string(brand),
                         std::nullopt, ctx.user().id);
                   tx.commit();
                   return http::Reply::ok(loadOverride(sql, id), "Truck brand detached");
               });
}

}  // namespace fleet::api
