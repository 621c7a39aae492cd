/*
 * Serves the audit trail as filtered pages, as the history of one record and as a check of its
 * hash chain. The routes ask only for the Read right; the narrower rule sits in `checkReader`,
 * which pages reach through `applyFilters` and the other two handlers call directly, in each case
 * before a query runs. Pages and histories share `kColumns` and `entryJson`, while the check reads
 * the hash columns itself, oldest entry first. A handler added here has to call `checkReader` too.
 */
#include "server/api/audit/audit_api.h"

#include "server/api/shared/audit_trail.h"
#include "server/api/shared/paging.h"
#include "server/api/shared/query_date.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/http/api_error.h"
#include "server/http/page.h"

namespace fleet::api {

namespace {
// Used in two ways: `booksKind` tests a named kind against it, and `applyFilters` binds its
// members to narrow a listing that names no kind.
const std::vector<std::string>& booksKinds() {
    static const std::vector<std::string> kinds = {"vouchers",       "ledgers",
                                                   "groups",         "mappings",
                                                   "income",         "line",
                                                   "adjust-income",  "pnl",
                                                   "budget",         "retirement",
                                                   "invoices",       "driver-payslips",
                                                   "staff-payslips", "motor-boy-payslips"};
    return kinds;
}

bool booksKind(const std::string& kind) {
    for (const auto& known : booksKinds()) {
        if (kind == known) {
            return true;
        }
    }
    // The suffix has 9 characters and something must stand before it: "loader-payslips" has 15, so
    // the comparison starts at position 6. The size test comes first because a shorter string
    // would make the subtraction wrap around.
    return kind.size() > 9 && kind.compare(kind.size() - 9, 9, "-payslips") == 0;
}

bool accounting(const domain::User& user) {
    return user.adminType && *user.adminType == "admin_accounting";
}

// Who may read `kind` (empty: every kind the user may see).
void checkReader(const domain::User& user, const std::string& kind) {
    if (user.isSuperadmin()) {
        return;
    }
    // An empty kind may pass because `applyFilters` then limits the listing to the books' kinds.
    // `verify` also asks with an empty kind, so accounting can run the check over the whole chain.
    if (accounting(user) && (kind.empty() || booksKind(kind))) {
        return;
    }
    throw http::Forbidden(accounting(user)
                              ? "Accounting reads the history of the books' records only."
                              : "Only superadmins and accounting can read the audit trail.");
}

// The condition that is always true lets every filter start with " AND", whichever of them come
// first.
const std::string kColumns =
    "SELECT id, at, user_id, user_name, kind, record_id, action, changes, reason"
    " FROM audit_entries WHERE 1 = 1";

// Nullable columns become JSON null; the others are read as plain strings and must hold a value.
// `changes` is parsed with exceptions off, so malformed text yields a discarded value instead of
// failing the whole answer.
Json entryJson(const soci::row& row) {
    return Json{
        {"id", rows::toInt(row, "id")},
        {"at", row.get<std::string>("at")},
        {"user_id", rows::optInt(row, "user_id") ? Json(*rows::optInt(row, "user_id")) : Json()},
        {"user_name",
         rows::optText(row, "user_name") ? Json(*rows::optText(row, "user_name")) : Json()},
        {"kind", row.get<std::string>("kind")},
        {"record_id",
         rows::optInt(row, "record_id") ? Json(*rows::optInt(row, "record_id")) : Json()},
        {"action", row.get<std::string>("action")},
        {"changes", Json::parse(row.get<std::string>("changes"), nullptr, false)},
        {"reason", rows::optText(row, "reason") ? Json(*rows::optText(row, "reason")) : Json()}};
}

// `pathKind`: the kind the route names (/audit/:kind), which the query's cannot widen.
void applyFilters(http::RequestContext& ctx, SqlQuery& query,
                  const std::optional<std::string>& pathKind) {
    const auto kind = pathKind ? pathKind : ctx.query("kind");
    checkReader(ctx.user(), kind.value_or(""));
    if (kind) {
        query.append(" AND kind = :kind").bind(":kind", *kind);
    } else if (!ctx.user().isSuperadmin()) {
        // Builds ":k0, :k1, ..." with one bound value for each kind, so the list can grow without
        // a change here.
        query.append(" AND kind IN (");
        const auto& kinds = booksKinds();
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            query.append((i ? ", :k" : ":k") + std::to_string(i));
            query.bind(":k" + std::to_string(i), kinds[i]);
        }
        query.append(")");
    }
    if (auto record = ctx.queryId("record_id")) {
        query.append(" AND record_id = :record").bind(":record", *record);
    }
    if (auto user = ctx.queryId("user_id")) {
        query.append(" AND user_id = :user").bind(":user", *user);
    }
    if (auto action = ctx.query("action")) {
        query.append(" AND action = :action").bind(":action", *action);
    }
    // Both days are included: from and to on 2024-03-05 cover 00:00:00 to 23:59:59 of that day, in
    // UTC.
    if (auto from = queryDate(ctx, "from")) {
        query.append(" AND at >= :from").bind(":from", from->to_string() + "T00:00:00Z");
    }
    if (auto to = queryDate(ctx, "to")) {
        query.append(" AND at <= :to").bind(":to", to->to_string() + "T23:59:59Z");
    }
}

http::Reply page(http::RequestContext& ctx, const std::optional<std::string>& pathKind) {
    const auto request = readPage(ctx, 50);
    SqlQuery count("SELECT COUNT(*) FROM audit_entries WHERE 1 = 1");
    // The count and the page must get the same filters, or the total would not fit the rows shown.
    // A new filter belongs in `applyFilters`, where both pick it up.
    applyFilters(ctx, count, pathKind);
    SqlQuery query(kColumns);
    applyFilters(ctx, query, pathKind);
    query.append(" ORDER BY id DESC LIMIT :limit OFFSET :offset")
        .bind(":limit", request.perPage)
        .bind(":offset", request.offset());
    Json rows = Json::array();
    query.each(ctx.db(), [&](const soci::row& row) { rows.push_back(entryJson(row)); });
    return http::Reply::ok(http::pageObject(std::move(rows), count.scalar(ctx.db()), request));
}

http::Reply history(http::RequestContext& ctx) {
    const std::string& kind = ctx.param("kind");
    checkReader(ctx.user(), kind);
    SqlQuery query(kColumns + " AND kind = :kind AND record_id = :record ORDER BY id DESC");
    query.bind(":kind", kind).bind(":record", ctx.idParam());
    Json rows = Json::array();
    query.each(ctx.db(), [&](const soci::row& row) { rows.push_back(entryJson(row)); });
    return http::Reply::ok(std::move(rows));
}

// Walks the chain from its start: each entry's hash must be its own columns' and carry the
// one before it; the head must name the last.
http::Reply verify(http::RequestContext& ctx) {
    checkReader(ctx.user(), "");
    auto& sql = ctx.db();
    std::string previous;
    std::int64_t checked = 0;
    std::optional<std::int64_t> brokenAt;
    std::int64_t after = 0;
    constexpr std::int64_t kBatch = 5000;
    // Continues behind the last id read rather than by offset, so gaps in the ids do no harm. With
    // 12000 entries the batches hold 5000, 5000 and 2000; the short one ends the loop. After
    // exactly 10000, a third, empty batch does.
    for (bool more = true; more && !brokenAt;) {
        SqlQuery batch(
            "SELECT id, at, user_id, kind, record_id, action, changes, reason, prev_hash, hash"
            " FROM audit_entries WHERE id > :after ORDER BY id LIMIT :n");
        batch.bind(":after", after).bind(":n", kBatch);
        std::int64_t seen = 0;
        batch.each(sql, [&](const soci::row& row) {
            ++seen;
            const std::int64_t id = rows::toInt(row, "id");
            // Moves on for every row, even after a break, while `checked` counts only entries that
            // matched.
            after = id;
            if (brokenAt) {
                return;
            }
            const std::string hash =
                audit::chainHash(previous, row.get<std::string>("at"), rows::optInt(row, "user_id"),
                                 row.get<std::string>("kind"), rows::optInt(row, "record_id"),
                                 row.get<std::string>("action"), row.get<std::string>("changes"),
                                 rows::optText(row, "reason"));
            // Two separate tests: a changed column no longer gives the stored hash, and an entry
            // missing in the middle leaves the next one with a `prev_hash` that differs from
            // `previous`. In the second case the entry reported is the one after the gap.
            if (row.get<std::string>("prev_hash") != previous ||
                row.get<std::string>("hash") != hash) {
                brokenAt = id;
                return;
            }
            previous = hash;
            ++checked;
        });
        more = seen == kBatch;
    }
    std::string head;
    // Entries cut from the end leave a chain that still fits together; only the head, which names
    // the last hash, shows the loss. `broken_at` is then null although `intact` is false.
    SqlQuery("SELECT last_hash FROM audit_head WHERE id = 1").each(sql, [&](const soci::row& row) {
        head = row.get<std::string>(0);
    });
    const bool intact = !brokenAt && head == previous;
    Json answer{{"intact", intact}, {"entries_checked", checked}};
    answer["broken_at"] = brokenAt ? Json(*brokenAt) : Json();
    return http::Reply::ok(std::move(answer), intact ? "The audit trail is intact."
                                              : brokenAt
                                                  ? "The audit trail was altered at entry " +
                                                        std::to_string(*brokenAt) + "."
                                                  : "The audit trail's last entries were removed.");
}
}  // namespace

void registerAuditRoutes(http::ApiRouter& router) {
    router.get("/audit", domain::Right::Read,
               [](http::RequestContext& ctx) { return page(ctx, std::nullopt); });
    // This path also fits the pattern "/audit/:kind", so it is registered ahead of it; keep that
    // order unless the router is known to prefer fixed segments.
    router.get("/audit/verify", domain::Right::Read, verify);
    router.get("/audit/:kind", domain::Right::Read,
               [](http::RequestContext& ctx) { return page(ctx, ctx.param("kind")); });
    router.get("/audit/:kind/:id", domain::Right::Read, history);
}

}  // namespace fleet::api
