#pragma once

#include <functional>
#include <memory>
#include <string>

#include <soci/soci.h>

#include "common/iso_week.h"
#include "server/domain/rights.h"
#include "server/http/api_router.h"
#include "server/http/json.h"
#include "server/http/reply.h"
#include "server/http/request_context.h"

// The calls every weekly report shares, as one declaration: the weeks it has, a week's preview,
// its finalize (inside one transaction, with its posting) and its export. A report adds the
// calls of its own (income line edits, P&L drafts) beside it, from the same helpers.
namespace fleet::api::reports {

struct WeeklyReport {
    std::string path;  // "/reports/income"
    // GET path: the weeks, newest first.
    std::function<Json(soci::session&, brenmoor::common::Date today)> weeks;
    // GET path/preview?week&year
    std::function<Json(soci::session&, brenmoor::common::IsoWeek)> preview;
    // When set, previews are kept as written answers while this register's version stands
    // (every table the preview reads must bump it).
    std::string keptRegister;
    // POST path/finalize {week, year, …}: runs inside the transaction; answers the notice.
    std::function<std::string(http::RequestContext&, brenmoor::common::IsoWeek)> finalize;
    domain::Right finalizeRight = domain::Right::FinalizeReports;
    // GET path/{week}/export?year: the file.
    std::function<http::Reply(soci::session&, brenmoor::common::IsoWeek)> exportFile;
    // A report kept per reporting fleet (the P&L) reads `section` (fnv | kt) from the query of
    // its preview and export, and sets these instead of `preview` and `exportFile`.
    std::function<Json(soci::session&, brenmoor::common::IsoWeek, const std::string& section)>
        sectionPreview;
    std::function<http::Reply(soci::session&, brenmoor::common::IsoWeek,
                              const std::string& section)>
        sectionExport;
};

void registerWeeklyReport(http::ApiRouter& router, std::shared_ptr<const WeeklyReport> report);

// The week and year of a request body, or a field message (422).
brenmoor::common::IsoWeek bodyWeek(http::RequestContext& ctx);
// The week of a path and its `year` query; without a year, the current ISO year when the week
// is not after the current week, else the previous year.
brenmoor::common::IsoWeek pathWeek(http::RequestContext& ctx);
// The reporting fleet a query names: "fnv" or "kt", else a field message (422).
std::string querySection(http::RequestContext& ctx);

}  // namespace fleet::api::reports
