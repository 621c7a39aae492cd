/*
 * Turns one WeeklyReport declaration into its routes: the list of weeks, a week's preview, its
 * finalize and its export. The handlers share ownership of the declaration, so it lives as long as
 * the router holds them. A request's week is first made into an IsoWeek, from the query for a
 * preview, the body for a finalize and the path for an export, and then handed to the report's own
 * function. Previews and finalizes run inside a transaction, and a preview may be answered from a
 * cache that outlives the request.
 */
#include "server/api/reports/weekly_report.h"

#include "server/api/reports/income_week.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/kept_read.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/transaction.h"
#include "server/domain/errors.h"
#include "server/http/result_cache.h"

namespace fleet::api::reports {

using brenmoor::common::IsoWeek;

IsoWeek bodyWeek(http::RequestContext& ctx) {
    FormReader form(formBody(ctx));
    const auto week = form.integer("week", "The week is required");
    const auto year = form.integer("year", "The year is required");
    form.throwIfInvalid();
    return readWeek(week, year);
}

IsoWeek pathWeek(http::RequestContext& ctx) {
    const std::string& text = ctx.param("week");
    std::optional<std::int64_t> week;
    // At most two digits are converted, so stoll can neither throw nor overflow. Other text leaves
    // the week empty: "123" passes the 404 test below and reaches readWeek without a week.
    if (!text.empty() && text.size() <= 2 &&
        text.find_first_not_of("0123456789") == std::string::npos) {
        week = std::stoll(text);
    }
    // A path names a week as plainly as it names a record: "+12", "012" or " 12" is no week's
    // path at all (404), where a plain number out of range is a week refused (422).
    const bool digits = text.find_first_not_of("0123456789") == std::string::npos;
    const bool numberLike = !text.empty() &&
                            text.find_first_of("0123456789") != std::string::npos &&
                            text.find_first_not_of("0123456789+- ") == std::string::npos;
    // A lone "0" is not treated as a padded number. It goes on as week 0, while "00" and "07" are
    // no path at all.
    if (numberLike && (!digits || (text.size() > 1 && text.front() == '0'))) {
        throw domain::RecordNotFound("No such week: " + text);
    }
    std::optional<std::int64_t> year = ctx.queryInt("year");
    // The test is on the query itself and not on the parsed number, so a year that was sent is not
    // replaced by the default. In week 3 of 2025, a path week of 50 means 2024 and a path week of
    // 2 means 2025.
    if (!ctx.query("year")) {
        const IsoWeek current = brenmoor::common::iso_week_of(ctx.today());
        year = week && *week > current.week ? current.year - 1 : current.year;
    }
    return readWeek(week, year);
}

std::string querySection(http::RequestContext& ctx) {
    const auto section = ctx.query("section");
    if (!section || (*section != "fnv" && *section != "kt")) {
        throw domain::InvalidInput("section", "Choose the section: fnv or kt");
    }
    return *section;
}

void registerWeeklyReport(http::ApiRouter& router, std::shared_ptr<const WeeklyReport> report) {
    router.get(report->path, domain::Right::Read, [report](http::RequestContext& ctx) {
        return http::Reply::ok(report->weeks(ctx.db(), ctx.today()));
    });
    // Made once per registered report and shared by the handler's copies. Made inside the handler,
    // it would be empty on each request.
    auto kept = std::make_shared<http::ResultCache>(64, std::size_t{64} * 1024 * 1024);
    router.get(
        report->path + "/preview", domain::Right::Read, [report, kept](http::RequestContext& ctx) {
            const IsoWeek week = readWeek(ctx.queryInt("week"), ctx.queryInt("year"));
            auto& sql = ctx.db();
            // Captures the request's locals by reference, so it must run before the handler
            // returns.
            const auto build = [&] {
                Json answer;
                // One transaction, so the preview reads one state of the week.
                inTransaction(sql, [&] {
                    // The section is read just for reports that set sectionPreview; for others a
                    // `section` in the query has no effect.
                    answer = report->sectionPreview
                                 ? report->sectionPreview(sql, week, querySection(ctx))
                                 : report->preview(sql, week);
                });
                return answer;
            };
            if (report->keptRegister.empty()) {
                return http::Reply::ok(build());
            }
            return keptRead(ctx, *kept, report->keptRegister, report->path + "/preview", build);
        });
    router.post(report->path + "/finalize", report->finalizeRight,
                [report](http::RequestContext& ctx) {
                    // Read before the transaction opens, so a bad week is refused without starting
                    // one.
                    const IsoWeek week = bodyWeek(ctx);
                    std::string notice;
                    auto& sql = ctx.db();
                    // The notice is carried out through the captured variable, and the reply is
                    // built after inTransaction returns. A finalize that throws therefore never
                    // answers with a success message.
                    inTransaction(sql, [&] { notice = report->finalize(ctx, week); });
                    return http::Reply::message(notice);
                });
    router.get(report->path + "/:week/export", domain::Right::Read,
               [report](http::RequestContext& ctx) {
                   if (report->sectionExport) {
                       // Read in a statement of its own because C++ fixes no order between
                       // arguments: a bad week is thus reported before a bad section.
                       const IsoWeek week = pathWeek(ctx);
                       return report->sectionExport(ctx.db(), week, querySection(ctx));
                   }
                   return report->exportFile(ctx.db(), pathWeek(ctx));
               });
}

}  // namespace fleet::api::reports
