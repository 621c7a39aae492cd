/*
 * Ties the chart of accounts' ledgers to the shared Resource machinery: one declaration, built
 * once, carries the select, the form and the hooks, and the routes are registered from it. The
 * hooks collect facts from the database (the stored row, the group's nature, line and mapping
 * counts, a balance) and leave the verdict to the domain rules. The write hooks build on each
 * other, since the stored check dereferences an opening that the defaulting step has filled in.
 * The opening-balance difference ledger is treated apart: reading computes its opening from the
 * other ledgers, and writing keeps the stored one.
 */
#include <optional>
#include <string>

#include "server/api/books/books_resources.h"
#include "server/api/books/ledger_balances.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/books/chart_rules.h"
#include "server/domain/errors.h"

namespace fleet::api::books {

namespace rules = fleet::domain::books;

namespace {

// Σ of every other ledger's signed opening, as a column of each row: the opening-balance
// difference ledger carries its negation. Uncorrelated, so each engine reads it once a query.
const char* const kOtherOpenings =
    "(SELECT CAST(COALESCE(SUM(CASE WHEN o.opening_balance_type = 'Cr' THEN -o.opening_balance"
    " ELSE o.opening_balance END), 0) AS BIGINT) FROM ledger_accounts o"
    " WHERE o.deleted_at IS NULL AND NOT (o.is_system = 1 AND o.code = '3901'))";

// The facts a change or a delete is judged on, as stored (the difference ledger's own stored
// opening, not the computed one the answer shows).
rules::LedgerFacts storedLedger(soci::session& sql, std::int64_t id) {
    // There is no filter on deleted_at, and an id that matches no row leaves the facts at their
    // defaults instead of failing.
    SqlQuery query(
        "SELECT a.code, a.name, a.is_active, a.is_system, a.opening_balance,"
        " a.opening_balance_type, g.nature FROM ledger_accounts a"
        " JOIN account_groups g ON g.id = a.account_group_id WHERE a.id = :id");
    query.bind(":id", id);
    rules::LedgerFacts facts;
    query.each(sql, [&](const soci::row& row) {
        // Filled by position, so the order must follow LedgerFacts; the two flags swapped would
        // still compile.
        facts = {rows::optText(row, "code"),
                 rows::text(row, "name"),
                 rows::flag(row, "is_active"),
                 rows::flag(row, "is_system"),
                 rows::toInt(row, "opening_balance"),
                 rows::text(row, "opening_balance_type"),
                 rows::text(row, "nature")};
    });
    return facts;
}

// The SQL passed in must yield a single number and have :id as its one placeholder.
std::int64_t countOfLedger(soci::session& sql, const char* countSql, std::int64_t ledgerId) {
    SqlQuery query(countSql);
    return query.bind(":id", ledgerId).scalar(sql);
}

// Counts lines whatever the date or state of their voucher, straight from the lines and not from
// the kept sums.
std::int64_t lineCount(soci::session& sql, std::int64_t ledgerId) {
    return countOfLedger(sql, "SELECT COUNT(*) FROM voucher_lines WHERE ledger_account_id = :id",
                         ledgerId);
}

std::int64_t mappingCount(soci::session& sql, std::int64_t ledgerId) {
    return countOfLedger(sql, "SELECT COUNT(*) FROM ledger_mappings WHERE ledger_account_id = :id",
                         ledgerId);
}

// The group a ledger is filed under, taken for share so a competing delete or move of the
// group waits for this change.
std::string groupNature(soci::session& sql, std::int64_t groupId) {
    SqlQuery query("SELECT nature FROM account_groups WHERE id = :id" + lockForShare(sql));
    query.bind(":id", groupId);
    // Stays empty when no row comes back, which tells a missing group from one whose nature is
    // blank.
    std::optional<std::string> nature;
    query.each(sql, [&](const soci::row& row) { nature = rows::text(row, "nature"); });
    if (!nature) {
        throw domain::InvalidInput("account_group_id", "The group does not exist");
    }
    return *nature;
}

// Gives an absent opening the value 0 and an absent side Dr, so later steps can dereference the
// amount untested. This holds for updates too: the stored opening is not looked up to fill the
// gap.
void defaultOpening(FormReader& form, FormValues& values, bool creating) {
    if (!values.number("opening_balance")) {
        // In these triples the flag is true when the text slot is filled and false when the number
        // slot is.
        values.set("opening_balance", {false, std::nullopt, 0});
    }
    if (!values.text("opening_balance_type")) {
        values.set("opening_balance_type", {true, std::string("Dr"), std::nullopt});
    }
    if (creating) {
        // Field errors are thrown first, so the rule for new ledgers sees only values the form
        // accepted. A missing is_active counts as active.
        form.throwIfInvalid();
        rules::checkNewLedger(values.number("is_active").value_or(1) != 0,
                              *values.number("opening_balance"));
    }
}

// Runs the checks that need the database, and fetches each fact only in the case that calls for
// it. A new ledger has no stored row to compare with, so it stops after the group and capacity
// checks.
void checkStoredLedger(Resource::Write& write) {
    auto& sql = write.ctx.db();
    const auto groupId = write.values.number("account_group_id");
    // The form requires the group, hence the plain dereference. A new ledger needs this call as
    // well, for the existence check and the lock, though its nature goes unused there.
    const std::string nature = groupNature(sql, *groupId);
    // A code already in use answers before the books' own rules.
    write.form.throwIfInvalid();
    if (write.creating()) {
        checkBooksCapacity(sql, *write.values.number("opening_balance"));
        return;
    }
    const rules::LedgerFacts stored = storedLedger(sql, write.id);
    // The opening-balance difference is computed; what the form sends is ignored.
    if (rules::isOpeningDifference(stored.code, stored.system)) {
        // Putting the stored figures back also makes the capacity difference below come out at 0.
        write.values.set("opening_balance", {false, std::nullopt, stored.opening});
        write.values.set("opening_balance_type", {true, stored.side, std::nullopt});
    }
    // Only the increase counts: from 500 to 800 adds 300, while from 500 to 200 gives -300, which
    // the check lets through at once. The side plays no part, so 500 Dr turned into 500 Cr adds 0.
    checkBooksCapacity(sql, *write.values.number("opening_balance") - stored.opening);
    const bool active = write.values.number("is_active").value_or(1) != 0;
    rules::LedgerUse use;
    if (nature != stored.nature) {
        use.voucherLines = lineCount(sql, write.id);
    }
    // Only a ledger going from active to inactive is looked at here. Today's balance is read only
    // when no mapping was found.
    if (!active && stored.active) {
        use.mappings = mappingCount(sql, write.id);
        if (use.mappings == 0) {
            use.balance = balanceAt(sql, write.id, write.ctx.today());
        }
    }
    rules::checkLedgerChange(stored, nature, active, use);
}

void checkLedgerDelete(http::RequestContext& ctx, const Json&, std::int64_t id) {
    auto& sql = ctx.db();
    const rules::LedgerFacts stored = storedLedger(sql, id);
    rules::LedgerUse use;
    // A system ledger is passed on without counting; its counts stay at their defaults and the
    // rule gets the system flag in the stored facts.
    if (!stored.system) {
        use.voucherLines = lineCount(sql, id);
        use.mappings = mappingCount(sql, id);
    }
    rules::checkLedgerDelete(stored, use);
}

}  // namespace

// Any select feeding this must supply group_nature; other_openings is read only for the difference
// ledger, and group_name only when the group is asked for.
Json ledgerJson(const soci::row& row, bool withGroup) {
    std::int64_t opening = rows::toInt(row, "opening_balance");
    std::string side = rows::text(row, "opening_balance_type");
    if (rules::isOpeningDifference(rows::optText(row, "code"), rows::flag(row, "is_system"))) {
        // If the others hold 700 Dr and 1000 Cr, other_openings is -300 and the answer shows 300
        // Dr; a sum of 300 shows 300 Cr. Zero shows as Dr.
        const std::int64_t difference = -rows::toInt(row, "other_openings");
        opening = difference < 0 ? -difference : difference;
        side = difference < 0 ? "Cr" : "Dr";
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

std::shared_ptr<const Resource> ledgers() {
    // Built on the first call, which the language makes thread-safe for a local static; later
    // calls share the same const object.
    static const std::shared_ptr<const Resource> declared = [] {
        auto r = std::make_shared<Resource>();
        r->path = "/accounting/ledgers";
        r->table = "ledger_accounts";
        r->alias = "a";
        // Ends inside a WHERE clause, so that the filters can append conditions starting with AND.
        r->select = std::string(
                        "SELECT a.id, a.account_group_id, a.name, a.code, a.account_type,"
                        " a.opening_balance, a.opening_balance_type, a.is_active, a.is_system,"
                        " a.created_at, a.updated_at, g.name AS group_name,"
                        " g.nature AS group_nature, ") +
                    kOtherOpenings +
                    " AS other_openings FROM ledger_accounts a"
                    " JOIN account_groups g ON g.id = a.account_group_id"
                    " WHERE a.deleted_at IS NULL";
        r->json = [](const soci::row& row) { return ledgerJson(row, true); };
        r->notFound = "Ledger not found.";
        r->deletedByColumn.clear();
        r->deleteTouchesUpdatedAt = true;
        // An opening is an amount of at least 0 plus a side; kOtherOpenings turns Cr into a minus
        // when it sums.
        r->form = {
            Field::text("name", 150).required("The ledger name is required"),
            Field::text("code", 10),
            Field::id("account_group_id", "Choose the ledger's group")
                .required("Choose the ledger's group"),
            Field::text("account_type", 50),
            Field::money("opening_balance")
                .min(0, "The opening balance may not be negative; choose Dr or Cr"),
            Field::choice("opening_balance_type", {"Dr", "Cr"}, "Choose Dr or Cr"),
            Field::boolean("is_active", true),
        };
        r->unique = {
            {"code", "ledger_accounts_code", "This code is already in use", true,
             [](const std::string& code) { return "The code " + code + " is already in use"; }}};
        // is_system is not a form field, so a new row takes its 0 from here and not from the
        // request.
        r->insertDefaults = {{"is_system", "0"}};
        // This has to run before checkStoredLedger, which dereferences the opening set here.
        r->check = defaultOpening;
        r->checkWrite = checkStoredLedger;
        r->checkDelete = checkLedgerDelete;
        // A ledger without a code is searched as empty text rather than NULL.
        r->searchColumns = {"LOWER(a.name)", "LOWER(COALESCE(a.code, ''))"};
        r->filters = [](const http::RequestContext& ctx, SqlQuery& query) {
            // Without the flag nothing is appended, and active and inactive ledgers are both
            // listed.
            if (const auto active = ctx.queryFlag("active")) {
                query.append(*active ? " AND a.is_active = 1" : " AND a.is_active = 0");
            }
        };
        // The CASE puts ledgers without a code last on either engine, whatever its own order for
        // NULL, and the id settles equal names.
        r->order = "CASE WHEN a.code IS NULL THEN 1 ELSE 0 END, a.code, LOWER(a.name), a.id";
        r->rights = {domain::Right::Read, domain::Right::ChartOfAccounts,
                     domain::Right::ChartOfAccounts};
        r->messages = {"Ledger created", "Ledger updated", "", "Ledger deleted"};
        return r;
    }();
    return declared;
}

// The statement's route answers through the same list call, so the search, filter and order
// declared above hold there too.
void registerLedgerRoutes(http::ApiRouter& router) {
    registerResource(router, ledgers());
    // The ledgers a statement can be drawn for: the statement's own index.
    router.get("/accounting/ledger-statement", domain::Right::Read,
               [](http::RequestContext& ctx) { return ledgers()->list(ctx); });
}

}  // namespace fleet::api::books
