#include "server/api/fleet/dated_values.h"
#include "server/api/fleet/fleet_routes.h"
#include "server/api/personnel/row_reader.h"
#include "server/db/database.h"
#include "server/domain/fleet/office_calendar.h"
#include "server/domain/fleet/rate_book.h"
#include "server/domain/fleet/settings_catalogue.h"
#include "server/http/body_reader.h"

namespace fleet::api {

namespace {

const domain::SettingDefinition& settingOf(const http::RequestContext& ctx) {
    const auto* setting = domain::findSetting(ctx.param("key"));
    if (!setting) {
        throw http::NotFound("Setting not found.");
    }
    return *setting;
}

DatedTable settingTable(const std::string& key) {
    return DatedTable{"setting_history", "setting_key", [key](SqlQuery& query) { query.bind(key); },
                      "setting", key};
}

// A setting value arrives as text; a number typed into a JSON client is read as its text.
std::optional<std::string> valueText(const Json& body) {
    auto it = body.find("value");
    if (it == body.end() || it->is_null()) {
        return std::nullopt;
    }
    if (it->is_string()) {
        return http::trim(it->get<std::string>());
    }
    if (it->is_number()) {
        return it->dump();
    }
    return std::nullopt;
}

std::optional<std::string> problemOf(const std::string& key, const Json& body) {
    auto value = valueText(body);
    if (!value) {
        return key == "company_address" && body.contains("value")
                   ? std::optional<std::string>()
                   : std::optional<std::string>("The value is required.");
    }
    return domain::settingValueProblem(key, *value);
}

}  // namespace

void registerSettingsRoutes(http::ApiRouter& router) {
    using domain::Right;
    router.get("/settings", Right::Read, [](http::RequestContext& ctx) {
        const auto book = domain::SettingsBook::load(ctx.db());
        const auto today = domain::officeToday();
        Json list = Json::array();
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
        if (auto problem = problemOf(setting.key, ctx.body())) {
            throw http::ValidationError(
                http::ValidationError::FieldMessages{{"value", {*problem}}});
        }
        const std::string value = valueText(ctx.body()).value_or("");
        auto& sql = ctx.db();
        db::Transaction tx(sql);
        const auto history = domain::loadSettingHistory(sql, setting.key);
        const auto today = domain::officeToday();
        const auto* current = history.settingEntry(today);
        const auto change = domain::planChange<std::string>(
            history, today, current ? std::optional<std::string>(current->value) : std::nullopt,
            value);
        applyDatedChange(
            sql, settingTable(setting.key), change,
            [&value](SqlQuery& query) { query.bind(value); }, ctx.user().id);
        tx.commit();
        return http::Reply::ok({{"key", setting.key},
                                {"name", setting.displayName},
                                {"value", value},
                                {"description", setting.description}},
                               "Setting updated successfully");
    });

    router.get("/settings/:key/history", Right::Read, [](http::RequestContext& ctx) {
        const auto& setting = settingOf(ctx);
        return http::Reply::ok(
            datedHistoryJson(ctx.db(), settingTable(setting.key),
                             [](const soci::row& row) { return Json(rows::text(row, "value")); }));
    });

    router.put("/settings/:key/history/:id", Right::Settings, [](http::RequestContext& ctx) {
        const auto& setting = settingOf(ctx);
        const std::int64_t entryId = ctx.idParam();
        auto& sql = ctx.db();
        const std::string value = valueText(ctx.body()).value_or("");
        db::Transaction tx(sql);
        const auto history = domain::loadSettingHistory(sql, setting.key);
        correctDatedEntry<std::string>(
            sql, settingTable(setting.key), history, entryId, ctx.body(),
            [&setting](const Json& body) { return problemOf(setting.key, body); },
            [&value](SqlQuery& query) { query.bind(value); }, ctx.user().id);
        tx.commit();
        return http::Reply::message("History entry updated");
    });
}

}  // namespace fleet::api
