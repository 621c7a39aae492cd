/*
 * Lists, shows, creates, edits and deletes vouchers. A create or edit goes through readVoucher,
 * which gathers the form's errors and throws them together, and then writes inside one
 * transaction. Posted lines also count in the kept balances, so an edit takes the old lines out of
 * them and puts the new ones in within that transaction. Reading uses one shared SELECT for the
 * headers and a second query that attaches the lines; a new voucher is answered from what was just
 * written.
 */
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/api/books/books_resources.h"
#include "server/api/books/ledger_balances.h"
#include "server/api/books/period_lock.h"
#include "server/api/books/posting.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/paging.h"
#include "server/api/shared/query_date.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/errors.h"
#include "server/http/page.h"

namespace fleet::api::books {

namespace rules = fleet::domain::books;

namespace {

// The page size the voucher list hands to readPage.
constexpr std::int64_t kVouchersPerPage = 50;

// Ends inside its WHERE, so callers add conditions with " AND ...". The left joins keep vouchers
// that have no reversal. They do not filter on deleted_at, so the number of a reversed voucher
// still shows after it is deleted.
const std::string& voucherSelect() {
    static const std::string select =
        "SELECT v.id, v.voucher_number, v.voucher_type, v.voucher_date, v.narration, v.status,"
        " v.is_auto_posted, v.source_kind, v.source_id, v.source_label, v.created_at,"
        " v.updated_at, r.voucher_number AS reverses_number,"
        " rb.voucher_number AS reversed_by_number"
        " FROM vouchers v LEFT JOIN vouchers r ON r.id = v.reverses_id"
        " LEFT JOIN vouchers rb ON rb.id = v.reversed_by_id WHERE v.deleted_at IS NULL";
    return select;
}

// Builds a voucher's header. The lines start empty and the totals at 0; attachLines must run
// afterwards to fill them.
Json voucherJson(const soci::row& row) {
    Json source = nullptr;
    // Without a source_kind the whole source is null, rather than an object of nulls.
    if (const auto kind = rows::optText(row, "source_kind")) {
        source = {{"kind", *kind},
                  {"id", rows::intOrNull(row, "source_id")},
                  {"label", rows::textOrNull(row, "source_label")}};
    }
    return {{"id", rows::toInt(row, "id")},
            {"voucher_number", rows::text(row, "voucher_number")},
            {"voucher_type", rows::text(row, "voucher_type")},
            {"date", rows::text(row, "voucher_date")},
            {"narration", rows::textOrNull(row, "narration")},
            {"status", rows::text(row, "status")},
            {"is_auto_posted", rows::flag(row, "is_auto_posted")},
            {"source", source},
            {"reverses", rows::textOrNull(row, "reverses_number")},
            {"reversed_by", rows::textOrNull(row, "reversed_by_number")},
            {"created_at", rows::text(row, "created_at")},
            {"updated_at", rows::text(row, "updated_at")},
            {"lines", Json::array()},
            {"total_debit", moneyJson(0)},
            {"total_credit", moneyJson(0)}};
}

// Fills `lines` and the totals of each voucher of `vouchers` (in one query).
void attachLines(soci::session& sql, Json& vouchers) {
    // With no vouchers the list below would be an empty "IN ()", which standard SQL does not
    // accept.
    if (vouchers.empty()) {
        return;
    }
    std::string placeholders;
    // Three vouchers give ":v0, :v1, :v2". Just generated names go into the SQL text; the ids are
    // bound in the same order further down.
    for (std::size_t i = 0; i < vouchers.size(); ++i) {
        placeholders += (i == 0 ? ":v" : ", :v") + std::to_string(i);
    }
    // Deleted ledgers are not filtered out, so a line keeps its place and its ledger's name after
    // the ledger is gone.
    SqlQuery query(
        "SELECT l.id, l.voucher_id, l.line_no, l.ledger_account_id, l.debit_amount,"
        " l.credit_amount, l.line_narration, a.code, a.name FROM voucher_lines l"
        " JOIN ledger_accounts a ON a.id = l.ledger_account_id WHERE l.voucher_id IN (" +
        placeholders + ") ORDER BY l.voucher_id, l.line_no");
    // Leads from a voucher's id to its place in the array, as rows come back in id order and not
    // in the list's order.
    std::map<std::int64_t, std::size_t> at;
    for (std::size_t i = 0; i < vouchers.size(); ++i) {
        const auto id = vouchers[i]["id"].get<std::int64_t>();
        at[id] = i;
        query.bind(id);
    }
    // Added up as integers beside the JSON, whose fields hold moneyJson's output and are not meant
    // for sums.
    std::vector<std::pair<std::int64_t, std::int64_t>> totals(vouchers.size());
    query.each(sql, [&](const soci::row& row) {
        const std::size_t i = at.at(rows::toInt(row, "voucher_id"));
        const std::int64_t debit = rows::toInt(row, "debit_amount");
        const std::int64_t credit = rows::toInt(row, "credit_amount");
        totals[i].first += debit;
        totals[i].second += credit;
        vouchers[i]["lines"].push_back(
            {{"id", rows::toInt(row, "id")},
             {"line_no", rows::toInt(row, "line_no")},
             {"ledger_account_id", rows::toInt(row, "ledger_account_id")},
             {"ledger_account",
              {{"id", rows::toInt(row, "ledger_account_id")},
               {"code", rows::textOrNull(row, "code")},
               {"name", rows::text(row, "name")}}},
             {"debit_amount", moneyJson(debit)},
             {"credit_amount", moneyJson(credit)},
             {"line_narration", rows::textOrNull(row, "line_narration")}});
    });
    // Also reached by a voucher without lines, whose totals are then 0.
    for (std::size_t i = 0; i < vouchers.size(); ++i) {
        vouchers[i]["total_debit"] = moneyJson(totals[i].first);
        vouchers[i]["total_credit"] = moneyJson(totals[i].second);
    }
}

// A new voucher's answer from what was written: the same as `loadVoucher` reads back.
Json writtenJson(const NewVoucher& voucher, const WrittenVoucher& written,
                 const Recorded& recorded) {
    // The fields here must be kept in step with voucherJson and attachLines, or a create would
    // answer in another shape than a later read.
    Json lines = Json::array();
    std::int64_t debits = 0;
    std::int64_t credits = 0;
    for (std::size_t i = 0; i < voucher.lines.size(); ++i) {
        const rules::VoucherLine& line = voucher.lines[i];
        // Needs `written` to hold the name of each ledger used and one line id per line, in the
        // order of voucher.lines; `at` throws if one is missing.
        const LedgerName& ledger = written.ledgers.at(line.ledgerId);
        debits += line.debit.kobo();
        credits += line.credit.kobo();
        lines.push_back(
            {{"id", written.lineIds.at(i)},
             {"line_no", static_cast<std::int64_t>(i + 1)},
             {"ledger_account_id", line.ledgerId},
             {"ledger_account",
              {{"id", line.ledgerId},
               {"code", ledger.code ? Json(*ledger.code) : Json(nullptr)},
               {"name", ledger.name}}},
             {"debit_amount", moneyJson(line.debit.kobo())},
             {"credit_amount", moneyJson(line.credit.kobo())},
             {"line_narration", line.narration.empty() ? Json(nullptr) : Json(line.narration)}});
    }
    // A voucher just made has neither reversed another nor been reversed, and both of its times
    // are the moment of writing.
    return {{"id", written.id},
            {"voucher_number", written.number},
            {"voucher_type", std::string(rules::typeName(voucher.type))},
            {"date", voucher.date.to_string()},
            {"narration", voucher.narration ? Json(*voucher.narration) : Json(nullptr)},
            {"status", voucher.posted ? "posted" : "draft"},
            {"is_auto_posted", voucher.autoPosted},
            {"source", voucher.source ? Json{{"kind", voucher.source->kind},
                                             {"id", voucher.source->id},
                                             {"label", voucher.source->label}}
                                      : Json(nullptr)},
            {"reverses", nullptr},
            {"reversed_by", nullptr},
            {"created_at", recorded.at},
            {"updated_at", recorded.at},
            {"lines", std::move(lines)},
            {"total_debit", moneyJson(debits)},
            {"total_credit", moneyJson(credits)}};
}

// Reads one voucher with its lines. A deleted voucher is not found, because voucherSelect leaves
// it out. The single row is held in an array since that is what attachLines works on.
Json loadVoucher(soci::session& sql, std::int64_t id) {
    SqlQuery query(voucherSelect() + " AND v.id = :id");
    query.bind(id);
    Json found = Json::array();
    query.each(sql, [&](const soci::row& row) { found.push_back(voucherJson(row)); });
    if (found.empty()) {
        throw domain::RecordNotFound("Voucher not found.");
    }
    attachLines(sql, found);
    return found.front();
}

// Turns the request body into a voucher that is ready to write. Errors are collected on the form
// so the user sees them together, and the optional values are dereferenced once throwIfInvalid has
// passed. The rules for the lines as a whole are checked last.
NewVoucher readVoucher(http::RequestContext& ctx) {
    FormReader form(formBody(ctx));
    NewVoucher voucher;
    const auto type =
        form.oneOf("voucher_type", {"payment", "receipt", "journal", "contra", "purchase", "sales"},
                   "The voucher type must be payment, receipt, journal, contra, purchase or sales");
    // Adds the "required" message just when the field has no error yet, so a wrong type does not
    // get two messages.
    if (!type && !form.failed("voucher_type")) {
        form.add("voucher_type", "The voucher type is required");
    }
    const auto date = form.date("date");
    if (!date && !form.failed("date")) {
        form.add("date", "The date is required");
    }
    voucher.narration = form.text("narration", 500);
    const auto status =
        form.oneOf("status", {"posted", "draft"}, "The status must be posted or draft");
    // Left out, the status means posted. This holds for edits too: a draft saved without a status
    // gets posted.
    voucher.posted = status.value_or("posted") == "posted";

    const Json& body = form.body();
    // Catches a missing list or one that is not an array. A short array goes on to checkLines.
    if (!body.contains("lines") || !body["lines"].is_array()) {
        form.add("lines", "A voucher needs at least two lines");
    } else if (body["lines"].size() > 500) {
        // 500 lines pass and 501 do not. An oversized list is turned away before its lines are
        // parsed one by one.
        form.add("lines", "A voucher may have at most 500 lines");
    } else {
        const Json& lines = body["lines"];
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Counts from 0, so an error on the second line's ledger is reported under
            // "lines.1.ledger_account_id".
            const std::string prefix = "lines." + std::to_string(i) + ".";
            if (!lines[i].is_object()) {
                form.add(prefix + "ledger_account_id", "Each line must be an object");
                continue;
            }
            // throwIfInvalid is called on `form` alone, so the errors of this reader have to reach
            // `form`; that is why it is built on it.
            FormReader line(form, lines[i], prefix);
            rules::VoucherLine parsed;
            const auto ledgerId = line.id("ledger_account_id", "Choose a ledger for this line",
                                          "Choose a ledger for this line");
            // The first letter tells the sides apart below: 'd' for debit, otherwise credit.
            for (const char* side : {"debit_amount", "credit_amount"}) {
                // A side left out, null or blank is 0.
                if (!line.filled(side)) {
                    continue;
                }
                const auto amount = line.roundedMoney(side, "");
                // Zero is accepted here and a negative amount is refused. An amount that could not
                // be read gives no value, and the side keeps its default.
                if (amount && amount->kobo() < 0) {
                    line.add(side, std::string("The ") + (side[0] == 'd' ? "debit" : "credit") +
                                       " may not be negative");
                } else if (amount) {
                    (side[0] == 'd' ? parsed.debit : parsed.credit) = *amount;
                }
            }
            parsed.narration = line.text("line_narration", 255).value_or("");
            // Looks at this line's own fields, so an error in one line does not stop the others
            // from being checked.
            const bool fine = !line.failed("ledger_account_id") && !line.failed("debit_amount") &&
                              !line.failed("credit_amount") && !line.failed("line_narration");
            if (!fine) {
                continue;
            }
            // Dereferenced on the strength of the check above: `line.id` has to mark the field as
            // failed whenever it gives no value.
            parsed.ledgerId = *ledgerId;
            voucher.lines.push_back(parsed);
        }
    }
    // Must come before the dereferences below. Lines with errors were left out of the voucher, so
    // going on would write an incomplete one.
    form.throwIfInvalid();
    // The result is not looked at, because oneOf has already limited the name to the accepted
    // types.
    rules::parseVoucherType(*type, voucher.type);
    voucher.date = *date;
    rules::checkLines(voucher.lines);
    return voucher;
}

// Who acts and when. Callers take it once per request, so the rows written and the answer carry
// the same time.
Recorded recordedBy(http::RequestContext& ctx) {
    return {ctx.user().id, ctx.nowText()};
}

// The shape kept in voucher_line_history. Rows stored earlier stay as they were written, so
// changed keys would leave two shapes in that table.
Json linesJson(const std::vector<rules::VoucherLine>& lines) {
    Json out = Json::array();
    for (const auto& line : lines) {
        out.push_back({{"ledger_account_id", line.ledgerId},
                       {"debit_amount", line.debit.to_string()},
                       {"credit_amount", line.credit.to_string()},
                       {"line_narration", line.narration}});
    }
    return out;
}

// Replaces a voucher's header and lines. It must run inside a transaction: it deletes the old
// lines before writing the new ones and changes the kept balances last, and a failure in between
// has to undo it all. The checks come before the first write.
void updateVoucher(soci::session& sql, std::int64_t id, const NewVoucher& changed,
                   const Recorded& recorded) {
    // Read with lockForUpdate before anything is decided. Two edits working from the same old
    // lines would otherwise each take them out of the kept balances.
    SqlQuery lock(
        "SELECT voucher_number, voucher_type, voucher_date, status, deleted_at, reverses_id,"
        " reversed_by_id FROM vouchers WHERE id = :id" +
        lockForUpdate(sql));
    lock.bind(id);
    std::optional<Json> stored;
    lock.each(sql, [&](const soci::row& row) {
        stored = Json{{"number", rows::text(row, "voucher_number")},
                      {"type", rows::text(row, "voucher_type")},
                      {"date", rows::text(row, "voucher_date")},
                      {"status", rows::text(row, "status")},
                      {"deleted", rows::optText(row, "deleted_at").has_value()},
                      {"reverses", rows::optInt(row, "reverses_id").has_value()},
                      {"reversed", rows::optInt(row, "reversed_by_id").has_value()}};
    });
    // An unknown id and a deleted voucher get the same answer.
    if (!stored || (*stored)["deleted"].get<bool>()) {
        throw domain::RecordNotFound("Voucher not found.");
    }
    const std::string number = (*stored)["number"];
    // Neither half of a reversal can be edited, as the two would then no longer cancel each other
    // out.
    if ((*stored)["reverses"].get<bool>()) {
        throw domain::ConflictingState("A reversal voucher cannot be edited.");
    }
    if ((*stored)["reversed"].get<bool>()) {
        throw domain::ConflictingState("Voucher " + number +
                                       " has been reversed and cannot be edited.");
    }
    // The status may stay as it is or go from draft to posted. The way back is closed because the
    // lines already count in the ledgers.
    const bool wasPosted = (*stored)["status"] == "posted";
    if (wasPosted && !changed.posted) {
        throw domain::ConflictingState(
            "A posted voucher cannot go back to draft; delete it instead, which reverses it.");
    }
    // A type change is open to drafts alone, since it also gives the voucher a new number.
    const bool typeChanged = (*stored)["type"] != std::string(rules::typeName(changed.type));
    if (typeChanged && wasPosted) {
        throw domain::InvalidInput("voucher_type",
                                   "The type of a posted voucher cannot be changed");
    }
    // Both dates are checked, because moving a voucher changes two periods. One moved from March
    // to April needs March open to leave it and April open to enter it.
    checkPeriodOpen(sql, (*stored)["date"].get<std::string>(), recorded);
    checkPeriodOpen(sql, changed.date.to_string(), recorded);
    checkLedgersUsable(sql, changed.lines);
    // Read before the DELETE below. The history row and the balance change both need the lines as
    // they were.
    const std::vector<rules::VoucherLine> previousLines = voucherLines(sql, id);
    // A draft has not touched the ledgers, so editing one leaves no history row.
    if (wasPosted) {
        // The lines the ledgers showed until now, kept for the audit trail.
        const Json previous = {{"voucher_number", number},
                               {"date", (*stored)["date"]},
                               {"lines", linesJson(previousLines)}};
        SqlQuery history(
            "INSERT INTO voucher_line_history (voucher_id, lines_json, replaced_by, replaced_at)"
            " VALUES (:v, :j, :b, :a)");
        history.bind(":v", id)
            .bind(":j", previous.dump())
            .bind(":b", recorded.by)
            .bind(":a", recorded.at)
            .run(sql);
    }
    // A draft that changes type takes a number of its new type (last, like any new number);
    // its old number stays used.
    const std::string newNumber = typeChanged ? provisionalNumber() : number;
    SqlQuery update(
        "UPDATE vouchers SET voucher_type = :t, voucher_number = :n, voucher_date = :d,"
        " narration = :r, status = :s, updated_at = :u WHERE id = :id");
    update.bind(":t", std::string(rules::typeName(changed.type)))
        .bind(":n", newNumber)
        .bind(":d", changed.date.to_string())
        .bind(":r", changed.narration)
        .bind(":s", std::string(changed.posted ? "posted" : "draft"))
        .bind(":u", recorded.at)
        .bind(":id", id)
        .run(sql);
    // The lines are replaced as a whole rather than compared, so their ids change with each edit,
    // even where the content is the same.
    SqlQuery drop("DELETE FROM voucher_lines WHERE voucher_id = :id");
    drop.bind(":id", id).run(sql);
    writeLines(sql, id, changed.date.to_string(), changed.lines);
    if (typeChanged) {
        numberVoucher(sql, id, changed.type);
    }
    // Old and new lines go in as one change. A posted voucher of 100 on 5 March, edited to 120 on
    // 2 April, takes 100 out of March and adds 120 to April. A draft that gets posted just adds,
    // and a draft that stays a draft changes nothing.
    BalanceChange kept;
    if (wasPosted) {
        kept.remove((*stored)["date"].get<std::string>(), previousLines);
    }
    if (changed.posted) {
        kept.add(changed.date.to_string(), changed.lines);
    }
    // Done inside the caller's transaction, so the balances and the lines they sum up are
    // committed or undone together.
    kept.apply(sql);
}

// Deletes a draft outright, or reverses a posted voucher and takes it out of the list.
// A document's own voucher (a finalized payslip's, say) is corrected through its document; only
// the superadmin removes one directly, with a reason the trail keeps.
bool deleteVoucher(soci::session& sql, std::int64_t id, const Recorded& recorded, bool superadmin,
                   const std::optional<std::string>& reason) {
    // Locked first, so that two deletes at once cannot both find the voucher undeleted and reverse
    // it twice.
    SqlQuery lock(
        "SELECT status, deleted_at, voucher_date, source_label, reverses_id FROM vouchers"
        " WHERE id = :id" +
        lockForUpdate(sql));
    lock.bind(id);
    // Stays empty when the id is unknown, which is told apart from a found row below.
    std::optional<std::string> status;
    std::optional<std::string> document;
    std::string date;
    bool deleted = false;
    lock.each(sql, [&](const soci::row& row) {
        status = rows::text(row, "status");
        date = rows::text(row, "voucher_date");
        // A reversal may carry a source label as well, but it is not treated as the document's own
        // voucher, so neither the superadmin nor the reason rule applies to it.
        if (!rows::optInt(row, "reverses_id")) {
            document = rows::optText(row, "source_label");
        }
        deleted = rows::optText(row, "deleted_at").has_value();
    });
    if (!status || deleted) {
        throw domain::RecordNotFound("Voucher not found.");
    }
    if (*status == "draft") {
        // A draft's date is held to the period rules too, although its lines were not in the
        // balances.
        checkPeriodOpen(sql, date, recorded);
        // The row and its lines stay in the tables; setting deleted_at is what hides them from the
        // list and from loadVoucher. No kept balance changes, as a draft was not counted.
        SqlQuery mark(
            "UPDATE vouchers SET deleted_at = :d, deleted_by = :b, updated_at = :u WHERE id = :id");
        mark.bind(":d", recorded.at)
            .bind(":b", recorded.by)
            .bind(":u", recorded.at)
            .bind(":id", id)
            .run(sql);
        // False means a draft was marked deleted, true that a posted voucher was reversed. The
        // route picks its message by this.
        return false;
    }
    // Asked before the reason is, so a user without the right is told to go to the document and
    // not to give a reason.
    if (document && !superadmin) {
        throw domain::ConflictingState("This voucher was posted by " + *document +
                                       "; correct it through its document (reopen or "
                                       "re-finalize it) rather than deleting it.");
    }
    if (document && !reason) {
        throw domain::InvalidInput("reason",
                                   "Deleting a document's voucher needs a reason, which is kept");
    }
    // For a document's voucher the check above makes sure a reason exists. For others a reason
    // given by the user is not passed on, and "deleted" is recorded.
    reverseVoucher(sql, id, document ? *reason : std::string("deleted"), true, recorded);
    return true;
}

// The filters build one `where` text that serves both the count and the page, so the total matches
// the rows. Values are bound by position: each filter must add its values in the order its
// placeholders appear in the text.
void registerList(http::ApiRouter& router) {
    router.get("/accounting/vouchers", domain::Right::Read, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const auto page = readPage(ctx, kVouchersPerPage);
        std::string where;
        std::vector<std::string> binds;
        if (const auto search = ctx.query("search")) {
            where +=
                " AND (LOWER(v.voucher_number) LIKE :q1 ESCAPE '!' OR LOWER(COALESCE(v.narration,"
                " '')) LIKE :q2 ESCAPE '!')";
            // Added twice, once for :q1 and once for :q2, since each placeholder takes its own
            // value.
            binds.push_back(containsPattern(*search));
            binds.push_back(containsPattern(*search));
        }
        if (const auto type = ctx.query("voucher_type")) {
            // Parsed just to check the name; the text from the request is then bound, not put into
            // the SQL.
            rules::VoucherType parsed{};
            if (!rules::parseVoucherType(*type, parsed)) {
                throw domain::InvalidInput("voucher_type", "Unknown voucher type");
            }
            where += " AND v.voucher_type = :t";
            binds.push_back(*type);
        }
        if (const auto status = ctx.query("status")) {
            if (*status != "posted" && *status != "draft") {
                throw domain::InvalidInput("status", "The status must be posted or draft");
            }
            where += " AND v.status = :s";
            binds.push_back(*status);
        }
        // 'f' gives ">=" and 't' gives "<=", so both days are included. Either may be left out,
        // and `from` comes first in the text and in the values.
        for (const char* bound : {"from", "to"}) {
            if (const auto date = queryDate(ctx, bound)) {
                where += std::string(" AND v.voucher_date ") + (bound[0] == 'f' ? ">=" : "<=") +
                         " :" + bound;
                binds.push_back(date->to_string());
            }
        }
        // Uses the alias v and repeats the deleted_at condition of voucherSelect by hand. If the
        // two drifted apart, the total would no longer fit the pages.
        SqlQuery count("SELECT COUNT(*) FROM vouchers v WHERE v.deleted_at IS NULL" + where);
        // The id comes last in the order to settle ties, so a voucher does not slip between two
        // pages.
        SqlQuery query(voucherSelect() + where +
                       " ORDER BY v.voucher_date DESC, v.voucher_number DESC, v.id DESC"
                       " LIMIT :limit OFFSET :offset");
        for (const auto& value : binds) {
            count.bind(value);
            query.bind(value);
        }
        // The count has no LIMIT or OFFSET, so these two values go to the page query alone, after
        // the shared ones.
        query.bind(page.perPage).bind(page.offset());
        Json vouchers = Json::array();
        query.each(sql, [&](const soci::row& row) { vouchers.push_back(voucherJson(row)); });
        attachLines(sql, vouchers);
        return http::Reply::ok(http::pageObject(std::move(vouchers), count.scalar(sql), page));
    });
    router.get("/accounting/vouchers/:id", domain::Right::Read, [](http::RequestContext& ctx) {
        return http::Reply::ok(loadVoucher(ctx.db(), ctx.idParam()));
    });
}

void registerChanges(http::ApiRouter& router) {
    // The form is read before the transaction opens, so a refused form does not start one. The
    // answer is built after the transaction has ended, from what writeVoucher gave back.
    router.post("/accounting/vouchers", domain::Right::Everyday, [](http::RequestContext& ctx) {
        const NewVoucher voucher = readVoucher(ctx);
        auto& sql = ctx.db();
        const Recorded recorded = recordedBy(ctx);
        WrittenVoucher written;
        inTransaction(sql, [&] { written = writeVoucher(sql, voucher, recorded); });
        return http::Reply::created(writtenJson(voucher, written, recorded), "Voucher created");
    });
    router.put("/accounting/vouchers/:id", domain::Right::Everyday, [](http::RequestContext& ctx) {
        const std::int64_t id = ctx.idParam();
        const NewVoucher voucher = readVoucher(ctx);
        auto& sql = ctx.db();
        inTransaction(sql, [&] { updateVoucher(sql, id, voucher, recordedBy(ctx)); });
        // Read back after the transaction, because updateVoucher returns nothing and the voucher's
        // final number and creation time are not known here.
        return http::Reply::ok(loadVoucher(sql, id), "Voucher updated");
    });
    router.del("/accounting/vouchers/:id", domain::Right::Everyday, [](http::RequestContext& ctx) {
        const std::int64_t id = ctx.idParam();
        auto& sql = ctx.db();
        bool reversed = false;
        // The reason may come in the query or in the body; one in the body takes precedence.
        std::optional<std::string> reason = ctx.query("reason");
        // A DELETE often has no body, so an empty one is not read as a form. With a body, the
        // reason is limited to 500 characters and errors are thrown before the transaction starts.
        if (!ctx.request()->body().empty()) {
            FormReader form(ctx.body());
            if (auto given = form.text("reason", 500)) {
                reason = given;
            }
            form.throwIfInvalid();
        }
        inTransaction(sql, [&] {
            reversed = deleteVoucher(sql, id, recordedBy(ctx), ctx.user().isSuperadmin(), reason);
        });
        return http::Reply::message(reversed ? "Voucher reversed & deleted" : "Voucher deleted");
    });
}

}  // namespace

// The routes that list and show need the Read right; those that create, edit or delete need
// Everyday.
void registerVoucherRoutes(http::ApiRouter& router) {
    registerList(router);
    registerChanges(router);
}

}  // namespace fleet::api::books
