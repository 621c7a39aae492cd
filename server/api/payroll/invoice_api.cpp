/*
 * Serves payroll invoices from draft to finalized, with their lines and the voucher posted for
 * them. A request body is read into a draft and checked in full before a transaction opens; header
 * and lines are then written together. Editing, deleting and finalizing first lock the stored
 * header and test its status under that lock, so the decision rests on the current state.
 * Finalizing works from the stored lines, posts the voucher and then marks the invoice. Write
 * routes that answer with an invoice load it again afterwards, so the reply shows what was stored.
 */
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/api/books/posting.h"
#include "server/api/payroll/payroll_resources.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/paging.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/books/posting_plan.h"
#include "server/domain/errors.h"
#include "server/domain/payroll/draft_rules.h"
#include "server/domain/payroll/payslip_class.h"
#include "server/domain/payroll/payslip_figures.h"
#include "server/http/page.h"

namespace fleet::api::payroll {

namespace rules = fleet::domain::payroll;
namespace books = fleet::domain::books;
using brenmoor::common::Date;
using brenmoor::common::Money;

namespace {

constexpr std::int64_t kInvoicesPerPage = 50;
// The refusal message in readInvoice spells this number out, so both must change together.
constexpr std::size_t kMaxLines = 200;

// The text ends in a WHERE over live invoices, so callers add conditions with AND. The voucher is
// looked up by source kind and id, leaving out reversals and deleted vouchers; MAX keeps the
// subquery to one value, which is null when no voucher matches.
const std::string& invoiceSelect() {
    static const std::string select =
        "SELECT i.id, i.invoice_number, i.invoice_date, i.title, i.recipient_name,"
        " i.recipient_address, i.notes, i.status, i.total_amount, i.created_at, i.updated_at,"
        " i.finalized_at, f.name AS finalized_by_name,"
        " (SELECT MAX(v.voucher_number) FROM vouchers v WHERE v.source_kind = 'invoice'"
        "  AND v.source_id = i.id AND v.reverses_id IS NULL AND v.deleted_at IS NULL)"
        "  AS voucher_number"
        " FROM invoices i LEFT JOIN users f ON f.id = i.finalized_by WHERE i.deleted_at IS NULL";
    return select;
}

// The lines start as an empty list because they live in another table; attachLines fills them
// afterwards, and an invoice without lines keeps the empty list.
Json invoiceJson(const soci::row& row) {
    return {{"id", rows::toInt(row, "id")},
            {"invoice_number", rows::text(row, "invoice_number")},
            {"date", rows::text(row, "invoice_date")},
            {"title", rows::text(row, "title")},
            {"recipient_name", rows::textOrNull(row, "recipient_name")},
            {"recipient_address", rows::textOrNull(row, "recipient_address")},
            {"notes", rows::textOrNull(row, "notes")},
            {"status", rows::text(row, "status")},
            {"lines", Json::array()},
            {"total_amount", moneyJson(rows::toInt(row, "total_amount"))},
            {"voucher_number", rows::textOrNull(row, "voucher_number")},
            {"finalized_at", rows::textOrNull(row, "finalized_at")},
            {"finalized_by", rows::textOrNull(row, "finalized_by_name")},
            {"created_at", rows::text(row, "created_at")},
            {"updated_at", rows::text(row, "updated_at")}};
}

// Fills `lines` of each invoice of `invoices` in one query.
void attachLines(soci::session& sql, Json& invoices) {
    // An empty page would otherwise produce "IN ()", which PostgreSQL rejects.
    if (invoices.empty()) {
        return;
    }
    // One numbered placeholder is made per invoice, so three invoices give ":i0, :i1, :i2". The
    // ids are bound below in the same order.
    std::string placeholders;
    for (std::size_t i = 0; i < invoices.size(); ++i) {
        placeholders += (i == 0 ? ":i" : ", :i") + std::to_string(i);
    }
    SqlQuery query(
        "SELECT invoice_id, line_no, quantity_milli, description, unit_price, amount"
        " FROM invoice_lines WHERE invoice_id IN (" +
        placeholders + ") ORDER BY invoice_id, line_no");
    // Maps an invoice id to its position in the array, so each line row finds its invoice without
    // a search.
    std::map<std::int64_t, std::size_t> at;
    for (std::size_t i = 0; i < invoices.size(); ++i) {
        const auto id = invoices[i]["id"].get<std::int64_t>();
        at[id] = i;
        query.bind(id);
    }
    query.each(sql, [&](const soci::row& row) {
        // The lookup cannot miss, since the query asks only for ids put in the map. Rows come
        // sorted by line_no, so appending keeps the lines in order.
        invoices[at.at(rows::toInt(row, "invoice_id"))]["lines"].push_back(
            {{"line_no", rows::toInt(row, "line_no")},
             {"quantity", decimalJson(rows::toInt(row, "quantity_milli"))},
             {"description", rows::text(row, "description")},
             {"unit_price", moneyJson(rows::toInt(row, "unit_price"))},
             {"amount", moneyJson(rows::toInt(row, "amount"))}});
    });
}

// The single invoice is held in an array so that attachLines can serve both this and the list.
Json loadInvoice(soci::session& sql, std::int64_t id) {
    SqlQuery query(invoiceSelect() + " AND i.id = :id");
    query.bind(id);
    Json found = Json::array();
    query.each(sql, [&](const soci::row& row) { found.push_back(invoiceJson(row)); });
    if (found.empty()) {
        throw domain::RecordNotFound("Invoice not found.");
    }
    attachLines(sql, found);
    return found.front();
}

// Messages are gathered over the whole form and thrown once near the end, so a user sees all the
// problems together. Nothing here touches the database.
InvoiceDraft readInvoice(http::RequestContext& ctx) {
    const Json& body = formBody(ctx);
    FormReader form(body);
    InvoiceDraft out;
    const auto date = form.date("date");
    // A malformed date has already left its own message, so the "required" one is added only when
    // no date was given.
    if (!date && !form.failed("date")) {
        form.add("date", "The date is required");
    }
    // Kept as typed; only a title of blanks alone is refused.
    if (!body.contains("title") || !body["title"].is_string()) {
        form.add("title", "Title is required");
    } else {
        // The cleaned copy serves only to find problems and blank titles. The length is measured
        // on the text as typed, because that is what is stored.
        out.title = body["title"].get<std::string>();
        const CleanText clean = cleanText(out.title, TextShape::SingleLine);
        if (!clean.problem.empty()) {
            form.add("title", clean.problem);
        } else if (clean.text.empty()) {
            form.add("title", "Title is required");
        } else if (characterCount(out.title) > 255) {
            form.add("title", "The title may have at most 255 characters");
        }
    }
    out.recipientName = form.text("recipient_name", 255);
    out.recipientAddress = form.text("recipient_address", 500, TextShape::MultiLine);
    out.notes = form.text("notes", 2000, TextShape::MultiLine);
    // A missing or null list is accepted and gives an invoice with no lines; whether such a draft
    // may be finalized is decided later by finalizeProblem.
    const Json* items = body.contains("line_items") ? &body["line_items"] : nullptr;
    if (items != nullptr && !items->is_null() && !items->is_array()) {
        form.add("line_items", "The line items must be a list");
    } else if (items != nullptr && items->is_array() && items->size() > kMaxLines) {
        // An overlong list is refused as a whole, before any line is read.
        form.add("line_items", "An invoice may have at most 200 lines");
    } else if (items != nullptr && items->is_array()) {
        for (std::size_t i = 0; i < items->size(); ++i) {
            // The index counts from 0, so a bad price on the third line is reported under
            // "line_items.2.unit_price".
            const std::string prefix = "line_items." + std::to_string(i) + ".";
            const Json& item = (*items)[i];
            if (!item.is_object()) {
                form.add(prefix + "description", "Each line must be an object");
                // The remaining lines are still checked, so their messages appear in the same
                // answer.
                continue;
            }
            InvoiceDraftLine line;
            FormReader fields(form, item, prefix);
            line.description =
                fields.requiredText("description", "All line items must have a description", 500);
            // A quantity left out or blank is 0.
            if (fields.filled("quantity")) {
                if (auto quantity = fields.decimal("quantity", "The quantity must be a number")) {
                    line.quantity = *quantity;
                }
            }
            line.unitPrice = moneyMember(fields, "unit_price");
            out.lines.push_back(std::move(line));
        }
    }
    // A missing or malformed date has left a message by now, so past this call the date is known
    // to be set.
    form.throwIfInvalid();
    out.date = *date;
    return out;
}

// Sums the same lineAmount that writeLines stores for each line, so the header total equals the
// sum of the stored amounts. Change the two together.
Money totalOf(const InvoiceDraft& body) {
    Money total;
    for (const InvoiceDraftLine& line : body.lines) {
        total += rules::lineAmount(line.quantity, line.unitPrice);
    }
    return total;
}

// Replaces the full set of lines instead of comparing old with new; for a new invoice the delete
// finds nothing. It opens no transaction, so the caller must hold one, or a failure midway would
// lose lines.
void writeLines(soci::session& sql, std::int64_t id, const InvoiceDraft& body) {
    SqlQuery drop("DELETE FROM invoice_lines WHERE invoice_id = :id");
    drop.bind(":id", id).run(sql);
    long long lineNo = 0;
    for (const InvoiceDraftLine& line : body.lines) {
        SqlQuery insert(
            "INSERT INTO invoice_lines (invoice_id, line_no, quantity_milli, description,"
            " unit_price, amount) VALUES (:i, :n, :q, :d, :p, :a)");
        // Lines are numbered from 1 in the order sent, whatever was stored before. Quantities are
        // kept in thousandths and prices in kobo: 2.5 units at 100.00 are stored as 2500 and
        // 10000.
        insert.bind(":i", id)
            .bind(":n", ++lineNo)
            .bind(":q", line.quantity.thousandths())
            .bind(":d", line.description)
            .bind(":p", line.unitPrice.kobo())
            .bind(":a", rules::lineAmount(line.quantity, line.unitPrice).kobo())
            .run(sql);
    }
}

// One transaction covers the header and its lines, so a failure on any line leaves no partial
// invoice.
std::int64_t createInvoice(http::RequestContext& ctx, const InvoiceDraft& body) {
    auto& sql = ctx.db();
    std::int64_t id = 0;
    inTransaction(sql, [&] { id = insertInvoice(sql, body, {ctx.user().id, ctx.nowText()}); });
    return id;
}

// What is needed of a stored invoice to judge an action on it and to post it.
struct InvoiceHead {
    std::string number;
    std::string status;
    std::string date;
    std::string title;
    Money total;
};

// Call this inside a transaction, since the row lock ends with it. On PostgreSQL a second request
// for the same invoice waits here and then reads the status the first one left, so two requests
// cannot both finalize one draft.
InvoiceHead lockInvoice(soci::session& sql, std::int64_t id) {
    SqlQuery lock(
        "SELECT invoice_number, status, invoice_date, title, total_amount FROM invoices"
        " WHERE id = :id AND deleted_at IS NULL" +
        lockForUpdate(sql));
    lock.bind(id);
    std::optional<InvoiceHead> head;
    lock.each(sql, [&](const soci::row& row) {
        head = InvoiceHead{rows::text(row, "invoice_number"), rows::text(row, "status"),
                           rows::text(row, "invoice_date"), rows::text(row, "title"),
                           Money::from_kobo(rows::toInt(row, "total_amount"))};
    });
    if (!head) {
        throw domain::RecordNotFound("Invoice not found.");
    }
    return *head;
}

void updateInvoice(http::RequestContext& ctx, std::int64_t id, const InvoiceDraft& body) {
    auto& sql = ctx.db();
    inTransaction(sql, [&] {
        const InvoiceHead head = lockInvoice(sql, id);
        // The return value is not used, so a refusal has to come as an exception, which leaves the
        // transaction before anything is written.
        rules::checkDraftAction("invoice", head.number, head.status, rules::DraftAction::Edit);
        // The number stays that of the year it was created in, whatever the date becomes.
        SqlQuery update(
            "UPDATE invoices SET invoice_date = :d, title = :t, recipient_name = :rn,"
            " recipient_address = :ra, notes = :no, total_amount = :tot, updated_at = :u"
            " WHERE id = :id");
        update.bind(":d", body.date.to_string())
            .bind(":t", body.title)
            .bind(":rn", body.recipientName)
            .bind(":ra", body.recipientAddress)
            .bind(":no", body.notes)
            .bind(":tot", totalOf(body).kobo())
            .bind(":u", ctx.nowText())
            .bind(":id", id)
            .run(sql);
        // Runs in the same transaction as the header update, so the new total is never stored
        // beside the old lines.
        writeLines(sql, id, body);
    });
}

// finalizeStoredInvoice opens no transaction of its own; this wrapper supplies it, along with the
// user and time to record.
void finalizeInvoice(http::RequestContext& ctx, std::int64_t id) {
    auto& sql = ctx.db();
    inTransaction(sql, [&] { finalizeStoredInvoice(sql, id, {ctx.user().id, ctx.nowText()}); });
}

// The invoice is only marked as deleted. Its lines stay in their table, and the queries here leave
// the marked header out.
void deleteInvoice(http::RequestContext& ctx, std::int64_t id) {
    auto& sql = ctx.db();
    inTransaction(sql, [&] {
        const InvoiceHead head = lockInvoice(sql, id);
        rules::checkDraftAction("invoice", head.number, head.status, rules::DraftAction::Delete);
        SqlQuery mark(
            "UPDATE invoices SET deleted_at = :d, deleted_by = :b, updated_at = :u WHERE id = :id");
        mark.bind(":d", ctx.nowText())
            .bind(":b", ctx.user().id)
            .bind(":u", ctx.nowText())
            .bind(":id", id)
            .run(sql);
    });
}

http::Reply listInvoices(http::RequestContext& ctx) {
    auto& sql = ctx.db();
    const auto page = readPage(ctx, kInvoicesPerPage);
    const auto status = ctx.query("status");
    std::string where;
    if (status) {
        if (*status != "draft" && *status != "finalized") {
            throw domain::InvalidInput("status", "The status must be draft or finalized");
        }
        where = " AND i.status = :s";
    }
    // The same condition goes into the count and the page query, so the total matches the filtered
    // list.
    SqlQuery count("SELECT COUNT(*) FROM invoices i WHERE i.deleted_at IS NULL" + where);
    SqlQuery query(invoiceSelect() + where +
                   " ORDER BY i.invoice_date DESC, i.invoice_number DESC, i.id DESC"
                   " LIMIT :limit OFFSET :offset");
    // Values without a name are bound in placeholder order, so the status has to come before the
    // limit and offset.
    if (status) {
        count.bind(*status);
        query.bind(*status);
    }
    query.bind(page.perPage).bind(page.offset());
    Json invoices = Json::array();
    query.each(sql, [&](const soci::row& row) { invoices.push_back(invoiceJson(row)); });
    attachLines(sql, invoices);
    return http::Reply::ok(http::pageObject(std::move(invoices), count.scalar(sql), page));
}

}  // namespace

// Callable from outside this unit, with the user and time passed in instead of a request. The
// caller must hold the transaction that keeps number, header and lines together.
std::int64_t insertInvoice(soci::session& sql, const InvoiceDraft& body,
                           const fleet::api::books::Recorded& recorded) {
    // The sequence follows the year of the invoice date, not of today: an invoice dated 2024-12-31
    // and entered in January 2025 takes its number from the 2024 sequence.
    const std::string number = rules::invoiceNumber(
        body.date.year(), takeNextNumber(sql, rules::invoiceSequence(body.date.year())));
    SqlQuery insert(
        "INSERT INTO invoices (invoice_number, invoice_date, title, recipient_name,"
        " recipient_address, notes, status, total_amount, created_by, created_at, updated_at)"
        " VALUES (:n, :d, :t, :rn, :ra, :no, 'draft', :tot, :b, :c, :u) RETURNING id");
    insert.bind(":n", number)
        .bind(":d", body.date.to_string())
        .bind(":t", body.title)
        .bind(":rn", body.recipientName)
        .bind(":ra", body.recipientAddress)
        .bind(":no", body.notes)
        .bind(":tot", totalOf(body).kobo())
        .bind(":b", recorded.by)
        .bind(":c", recorded.at)
        .bind(":u", recorded.at);
    // The lines refer to the invoice by id, so the header has to be inserted first.
    const std::int64_t id = insert.scalar(sql);
    writeLines(sql, id, body);
    return id;
}

// Needs the caller's transaction. The order matters: lock and check the draft, read its lines,
// refuse what cannot be finalized, post the voucher, and mark the invoice last.
void finalizeStoredInvoice(soci::session& sql, std::int64_t id,
                           const fleet::api::books::Recorded& recorded) {
    const InvoiceHead head = lockInvoice(sql, id);
    rules::checkDraftAction("invoice", head.number, head.status, rules::DraftAction::Finalize);
    // The amounts are read back as stored, not worked out again from quantity and price, so the
    // voucher carries the figures the invoice shows.
    std::vector<books::InvoiceLineAmount> lines;
    SqlQuery query(
        "SELECT description, amount FROM invoice_lines WHERE invoice_id = :id"
        " ORDER BY line_no");
    query.bind(":id", id);
    query.each(sql, [&](const soci::row& row) {
        lines.push_back(
            {rows::text(row, "description"), Money::from_kobo(rows::toInt(row, "amount"))});
    });
    // An empty text means the invoice may be finalized. A problem concerns the invoice as a whole,
    // so it is thrown with no field messages.
    const std::string problem = rules::finalizeProblem(lines.size(), head.total);
    if (!problem.empty()) {
        throw domain::InvalidInput(domain::InvalidInput::FieldMessages{}, problem);
    }
    // Only the date part is taken, so a stored "2024-03-15 00:00:00" is read as 2024-03-15. The
    // voucher is posted on the invoice's date, not on the day of finalizing.
    const auto date = Date::parse(head.date.substr(0, 10));
    // The kind "invoice" and the id are what invoiceSelect searches vouchers by; changing either
    // here would leave voucher_number empty in the answers.
    fleet::api::books::postPlan(
        sql, books::invoicePlan(lines, rules::invoiceNarration(head.number, head.title)), *date,
        {"invoice", id, head.number}, "this invoice", recorded);
    // Marking shares the transaction with the posting, so a failure in either leaves the invoice a
    // draft without a voucher.
    markFinalized(sql, "invoices", id, recorded);
}

void registerInvoiceRoutes(http::ApiRouter& router) {
    router.get("/payroll/invoices", domain::Right::Read, listInvoices);
    router.get("/payroll/invoices/:id", domain::Right::Read, [](http::RequestContext& ctx) {
        return http::Reply::ok(loadInvoice(ctx.db(), ctx.idParam()));
    });
    router.post("/payroll/invoices", domain::Right::Everyday, [](http::RequestContext& ctx) {
        const InvoiceDraft body = readInvoice(ctx);
        const std::int64_t id = createInvoice(ctx, body);
        return http::Reply::created(loadInvoice(ctx.db(), id), "Invoice created");
    });
    router.put("/payroll/invoices/:id", domain::Right::Everyday, [](http::RequestContext& ctx) {
        const std::int64_t id = ctx.idParam();
        // The body is checked before the invoice is looked up, so a bad form sent for an unknown
        // id is answered with the form's messages.
        const InvoiceDraft body = readInvoice(ctx);
        updateInvoice(ctx, id, body);
        return http::Reply::ok(loadInvoice(ctx.db(), id), "Invoice updated");
    });
    // No body is read: finalizing uses only what is stored, so edits must be saved first.
    router.post("/payroll/invoices/:id/finalize", domain::Right::Everyday,
                [](http::RequestContext& ctx) {
                    const std::int64_t id = ctx.idParam();
                    finalizeInvoice(ctx, id);
                    return http::Reply::ok(loadInvoice(ctx.db(), id), "Invoice finalized");
                });
    router.del("/payroll/invoices/:id", domain::Right::Delete, [](http::RequestContext& ctx) {
        deleteInvoice(ctx, ctx.idParam());
        return http::Reply::message("Invoice deleted");
    });
}

}  // namespace fleet::api::payroll
