/*
 * Serves rate overrides, whose rate lives in a dated history instead of a column, and the truck
 * brands that follow them. A change to an existing override first checks that it exists, then does
 * its writes in one transaction. Rate changes lock the override row before reading the history
 * they plan from. A brand's link is a column on its own row, changed under a lock on that row.
 * Replies that show an override are built by the same loader as the list.
 */
#include "server/api/fleet/dated_values.h"
#include "server/api/fleet/fleet_routes.h"
#include "server/api/fleet/rate_store.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"
#include "server/db/database.h"
#include "server/domain/clock.h"
#include "server/domain/errors.h"
#include "server/domain/fleet/office_calendar.h"

namespace fleet::api {

namespace {

using brenmoor::common::Decimal;

// Points the shared dated-value functions at one override's history. The lambda captures the id by
// value because the returned table outlives this call.
DatedTable overrideTable(std::int64_t id, const std::string& recordedAt) {
    return DatedTable{
        "rate_override_history", "override_id",      [id](SqlQuery& query) { query.bind(id); },
        "rate_override",         std::to_string(id), recordedAt};
}

// The value now in force; when the override is not in force today, its latest entry's value.
Json overrideJson(soci::session& sql, const Json& stored, brenmoor::common::Date today) {
    const std::int64_t id = stored["id"];
    const auto history = loadOverrideHistory(sql, id);
    // Both pointers refer into the local history, which must stay alive until the reply is built.
    // An override that ended at 2.5 shows 2.5 with is_in_force false; one with no entries shows a
    // null value.
    const auto* inForce = history.covering(today);
    const auto* shown = inForce ? inForce : (history.empty() ? nullptr : &history.entries().back());
    Json brands = Json::array();
    SqlQuery query(
        "SELECT id, name FROM truck_brands WHERE rate_override_id = :o AND "
        "deleted_at IS NULL ORDER BY LOWER(name), id");
    query.bind(":o", id);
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

// Doubles as the existence check: the handlers for a single override call it first, so an unknown
// id is reported before the body is examined or anything is written.
Json loadOverride(soci::session& sql, std::int64_t id, brenmoor::common::Date today) {
    SqlQuery query(
        "SELECT id, name, description, created_at, updated_at FROM rate_overrides "
        "WHERE id = :id");
    query.bind(":id", id);
    // Stays JSON null unless the query finds a row, which is what the test after the query relies
    // on.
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
    return overrideJson(sql, stored, today);
}

// The checked body of a create or an update. brandIds is empty when the caller sends none.
struct OverrideForm {
    std::string name;
    Decimal value;
    std::optional<std::string> description;
    std::vector<long long> brandIds;  // brands to attach in the same call
};

// Collects the problems of all fields and throws them together at the end, so a returned form is a
// valid one. Until then value may still hold its default.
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
    values.description = form.text("description", 500, TextShape::MultiLine);
    if (auto ids = body.find("brand_ids"); ids != body.end() && !ids->is_null()) {
        // A missing or null list means no brands, and one of more than 1000 is refused. Something
        // that is not a list loops over an empty array and is reported once.
        bool valid = ids->is_array() && ids->size() <= 1000;
        for (const auto& id : valid ? *ids : Json::array()) {
            // After the first bad id valid stays false: [4, -1, 9] keeps 4, fails at -1 and never
            // reads 9. The partial list is not used, because the form then throws.
            valid = valid && (id.is_number_integer() || id.is_number_unsigned()) &&
                    id.get<long long>() > 0;
            if (valid) {
                values.brandIds.push_back(id.get<long long>());
            }
        }
        if (!valid) {
            form.add("brand_ids", "The brands must be a list of truck brand ids.");
        }
    }
    form.throwIfInvalid();
    return values;
}

// Attaches a brand inside the caller's transaction, locking it against a competing attach; a
// refusal names the brand and throws, so the whole call writes nothing. False when the brand
// already follows this override.
bool attachBrand(soci::session& sql, const DatedTable& where, std::int64_t overrideId,
                 long long brand, const std::string& field, std::int64_t userId) {
    std::string brandName;
    long long current = 0;
    soci::indicator currentInd = soci::i_null;
    sql << "SELECT name, rate_override_id FROM truck_brands WHERE id = :id AND "
           "deleted_at IS NULL" +
               lockForUpdate(sql),
        soci::use(brand), soci::into(brandName), soci::into(current, currentInd);
    // The form field decides the wording: a list needs the id to show which brand is wrong, while
    // a single choice does not.
    if (!sql.got_data()) {
        throw domain::InvalidInput(
            field, field == "brand_ids"
                       ? "The truck brand " + std::to_string(brand) + " does not exist."
                       : "The selected truck brand does not exist.");
    }
    // Returns before the update and the audit, so attaching the same brand again leaves no second
    // trace.
    if (currentInd == soci::i_ok && current == overrideId) {
        return false;
    }
    // A brand that follows another override is not moved silently. The other name is read only for
    // the message, and the throw makes the caller's transaction roll back.
    if (currentInd == soci::i_ok) {
        std::string otherName;
        sql << "SELECT name FROM rate_overrides WHERE id = :id", soci::use(current),
            soci::into(otherName);
        throw domain::InvalidInput(field, brandName + " already uses the override " + otherName +
                                              "; detach it there first");
    }
    const long long owner = overrideId;
    sql << "UPDATE truck_brands SET rate_override_id = :o WHERE id = :id", soci::use(owner),
        soci::use(brand);
    // The brand id goes in the second of the two value places, as nothing becoming this brand; a
    // detach fills the first one.
    audit(sql, where, std::nullopt, "attach", std::nullopt, std::to_string(brand), userId);
    return true;
}

// Check handed to correctDatedEntry: returns the message for a bad rate, or nothing when it will
// do. The form reader's own message is dropped, since only the presence of a parsed value matters
// here.
std::optional<std::string> rateProblem(const Json& body) {
    FormReader form(body);
    auto value = form.decimal("value", "The value is required.");
    if (!value) {
        // Tells too many decimals apart from other failures. "1.2345" has four places and gets the
        // message about decimals, whereas an absent or null value falls through to the general
        // one. A JSON number is turned into text first, so its digits can be counted.
        if (auto it = body.find("value"); it != body.end() && !it->is_null()) {
            const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
            if (decimalPlaces(text) > FormReader::kDecimalDecimals) {
                return std::string("The value may have at most 3 decimals.");
            }
        }
        return std::string("The value must be a number of at least 0.");
    }
    // A negative number parses, so it needs its own test: -0.5 arrives as -500 and is refused,
    // while 0 is accepted.
    if (value->thousandths() < 0) {
        return std::string("The value must be a number of at least 0.");
    }
    return std::nullopt;
}

// Files a change of the override's rate in its dated history.
void recordOverrideValue(soci::session& sql, std::int64_t id, const domain::DatedChange& change,
                         const Decimal& value, std::int64_t userId, const std::string& recordedAt) {
    // The history holds thousandths, so a rate of 2.75 is bound as 2750.
    applyDatedChange(
        sql, overrideTable(id, recordedAt), change,
        [&value](SqlQuery& query) { query.bind(value.thousandths()); }, userId);
}
// Changes of one override queue behind each other (its row is locked on PostgreSQL).
void lockOverride(soci::session& sql, std::int64_t id) {
    // Call it inside the transaction and before loading the history. The lock lasts until commit
    // or rollback, and a plan made from a history read earlier could miss another writer's entry.
    // The row itself is not needed, hence the empty callback.
    SqlQuery lock("SELECT id FROM rate_overrides WHERE id = :id" + lockForUpdate(sql));
    lock.bind(id);
    lock.each(sql, [](const soci::row&) {});
}
}  // namespace

// Reading needs Right::Read, and every change needs Right::Settings.
void registerRateOverrideRoutes(http::ApiRouter& router) {
    using domain::Right;
    router.get("/rate-overrides", Right::Read, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        std::vector<std::int64_t> ids;
        SqlQuery query("SELECT id FROM rate_overrides ORDER BY LOWER(name), id");
        // The ids are gathered first because loadOverride runs statements of its own on the same
        // session, which should wait until this one is finished.
        query.each(sql, [&](const soci::row& row) { ids.push_back(rows::toInt(row, "id")); });
        Json list = Json::array();
        for (auto id : ids) {
            list.push_back(loadOverride(sql, id, ctx.today()));
        }
        return http::Reply::ok(std::move(list));
    });

    router.post("/rate-overrides", Right::Settings, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        // Read before the transaction opens, so an invalid body never reaches the database.
        const OverrideForm values = readOverride(formBody(ctx));
        // One timestamp serves the override, its first history entry and the brand links, so they
        // agree on when they were made.
        const std::string now = ctx.nowText();
        std::int64_t id = 0;
        // The override, its first rate and its brands are one change: a refused brand leaves
        // nothing behind.
        inTransaction(sql, [&] {
            SqlQuery insert(
                "INSERT INTO rate_overrides (name, description, created_at, updated_at) "
                "VALUES (:n, :d, :c, :u) RETURNING id");
            insert.bind(":n", values.name)
                .bind(":d", values.description)
                .bind(":c", now)
                .bind(":u", now);
            id = insert.scalar(sql);
            // A new override has no history to plan against, so the change is written out by hand:
            // its first rate starts today.
            domain::DatedChange change;
            change.kind = domain::DatedChange::Kind::CloseAndAdd;
            change.newFrom = ctx.today();
            recordOverrideValue(sql, id, change, values.value, ctx.user().id, now);
            // The result is ignored on purpose: with [5, 5] the first call attaches brand 5, and
            // the second finds it attached and does nothing.
            for (const long long brand : values.brandIds) {
                attachBrand(sql, overrideTable(id, now), id, brand, "brand_ids", ctx.user().id);
            }
        });
        return http::Reply::created(loadOverride(sql, id, ctx.today()), "Rate override created");
    });

    router.put("/rate-overrides/:id", Right::Settings, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        // Called only for its not-found error, which thus comes ahead of any form error.
        loadOverride(sql, id, ctx.today());
        const OverrideForm values = readOverride(formBody(ctx));
        inTransaction(sql, [&] {
            lockOverride(sql, id);
            SqlQuery update(
                "UPDATE rate_overrides SET name = :n, description = :d, updated_at = :u "
                "WHERE id = :id");
            update.bind(":n", values.name)
                .bind(":d", values.description)
                .bind(":u", ctx.nowText())
                .bind(":id", id);
            update.run(sql);
            // Compared with the value the screen shows, so renaming an ended override does not
            // quietly start it again.
            const auto history = loadOverrideHistory(sql, id);
            const auto today = ctx.today();
            const auto* inForce = history.covering(today);
            const auto* shown =
                inForce ? inForce : (history.empty() ? nullptr : &history.entries().back());
            // An override that ended at 2.5 and is saved again with 2.5 compares as unchanged,
            // while 3 counts as a new rate. An override without entries has no value to compare
            // with.
            const auto change = domain::planChange<Decimal>(
                history, today, shown ? std::optional<Decimal>(shown->value) : std::nullopt,
                values.value);
            recordOverrideValue(sql, id, change, values.value, ctx.user().id, ctx.nowText());
            // The list only adds: brands already attached but not listed stay attached, and
            // removing one takes the detach route.
            for (const long long brand : values.brandIds) {
                attachBrand(sql, overrideTable(id, ctx.nowText()), id, brand, "brand_ids",
                            ctx.user().id);
            }
        });
        return http::Reply::ok(loadOverride(sql, id, ctx.today()), "Rate override updated");
    });

    router.get("/rate-overrides/:id/history", Right::Read, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        // Without this check an unknown override would not be told apart from one whose history is
        // empty.
        loadOverride(sql, id, ctx.today());
        return http::Reply::ok(datedHistoryJson(
            sql, overrideTable(id, ctx.nowText()),
            [](const soci::row& row) { return decimalJson(rows::toInt(row, "value")); }));
    });

    router.put(
        "/rate-overrides/:id/history/:historyId", Right::Settings, [](http::RequestContext& ctx) {
            auto& sql = ctx.db();
            const std::int64_t id = ctx.idParam();
            const std::int64_t entryId = ctx.idParam("historyId");
            loadOverride(sql, id, ctx.today());
            const Json& body = formBody(ctx);
            FormReader form(body);
            // The empty message is never shown, because this form is not asked to throw;
            // rateProblem words the refusal.
            const auto value = form.decimal("value", "");
            inTransaction(sql, [&] {
                lockOverride(sql, id);
                const auto history = loadOverrideHistory(sql, id);
                // The parsed value may be missing here. rateProblem reports a problem for that
                // same body, and correctDatedEntry is given both.
                correctDatedEntry<Decimal>(
                    sql, overrideTable(id, ctx.nowText()), history, entryId, body, rateProblem,
                    [&value](SqlQuery& query) { query.bind(value ? value->thousandths() : 0); },
                    ctx.user().id);
            });
            return http::Reply::message("History entry updated");
        });

    // A brand follows at most one override; a second attach is refused, naming the first.
    router.post("/rate-overrides/:id/attach-brand", Right::Settings, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        // Kept as the reply for the case where the brand is already attached and nothing changes.
        const Json override = loadOverride(sql, id, ctx.today());
        FormReader form(formBody(ctx));
        const auto brandId = form.id("truck_brand_id", "Please select a truck brand.",
                                     "Please select a truck brand.");
        // Must come before brandId is dereferenced below, since a missing or bad id leaves it
        // empty.
        form.throwIfInvalid();
        bool attached = false;
        inTransaction(sql, [&] {
            lockOverride(sql, id);
            attached = attachBrand(sql, overrideTable(id, ctx.nowText()), id, *brandId,
                                   "truck_brand_id", ctx.user().id);
        });
        // Repeating an attach succeeds with the same message, and the copy loaded earlier is
        // returned without another read.
        if (!attached) {
            return http::Reply::ok(override, "Truck brand attached");
        }
        return http::Reply::ok(loadOverride(sql, id, ctx.today()), "Truck brand attached");
    });

    router.del("/rate-overrides/:id/detach-brand/:brandId", Right::Settings,
               [](http::RequestContext& ctx) {
                   auto& sql = ctx.db();
                   const std::int64_t id = ctx.idParam();
                   const long long brand = ctx.idParam("brandId");
                   loadOverride(sql, id, ctx.today());
                   const long long overrideId = id;
                   inTransaction(sql, [&] {
                       long long attached = 0;
                       // PostgreSQL does not allow a row lock in a query with an aggregate, so the
                       // inner select takes the lock and the outer one counts.
                       sql << "SELECT COUNT(*) FROM (SELECT id FROM truck_brands WHERE id = :b "
                              "AND rate_override_id = :o" +
                                  lockForUpdate(sql) + ") found",
                           soci::use(brand), soci::use(overrideId), soci::into(attached);
                       // The count requires both the brand and this override to match, so a brand
                       // that follows a different override is refused here and keeps its link.
                       if (attached == 0) {
                           throw domain::RecordNotFound(
                               "That truck brand is not attached to this override.");
                       }
                       sql << "UPDATE truck_brands SET rate_override_id = NULL WHERE id = :b",
                           soci::use(brand);
                       // Mirror of the attach entry: the brand id is in the first value place and
                       // nothing in the second.
                       audit(sql, overrideTable(id, ctx.nowText()), std::nullopt, "detach",
                             std::to_string(brand), std::nullopt, ctx.user().id);
                   });
                   return http::Reply::ok(loadOverride(sql, id, ctx.today()),
                                          "Truck brand detached");
               });
}

}  // namespace fleet::api
