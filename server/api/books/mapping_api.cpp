/*
 * Reads and saves which ledger account each accounting mapping key points to. A read joins the
 * stored rows with the ledger accounts and lays them out along the key list from the rules, so the
 * reply follows that list. A save runs in two passes: the request's shape and keys are checked
 * before a transaction starts, then each ledger is checked and written inside one. Both passes
 * gather their per-item problems before throwing, so one refusal can name several items. A
 * successful save answers with the list read afresh.
 */
#include <map>
#include <optional>
#include <string>

#include "server/api/books/books_resources.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/books/mapping_keys.h"
#include "server/domain/errors.h"

namespace fleet::api::books {

namespace rules = fleet::domain::books;

namespace {

// Stored rows are collected by key first and the known keys are walked afterwards, so a key
// without a row still appears with a null ledger, and a stored key the rules do not list is left
// out.
Json mappingsJson(soci::session& sql) {
    std::map<std::string, Json> assigned;
    SqlQuery query(
        "SELECT m.mapping_key, m.ledger_account_id, a.code, a.name, a.is_active, a.deleted_at"
        " FROM ledger_mappings m LEFT JOIN ledger_accounts a ON a.id = m.ledger_account_id");
    query.each(sql, [&](const soci::row& row) {
        const auto ledger = rows::optInt(row, "ledger_account_id");
        // The left join keeps an unassigned key, whose ledger becomes null. If the id joins no
        // account, the null is_active counts as 0 and the ledger shows as inactive; so does a
        // ledger with a deleted_at.
        assigned[rows::text(row, "mapping_key")] =
            ledger ? Json{{"id", *ledger},
                          {"code", rows::textOrNull(row, "code")},
                          {"name", rows::textOrNull(row, "name")},
                          {"is_active", rows::optInt(row, "is_active").value_or(0) != 0 &&
                                            !rows::optText(row, "deleted_at")}}
                   : Json(nullptr);
    });
    Json list = Json::array();
    for (const rules::MappingKey& key : rules::mappingKeys()) {
        const Json ledger = assigned.count(key.key) != 0 ? assigned[key.key] : Json(nullptr);
        list.push_back({{"mapping_key", key.key},
                        {"label", key.label},
                        {"category", std::string(rules::categoryOf(key.key))},
                        {"nature", key.nature ? Json(std::string(rules::natureName(*key.nature)))
                                              : Json(nullptr)},
                        {"ledger_account_id", ledger.is_null() ? Json(nullptr) : ledger["id"]},
                        {"ledger_account", ledger}});
    }
    return list;
}

// One item of a save: a key the rules know and the ledger id sent for it, not yet looked up in the
// database.
struct Assignment {
    std::string key;
    std::int64_t ledgerId = 0;
};

// Records at most one problem per item and moves on to the next; a single problem means no
// assignment is returned. An empty list passes and leads to a save that changes nothing.
std::vector<Assignment> readAssignments(http::RequestContext& ctx) {
    const Json& body = formBody(ctx);
    if (!body.contains("mappings") || !body["mappings"].is_array()) {
        throw domain::InvalidInput("mappings", "Send the mappings as a list");
    }
    domain::InvalidInput::FieldMessages problems;
    std::vector<Assignment> assignments;
    const Json& list = body["mappings"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Positions count from 0, so a problem in the third item is reported under "mappings.2."
        // plus the field name.
        const std::string prefix = "mappings." + std::to_string(i) + ".";
        if (!list[i].is_object()) {
            problems.push_back({prefix + "mapping_key", {"Each mapping must be an object"}});
            continue;
        }
        FormReader item(list[i]);
        const auto key = item.text("mapping_key", 100);
        const auto ledger = item.integer("ledger_account_id", "Choose a ledger");
        // The key is tested before the ledger, so an item lacking both is reported for its key
        // alone, and the ledger message below can rely on *key.
        if (!key || !rules::findMappingKey(*key)) {
            problems.push_back({prefix + "mapping_key",
                                {"Unknown mapping key " + key.value_or(std::string("(none)"))}});
            continue;
        }
        if (!ledger) {
            problems.push_back({prefix + "ledger_account_id", {"Choose a ledger for " + *key}});
            continue;
        }
        assignments.push_back({*key, *ledger});
    }
    if (!problems.empty()) {
        // Copied out before the throw, which moves the list away.
        const std::string first = problems.front().second.front();
        throw domain::InvalidInput(std::move(problems), first);
    }
    return assignments;
}

// Checks and writes one assignment at a time, so valid items are already updated when a later one
// fails. The throw at the end must therefore happen inside the caller's transaction, which undoes
// them. A key sent twice is handled in order and the later ledger stands.
void saveAssignments(soci::session& sql, const std::vector<Assignment>& assignments,
                     http::RequestContext& ctx) {
    domain::InvalidInput::FieldMessages problems;
    for (std::size_t i = 0; i < assignments.size(); ++i) {
        const Assignment& a = assignments[i];
        // This index equals the position in the request because readAssignments throws rather than
        // return a shortened list.
        const std::string field = "mappings." + std::to_string(i) + ".ledger_account_id";
        SqlQuery ledger(
            "SELECT a.code, a.name, a.is_active, a.deleted_at, g.nature FROM ledger_accounts a"
            " JOIN account_groups g ON g.id = a.account_group_id WHERE a.id = :id");
        ledger.bind(":id", a.ledgerId);
        std::optional<Json> found;
        ledger.each(sql, [&](const soci::row& row) {
            found =
                Json{{"label", rows::optText(row, "code").value_or(rows::text(row, "name"))},
                     {"usable", rows::flag(row, "is_active") && !rows::optText(row, "deleted_at")},
                     {"nature", rows::text(row, "nature")}};
        });
        // The result stays empty when no row matches the id. A deleted ledger is reported as
        // inactive, like one that was switched off.
        if (!found || !(*found)["usable"].get<bool>()) {
            problems.push_back(
                {field,
                 {a.key + ": " +
                  (found ? "ledger " + (*found)["label"].get<std::string>() + " is inactive"
                         : std::string("the ledger does not exist"))}});
            continue;
        }
        // The row is locked from this read on, so the comparison below and the update work on the
        // same assignment. An unassigned key reads as 0, which makes a first assignment count as a
        // change.
        SqlQuery current(
            "SELECT COALESCE(ledger_account_id, 0) FROM ledger_mappings WHERE"
            " mapping_key = :k" +
            lockForUpdate(sql));
        const long long was = current.bind(a.key).scalar(sql);
        // Never null here, since readAssignments passed only keys this look-up finds. For a key
        // stored on ledger 12, sending 12 again skips the nature test and sending 15 runs it; a
        // key without a nature skips it too.
        const rules::MappingKey* key = rules::findMappingKey(a.key);
        // An unchanged earlier assignment stands; a new one must have the key's nature.
        if (was != a.ledgerId && key->nature &&
            (*found)["nature"] != std::string(rules::natureName(*key->nature))) {
            problems.push_back({field,
                                {a.key + " takes a ledger of nature " +
                                 std::string(rules::natureName(*key->nature)) + "; ledger " +
                                 (*found)["label"].get<std::string>() + " is " +
                                 (*found)["nature"].get<std::string>()}});
            continue;
        }
        SqlQuery update(
            "UPDATE ledger_mappings SET ledger_account_id = :l, updated_by = :b, updated_at = :u"
            " WHERE mapping_key = :k");
        update.bind(":l", a.ledgerId)
            .bind(":b", ctx.user().id)
            .bind(":u", ctx.nowText())
            .bind(":k", a.key)
            .run(sql);
    }
    if (!problems.empty()) {
        const std::string first = problems.front().second.front();
        throw domain::InvalidInput(std::move(problems), first);
    }
}

}  // namespace

void registerMappingRoutes(http::ApiRouter& router) {
    router.get("/accounting/mappings", domain::Right::Read,
               [](http::RequestContext& ctx) { return http::Reply::ok(mappingsJson(ctx.db())); });
    router.put("/accounting/mappings", domain::Right::LedgerMappings,
               [](http::RequestContext& ctx) {
                   // The body is read before the transaction opens, so a malformed request takes
                   // no row locks.
                   const auto assignments = readAssignments(ctx);
                   auto& sql = ctx.db();
                   inTransaction(sql, [&] { saveAssignments(sql, assignments, ctx); });
                   return http::Reply::ok(mappingsJson(sql), "Mappings saved");
               });
}

}  // namespace fleet::api::books
