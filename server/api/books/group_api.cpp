#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/api/books/books_resources.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/books/chart_rules.h"
#include "server/domain/errors.h"

namespace fleet::api::books {

namespace rules = fleet::domain::books;

namespace {

const char* const kGroupColumns =
    "g.id, g.name, g.nature, g.parent_id, g.display_order, g.is_system";

rules::GroupFacts groupFacts(const soci::row& row) {
    return {rows::toInt(row, "id"), rows::text(row, "nature"), rows::optInt(row, "parent_id"),
            rows::flag(row, "is_system")};
}

// A group a change relies on (the parent of a new group, every group above a moved one), taken
// for share on PostgreSQL so a competing delete or move waits for this change, or this one
// for it.
std::optional<rules::GroupFacts> sharedGroup(soci::session& sql, std::int64_t id) {
    SqlQuery query(std::string("SELECT ") + kGroupColumns +
                   " FROM account_groups g WHERE g.id = :id" + lockForShare(sql));
    query.bind(":id", id);
    std::optional<rules::GroupFacts> found;
    query.each(sql, [&](const soci::row& row) { found = groupFacts(row); });
    return found;
}

// The nature of a group placed under the form's parent, checked against the parent and, for a
// moved group, every group above it.
std::string placedNature(soci::session& sql, const FormValues& values,
                         std::optional<std::int64_t> self) {
    const auto parentId = values.number("parent_id");
    std::optional<rules::GroupFacts> parent;
    std::vector<std::int64_t> ancestors;
    if (parentId) {
        parent = sharedGroup(sql, *parentId);
        if (!parent) {
            throw domain::InvalidInput("parent_id", "The parent group does not exist");
        }
        for (std::optional<std::int64_t> at = parent->id; at && self;) {
            ancestors.push_back(*at);
            if (*at == *self) {
                break;
            }
            const auto up = sharedGroup(sql, *at);
            at = up ? up->parent : std::nullopt;
        }
    }
    return rules::placedNature(values.text("nature"), parent, ancestors, self);
}

void defaultOrder(FormReader&, FormValues& values, bool) {
    if (!values.number("display_order")) {
        values.set("display_order", {false, std::nullopt, 0});
    }
}

void checkStoredGroup(Resource::Write& write) {
    auto& sql = write.ctx.db();
    if (write.creating()) {
        write.values.set("nature",
                         {true, placedNature(sql, write.values, std::nullopt), std::nullopt});
        return;
    }
    const Json& json = *write.stored;
    const rules::GroupFacts stored{
        write.id, json["nature"].get<std::string>(),
        json["parent_id"].is_null()
            ? std::nullopt
            : std::optional<std::int64_t>(json["parent_id"].get<std::int64_t>()),
        json["is_system"].get<bool>()};
    rules::checkGroupChange(stored, write.values.text("nature"));
    // Moving to the top is allowed: its nature is its own.
    if (write.values.number("parent_id")) {
        FormValues placed = write.values;
        placed.erase("nature");
        rules::checkGroupMove(stored, placedNature(sql, placed, write.id));
    }
    // A group keeps the nature it was created with.
    write.values.erase("nature");
}

std::int64_t countInGroup(soci::session& sql, const char* countSql, std::int64_t groupId) {
    SqlQuery query(countSql);
    return query.bind(":id", groupId).scalar(sql);
}

void checkGroupDelete(http::RequestContext& ctx, const Json& record, std::int64_t id) {
    auto& sql = ctx.db();
    const rules::GroupFacts stored{id, record["nature"].get<std::string>(), std::nullopt,
                                   record["is_system"].get<bool>()};
    rules::GroupContents contents;
    if (!stored.system) {
        contents.liveLedgers =
            countInGroup(sql,
                         "SELECT COUNT(*) FROM ledger_accounts WHERE account_group_id = :id"
                         " AND deleted_at IS NULL",
                         id);
        contents.subGroups =
            countInGroup(sql, "SELECT COUNT(*) FROM account_groups WHERE parent_id = :id", id);
        contents.everyLedger = countInGroup(
            sql, "SELECT COUNT(*) FROM ledger_accounts WHERE account_group_id = :id", id);
    }
    rules::checkGroupDelete(stored, contents);
}

Json groupJson(const soci::row& row) {
    return {{"id", rows::toInt(row, "id")},
            {"name", rows::text(row, "name")},
            {"nature", rows::text(row, "nature")},
            {"parent_id", rows::intOrNull(row, "parent_id")},
            {"display_order", rows::toInt(row, "display_order")},
            {"is_system", rows::flag(row, "is_system")},
            {"children", Json::array()},
            {"ledger_accounts", Json::array()}};
}

// Every group with its sub-groups and ledgers, built bottom-up from each parent's list of
// children in the order read.
Json groupTree(soci::session& sql) {
    std::vector<Json> groups;
    std::map<std::optional<std::int64_t>, std::vector<std::size_t>> childrenOf;
    SqlQuery query(std::string("SELECT ") + kGroupColumns +
                   " FROM account_groups g ORDER BY g.display_order, LOWER(g.name), g.id");
    query.each(sql, [&](const soci::row& row) {
        childrenOf[rows::optInt(row, "parent_id")].push_back(groups.size());
        groups.push_back(groupJson(row));
    });
    const auto ledgerList = ledgers();
    std::map<std::int64_t, Json> ledgersOf;
    SqlQuery ledgerRows(ledgerList->select + " ORDER BY " + ledgerList->order);
    ledgerRows.each(sql, [&](const soci::row& row) {
        auto& list = ledgersOf[rows::toInt(row, "account_group_id")];
        if (list.is_null()) {
            list = Json::array();
        }
        list.push_back(ledgerJson(row, false));
    });
    std::function<Json(std::size_t, int)> build = [&](std::size_t at, int depth) {
        Json node = groups[at];
        const std::int64_t id = node["id"].get<std::int64_t>();
        if (ledgersOf.count(id) != 0) {
            node["ledger_accounts"] = ledgersOf[id];
        }
        if (depth < 32) {
            for (const std::size_t child : childrenOf[id]) {
                node["children"].push_back(build(child, depth + 1));
            }
        }
        return node;
    };
    Json tree = Json::array();
    for (const std::size_t top : childrenOf[std::nullopt]) {
        tree.push_back(build(top, 0));
    }
    return tree;
}

}  // namespace

std::shared_ptr<const Resource> accountGroups() {
    static const std::shared_ptr<const Resource> declared = [] {
        auto r = std::make_shared<Resource>();
        r->path = "/accounting/groups";
        r->table = "account_groups";
        r->alias = "g";
        r->select = std::string("SELECT ") + kGroupColumns + " FROM account_groups g WHERE 1 = 1";
        r->json = groupJson;
        r->notFound = "Account group not found.";
        // Deleted only while nothing names it, so no history loses its group.
        r->softDelete = false;
        r->form = {
            Field::text("name", 100).required("The group name is required"),
            Field::choice("nature", {"asset", "liability", "equity", "income", "expense"},
                          "The nature must be asset, liability, equity, income or expense"),
            // A top-level group has no parent (null or left out); 0 names no group.
            Field::id("parent_id", "The parent group does not exist"),
            Field::integer("display_order"),
        };
        r->insertDefaults = {{"is_system", "0"}};
        r->check = defaultOrder;
        r->checkWrite = checkStoredGroup;
        r->checkDelete = checkGroupDelete;
        // The list is the tree below; one group is read within it.
        r->calls.list = false;
        r->calls.get = false;
        r->rights = {domain::Right::Read, domain::Right::ChartOfAccounts,
                     domain::Right::ChartOfAccounts};
        r->messages = {"Group created", "Group updated", "", "Group deleted"};
        return r;
    }();
    return declared;
}

void registerGroupRoutes(http::ApiRouter& router) {
    router.get("/accounting/groups", domain::Right::Read,
               [](http::RequestContext& ctx) { return http::Reply::ok(groupTree(ctx.db())); });
    registerResource(router, accountGroups());
}

}  // namespace fleet::api::books
