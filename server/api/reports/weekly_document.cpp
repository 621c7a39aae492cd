/*
 * Reads and writes weekly documents, each a row with its figures as JSON text and its lines in a
 * second table. A save takes several calls: lockDocument finds or makes the row and holds it,
 * refuseRemovedLines compares stored lines with new ones, and storeDocument overwrites figures and
 * lines. The caller has to open one transaction around them, since a row lock ends with its
 * transaction and the store runs several statements. Document reads share one column list and one
 * row reader, and small helpers at the end turn form fields and stored figures into money, lists
 * and JSON.
 */
#include "server/api/reports/weekly_document.h"

#include <algorithm>

#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/errors.h"

namespace fleet::api::reports {

using brenmoor::common::IsoWeek;

namespace {

// The LEFT JOINs keep a document that has no saver or finalizer yet. Column names and aliases must
// match those in readDocument, and each query appends its own WHERE on d.
const char* const kDocumentColumns =
    "SELECT d.id, d.year, d.week, d.section, d.status, d.figures, d.saved_at, d.finalized_at,"
    " s.name AS saver_name, f.name AS finalizer_name FROM weekly_documents d"
    " LEFT JOIN users s ON s.id = d.saved_by LEFT JOIN users f ON f.id = d.finalized_by";

StoredDocument readDocument(const soci::row& row) {
    StoredDocument doc;
    doc.id = rows::toInt(row, "id");
    doc.week = {int(rows::toInt(row, "year")), int(rows::toInt(row, "week"))};
    doc.section = rows::text(row, "section");
    doc.status = rows::text(row, "status");
    // With exceptions off, text that does not parse gives a discarded value instead of a throw.
    // That is not an object either, so it becomes {} and storedMoney then gives 0 for its figures.
    doc.figures = Json::parse(rows::text(row, "figures"), nullptr, false);
    if (!doc.figures.is_object()) {
        doc.figures = Json::object();
    }
    doc.savedAt = rows::optText(row, "saved_at");
    doc.finalizedAt = rows::optText(row, "finalized_at");
    doc.savedBy = rows::optText(row, "saver_name");
    doc.finalizedBy = rows::optText(row, "finalizer_name");
    return doc;
}

std::vector<StoredDocument> readAll(soci::session& sql, const SqlQuery& query) {
    std::vector<StoredDocument> docs;
    query.each(sql, [&](const soci::row& row) { docs.push_back(readDocument(row)); });
    return docs;
}

// std::int64_t is long on 64-bit Linux, a type apart from long long, so the optional is rebuilt;
// an absent id stays absent.
std::optional<long long> optId(const std::optional<std::int64_t>& id) {
    return id ? std::optional<long long>(*id) : std::nullopt;
}

}  // namespace

std::optional<StoredDocument> findDocument(soci::session& sql, const DocumentKey& key, bool lock) {
    if (lock) {
        // Row locks do not reach across the joins on PostgreSQL: lock the row alone first.
        SqlQuery locked(
            "SELECT id FROM weekly_documents WHERE kind = :k AND year = :y AND"
            " week = :w AND section = :s" +
            lockForUpdate(sql));
        // Just the lock is wanted, hence the empty callback. It comes before the read below, so
        // that the read follows any wait for another writer. When no row matches, nothing is
        // locked.
        locked.bind(key.kind)
            .bind(key.week.year)
            .bind(key.week.week)
            .bind(key.section)
            .each(sql, [](const soci::row&) {});
    }
    SqlQuery query(std::string(kDocumentColumns) +
                   " WHERE d.kind = :k AND d.year = :y AND d.week = :w AND d.section = :s");
    query.bind(key.kind).bind(key.week.year).bind(key.week.week).bind(key.section);
    auto docs = readAll(sql, query);
    if (docs.empty()) {
        return std::nullopt;
    }
    return docs.front();
}

StoredDocument lockDocument(soci::session& sql, const DocumentKey& key, const std::string& now) {
    // A competing first writer makes the row too: the later one finds it and waits on its lock.
    SqlQuery make(
        "INSERT INTO weekly_documents (kind, year, week, section, status, figures, created_at,"
        " updated_at) VALUES (:k, :y, :w, :s, 'draft', '{}', :c, :u)"
        " ON CONFLICT (kind, year, week, section) DO NOTHING");
    make.bind(key.kind)
        .bind(key.week.year)
        .bind(key.week.week)
        .bind(key.section)
        .bind(now)
        .bind(now)
        .run(sql);
    // The row exists by now, made here or earlier, so the result is dereferenced without a check.
    return *findDocument(sql, key, true);
}

// The status is not looked at here, so a caller has to turn away a finalized document before this
// call.
void storeDocument(soci::session& sql, std::int64_t id, const Json& figures,
                   const std::vector<DocumentLine>& lines, const books::Recorded& recorded) {
    SqlQuery update(
        "UPDATE weekly_documents SET figures = :f, saved_by = :b, saved_at = :a, updated_at = :u"
        " WHERE id = :id");
    update.bind(figures.dump())
        .bind(optId(recorded.by))
        .bind(recorded.at)
        .bind(recorded.at)
        .bind(id)
        .run(sql);
    SqlQuery forget("DELETE FROM weekly_document_lines WHERE document_id = :id");
    forget.bind(id).run(sql);
    // The old lines are already deleted, so an empty list clears them; going on would leave an
    // INSERT with nothing after VALUES.
    if (lines.empty()) {
        return;
    }
    SqlQuery insert(
        "INSERT INTO weekly_document_lines (document_id, line_kind, category, name, amount,"
        " kt_amount, fnv_amount, expected, actual, is_auto, ref_id, sort_order) VALUES ");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const DocumentLine& l = lines[i];
        const std::string n = std::to_string(i);
        std::string row = i == 0 ? "(" : ", (";
        // The index makes the placeholders of each row unique: the first row reads (:d0, :lk0 and
        // so on to :so0), the second starts at :d1. The twelve names, the columns above and the
        // binds below must keep the same order.
        for (const char* name :
             {"d", "lk", "c", "n", "a", "kt", "fv", "e", "ac", "au", "r", "so"}) {
            row.append(row.back() == '(' ? ":" : ", :").append(name).append(n);
        }
        insert.append(row + ")");
        insert.bind(id)
            .bind(l.lineKind)
            .bind(l.category)
            .bind(l.name)
            .bind(l.amount)
            .bind(l.ktAmount)
            .bind(l.fnvAmount)
            .bind(l.expected)
            .bind(l.actual)
            .bind(l.isAuto ? 1 : 0)
            .bind(optId(l.refId))
            .bind(l.sortOrder);
    }
    insert.run(sql);
}

// Lines match by kind, category and name, so a changed amount passes but a renamed line counts as
// removed. Who is saving is not known here: the caller decides whether the rule applies, and must
// ask before storeDocument deletes the stored lines.
void refuseRemovedLines(const std::vector<DocumentLine>& stored,
                        const std::vector<DocumentLine>& next,
                        const std::vector<std::string>& lineKinds) {
    std::vector<bool> used(next.size(), false);
    for (const DocumentLine& line : stored) {
        if (std::find(lineKinds.begin(), lineKinds.end(), line.lineKind) == lineKinds.end()) {
            continue;
        }
        bool kept = false;
        for (std::size_t i = 0; i < next.size() && !kept; ++i) {
            // A new line answers for one stored line at most. With two stored lines alike and just
            // one in the new list, the first takes it and the second is refused.
            if (!used[i] && next[i].lineKind == line.lineKind &&
                next[i].category == line.category && next[i].name == line.name) {
                used[i] = kept = true;
            }
        }
        if (!kept) {
            throw domain::NotAllowed("Only a superadmin can remove a line of a saved report (" +
                                     line.name + ")");
        }
    }
}

// Figures, lines and the saver stay as last stored; the status and its stamps change.
void markFinalized(soci::session& sql, std::int64_t id, const books::Recorded& recorded) {
    SqlQuery mark(
        "UPDATE weekly_documents SET status = 'finalized', finalized_by = :b, finalized_at = :a,"
        " updated_at = :u WHERE id = :id");
    mark.bind(optId(recorded.by)).bind(recorded.at).bind(recorded.at).bind(id).run(sql);
}

std::vector<DocumentLine> documentLines(soci::session& sql, std::int64_t id) {
    std::vector<DocumentLine> lines;
    SqlQuery query(
        "SELECT id, line_kind, category, name, amount, kt_amount, fnv_amount, expected, actual,"
        " is_auto, ref_id, sort_order FROM weekly_document_lines WHERE document_id = :id"
        " ORDER BY sort_order, id");
    query.bind(id).each(sql, [&](const soci::row& row) {
        DocumentLine l;
        l.id = rows::toInt(row, "id");
        l.lineKind = rows::text(row, "line_kind");
        l.category = rows::text(row, "category");
        l.name = rows::text(row, "name");
        l.amount = rows::toInt(row, "amount");
        l.ktAmount = rows::toInt(row, "kt_amount");
        l.fnvAmount = rows::toInt(row, "fnv_amount");
        l.expected = rows::toInt(row, "expected");
        l.actual = rows::toInt(row, "actual");
        l.isAuto = rows::toInt(row, "is_auto") != 0;
        l.refId = rows::optInt(row, "ref_id");
        l.sortOrder = int(rows::toInt(row, "sort_order"));
        lines.push_back(std::move(l));
    });
    return lines;
}

std::vector<StoredDocument> documentsOf(soci::session& sql, const std::string& kind) {
    SqlQuery query(std::string(kDocumentColumns) +
                   " WHERE d.kind = :k ORDER BY d.year DESC, d.week DESC, d.section");
    query.bind(kind);
    return readAll(sql, query);
}

std::vector<StoredDocument> documentsBetween(soci::session& sql, const std::string& kind,
                                             const std::string& section, int year, int from,
                                             int to) {
    // Both end weeks count. One year is compared, so a span over New Year takes two calls.
    SqlQuery query(std::string(kDocumentColumns) +
                   " WHERE d.kind = :k AND d.section = :s AND d.year = :y AND d.week BETWEEN :f"
                   " AND :t ORDER BY d.week");
    query.bind(kind).bind(section).bind(year).bind(from).bind(to);
    return readAll(sql, query);
}

std::optional<StoredDocument> latestBefore(soci::session& sql, const std::string& kind,
                                           IsoWeek week) {
    // Year decides before week: ahead of week 1 of 2026, week 52 of 2025 qualifies by its year
    // although 52 is greater than 1. The year is bound twice, for :y and :y2.
    SqlQuery query(std::string(kDocumentColumns) +
                   " WHERE d.kind = :k AND (d.year < :y OR (d.year = :y2 AND d.week < :w))"
                   " ORDER BY d.year DESC, d.week DESC LIMIT 1");
    query.bind(kind).bind(week.year).bind(week.year).bind(week.week);
    auto docs = readAll(sql, query);
    if (docs.empty()) {
        return std::nullopt;
    }
    return docs.front();
}

std::vector<NameUse> lineNames(soci::session& sql, const std::vector<std::string>& lineKinds,
                               const std::string& q, int limit) {
    SqlQuery query(
        "SELECT MIN(id) AS id, name, COUNT(*) AS uses FROM weekly_document_lines"
        " WHERE line_kind IN (");
    // Builds :k0, :k1 and so on, bound before :q and :l as they stand in the text. At least one
    // kind is needed, as PostgreSQL rejects an empty IN ().
    for (std::size_t i = 0; i < lineKinds.size(); ++i) {
        query.append((i == 0 ? ":k" : ", :k") + std::to_string(i));
        query.bind(lineKinds[i]);
    }
    // Names are grouped as stored, not lower-cased, and equal counts go by name.
    query.append(
        ") AND name <> '' AND LOWER(name) LIKE :q ESCAPE '!'"
        " GROUP BY name ORDER BY uses DESC, name LIMIT :l");
    query.bind(containsPattern(q)).bind(limit);
    std::vector<NameUse> names;
    query.each(sql, [&](const soci::row& row) {
        names.push_back(
            {rows::toInt(row, "id"), rows::text(row, "name"), rows::toInt(row, "uses")});
    });
    return names;
}

brenmoor::common::Money amountOf(FormReader& form, const std::string& field) {
    if (!form.filled(field)) {
        return {};
    }
    // A value that yields no money also ends as zero, so the zero alone does not tell it from a
    // blank field.
    return form.roundedMoney(field, "Enter an amount").value_or(brenmoor::common::Money());
}

// The result refers into the form's body or to a static empty list, so the form must stay alive
// while it is used. A wrong type leaves a message on the form and gives the empty list, so a
// caller can loop over the result either way.
const Json& listOf(FormReader& form, const std::string& field) {
    static const Json kNone = Json::array();
    if (!form.has(field) || form.body()[field].is_null()) {
        return kNone;
    }
    const Json& list = form.body()[field];
    if (!list.is_array()) {
        form.add(field, "Send " + field + " as a list");
        return kNone;
    }
    return list;
}

// Whole numbers alone count: 1500 is 1500 kobo, while a missing name, a string or 12.5 gives 0.
brenmoor::common::Money storedMoney(const Json& figures, const std::string& name) {
    const auto it = figures.find(name);
    return brenmoor::common::Money::from_kobo(
        it != figures.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0);
}

std::string csvMoney(std::int64_t kobo) {
    return brenmoor::common::Money::from_kobo(kobo).to_string();
}

// An empty name still gives an object; null stands for an absent one.
Json personJson(const std::optional<std::string>& name) {
    if (!name) {
        return nullptr;
    }
    return {{"name", *name}};
}

// The two dates may fall in different years: week 1 of 2026 runs from 2025-12-29 to 2026-01-04.
Json periodJson(IsoWeek week) {
    return {{"start", brenmoor::common::iso_week_monday(week).to_string()},
            {"end", brenmoor::common::iso_week_sunday(week).to_string()}};
}

std::string weekTitle(IsoWeek week) {
    return "Week " + std::to_string(week.week) + ", " + std::to_string(week.year);
}

}  // namespace fleet::api::reports
