/*
 * Lists and changes the settings of a fixed catalogue, whose values are dated entries in a history
 * table. A request's key is first looked up in the catalogue, then its value is cleaned and judged
 * by the rules for that key. Changes and corrections both lock the key's history, load it and
 * write within one transaction, so the plan and the write rest on the same state.
 */
#include "server/api/fleet/dated_values.h"
#include "server/api/fleet/fleet_routes.h"
#include "server/api/fleet/rate_store.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/text_input.h"
#include "server/db/database.h"
#include "server/domain/fleet/office_calendar.h"
#include "server/domain/fleet/settings_catalogue.h"

namespace fleet::api {

namespace {

// Refuses a key the catalogue does not hold, so the handlers work with the catalogue's own key and
// not with the path text.
const domain::SettingDefinition& settingOf(const http::RequestContext& ctx) {
    const auto* setting = domain::findSetting(ctx.param("key"));
    if (!setting) {
        throw http::NotFound("Setting not found.");
    }
    return *setting;
}

// Points the shared dated-value functions at one key's history. The key is copied into the lambda
// because the returned table outlives this call.
DatedTable settingTable(const std::string& key, const std::string& recordedAt) {
    return DatedTable{"setting_history", "setting_key", [key](SqlQuery& query) { query.bind(key); },
                      "setting",         key,           recordedAt};
}

// A setting value arrives as text; a number typed into a JSON client is read as its text.
// Text is cleaned as any form text is (the address keeps its line breaks).
std::optional<std::string> valueText(const std::string& key, const Json& body,
                                     std::string* problem = nullptr) {
    auto it = body.find("value");
    // An empty result has several causes: no value, text that fails cleaning, or a wrong type such
    // as true or a list. The last two also fill problem when the caller passed one, which is how
    // problemOf tells them apart.
    if (it == body.end() || it->is_null()) {
        return std::nullopt;
    }
    if (it->is_string()) {
        CleanText clean =
            cleanText(it->get<std::string>(),
                      key == "company_address" ? TextShape::MultiLine : TextShape::SingleLine);
        if (!clean.problem.empty()) {
            // Callers that want only the value pass no pointer, and the message is then dropped.
            if (problem) {
                *problem = clean.problem;
            }
            return std::nullopt;
        }
        return std::move(clean.text);
    }
    if (it->is_number()) {
        return fleet::numberText(*it);  // as the sender wrote it, never through a double
    }
    if (problem) {
        *problem = "The value must be text or a number.";
    }
    return std::nullopt;
}

// An empty result means the value is acceptable. Problems of cleaning or type come first, then a
// missing value, then the catalogue's rule for the key.
std::optional<std::string> problemOf(const std::string& key, const Json& body) {
    std::string problem;
    auto value = valueText(key, body, &problem);
    if (!problem.empty()) {
        return problem;
    }
    // Only the address may be cleared: {"value": null} passes for company_address, but {} is still
    // told that the value is required, as is null for another key.
    if (!value) {
        return key == "company_address" && body.contains("value")
                   ? std::optional<std::string>()
                   : std::optional<std::string>("The value is required.");
    }
    return domain::settingValueProblem(key, *value);
}

// Changes of one key queue behind each other: on PostgreSQL the key's history rows are locked
// (every key has its seed row), on SQLite writers already queue at BEGIN. The history is then
// read inside the same transaction, so two changes can never both plan from the same state.
void lockSetting(soci::session& sql, const std::string& key) {
    // An empty lock clause means the database has no row locks to take, so the query is skipped.
    const std::string lock = lockForUpdate(sql);
    if (lock.empty()) {
        return;
    }
    // Call it inside the transaction and before loading the history, since the lock ends at commit
    // or rollback.
    SqlQuery query("SELECT id FROM setting_history WHERE setting_key = :k" + lock);
    query.bind(key);
    query.each(sql, [](const soci::row&) {});
}

}  // namespace

void registerSettingsRoutes(http::ApiRouter& router) {
    using domain::Right;
    router.get("/settings", Right::Read, [](http::RequestContext& ctx) {
        const auto book = loadSettingsBook(ctx.db());
        const auto today = ctx.today();
        Json list = Json::array();
        // The catalogue drives the list, so a setting with no value today still appears, with an
        // empty one.
        for (const auto& setting : domain::settingsCatalogue()) {
            list.push_back({{"key", setting.key},
                            {"name", setting.displayName},
                            {"value", book.valueOn(setting.key, today).value_or("")},
                            {"description", setting.description}});
        }
        return http::Reply::ok(std::move(list));
    });

    router.put("/settings/:key", Right::Settings, [](http::RequestContext& ctx) {
        const auto& setting = settingOf(ctx);
        if (auto problem = problemOf(setting.key, formBody(ctx))) {
            throw http::ValidationError(
                http::ValidationError::FieldMessages{{"value", {*problem}}});
        }
        // The body has passed problemOf by now, so the only missing value left is a cleared
        // address, which is stored as empty text.
        const std::string value = valueText(setting.key, ctx.body()).value_or("");
        auto& sql = ctx.db();
        inTransaction(sql, [&] {
            lockSetting(sql, setting.key);
            const auto history = loadSettingHistory(sql, setting.key);
            const auto today = ctx.today();
            const auto* current = history.settingEntry(today);
            // With no current entry there is nothing to compare with, and the plan is told so by
            // an empty optional.
            const auto change = domain::planChange<std::string>(
                history, today, current ? std::optional<std::string>(current->value) : std::nullopt,
                value);
            applyDatedChange(
                sql, settingTable(setting.key, ctx.nowText()), change,
                [&value](SqlQuery& query) { query.bind(value); }, ctx.user().id);
        });
        // Answers with the cleaned value that was handed to the change, which may differ from the
        // text sent.
        return http::Reply::ok({{"key", setting.key},
                                {"name", setting.displayName},
                                {"value", value},
                                {"description", setting.description}},
                               "Setting updated successfully");
    });

    router.get("/settings/:key/history", Right::Read, [](http::RequestContext& ctx) {
        const auto& setting = settingOf(ctx);
        return http::Reply::ok(
            datedHistoryJson(ctx.db(), settingTable(setting.key, ctx.nowText()),
                             [](const soci::row& row) { return Json(rows::text(row, "value")); }));
    });

    router.put("/settings/:key/history/:id", Right::Settings, [](http::RequestContext& ctx) {
        const auto& setting = settingOf(ctx);
        // This id names the history entry; the setting itself is named by the key in the path.
        const std::int64_t entryId = ctx.idParam();
        auto& sql = ctx.db();
        const std::string value = valueText(setting.key, ctx.body()).value_or("");
        const Json& body = formBody(ctx);
        inTransaction(sql, [&] {
            lockSetting(sql, setting.key);
            const auto history = loadSettingHistory(sql, setting.key);
            // Uses the same check as an ordinary change, wrapped to supply the key, so a
            // correction cannot bring in a value the setting would refuse.
            correctDatedEntry<std::string>(
                sql, settingTable(setting.key, ctx.nowText()), history, entryId, body,
                [&setting](const Json& body) { return problemOf(setting.key, body); },
                [&value](SqlQuery& query) { query.bind(value); }, ctx.user().id);
        });
        return http::Reply::message("History entry updated");
    });
}

}  // namespace fleet::api
