/*
 * Turns an uploaded sheet into records through one handler shared by the staff, truck and trip
 * imports. The handler reads the sheet by the kind's columns, lets ImportRun check or write the
 * rows, and words the answer from its report. A preview with problems is still a successful reply,
 * while a real import with problems is answered with status 422.
 */
#include "server/api/imports/import_api.h"

#include "server/api/imports/import_kind.h"
#include "server/api/imports/import_run.h"
#include "server/api/imports/import_sheet.h"
#include "server/api/shared/resource.h"
#include "server/domain/errors.h"

namespace fleet::api {

namespace {

// Twice the largest register an office brings in from its old spreadsheets; a bigger file is
// split, so one import never holds the writers back for long.
constexpr std::size_t kMostRows = 10'000;

// A preview unless asked otherwise: nothing is written by a request that forgot to say.
bool dryRunOf(const http::RequestContext& ctx) {
    // The match is exact, so a value such as "TRUE" is refused rather than guessed at.
    const auto value = ctx.query("dry_run");
    if (!value || *value == "true" || *value == "1") {
        return true;
    }
    if (*value == "false" || *value == "0") {
        return false;
    }
    throw domain::InvalidInput("dry_run", "dry_run must be true or false.");
}

std::string rowsWord(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " row" : " rows");
}

http::Reply runImport(http::RequestContext& ctx, const ImportKind& kind) {
    const bool dryRun = dryRunOf(ctx);
    const ImportSheet sheet = ImportSheet::read(formBody(ctx), kind.columns, kMostRows);
    // Only a real import refuses an empty sheet; a preview goes on to its report.
    if (!dryRun && sheet.rowCount() == 0) {
        throw domain::InvalidInput("rows", "The file has no rows to import.");
    }
    ImportRun run(kind, sheet);
    const bool clean = run.run(ctx, dryRun);
    Json report = run.report(dryRun);
    const std::size_t total = sheet.rowCount();
    if (dryRun) {
        return http::Reply::ok(std::move(report),
                               clean ? "All " + rowsWord(total) + " can be imported."
                                     : rowsWord(run.invalidRows()) + " of " +
                                           std::to_string(total) + " have problems.");
    }
    if (!clean) {
        // Flattens the report into one line per problem, such as "Row 3: plate: …"; a problem
        // without a column goes straight from the row number to its message.
        Json messages = Json::array();
        for (const auto& row : report["rows"]) {
            for (const auto& problem : row["problems"]) {
                const std::string column = problem["column"];
                messages.push_back("Row " + std::to_string(row["row"].get<std::size_t>()) + ": " +
                                   (column.empty() ? "" : column + ": ") +
                                   problem["message"].get<std::string>());
            }
        }
        return http::Reply::error(422,
                                  "Nothing was imported: " + rowsWord(run.invalidRows()) + " of " +
                                      std::to_string(total) + " have problems.",
                                  {{"rows", std::move(messages)}});
    }
    return http::Reply::ok(
        std::move(report),
        std::to_string(total) + " " + (total == 1 ? kind.noun : kind.nouns) + " imported.");
}

}  // namespace

void registerImportRoutes(http::ApiRouter& router) {
    // Each handler captures its own copy of the kind, because the loop variable is gone by the
    // time a request arrives.
    for (auto kind : {staffImport(), truckImport(), tripImport()}) {
        router.post(kind.path, kind.right,
                    [kind](http::RequestContext& ctx) { return runImport(ctx, kind); });
    }
}

}  // namespace fleet::api
