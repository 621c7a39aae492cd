/*
 * Stores and lists values that hold from one date until another, in whichever table a DatedTable
 * names. A planned change goes through applyDatedChange, which overwrites an entry or closes it
 * and opens the next. A correction goes through correctEntry, which validates the form, rewrites
 * one row and records the texts before and after with audit. Table and column names are joined
 * into the SQL, so they must be fixed names, while values are bound. Binds without a name must
 * follow the order of the placeholders.
 */
#include "server/api/fleet/dated_values.h"

#include "common/date_format.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/row_reader.h"
#include "server/domain/clock.h"
#include "server/http/api_error.h"

namespace fleet::api {

using brenmoor::common::Date;

void audit(soci::session& sql, const DatedTable& where, std::optional<long long> entryId,
           const std::string& action, const std::optional<std::string>& before,
           const std::optional<std::string>& after, std::int64_t userId) {
    SqlQuery insert(
        "INSERT INTO dated_value_audit (subject, subject_key, entry_id, action, "
        "before_text, after_text, changed_by, recorded_at) VALUES "
        "(:s, :k, :e, :a, :b, :f, :u, :r)");
    insert.bind(":s", where.subject)
        .bind(":k", where.ownerText)
        .bind(":e", entryId)
        .bind(":a", action)
        .bind(":b", before)
        .bind(":f", after)
        .bind(":u", userId)
        .bind(":r", where.recordedAt);
    insert.run(sql);
}

namespace {
// Reads the row afresh on each call, so calling it on either side of an update gives both texts
// for the audit record.
std::string entryText(soci::session& sql, const DatedTable& where, std::int64_t entryId) {
    SqlQuery query("SELECT value, effective_from, effective_until FROM " + where.table +
                   " WHERE id = :id");
    query.bind(entryId);
    Json before;
    query.each(sql, [&](const soci::row& row) {
        before = {{"value", rows::text(row, "value")},
                  {"effective_from", rows::text(row, "effective_from")},
                  {"effective_until", rows::textOrNull(row, "effective_until")}};
    });
    return before.dump();
}
}  // namespace

void applyDatedChange(soci::session& sql, const DatedTable& where,
                      const domain::DatedChange& change,
                      const std::function<void(SqlQuery&)>& bindValue, std::int64_t userId) {
    using Kind = domain::DatedChange::Kind;
    const std::string& now = where.recordedAt;
    if (change.kind == Kind::Nothing) {
        return;
    }
    // The entry keeps its dates and only its value changes, so the old value doesn't remain as a
    // history row.
    if (change.kind == Kind::ReplaceValue) {
        SqlQuery update("UPDATE " + where.table +
                        " SET value = :v, changed_by = :u, recorded_at = :r WHERE id = :id");
        // Has to bind exactly one value and come first, because :v is the first placeholder.
        bindValue(update);
        update.bind(userId).bind(now).bind(change.entryId);
        update.run(sql);
        return;
    }
    // An entryId of 0 means there is no earlier entry to close.
    if (change.entryId != 0) {
        SqlQuery close("UPDATE " + where.table + " SET effective_until = :u WHERE id = :id");
        // End dates are inclusive, so the old entry stops the day before: a new value from
        // 2024-03-10 closes it at 2024-03-09. Without this step both entries would cover the later
        // days.
        close.bind(change.newFrom.add_days(-1).to_string()).bind(change.entryId);
        close.run(sql);
    }
    SqlQuery insert("INSERT INTO " + where.table + " (" + where.ownerColumn +
                    ", value, effective_from, effective_until, changed_by, recorded_at) VALUES "
                    "(:o, :v, :f, :t, :u, :r)");
    where.bindOwner(insert);
    // The owner is bound before the value, matching :o and :v; the remaining binds follow the
    // column order.
    bindValue(insert);
    // Without a newUntil the end date is bound as empty, which leaves the entry open-ended.
    insert.bind(change.newFrom.to_string())
        .bind(change.newUntil ? std::optional<std::string>(change.newUntil->to_string())
                              : std::nullopt)
        .bind(userId)
        .bind(now);
    insert.run(sql);
}

Json datedHistoryJson(soci::session& sql, const DatedTable& where,
                      const std::function<Json(const soci::row&)>& valueOf) {
    // The left join keeps entries whose author has no users row. The id settles the order of
    // entries that start on the same day.
    SqlQuery query(
        "SELECT h.id, h.value, h.effective_from, h.effective_until, h.changed_by,"
        " h.recorded_at, u.name AS user_name FROM " +
        where.table + " h LEFT JOIN users u ON u.id = h.changed_by WHERE h." + where.ownerColumn +
        " = :o ORDER BY h.effective_from DESC, h.id DESC");
    where.bindOwner(query);
    Json entries = Json::array();
    query.each(sql, [&](const soci::row& row) {
        Json entry = {{"id", rows::toInt(row, "id")},
                      {"value", valueOf(row)},
                      {"effective_from", rows::text(row, "effective_from")},
                      {"effective_until", rows::textOrNull(row, "effective_until")},
                      {"changed_by_user", nullptr},
                      {"created_at", rows::text(row, "recorded_at")}};
        // Entries without a recorded author keep the null set above.
        if (auto by = rows::optInt(row, "changed_by")) {
            entry["changed_by_user"] = {{"id", *by}, {"name", rows::text(row, "user_name")}};
        }
        entries.push_back(std::move(entry));
    });
    return entries;
}

// The caller supplies overlap, which gets the entry's own id along with the new dates and writes
// the neighbour's start into its last argument. Its result is only tested for null, so the untyped
// pointer lets this one function serve every value type.
void correctEntry(
    soci::session& sql, const DatedTable& where,
    const std::function<const void*(std::int64_t, Date, std::optional<Date>, Date&)>& overlap,
    bool entryExists, std::int64_t entryId, const Json& body,
    const std::function<std::optional<std::string>(const Json&)>& valueProblem,
    const std::function<void(SqlQuery&)>& bindValue, std::int64_t userId) {
    if (!entryExists) {
        throw http::NotFound("History entry not found.");
    }
    FormReader form(body);
    if (auto problem = valueProblem(body)) {
        form.add("value", *problem);
    }
    auto from = form.date("effective_from");
    // An absent date and an unreadable one both come back empty; the failed check keeps an
    // unreadable date from also being reported as missing.
    if (!from && !form.failed("effective_from")) {
        form.add("effective_from", "Effective from is required.");
    }
    auto until = form.date("effective_until");
    // Equal dates are allowed and make an entry of a single day.
    if (from && until && *until < *from) {
        form.add("effective_until", "Effective until must be on or after effective from.");
    }
    // An unreadable end date would look like an open end here and could report a false overlap, so
    // the check waits for usable dates.
    if (from && !form.failed("effective_until")) {
        Date neighbour;
        if (overlap(entryId, *from, until, neighbour)) {
            form.add("effective_from",
                     "Overlaps the entry from " +
                         brenmoor::common::format_date_text(neighbour.to_string()) +
                         "; shorten that one first");
        }
    }
    // Problems are gathered and thrown together before anything is written. Past this point `from`
    // holds a date.
    form.throwIfInvalid();
    // Must be read before the update, or the audit record would show the new text twice.
    const std::string before = entryText(sql, where, entryId);
    // The row's changed_by and recorded_at stay as they were; who made the correction is kept in
    // the audit record.
    SqlQuery update("UPDATE " + where.table +
                    " SET value = :v, effective_from = :f, effective_until = :t WHERE id = :id");
    bindValue(update);
    update.bind(from->to_string())
        .bind(until ? std::optional<std::string>(until->to_string()) : std::nullopt)
        .bind(entryId);
    update.run(sql);
    // No transaction is opened here, so the caller's must span the update and this record if they
    // are to succeed or fail together.
    audit(sql, where, entryId, "correct", before, entryText(sql, where, entryId), userId);
}

}  // namespace fleet::api
