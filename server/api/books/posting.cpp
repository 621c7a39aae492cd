/*
 * Writes vouchers, their lines and their reversals, and keeps the ledger balances and the audit
 * trail in step. A document's plan is resolved from mapping keys to ledgers and then goes through
 * writeVoucher: lines, period and ledgers are checked, the voucher goes in under a provisional
 * number, its lines follow, and after them come the real number, the balances and the audit entry.
 * A reversal mirrors the stored lines of a locked original and closes in the same order. No
 * function here opens a transaction, so the caller must hold one around the whole call.
 */
#include "server/api/books/posting.h"

#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>
#include <utility>

#include "server/api/books/ledger_balances.h"
#include "server/api/books/period_lock.h"
#include "server/api/shared/audit_trail.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/errors.h"

namespace fleet::api::books {

namespace rules = fleet::domain::books;
using brenmoor::common::Date;
using brenmoor::common::Money;

namespace {

// A voucher's row as read under its lock. On a mirror voucher, reverses names the original; on the
// original, reversedBy names the mirror.
struct StoredVoucher {
    std::int64_t id = 0;
    std::string number;
    rules::VoucherType type = rules::VoucherType::Journal;
    std::string date;
    std::string status;
    bool deleted = false;
    std::optional<std::int64_t> reverses;
    std::optional<std::int64_t> reversedBy;
    std::optional<std::string> sourceKind;
    std::optional<std::int64_t> sourceId;
    std::optional<std::string> sourceLabel;
};

// Keeps the row locked until the transaction ends, so two reversals of one voucher run one after
// the other and the second sees the reversed_by_id the first left. A deleted voucher is still
// returned, with its flag set, and the caller decides what that means.
StoredVoucher lockVoucher(soci::session& sql, std::int64_t id) {
    SqlQuery query(
        "SELECT id, voucher_number, voucher_type, voucher_date, status, deleted_at, reverses_id,"
        " reversed_by_id, source_kind, source_id, source_label FROM vouchers WHERE id = :id" +
        lockForUpdate(sql));
    query.bind(id);
    std::optional<StoredVoucher> found;
    query.each(sql, [&](const soci::row& row) {
        StoredVoucher v;
        v.id = rows::toInt(row, "id");
        v.number = rows::text(row, "voucher_number");
        rules::parseVoucherType(rows::text(row, "voucher_type"), v.type);
        v.date = rows::text(row, "voucher_date");
        v.status = rows::text(row, "status");
        v.deleted = rows::optText(row, "deleted_at").has_value();
        v.reverses = rows::optInt(row, "reverses_id");
        v.reversedBy = rows::optInt(row, "reversed_by_id");
        v.sourceKind = rows::optText(row, "source_kind");
        v.sourceId = rows::optInt(row, "source_id");
        v.sourceLabel = rows::optText(row, "source_label");
        found = v;
    });
    if (!found) {
        throw domain::RecordNotFound("Voucher not found.");
    }
    return *found;
}

// Reports what a key points to without judging it; rules::resolve receives the result through
// postPlan. A key with no row leaves the defaults of the struct in place.
rules::MappedLedger mappedLedger(soci::session& sql, const std::string& key) {
    rules::MappedLedger mapped;
    SqlQuery query(
        "SELECT m.ledger_account_id, a.code, a.is_active, a.deleted_at FROM ledger_mappings m"
        " LEFT JOIN ledger_accounts a ON a.id = m.ledger_account_id WHERE m.mapping_key = :k");
    query.bind(":k", key);
    query.each(sql, [&](const soci::row& row) {
        mapped.ledgerId = rows::optInt(row, "ledger_account_id");
        mapped.code = rows::optText(row, "code").value_or("");
        // An unassigned key joins no account, so its is_active is null and counts as 1. Such a key
        // is then marked by its empty ledger id alone and is not mistaken for one with an inactive
        // ledger.
        mapped.active = rows::optInt(row, "is_active").value_or(1) != 0;
        mapped.deleted = rows::optText(row, "deleted_at").has_value();
    });
    return mapped;
}

}  // namespace

// Raising and reading the counter is one statement, so two saves cannot get the same value. A
// counter standing at 11 becomes 12, and 12 is the value formatted.
std::string takeVoucherNumber(soci::session& sql, rules::VoucherType type) {
    const std::string name = "voucher." + std::string(rules::typeName(type));
    // The update takes the counter row's lock first, so a competing save waits here for this
    // transaction and then reads the value it left.
    auto bump = SqlQuery::kept(
        "UPDATE number_sequences SET last_value = last_value + 1 WHERE name = :n RETURNING"
        " last_value");
    bump.bind(":n", name);
    const long long value = bump.scalar(sql);
    // A counter that was raised gives at least 1, so zero or less is taken as a missing row, and
    // the throw keeps the voucher from being committed without a proper number.
    if (value <= 0) {
        throw std::logic_error("voucher counter " + name + " is missing");
    }
    return rules::voucherNumber(type, value);
}

std::string provisionalNumber() {
    // Unique without a look-up: random, and never of the form a real number takes.
    thread_local std::mt19937_64 random{std::random_device{}()};
    // The tilde, 16 hex digits and the closing null take 18 of the 24 characters, so the text is
    // never cut short.
    std::array<char, 24> text{};
    std::snprintf(text.data(), text.size(), "~%016llx", static_cast<unsigned long long>(random()));
    return text.data();
}

// The voucher row must already exist, since this replaces the provisional number it was inserted
// with.
std::string numberVoucher(soci::session& sql, std::int64_t voucherId, rules::VoucherType type) {
    const std::string number = takeVoucherNumber(sql, type);
    auto update = SqlQuery::kept("UPDATE vouchers SET voucher_number = :n WHERE id = :id");
    update.bind(":n", number).bind(":id", voucherId).run(sql);
    return number;
}

std::vector<std::int64_t> writeLines(soci::session& sql, std::int64_t voucherId,
                                     const std::string& date,
                                     const std::vector<rules::VoucherLine>& lines) {
    // One statement for all lines, its text the same for every voucher of as many lines.
    auto insert = SqlQuery::kept(
        "INSERT INTO voucher_lines (voucher_id, line_no, ledger_account_id, debit_amount,"
        " credit_amount, line_narration, voucher_date) VALUES ");
    // Line numbers start at 1 and also number the placeholders: the second line adds ", (:v2, :n2,
    // :l2, :d2, :c2, :t2, :w2)".
    int lineNo = 0;
    for (const rules::VoucherLine& line : lines) {
        const std::string n = std::to_string(++lineNo);
        std::string values = lineNo == 1 ? "(" : ", (";
        for (const char* name : {":v", ", :n", ", :l", ", :d", ", :c", ", :t", ", :w"}) {
            values += name;
            values += n;
        }
        values += ")";
        insert.append(values);
        // These values are bound without names, so the chain must keep the order of the
        // placeholders above. An empty narration is stored as null, and voucherLines turns it back
        // into an empty string.
        insert.bind(voucherId)
            .bind(lineNo)
            .bind(line.ledgerId)
            .bind(line.debit.kobo())
            .bind(line.credit.kobo())
            .bind(line.narration.empty() ? std::optional<std::string>()
                                         : std::optional<std::string>(line.narration))
            .bind(date);
    }
    std::vector<std::int64_t> ids(lines.size());
    // Without lines the text would stop after VALUES, so nothing is run and an empty list comes
    // back.
    if (lineNo > 0) {
        insert.append(" RETURNING id, line_no");
        insert.each(sql, [&](const soci::row& row) {
            ids.at(static_cast<std::size_t>(rows::toInt(row, "line_no") - 1)) =
                rows::toInt(row, "id");
        });
    }
    return ids;
}

// The ledgers are fetched together but judged line by line, so a bad ledger used on two lines is
// read once and reported on both.
std::map<std::int64_t, LedgerName> checkLedgersUsable(
    soci::session& sql, const std::vector<rules::VoucherLine>& lines) {
    // One look-up for every ledger of the voucher.
    std::map<std::int64_t, std::pair<bool, bool>> found;  // exists, usable
    std::map<std::int64_t, LedgerName> names;
    auto query = SqlQuery::kept(
        "SELECT id, code, name, is_active, deleted_at FROM ledger_accounts WHERE id IN (");
    std::size_t index = 0;
    for (const rules::VoucherLine& line : lines) {
        // The insertion succeeds only at the first sight of a ledger, so lines on ledgers 7, 9 and
        // 7 give :id0 and :id1, bound to 7 and 9. The entry starts as not existing and stays so
        // when the query returns no row for it.
        if (found.emplace(line.ledgerId, std::pair{false, false}).second) {
            const std::string n = std::to_string(index);
            std::string placeholder = index++ == 0 ? ":id" : ", :id";
            placeholder += n;
            query.append(placeholder).bind(line.ledgerId);
        }
    }
    query.append(")" + lockForShare(sql));
    // With no lines the IN list would be empty, so the query is not run.
    if (index > 0) {
        query.each(sql, [&](const soci::row& row) {
            const std::int64_t id = rows::toInt(row, "id");
            // A deleted ledger counts as not existing and gets the same message as an unknown id.
            const bool exists = !rows::optText(row, "deleted_at").has_value();
            found[id] = {exists, exists && rows::flag(row, "is_active")};
            names[id] = {rows::optText(row, "code"), rows::text(row, "name")};
        });
    }
    domain::InvalidInput::FieldMessages problems;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto [exists, usable] = found[lines[i].ledgerId];
        if (!usable) {
            problems.push_back({"lines." + std::to_string(i) + ".ledger_account_id",
                                {exists ? "This ledger is inactive; choose an active ledger"
                                        : "The ledger does not exist"}});
        }
    }
    if (!problems.empty()) {
        // The message is read before the list is handed over.
        std::string first = problems.front().second.front();
        throw domain::InvalidInput(std::move(problems), std::move(first));
    }
    return names;
}

// All three checks run before the first insert, starting with the one that needs no query. A draft
// passes the same checks and also takes a number; it differs in its status, its audit action and
// in leaving the balances alone.
WrittenVoucher writeVoucher(soci::session& sql, const NewVoucher& voucher,
                            const Recorded& recorded) {
    rules::checkLines(voucher.lines);
    checkPeriodOpen(sql, voucher.date.to_string(), recorded);
    WrittenVoucher written;
    written.ledgers = checkLedgersUsable(sql, voucher.lines);
    auto insert = SqlQuery::kept(
        "INSERT INTO vouchers (voucher_type, voucher_number, voucher_date, narration, status,"
        " is_auto_posted, source_kind, source_id, source_label, created_by, created_at,"
        " updated_at) VALUES (:t, :n, :d, :r, :s, :a, :sk, :si, :sl, :b, :c, :u) RETURNING id");
    // The provisional number fills the column until numberVoucher runs below. Without a source,
    // the three source columns are null together.
    insert.bind(":t", std::string(rules::typeName(voucher.type)))
        .bind(":n", provisionalNumber())
        .bind(":d", voucher.date.to_string())
        .bind(":r", voucher.narration)
        .bind(":s", std::string(voucher.posted ? "posted" : "draft"))
        .bind(":a", voucher.autoPosted ? 1 : 0)
        .bind(":sk",
              voucher.source ? std::optional<std::string>(voucher.source->kind) : std::nullopt)
        .bind(":si", voucher.source ? std::optional<long long>(voucher.source->id) : std::nullopt)
        .bind(":sl",
              voucher.source ? std::optional<std::string>(voucher.source->label) : std::nullopt)
        .bind(":b", recorded.by)
        .bind(":c", recorded.at)
        .bind(":u", recorded.at);
    written.id = insert.scalar(sql);
    written.lineIds = writeLines(sql, written.id, voucher.date.to_string(), voucher.lines);
    // What every post shares (the type's counter, the busiest ledgers' day and month rows) is
    // written last, so those rows are held only from here to the commit. The counter comes
    // first: a transaction that posts two vouchers of a type (a reversal and its repost) then
    // queues a competing post of that type at the counter, before it holds any balance row.
    written.number = numberVoucher(sql, written.id, voucher.type);
    // Only posted lines count in the balances, so a draft must not reach them.
    if (voucher.posted) {
        BalanceChange kept;
        kept.add(voucher.date.to_string(), voucher.lines);
        kept.apply(sql);
    }
    // Built after the numbering so that the audit entry shows the real number; the before side is
    // empty because the voucher is new.
    Json after{{"voucher_number", written.number},
               {"voucher_date", voucher.date.to_string()},
               {"status", voucher.posted ? "posted" : "draft"},
               {"narration", voucher.narration ? Json(*voucher.narration) : Json()}};
    if (voucher.source) {
        after["source"] = voucher.source->label;
    }
    audit::record(sql, {"vouchers", written.id, voucher.posted ? "post" : "create",
                        audit::changesBetween(Json(), after)});
    return written;
}

std::int64_t insertVoucher(soci::session& sql, const NewVoucher& voucher,
                           const Recorded& recorded) {
    return writeVoucher(sql, voucher, recorded).id;
}

// An empty plan returns before any mapping is looked up. Otherwise the voucher is posted at once,
// never left as a draft, and marked as posted automatically.
std::optional<std::int64_t> postPlan(soci::session& sql, const rules::PostingPlan& plan, Date date,
                                     const Source& source, std::string_view what,
                                     const Recorded& recorded) {
    if (plan.empty()) {
        return std::nullopt;
    }
    // Resolving comes before insertVoucher, so a mapping that is refused stops the call while no
    // voucher row or counter has been touched.
    const auto lines = rules::resolve(
        plan, [&](const std::string& key) { return mappedLedger(sql, key); }, what);
    NewVoucher voucher;
    voucher.type = plan.type();
    voucher.date = date;
    voucher.narration = plan.narration();
    voucher.posted = true;
    voucher.autoPosted = true;
    voucher.source = source;
    voucher.lines = lines;
    return insertVoucher(sql, voucher, recorded);
}

// The order by line_no lets a mirror built from these lines follow the original's order.
std::vector<rules::VoucherLine> voucherLines(soci::session& sql, std::int64_t voucherId) {
    std::vector<rules::VoucherLine> lines;
    SqlQuery query(
        "SELECT ledger_account_id, debit_amount, credit_amount, line_narration FROM voucher_lines"
        " WHERE voucher_id = :v ORDER BY line_no");
    query.bind(":v", voucherId);
    query.each(sql, [&](const soci::row& row) {
        lines.push_back({rows::toInt(row, "ledger_account_id"),
                         Money::from_kobo(rows::toInt(row, "debit_amount")),
                         Money::from_kobo(rows::toInt(row, "credit_amount")),
                         rows::optText(row, "line_narration").value_or("")});
    });
    return lines;
}

// The original keeps its lines and its posted status, and the mirror offsets it: a debit of 500 is
// met by a credit of 500 on the same ledger and date, so the two together leave the balances
// unchanged.
std::int64_t reverseVoucher(soci::session& sql, std::int64_t voucherId, std::string_view why,
                            bool markDeleted, const Recorded& recorded) {
    const StoredVoucher original = lockVoucher(sql, voucherId);
    // Tested first, so a voucher that was reversed by being deleted is reported as not found
    // rather than as already reversed.
    if (original.deleted) {
        throw domain::RecordNotFound("Voucher not found.");
    }
    if (original.reverses) {
        throw domain::ConflictingState("A reversal voucher cannot be deleted or reversed.");
    }
    if (original.reversedBy) {
        throw domain::ConflictingState("Voucher " + original.number +
                                       " has already been reversed.");
    }
    // A draft never reached the balances, so mirroring one would add amounts with nothing to
    // offset. Asking for it is an error in the calling code, hence a logic error rather than a
    // refusal meant for the user.
    if (original.status != "posted") {
        throw std::logic_error("only a posted voucher is reversed");
    }
    // The mirror carries the original's date, so that is the date which must be open or covered by
    // an exception.
    checkPeriodOpen(sql, original.date, recorded);
    const auto lines = rules::reversalOf(voucherLines(sql, voucherId));
    // The mirror is checked like any voucher, but its ledgers are not: a reversal must go
    // through even when a ledger has since been made inactive, or the books could not be
    // corrected.
    rules::checkLines(lines);
    auto insert = SqlQuery::kept(
        "INSERT INTO vouchers (voucher_type, voucher_number, voucher_date, narration, status,"
        " is_auto_posted, source_kind, source_id, source_label, reverses_id, created_by,"
        " created_at, updated_at) VALUES (:t, :n, :d, :r, 'posted', 1, :sk, :si, :sl, :rv, :b,"
        " :c, :u) RETURNING id");
    // The mirror copies the original's type and source, so both belong to the same document;
    // reverses_id is what tells them apart.
    insert.bind(":t", std::string(rules::typeName(original.type)))
        .bind(":n", provisionalNumber())
        .bind(":d", original.date)
        .bind(":r", rules::reversalNarration(original.number, why))
        .bind(":sk", original.sourceKind)
        .bind(":si",
              original.sourceId ? std::optional<long long>(*original.sourceId) : std::nullopt)
        .bind(":sl", original.sourceLabel)
        .bind(":rv", voucherId)
        .bind(":b", recorded.by)
        .bind(":c", recorded.at)
        .bind(":u", recorded.at);
    const std::int64_t reversalId = insert.scalar(sql);
    writeLines(sql, reversalId, original.date, lines);
    SqlQuery link(markDeleted
                      ? "UPDATE vouchers SET reversed_by_id = :r, updated_at = :u, deleted_at = :d,"
                        " deleted_by = :b WHERE id = :id"
                      : "UPDATE vouchers SET reversed_by_id = :r, updated_at = :u WHERE id = :id");
    // Binding follows the order of the placeholders in the chosen text: the mirror's id, the time,
    // for a delete the time and the user, and the voucher's id last. Changing either text means
    // changing this order too.
    link.bind(reversalId).bind(recorded.at);
    if (markDeleted) {
        link.bind(recorded.at).bind(recorded.by);
    }
    link.bind(voucherId).run(sql);
    // The shared rows last, as for any post.
    numberVoucher(sql, reversalId, original.type);
    BalanceChange kept;
    kept.add(original.date, lines);
    kept.apply(sql);
    // The entry is filed under the original voucher, with the mirror's id as the change and the
    // given reason attached.
    audit::record(sql, {"vouchers", voucherId, markDeleted ? "delete" : "reverse",
                        Json{{"reversed_by", Json{{"before", nullptr}, {"after", reversalId}}}},
                        std::string(why)});
    return reversalId;
}

std::optional<std::int64_t> reverseLiveVoucher(soci::session& sql, const std::string& sourceKind,
                                               std::int64_t sourceId, std::string_view why,
                                               const Recorded& recorded) {
    // Mirrors carry the same source and are posted too, so the test on reverses_id keeps them out;
    // reverseVoucher would refuse them with a conflict. The test on reversed_by_id does the same
    // for originals already dealt with.
    SqlQuery query(
        "SELECT id FROM vouchers WHERE source_kind = :k AND source_id = :i AND status = 'posted'"
        " AND deleted_at IS NULL AND reverses_id IS NULL AND reversed_by_id IS NULL ORDER BY id");
    query.bind(":k", sourceKind).bind(":i", sourceId);
    // The ids are gathered before the first reversal, so no voucher is updated while this query is
    // still being read.
    std::vector<std::int64_t> live;
    query.each(sql, [&](const soci::row& row) { live.push_back(rows::toInt(row, "id")); });
    // If several vouchers are live, each is reversed in id order and the last mirror's id is
    // returned. The result stays empty when there is none, which is not an error.
    std::optional<std::int64_t> last;
    for (const std::int64_t id : live) {
        last = reverseVoucher(sql, id, why, false, recorded);
    }
    return last;
}

}  // namespace fleet::api::books
