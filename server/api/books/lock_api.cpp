/*
 * Handles a single lock date, a history of its changes and a list of timed exceptions. Each write
 * makes its change and its audit record in one transaction, then answers with the whole state read
 * afresh, the same shape the plain read gives. An empty text from lockedUntil means that no lock
 * date is set, and it is turned into null on the way out and into the history. Dates and instants
 * are compared as text, which works because their fixed-width forms sort in time order.
 */
#include <chrono>
#include <regex>

#include "server/api/books/books_resources.h"
#include "server/api/books/period_lock.h"
#include "server/api/shared/audit_trail.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/errors.h"

// The books' period lock: GET and PUT /accounting/lock, and the exceptions the superadmin grants
// (POST) and revokes (DELETE /accounting/lock/exceptions/:id). Every change is audited.
namespace fleet::api::books {

namespace {
// The message in grant spells this limit out as 7 days, so the two must change together.
constexpr auto kLongestException = std::chrono::hours(24 * 7);

Json optional(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json();
}

// The three keys are present in every answer: null for open books and empty arrays when there is
// nothing to list.
Json lockJson(soci::session& sql) {
    Json answer{
        {"locked_until", Json()}, {"history", Json::array()}, {"exceptions", Json::array()}};
    const std::string until = lockedUntil(sql);
    if (!until.empty()) {
        answer["locked_until"] = until;
    }
    // The left join keeps entries whose user row is gone, with set_by as null. The newest comes
    // first.
    SqlQuery history(
        "SELECT h.id, h.locked_until, h.previous, h.reason, h.set_at, u.name AS set_by"
        " FROM accounting_lock_history h LEFT JOIN users u ON u.id = h.set_by ORDER BY h.id DESC");
    history.each(sql, [&](const soci::row& row) {
        answer["history"].push_back({{"id", rows::toInt(row, "id")},
                                     {"locked_until", optional(rows::optText(row, "locked_until"))},
                                     {"previous", optional(rows::optText(row, "previous"))},
                                     {"reason", optional(rows::optText(row, "reason"))},
                                     {"set_at", rows::text(row, "set_at")},
                                     {"set_by", optional(rows::optText(row, "set_by"))}});
    });
    // Expired and revoked exceptions are listed as well; expires_at and revoked_at tell them apart
    // from those still running.
    SqlQuery exceptions(
        "SELECT e.id, e.user_id, u.name AS user_name, e.reason, e.expires_at, e.granted_at,"
        " g.name AS granted_by, e.revoked_at FROM accounting_lock_exceptions e"
        " LEFT JOIN users u ON u.id = e.user_id LEFT JOIN users g ON g.id = e.granted_by"
        " ORDER BY e.id DESC");
    exceptions.each(sql, [&](const soci::row& row) {
        // A null user is a valid stored value, so it is passed on as null and not as 0.
        const auto user = rows::optInt(row, "user_id");
        answer["exceptions"].push_back(
            {{"id", rows::toInt(row, "id")},
             {"user_id", user ? Json(*user) : Json()},
             {"user_name", optional(rows::optText(row, "user_name"))},
             {"reason", rows::text(row, "reason")},
             {"expires_at", rows::text(row, "expires_at")},
             {"granted_at", rows::text(row, "granted_at")},
             {"granted_by", optional(rows::optText(row, "granted_by"))},
             {"revoked_at", optional(rows::optText(row, "revoked_at"))}});
    });
    return answer;
}

// A request without a lock date opens the books: next stays empty and the column is set to NULL.
http::Reply setLock(http::RequestContext& ctx) {
    FormReader form(ctx.body());
    const auto until = form.date("locked_until");
    const auto reason = form.text("reason", 500);
    form.throwIfInvalid();
    const std::optional<std::string> next =
        until ? std::optional<std::string>(until->to_string()) : std::nullopt;
    auto& sql = ctx.db();
    inTransaction(sql, [&] {
        // Read inside the transaction, since this date decides whether a reason is needed and is
        // stored as the previous one.
        const std::string current = lockedUntil(sql, true);
        // With the lock at 2024-03-31, both 2024-02-29 and no date at all move it back, while
        // 2024-04-30 or the same date do not. Books that are open cannot be moved back.
        const bool movesBack = !current.empty() && (!next || *next < current);
        if (movesBack && !reason) {
            throw domain::InvalidInput("reason",
                                       "Moving the lock date back needs a reason, which is kept");
        }
        // Only updates, so the row with id 1 has to exist beforehand.
        SqlQuery("UPDATE accounting_lock SET locked_until = :u WHERE id = 1")
            .bind(":u", next)
            .run(sql);
        // A row is added even when the date stays the same. Open books are stored as a NULL
        // previous, not as empty text.
        SqlQuery(
            "INSERT INTO accounting_lock_history (locked_until, previous, reason, set_by, set_at)"
            " VALUES (:u, :p, :r, :b, :a)")
            .bind(":u", next)
            .bind(":p", current.empty() ? std::nullopt : std::optional<std::string>(current))
            .bind(":r", reason)
            .bind(":b", ctx.user().id)
            .bind(":a", ctx.nowText())
            .run(sql);
        // Recorded with the change in one transaction, so neither is kept without the other.
        // Setting the same date again is logged as a lock.
        audit::record(
            sql, {"accounting-lock", 1, movesBack ? "unlock" : "lock",
                  Json{{"locked_until", Json{{"before", current.empty() ? Json() : Json(current)},
                                             {"after", optional(next)}}}},
                  reason});
    });
    return http::Reply::ok(
        lockJson(sql), next ? "The books are locked up to " + *next + "." : "The books are open.");
}

// The whole text must match. The fixed width and the closing Z are what make the comparisons in
// grant valid.
bool instantShape(const std::string& text) {
    static const std::regex shape(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z)");
    return std::regex_match(text, shape);
}

// Field errors are collected and thrown together before the transaction opens; only the lookup of
// the user needs the database.
http::Reply grant(http::RequestContext& ctx) {
    FormReader form(ctx.body());
    const auto user = form.id("user_id", "", "The user must be an existing user or null");
    const std::string reason = form.requiredText("reason", "A reason is required", 500);
    // The limit of 20 is exactly the length of yyyy-mm-ddThh:mm:ssZ.
    const std::string expires =
        form.requiredText("expires_at", "The expiry (yyyy-mm-ddThh:mm:ssZ) is required", 20);
    // Taken once, so the instant the expiry is judged against is also the one stored as
    // granted_at.
    const std::string now = ctx.nowText();
    const std::string latest = domain::instantText(ctx.now() + kLongestException);
    // An empty expiry is left to requiredText, so it gets no second message. At
    // 2024-05-01T10:00:00Z the latest accepted expiry is 2024-05-08T10:00:00Z; the present instant
    // itself is refused, as the expiry must lie after it.
    if (!expires.empty() && !instantShape(expires)) {
        form.add("expires_at", "The expiry must read yyyy-mm-ddThh:mm:ssZ");
    } else if (!expires.empty() && (expires <= now || expires > latest)) {
        form.add("expires_at", "The expiry must lie within the next 7 days");
    }
    form.throwIfInvalid();
    auto& sql = ctx.db();
    std::int64_t id = 0;
    inTransaction(sql, [&] {
        if (user) {
            // A deleted user counts as unknown. A null user skips this lookup.
            SqlQuery known("SELECT COUNT(*) FROM users WHERE id = :id AND deleted_at IS NULL");
            if (known.bind(":id", *user).scalar(sql) == 0) {
                throw domain::InvalidInput("user_id", "The user must be an existing user or null");
            }
        }
        // The new id comes back from the insert itself, because the audit record needs it.
        SqlQuery insert(
            "INSERT INTO accounting_lock_exceptions (user_id, reason, expires_at, granted_by,"
            " granted_at) VALUES (:u, :r, :e, :b, :a) RETURNING id");
        id = insert.bind(":u", user)
                 .bind(":r", reason)
                 .bind(":e", expires)
                 .bind(":b", ctx.user().id)
                 .bind(":a", now)
                 .scalar(sql);
        // There is no earlier state, so the change is taken against null.
        audit::record(sql,
                      {"lock-exceptions", id, "grant",
                       audit::changesBetween(Json(), Json{{"user_id", user ? Json(*user) : Json()},
                                                          {"expires_at", expires}}),
                       reason});
    });
    return http::Reply::created(lockJson(sql), "The exception is granted.");
}

http::Reply revoke(http::RequestContext& ctx) {
    auto& sql = ctx.db();
    const std::int64_t id = ctx.idParam();
    inTransaction(sql, [&] {
        // An exception already revoked is answered as not found, so its first revocation time and
        // user are not overwritten. One that has merely expired can still be revoked.
        SqlQuery found(
            "SELECT COUNT(*) FROM accounting_lock_exceptions WHERE id = :id AND"
            " revoked_at IS NULL");
        if (found.bind(":id", id).scalar(sql) == 0) {
            throw domain::RecordNotFound("Exception not found.");
        }
        // The row is marked and not deleted, which keeps it in the list lockJson returns.
        SqlQuery(
            "UPDATE accounting_lock_exceptions SET revoked_at = :a, revoked_by = :b"
            " WHERE id = :id")
            .bind(":a", ctx.nowText())
            .bind(":b", ctx.user().id)
            .bind(":id", id)
            .run(sql);
        audit::record(sql, {"lock-exceptions", id, "revoke", Json::object()});
    });
    return http::Reply::ok(lockJson(sql), "The exception is revoked.");
}
}  // namespace

// The rights are set here and the handlers test none themselves: reading needs Read, and the three
// writes need PeriodLock.
void registerLockRoutes(http::ApiRouter& router) {
    router.get("/accounting/lock", domain::Right::Read,
               [](http::RequestContext& ctx) { return http::Reply::ok(lockJson(ctx.db())); });
    router.put("/accounting/lock", domain::Right::PeriodLock, setLock);
    router.post("/accounting/lock/exceptions", domain::Right::PeriodLock, grant);
    router.del("/accounting/lock/exceptions/:id", domain::Right::PeriodLock, revoke);
}

}  // namespace fleet::api::books
