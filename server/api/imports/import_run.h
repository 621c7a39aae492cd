#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "server/api/imports/import_kind.h"
#include "server/api/imports/import_sheet.h"
#include "server/http/json.h"
#include "server/http/request_context.h"

namespace fleet::api {

// One import of a sheet, in one transaction: every row goes through the kind's own create,
// each behind a savepoint so a refused row leaves nothing and the rows after it are still
// judged against those before (a plate twice in the file is found as it is against the
// register). A dry run, and a real one with any problem, roll the whole transaction back.
class ImportRun {
public:
    struct Problem {
        std::string column;  // the heading it is shown under
        std::string field;
        std::string message;
    };
    struct RowReport {
        std::size_t line = 0;  // as the spreadsheet numbers it
        std::vector<Problem> problems;
    };

    ImportRun(const ImportKind& kind, const ImportSheet& sheet) : kind_(kind), sheet_(sheet) {}

    // Checks (and, unless `dryRun`, keeps) every row. Answers whether all rows were clean.
    bool run(http::RequestContext& ctx, bool dryRun);
    // The report the program shows: columns, counts and each refused row's problems.
    Json report(bool dryRun) const;
    std::size_t invalidRows() const { return rows_.size(); }

private:
    void checkRows(http::RequestContext& ctx);
    void addProblems(RowReport& row, const std::string& field,
                     const std::vector<std::string>& messages) const;

    const ImportKind& kind_;
    const ImportSheet& sheet_;
    std::vector<RowReport> rows_;
    std::size_t imported_ = 0;
};

}  // namespace fleet::api
