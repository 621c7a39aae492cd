/*
 * Decides whether a voucher of a given date may still be written, by comparing that date with the
 * one stored in the lock row. The row is read under a lock, so the answer holds until the caller's
 * transaction ends. A locked date passes only through a live exception, whose use is audited.
 */
#include "server/api/books/period_lock.h"

#include <optional>

#include "server/api/shared/audit_trail.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/errors.h"

namespace fleet::api::books {

// A missing row and a null date both give an empty string, meaning open.
std::string lockedUntil(soci::session& sql, bool lock) {
    std::string until;
    // A posting shares the row, the lock's change takes it: whichever comes second waits for
    // the first to commit and then sees its outcome.
    SqlQuery query("SELECT locked_until FROM accounting_lock WHERE id = 1" +
                   (lock ? lockForUpdate(sql) : lockForShare(sql)));
    query.each(sql, [&](const soci::row& row) {
        until = rows::optText(row, "locked_until").value_or("");
    });
    return until;
}

void checkPeriodOpen(soci::session& sql, const std::string& date, const Recorded& recorded) {
    const std::string until = lockedUntil(sql);
    // The dates are compared as text, which needs both written year first with padded parts. With
    // a lock up to 2026-03-31, that day is closed and 2026-04-01 is open.
    if (until.empty() || date > until) {
        return;
    }
    SqlQuery exception(
        "SELECT id, reason FROM accounting_lock_exceptions WHERE revoked_at IS NULL"
        " AND expires_at > :now AND (user_id IS NULL OR user_id = :user) ORDER BY id");
    exception.bind(":now", recorded.at).bind(":user", recorded.by.value_or(0));
    std::optional<std::int64_t> id;
    std::string reason;
    exception.each(sql, [&](const soci::row& row) {
        // When several exceptions apply, the one with the lowest id is used and audited.
        if (!id) {
            id = rows::toInt(row, "id");
            reason = rows::text(row, "reason");
        }
    });
    if (!id) {
        throw domain::ConflictingState("The books are locked up to " + until +
                                       ": nothing dated on or before it can be posted, changed "
                                       "or removed (this voucher is dated " +
                                       date + ").");
    }
    audit::record(sql,
                  {"lock-exceptions", *id, "exception used",
                   Json{{"voucher_date", Json{{"before", nullptr}, {"after", date}}}}, reason});
}

}  // namespace fleet::api::books
