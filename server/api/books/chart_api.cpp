#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/api/books/books_resources.h"
#include "server/api/books/ledger_balances.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/query_date.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/db/database.h"
#include "server/domain/books/standard_chart.h"
#include "server/domain/errors.h"

namespace fleet::api::books {

namespace rules = fleet::domain::books;
using brenmoor::common::Date;

namespace {

const char* const kOpeningCode = "3901";

std::string natureLabel(const std::string& nature) {
    std::string label = nature;
    if (!label.empty()) {
        label[0] = static_cast<char>(label[0] - 'a' + 'A');
    }
    return label;
}

// The ledger's name in messages: its code when it has one.
std::string ledgerHandle(const std::optional<std::string>& code, const std::string& name) {
    return "Ledger " + (code ? *code : name);
}

std::string plural(std::int64_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

bool isOpeningDifference(const soci::row& row) {
    return rows::optText(row, "code").value_or("") == kOpeningCode && rows::flag(row, "is_system");
}

// Σ of every other ledger's signed opening: 3901 carries its negation.
std::int64_t otherOpenings(soci::session& sql) {
    SqlQuery query(
        "SELECT CAST(COALESCE(SUM(CASE WHEN opening_balance_type = 'Cr' THEN -opening_balance"
        " ELSE opening_balance END), 0) AS BIGINT) FROM ledger_accounts WHERE deleted_at IS NULL "
        "AND NOT"
        " (is_system = 1 AND code = '3901')");
    return query.scalar(sql);
}

const std::string& ledgerSelect() {
    static const std::string select =
        "SELECT a.id, a.account_group_id, a.name, a.code, a.account_type, a.opening_balance,"
        " a.opening_balance_type, a.is_active, a.is_system, a.created_at, a.updated_at,"
        " g.name AS group_name, g.nature AS group_nature FROM ledger_accounts a"
        " JOIN account_groups g ON g.id = a.account_group_id WHERE a.deleted_at IS NULL";
    return select;
}

const char* const kLedgerOrder =
    " ORDER BY CASE WHEN a.code IS NULL THEN 1 ELSE 0 END, a.code, LOWER(a.name), a.id";

Json ledgerJson(const soci::row& row, std::int64_t openingDifference, bool withGroup) {
    std::int64_t opening = rows::toInt(row, "opening_balance");
    std::string side = rows::text(row, "opening_balance_type");
    if (isOpeningDifference(row)) {
        opening = openingDifference < 0 ? -openingDifference : openingDifference;
        side = openingDifference < 0 ? "Cr" : "Dr";
    }
    Json ledger = {{"id", rows::toInt(row, "id")},
                   {"name", rows::text(row, "name")},
                   {"code", rows::textOrNull(row, "code")},
                   {"account_group_id", rows::toInt(row, "account_group_id")},
                   {"account_type", rows::textOrNull(row, "account_type")},
                   {"opening_balance", moneyJson(opening)},
                   {"opening_balance_type", side},
                   {"is_active", rows::flag(row, "is_active")},
                   {"is_system", rows::flag(row, "is_system")},
                   {"nature", rows::text(row, "group_nature")}};
    if (withGroup) {
        ledger["account_group"] = {{"id", rows::toInt(row, "account_group_id")},
                                   {"name", rows::text(row, "group_name")},
                                   {"nature", rows::text(row, "group_nature")}};
    }
    return ledger;
}

Json loadLedger(soci::session& sql, std::int64_t id) {
    SqlQuery query(ledgerSelect() + " AND a.id = :id");
    query.bind(id);
    Json found;
    const std::int64_t difference = -otherOpenings(sql);
    query.each(sql, [&](const soci::row& row) { found = ledgerJson(row, difference, true); });
    if (found.is_null()) {
        throw domain::RecordNotFound("Ledger not found.");
    }
    return found;
}

struct GroupRow {
    std::int64_t id = 0;
    std::string name;
    std::string nature;
    std::optional<std::int64_t> parent;
    std::int64_t displayOrder = 0;
    bool system = false;
};

// How a guard takes the group it reads (PostgreSQL): the group it changes for update; a group
// it relies on (the parent of a new group, every group above a moved one, the group of a
// ledger) for share, so a competing delete or move waits for this change, or this one for it.
enum class GroupLock { None, Share, Update };

std::optional<GroupRow> findGroup(soci::session& sql, std::int64_t id, GroupLock lock) {
    SqlQuery query(
        "SELECT id, name, nature, parent_id, display_order, is_system FROM account_groups"
        " WHERE id = :id" +
        (lock == GroupLock::Update  ? lockForUpdate(sql)
         : lock == GroupLock::Share ? lockForShare(sql)
                                    : std::string()));
    query.bind(id);
    std::optional<GroupRow> found;
    query.each(sql, [&](const soci::row& row) {
        found = GroupRow{rows::toInt(row, "id"),
                         rows::text(row, "name"),
                         rows::text(row, "nature"),
                         rows::optInt(row, "parent_id"),
                         rows::toInt(row, "display_order"),
                         rows::flag(row, "is_system")};
    });
    return found;
}

Json groupJson(const GroupRow& g) {
    return {{"id", g.id},
            {"name", g.name},
            {"nature", g.nature},
            {"parent_id", g.parent ? Json(*g.parent) : Json(nullptr)},
            {"display_order", g.displayOrder},
            {"is_system", g.system},
            {"children", Json::array()},
            {"ledger_accounts", Json::array()}};
}

Json groupTree(soci::session& sql) {
    std::vector<GroupRow> groups;
    SqlQuery query(
        "SELECT id, name, nature, parent_id, display_order, is_system FROM account_groups"
        " ORDER BY display_order, LOWER(name), id");
    query.each(sql, [&](const soci::row& row) {
        groups.push_back(GroupRow{rows::toInt(row, "id"), rows::text(row, "name"),
                                  rows::text(row, "nature"), rows::optInt(row, "parent_id"),
                                  rows::toInt(row, "display_order"), rows::flag(row, "is_system")});
    });
    std::map<std::int64_t, Json> ledgersOf;
    const std::int64_t difference = -otherOpenings(sql);
    SqlQuery ledgers(ledgerSelect() + kLedgerOrder);
    ledgers.each(sql, [&](const soci::row& row) {
        auto& list = ledgersOf[rows::toInt(row, "account_group_id")];
        if (list.is_null()) {
            list = Json::array();
        }
        list.push_back(ledgerJson(row, difference, false));
    });
    // Built bottom-up from each parent's list of children, in the order read.
    std::map<std::optional<std::int64_t>, std::vector<const GroupRow*>> childrenOf;
    for (const GroupRow& g : groups) {
        childrenOf[g.parent].push_back(&g);
    }
    std::function<Json(const GroupRow&, int)> build = [&](const GroupRow& g, int depth) {
        Json node = groupJson(g);
        if (ledgersOf.count(g.id) != 0) {
            node["ledger_accounts"] = ledgersOf[g.id];
        }
        if (depth < 32) {
            for (const GroupRow* child : childrenOf[g.id]) {
                node["children"].push_back(build(*child, depth + 1));
            }
        }
        return node;
    };
    Json tree = Json::array();
    for (const GroupRow* top : childrenOf[std::nullopt]) {
        tree.push_back(build(*top, 0));
    }
    return tree;
}

struct GroupForm {
    std::string name;
    std::optional<std::string> nature;
    std::optional<std::int64_t> parent;
    std::int64_t displayOrder = 0;
};

GroupForm readGroup(http::RequestContext& ctx) {
    FormReader form(formBody(ctx));
    GroupForm group;
    group.name = form.requiredText("name", "The group name is required", 100);
    group.nature = form.oneOf("nature", {"asset", "liability", "equity", "income", "expense"},
                              "The nature must be asset, liability, equity, income or expense");
    // A top-level group has no parent (null or left out); 0 names no group.
    group.parent = form.id("parent_id", "", "The parent group does not exist");
    if (form.filled("display_order")) {
        group.displayOrder = form.integer("display_order", "").value_or(0);
    }
    form.throwIfInvalid();
    return group;
}

// The parent's nature rules the sub-group's; refuses a parent that is missing or would make a
// loop.
void checkParent(soci::session& sql, GroupForm& group, std::optional<std::int64_t> selfId) {
    if (!group.parent) {
        if (!group.nature) {
            throw domain::InvalidInput("nature", "The nature is required");
        }
        return;
    }
    const auto parent = findGroup(sql, *group.parent, GroupLock::Share);
    if (!parent) {
        throw domain::InvalidInput("parent_id", "The parent group does not exist");
    }
    for (std::optional<std::int64_t> at = parent->id; at && selfId;) {
        if (*at == *selfId) {
            throw domain::InvalidInput("parent_id", "A group cannot sit under itself");
        }
        const auto up = findGroup(sql, *at, GroupLock::Share);
        at = up ? up->parent : std::nullopt;
    }
    if (group.nature && *group.nature != parent->nature) {
        throw domain::InvalidInput("nature", "A sub-group takes its parent's nature (" +
                                                 natureLabel(parent->nature) + ")");
    }
    group.nature = parent->nature;
}

void registerGroupRoutes(http::ApiRouter& router) {
    router.get("/accounting/groups", domain::Right::Read,
               [](http::RequestContext& ctx) { return http::Reply::ok(groupTree(ctx.db())); });
    router.post(
        "/accounting/groups", domain::Right::ChartOfAccounts, [](http::RequestContext& ctx) {
            GroupForm group = readGroup(ctx);
            auto& sql = ctx.db();
            std::int64_t id = 0;
            inTransaction(sql, [&] {
                checkParent(sql, group, std::nullopt);
                SqlQuery insert(
                    "INSERT INTO account_groups (name, nature, parent_id, display_order,"
                    " is_system, created_at, updated_at) VALUES (:n, :t, :p, :o, 0, :c, :u)"
                    " RETURNING id");
                insert.bind(group.name)
                    .bind(*group.nature)
                    .bind(group.parent ? std::optional<long long>(*group.parent) : std::nullopt)
                    .bind(group.displayOrder)
                    .bind(ctx.nowText())
                    .bind(ctx.nowText());
                id = insert.scalar(sql);
            });
            return http::Reply::created(groupJson(*findGroup(sql, id, GroupLock::None)),
                                        "Group created");
        });
    router.put(
        "/accounting/groups/:id", domain::Right::ChartOfAccounts, [](http::RequestContext& ctx) {
            const std::int64_t id = ctx.idParam();
            GroupForm group = readGroup(ctx);
            auto& sql = ctx.db();
            inTransaction(sql, [&] {
                const auto stored = findGroup(sql, id, GroupLock::Update);
                if (!stored) {
                    throw domain::RecordNotFound("Account group not found.");
                }
                if (stored->system) {
                    throw domain::ConflictingState("Standard groups cannot be changed");
                }
                // A group keeps the nature it was created with.
                if (group.nature && *group.nature != stored->nature) {
                    throw domain::InvalidInput("nature",
                                               "A group keeps the nature it was created with");
                }
                if (group.parent) {
                    group.nature.reset();
                    checkParent(sql, group, id);
                    if (*group.nature != stored->nature) {
                        throw domain::InvalidInput("parent_id",
                                                   "A sub-group takes its parent's nature (" +
                                                       natureLabel(*group.nature) + ")");
                    }
                } else if (stored->parent) {
                    // Moving to the top is allowed: its nature is its own.
                }
                SqlQuery update(
                    "UPDATE account_groups SET name = :n, parent_id = :p, display_order = :o,"
                    " updated_at = :u WHERE id = :id");
                update.bind(group.name)
                    .bind(group.parent ? std::optional<long long>(*group.parent) : std::nullopt)
                    .bind(group.displayOrder)
                    .bind(ctx.nowText())
                    .bind(id)
                    .run(sql);
            });
            return http::Reply::ok(groupJson(*findGroup(sql, id, GroupLock::None)),
                                   "Group updated");
        });
    router.del(
        "/accounting/groups/:id", domain::Right::ChartOfAccounts, [](http::RequestContext& ctx) {
            const std::int64_t id = ctx.idParam();
            auto& sql = ctx.db();
            inTransaction(sql, [&] {
                const auto stored = findGroup(sql, id, GroupLock::Update);
                if (!stored) {
                    throw domain::RecordNotFound("Account group not found.");
                }
                if (stored->system) {
                    throw domain::ConflictingState("Standard groups cannot be changed");
                }
                SqlQuery ledgers(
                    "SELECT COUNT(*) FROM ledger_accounts WHERE account_group_id = :id AND"
                    " deleted_at IS NULL");
                const auto ledgerCount = ledgers.bind(id).scalar(sql);
                if (ledgerCount > 0) {
                    throw domain::ConflictingState("Move or delete its " +
                                                   plural(ledgerCount, "ledger") + " first");
                }
                SqlQuery children("SELECT COUNT(*) FROM account_groups WHERE parent_id = :id");
                const auto childCount = children.bind(id).scalar(sql);
                if (childCount > 0) {
                    throw domain::ConflictingState("Move or delete its " +
                                                   plural(childCount, "sub-group") + " first");
                }
                // Ledgers deleted earlier still name the group; their history keeps it.
                SqlQuery used("SELECT COUNT(*) FROM ledger_accounts WHERE account_group_id = :id");
                if (used.bind(id).scalar(sql) > 0) {
                    throw domain::ConflictingState(
                        "This group held ledgers that are kept for the record; it cannot be"
                        " deleted");
                }
                SqlQuery remove("DELETE FROM account_groups WHERE id = :id");
                remove.bind(id).run(sql);
            });
            return http::Reply::message("Group deleted");
        });
}

struct LedgerForm {
    std::string name;
    std::optional<std::string> code;
    std::int64_t groupId = 0;
    std::optional<std::string> accountType;
    std::int64_t opening = 0;
    std::string side = "Dr";
    bool active = true;
};

LedgerForm readLedger(http::RequestContext& ctx) {
    FormReader form(formBody(ctx));
    LedgerForm ledger;
    ledger.name = form.requiredText("name", "The ledger name is required", 150);
    ledger.code = form.text("code", 10);
    const auto group =
        form.id("account_group_id", "Choose the ledger's group", "Choose the ledger's group");
    ledger.accountType = form.text("account_type", 50);
    std::optional<brenmoor::common::Money> opening;
    if (form.filled("opening_balance")) {
        opening = form.money("opening_balance", "");
    }
    if (opening && opening->kobo() < 0) {
        form.add("opening_balance", "The opening balance may not be negative; choose Dr or Cr");
    }
    ledger.side =
        form.oneOf("opening_balance_type", {"Dr", "Cr"}, "Choose Dr or Cr").value_or("Dr");
    ledger.active = form.boolean("is_active", true);
    form.throwIfInvalid();
    ledger.groupId = *group;
    ledger.opening = opening ? opening->kobo() : 0;
    return ledger;
}

void checkLedgerForm(soci::session& sql, const LedgerForm& ledger, std::int64_t selfId) {
    const auto group = findGroup(sql, ledger.groupId, GroupLock::Share);
    if (!group) {
        throw domain::InvalidInput("account_group_id", "The group does not exist");
    }
    if (ledger.code) {
        SqlQuery taken(
            "SELECT COUNT(*) FROM ledger_accounts WHERE LOWER(code) = LOWER(:c) AND deleted_at IS"
            " NULL AND id <> :id");
        taken.bind(*ledger.code).bind(selfId);
        if (taken.scalar(sql) > 0) {
            throw domain::InvalidInput("code", "The code " + *ledger.code + " is already in use");
        }
    }
}

std::int64_t lineCount(soci::session& sql, std::int64_t ledgerId) {
    SqlQuery query("SELECT COUNT(*) FROM voucher_lines WHERE ledger_account_id = :id");
    return query.bind(ledgerId).scalar(sql);
}

std::int64_t mappingCount(soci::session& sql, std::int64_t ledgerId) {
    SqlQuery query("SELECT COUNT(*) FROM ledger_mappings WHERE ledger_account_id = :id");
    return query.bind(ledgerId).scalar(sql);
}

const std::vector<UniqueRule>& ledgerUnique() {
    static const std::vector<UniqueRule> unique = {
        {"ledger_accounts_code", "code", "This code is already in use"}};
    return unique;
}

void registerLedgerRoutes(http::ApiRouter& router) {
    const auto list = [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        SqlQuery query(ledgerSelect());
        if (const auto search = ctx.query("search")) {
            query.append(
                " AND (LOWER(a.name) LIKE :q1 ESCAPE '!' OR LOWER(COALESCE(a.code, '')) LIKE :q2"
                " ESCAPE '!')");
            query.bind(containsPattern(*search)).bind(containsPattern(*search));
        }
        if (const auto active = ctx.queryFlag("active")) {
            query.append(*active ? " AND a.is_active = 1" : " AND a.is_active = 0");
        }
        query.append(kLedgerOrder);
        const std::int64_t difference = -otherOpenings(sql);
        Json found = Json::array();
        query.each(
            sql, [&](const soci::row& row) { found.push_back(ledgerJson(row, difference, true)); });
        return http::Reply::ok(std::move(found));
    };
    router.get("/accounting/ledgers", domain::Right::Read, list);
    // The ledgers a statement can be drawn for: the statement's own index.
    router.get("/accounting/ledger-statement", domain::Right::Read, list);
    router.get("/accounting/ledgers/:id", domain::Right::Read, [](http::RequestContext& ctx) {
        return http::Reply::ok(loadLedger(ctx.db(), ctx.idParam()));
    });
    router.post(
        "/accounting/ledgers", domain::Right::ChartOfAccounts, [](http::RequestContext& ctx) {
            const LedgerForm ledger = readLedger(ctx);
            // As on an update: a ledger holding a balance stays active until it is 0.
            if (!ledger.active && ledger.opening != 0) {
                throw domain::InvalidInput("is_active",
                                           "A ledger with an opening balance cannot be inactive");
            }
            auto& sql = ctx.db();
            std::int64_t id = 0;
            inTransaction(
                sql,
                [&] {
                    checkLedgerForm(sql, ledger, 0);
                    checkBooksCapacity(sql, ledger.opening);
                    SqlQuery insert(
                        "INSERT INTO ledger_accounts (account_group_id, name, code, account_type,"
                        " opening_balance, opening_balance_type, is_active, is_system,"
                        " created_at, updated_at) VALUES (:g, :n, :c, :t, :o, :s, :a, 0, :ca,"
                        " :ua) RETURNING id");
                    insert.bind(ledger.groupId)
                        .bind(ledger.name)
                        .bind(ledger.code)
                        .bind(ledger.accountType)
                        .bind(ledger.opening)
                        .bind(ledger.side)
                        .bind(ledger.active ? 1 : 0)
                        .bind(ctx.nowText())
                        .bind(ctx.nowText());
                    id = insert.scalar(sql);
                },
                ledgerUnique());
            return http::Reply::created(loadLedger(sql, id), "Ledger created");
        });
    router.put(
        "/accounting/ledgers/:id", domain::Right::ChartOfAccounts, [](http::RequestContext& ctx) {
            const std::int64_t id = ctx.idParam();
            LedgerForm ledger = readLedger(ctx);
            auto& sql = ctx.db();
            inTransaction(
                sql,
                [&] {
                    // Locked as it is read, so the guards below judge the row this change
                    // replaces, not one a competing change has since replaced.
                    SqlQuery lock(
                        "SELECT a.code, a.name, a.is_active, a.is_system, a.opening_balance,"
                        " a.opening_balance_type, g.nature FROM ledger_accounts a JOIN"
                        " account_groups g ON g.id = a.account_group_id WHERE a.id = :id AND"
                        " a.deleted_at IS NULL" +
                        std::string(db::dialectOf(sql) == db::Dialect::Postgresql
                                        ? " FOR UPDATE OF a"
                                        : ""));
                    lock.bind(id);
                    std::optional<Json> stored;
                    lock.each(sql, [&](const soci::row& row) {
                        stored = Json{{"code", rows::textOrNull(row, "code")},
                                      {"name", rows::text(row, "name")},
                                      {"active", rows::flag(row, "is_active")},
                                      {"system", rows::flag(row, "is_system")},
                                      {"opening", rows::toInt(row, "opening_balance")},
                                      {"side", rows::text(row, "opening_balance_type")},
                                      {"nature", rows::text(row, "nature")}};
                    });
                    if (!stored) {
                        throw domain::RecordNotFound("Ledger not found.");
                    }
                    checkLedgerForm(sql, ledger, id);
                    const auto code = (*stored)["code"].is_null()
                                          ? std::optional<std::string>()
                                          : std::optional<std::string>((*stored)["code"]);
                    const std::string handle = ledgerHandle(code, (*stored)["name"]);
                    // The opening-balance difference is computed; what the form sends is ignored.
                    if ((*stored)["system"].get<bool>() && code == std::string(kOpeningCode)) {
                        ledger.opening = (*stored)["opening"];
                        ledger.side = (*stored)["side"];
                    }
                    checkBooksCapacity(sql,
                                       ledger.opening - (*stored)["opening"].get<std::int64_t>());
                    const auto group = findGroup(sql, ledger.groupId, GroupLock::None);
                    if (group->nature != (*stored)["nature"] && lineCount(sql, id) > 0) {
                        throw domain::ConflictingState(
                            handle +
                            " has transactions and cannot move to a group of another"
                            " nature");
                    }
                    if (!ledger.active && (*stored)["active"].get<bool>()) {
                        if (mappingCount(sql, id) > 0) {
                            throw domain::ConflictingState(
                                handle +
                                " is used by a ledger mapping and cannot be made"
                                " inactive; assign the mapping elsewhere first");
                        }
                        if (balanceAt(sql, id, ctx.today()) != 0) {
                            throw domain::ConflictingState(
                                handle +
                                " has a balance and cannot be made inactive until it"
                                " is 0");
                        }
                    }
                    SqlQuery update(
                        "UPDATE ledger_accounts SET account_group_id = :g, name = :n, code = :c,"
                        " account_type = :t, opening_balance = :o, opening_balance_type = :s,"
                        " is_active = :a, updated_at = :u WHERE id = :id");
                    update.bind(ledger.groupId)
                        .bind(ledger.name)
                        .bind(ledger.code)
                        .bind(ledger.accountType)
                        .bind(ledger.opening)
                        .bind(ledger.side)
                        .bind(ledger.active ? 1 : 0)
                        .bind(ctx.nowText())
                        .bind(id)
                        .run(sql);
                },
                ledgerUnique());
            return http::Reply::ok(loadLedger(sql, id), "Ledger updated");
        });
    router.del(
        "/accounting/ledgers/:id", domain::Right::ChartOfAccounts, [](http::RequestContext& ctx) {
            const std::int64_t id = ctx.idParam();
            auto& sql = ctx.db();
            inTransaction(sql, [&] {
                SqlQuery lock(
                    "SELECT code, name, is_system, opening_balance FROM ledger_accounts WHERE id ="
                    " :id AND deleted_at IS NULL" +
                    lockForUpdate(sql));
                lock.bind(id);
                std::optional<Json> stored;
                lock.each(sql, [&](const soci::row& row) {
                    stored = Json{{"code", rows::textOrNull(row, "code")},
                                  {"name", rows::text(row, "name")},
                                  {"system", rows::flag(row, "is_system")},
                                  {"opening", rows::toInt(row, "opening_balance")}};
                });
                if (!stored) {
                    throw domain::RecordNotFound("Ledger not found.");
                }
                const auto code = (*stored)["code"].is_null()
                                      ? std::optional<std::string>()
                                      : std::optional<std::string>((*stored)["code"]);
                const std::string handle = ledgerHandle(code, (*stored)["name"]);
                if ((*stored)["system"].get<bool>()) {
                    throw domain::ConflictingState(
                        handle +
                        " is a standard ledger and cannot be deleted; make it inactive"
                        " instead");
                }
                if (lineCount(sql, id) > 0 || (*stored)["opening"].get<std::int64_t>() != 0) {
                    throw domain::ConflictingState(
                        handle +
                        " has transactions and cannot be deleted; make it inactive"
                        " instead");
                }
                if (mappingCount(sql, id) > 0) {
                    throw domain::ConflictingState(
                        handle +
                        " is used by a ledger mapping and cannot be deleted; assign the"
                        " mapping elsewhere first");
                }
                SqlQuery mark(
                    "UPDATE ledger_accounts SET deleted_at = :d, updated_at = :u WHERE id = :id");
                mark.bind(ctx.nowText()).bind(ctx.nowText()).bind(id).run(sql);
            });
            return http::Reply::message("Ledger deleted");
        });
}

}  // namespace

std::int64_t signedOpening(soci::session& sql, std::int64_t ledgerId) {
    SqlQuery query(
        "SELECT code, is_system, opening_balance, opening_balance_type FROM ledger_accounts"
        " WHERE id = :id");
    query.bind(ledgerId);
    std::int64_t opening = 0;
    bool difference = false;
    query.each(sql, [&](const soci::row& row) {
        difference = isOpeningDifference(row);
        opening = rows::toInt(row, "opening_balance");
        if (rows::text(row, "opening_balance_type") == "Cr") {
            opening = -opening;
        }
    });
    return difference ? -otherOpenings(sql) : opening;
}

std::int64_t balanceAt(soci::session& sql, std::int64_t ledgerId, Date day) {
    return signedOpening(sql, ledgerId) + keptMovementBefore(sql, ledgerId, day.add_days(1));
}

Date dateOr(const http::RequestContext& ctx, const std::string& name, Date fallback) {
    return queryDate(ctx, name).value_or(fallback);
}

void registerChartRoutes(http::ApiRouter& router) {
    registerGroupRoutes(router);
    registerLedgerRoutes(router);
}

}  // namespace fleet::api::books
