/*
 * Registers the breakage endpoints on the router. Handlers validate their query parameters first
 * and then pass the work to BreakageEntries or BreakageReports. The reads, apart from the list of
 * report weeks, hand a builder to one shared result cache instead of calling the report code
 * directly. The single write runs inside a transaction and replies after it.
 */
#include "server/api/breakages/breakage_routes.h"

#include "common/iso_week.h"
#include "server/api/breakages/breakage_entries.h"
#include "server/api/breakages/breakage_reports.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/kept_read.h"
#include "server/api/shared/transaction.h"
#include "server/api/trips/trip_guards.h"
#include "server/domain/errors.h"

namespace fleet::api {

namespace {

using brenmoor::common::Date;
namespace breakages = domain::breakages;

// A missing year is refused like one out of range. The range is tested before the cast to int, so
// a huge number is rejected, not narrowed. The message spells out the bounds, so it has to change
// together with the FormReader constants.
int requiredYear(const http::RequestContext& ctx) {
    const auto year = ctx.queryInt("year");
    if (!year || *year < FormReader::kFirstYear || *year > FormReader::kLastYear) {
        throw domain::InvalidInput("year", "The year must be between 1900 and 2100.");
    }
    return static_cast<int>(*year);
}

// The year is checked first because it decides the last week: week 53 passes for 2020, which has
// 53 ISO weeks, but is refused for 2021, which has 52.
brenmoor::common::IsoWeek requiredWeek(const http::RequestContext& ctx) {
    const int year = requiredYear(ctx);
    const auto week = ctx.queryInt("week");
    if (!week || *week < 1 || *week > brenmoor::common::iso_weeks_in_year(year)) {
        throw domain::InvalidInput(
            "week", "The week must be a week of " + std::to_string(year) + " (1 to " +
                        std::to_string(brenmoor::common::iso_weeks_in_year(year)) + ").");
    }
    return {year, static_cast<int>(*week)};
}

// Breakage answers as written, for as long as the trips register stands: entries bump it like
// the trips, trucks, drivers and products the answers read. A week of entry rows or a year of
// analytics costs a walk over thousands of trips, and clerks and the reports ask again and again.
http::ResultCache& breakageAnswers() {
    // Built on the first call and then shared by every request until the process ends.
    static http::ResultCache cache(256, 64 * 1024 * 1024);
    return cache;
}

// Names such as "weekly" don't carry the chosen period, so telling two weeks apart is left to
// keptRead, through ctx.
http::Reply kept(http::RequestContext& ctx, const std::string& what,
                 const std::function<Json()>& build) {
    return keptRead(ctx, breakageAnswers(), "trips", what, build);
}

// The full path serves as the name, so no two groups or kinds share one. The builder borrows its
// arguments by reference and must run before this call returns.
http::Reply groupReport(http::RequestContext& ctx, breakages::BreakageGroup group,
                        const std::string& path, const std::string& kind) {
    return kept(ctx, path, [&] { return BreakageReports::analytics(ctx, group, kind); });
}

}  // namespace

void registerBreakageRoutes(http::ApiRouter& router) {
    // The hook is installed along with the routes, so a program that doesn't call this function
    // runs without it.
    installTripProductRelease(BreakageEntries::releaseTripProduct);
    using domain::Right;

    router.get("/breakages/weekly", Right::Read, [](http::RequestContext& ctx) {
        const auto week = requiredWeek(ctx);
        return kept(ctx, "weekly", [&] { return BreakageEntries::weekly(ctx.db(), week); });
    });

    router.put("/breakages/weekly/:id", Right::Everyday, [](http::RequestContext& ctx) {
        const std::int64_t tripId = ctx.idParam();
        // Declared outside the lambda so that the saved entry outlives the transaction; if
        // inTransaction throws, no success reply is built.
        Json entry;
        inTransaction(ctx.db(), [&] { entry = BreakageEntries::save(ctx, tripId); });
        return http::Reply::ok(std::move(entry), "Breakage saved successfully");
    });

    router.get("/reports/breakages/report-weeks", Right::Read, [](http::RequestContext& ctx) {
        return http::Reply::ok(BreakageReports::reportWeeks(ctx.db()));
    });

    router.get("/reports/breakages/weekly-report", Right::Read, [](http::RequestContext& ctx) {
        const auto week = requiredWeek(ctx);
        return kept(ctx, "weekly-report", [&] {
            // Both ends can fall outside the ISO year: week 1 of 2026 runs from 2025-12-29 to
            // 2026-01-04.
            return BreakageReports::periodReport(ctx.db(), brenmoor::common::iso_week_monday(week),
                                                 brenmoor::common::iso_week_sunday(week));
        });
    });

    router.get("/reports/breakages/monthly-report", Right::Read, [](http::RequestContext& ctx) {
        const int year = requiredYear(ctx);
        const auto month = ctx.queryInt("month");
        if (!month || *month < 1 || *month > 12) {
            throw domain::InvalidInput("month", "The month must be from 1 to 12.");
        }
        const int m = static_cast<int>(*month);
        // With year and month already checked, the first day always exists, so the optional can be
        // dereferenced.
        const Date first = *Date::from_ymd(year, m, 1);
        return kept(ctx, "monthly-report", [&] {
            // The last day is inclusive, hence the minus one: February 2024 has 29 days, and 1
            // February plus 28 gives the 29th.
            return BreakageReports::periodReport(ctx.db(), first,
                                                 first.add_days(Date::days_in_month(year, m) - 1));
        });
    });

    router.get("/reports/breakages/summary", Right::Read, [](http::RequestContext& ctx) {
        return kept(ctx, "summary", [&] { return BreakageReports::summary(ctx); });
    });

    for (const char* group : {"fnv", "kt", "sino"}) {
        // Dereferenced without a check, so a name added to this list must also be known to
        // breakageGroupNamed.
        const auto named = *breakages::breakageGroupNamed(group);
        for (const char* kind : {"trips", "weekly", "monthly", "cumulative"}) {
            const std::string k = kind;
            const std::string path = std::string("/reports/breakages/") + group + "/" + kind;
            // Captured by value because the handler runs long after the loop variables are gone.
            router.get(path, Right::Read, [named, path, k](http::RequestContext& ctx) {
                return groupReport(ctx, named, path, k);
            });
        }
    }
}

}  // namespace fleet::api
