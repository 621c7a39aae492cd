/*
 * Puts every row of a sheet through its kind's create and gathers what was refused. run() opens
 * the transaction and calls checkRows(), which fills rows_ with the refused rows only; an empty
 * rows_ is what makes an import clean. Dry and real runs follow the same path until the end, where
 * throwing Discard undoes the inserts. report() reads what the last run left in rows_ and
 * imported_, so it belongs after run().
 */
#include "server/api/imports/import_run.h"

#include <map>
#include <set>

#include "server/domain/errors.h"
#include "server/http/api_error.h"

namespace fleet::api {

namespace {

// Thrown out of the transaction to roll it back: a dry run, or a real one with problems.
struct Discard {};

std::string lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

const char* useName(ImportSheet::Use use) {
    switch (use) {
        case ImportSheet::Use::Imported:
            return "imported";
        case ImportSheet::Use::Ignored:
            return "ignored";
        case ImportSheet::Use::Unknown:
            break;
    }
    return "unknown";
}

}  // namespace

bool ImportRun::run(http::RequestContext& ctx, bool dryRun) {
    // Lives outside the transaction so that its value outlasts the throw: a dry run without
    // problems answers true although nothing is kept.
    bool clean = false;
    try {
        inTransaction(
            ctx.db(),
            [&] {
                checkRows(ctx);
                clean = rows_.empty();
                if (dryRun || !clean) {
                    throw Discard{};
                }
                // Reached only when no row was refused, so the count is the whole sheet.
                imported_ = sheet_.rowCount();
            },
            kind_.unique());
    } catch (const Discard&) {
        imported_ = 0;
    }
    return clean;
}

// Finds the column a form's field belongs to: the part before the first dot, then its entry in
// formToColumn if there is one. "products.0.quantity" is filed under "products", and
// "department_id" of the staff import under "department". An empty field gives a problem with no
// heading.
void ImportRun::addProblems(RowReport& row, const std::string& field,
                            const std::vector<std::string>& messages) const {
    std::string column = field.substr(0, field.find('.'));
    if (auto it = kind_.formToColumn.find(column); it != kind_.formToColumn.end()) {
        column = it->second;
    }
    for (const auto& message : messages) {
        row.problems.push_back(
            {column.empty() ? std::string() : sheet_.headingOf(column), column, message});
    }
}

void ImportRun::checkRows(http::RequestContext& ctx) {
    auto& sql = ctx.db();
    // Results of an earlier run are dropped first, and the lookups below live for this pass only,
    // so a second run reads its tables afresh.
    rows_.clear();
    imported_ = 0;
    ImportLookups lookups(sql);
    std::map<std::string, std::size_t> keys;  // a key value → the first row that has it
    for (std::size_t r = 0; r < sheet_.rowCount(); ++r) {
        const auto& cells = sheet_.cells(r);
        RowReport row;
        row.line = ImportSheet::lineOf(r);
        bool repeated = false;
        if (auto key = cells.find(kind_.keyField); key != cells.end()) {
            // emplace() leaves an existing entry alone, so a third row with the same key is also
            // told of the first one. Blank cells never reach `cells`, so rows without a key are
            // not repeats of each other.
            auto [at, first] = keys.emplace(lowered(key->second), row.line);
            if (!first) {
                repeated = true;
                addProblems(row, kind_.keyField,
                            {"The " + kind_.keyWords + " " + key->second + " is also in row " +
                             std::to_string(at->second) + "."});
            }
        }
        RowProblems found;
        // The body is built for a repeated row too, so its lookup problems are reported along with
        // the repeat.
        const Json body = kind_.body(ctx, cells, lookups, found);
        for (const auto& [field, message] : found) {
            addProblems(row, field, {message});
        }
        // A repeated row is not put through the create, so messages from the form appear for it
        // only once the repeat is gone.
        if (!repeated) {
            // The form's own messages, except for a column already refused above.
            std::set<std::string> refused;
            for (const auto& problem : row.problems) {
                refused.insert(problem.field);
            }
            auto formProblems = [&](const auto& errors) {
                for (const auto& [field, messages] : errors) {
                    RowReport extra;
                    addProblems(extra, field, messages);
                    for (auto& problem : extra.problems) {
                        // Suppose a department is not found: the body then has no department_id,
                        // and a complaint of the form about that field maps to the same column and
                        // is dropped. `refused` is filled before the insert, so several messages
                        // of the form for one column all stay.
                        if (refused.count(problem.field) == 0) {
                            row.problems.push_back(std::move(problem));
                        }
                    }
                }
            };
            auto refusal = [&](const std::string& message) {
                // A refusal that concerns the row as a whole has no column to stand under.
                row.problems.push_back({"", "", message});
            };
            // The create is tried even when a lookup has failed, so that one pass shows both kinds
            // of problem. The check after it undoes the insert in that case, even if it succeeded.
            sql << "SAVEPOINT import_row";
            // Only the exceptions listed here become problems of the row. Any other leaves
            // checkRows() at once, and the remaining rows are not checked.
            try {
                kind_.insert(ctx, body);
            } catch (const http::ValidationError& error) {
                formProblems(error.errors());
                if (error.errors().empty()) {
                    refusal(error.message());
                }
            } catch (const domain::InvalidInput& error) {
                formProblems(error.errors());
            } catch (const domain::ConflictingState& error) {
                refusal(error.what());
            } catch (const domain::RecordNotFound& error) {
                refusal(error.what());
            } catch (const domain::NotAllowed& error) {
                refusal(error.what());
            } catch (const http::NotFound& error) {
                refusal(error.message());
            }
            // A refused row leaves nothing for the rows after it to be judged against.
            if (!row.problems.empty()) {
                sql << "ROLLBACK TO SAVEPOINT import_row";
            }
            // Rolling back to a savepoint does not remove it, so it is released on both paths
            // before the next row sets one of the same name.
            sql << "RELEASE SAVEPOINT import_row";
        }
        if (!row.problems.empty()) {
            rows_.push_back(std::move(row));
        }
    }
}

Json ImportRun::report(bool dryRun) const {
    Json columns = Json::array();
    Json unknown = Json::array();
    Json ignored = Json::array();
    for (const auto& column : sheet_.columns()) {
        columns.push_back({{"heading", column.heading},
                           {"field", column.field.empty() ? Json(nullptr) : Json(column.field)},
                           {"use", useName(column.use)}});
        if (column.use == ImportSheet::Use::Unknown) {
            unknown.push_back(column.heading);
        } else if (column.use == ImportSheet::Use::Ignored) {
            ignored.push_back(column.heading);
        }
    }
    Json rows = Json::array();
    for (const auto& row : rows_) {
        Json problems = Json::array();
        for (const auto& problem : row.problems) {
            problems.push_back({{"column", problem.column}, {"message", problem.message}});
        }
        rows.push_back({{"row", row.line}, {"problems", std::move(problems)}});
    }
    const std::size_t total = sheet_.rowCount();
    // With 10 rows of which 3 are refused, valid is 7 and invalid 3, yet imported is 0, because
    // one refused row discards the whole import.
    return {{"dry_run", dryRun},
            {"total", total},
            {"valid", total - rows_.size()},
            {"invalid", rows_.size()},
            {"imported", imported_},
            {"columns", std::move(columns)},
            {"unknown_columns", std::move(unknown)},
            {"ignored_columns", std::move(ignored)},
            {"rows", std::move(rows)}};
}

}  // namespace fleet::api
