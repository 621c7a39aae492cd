#pragma once

#include <string>

#include <soci/soci.h>

#include "common/date.h"
#include "server/domain/breakages/breakage_group.h"
#include "server/http/json.h"
#include "server/http/request_context.h"

namespace fleet::api {

// What the recorded breakages add up to. Only entries holding data, on live trips, count; every
// sum adds stored kobo and thousandths, so a total always equals the sum of its rows. The weekly
// and monthly reports are in naira; the analytics count units lost and carry naira apart.
class BreakageReports {
public:
    // Weeks holding at least one entry (by trip date), newest first, with their entry counts.
    static Json reportWeeks(soci::session& sql);

    // The report of trips dated from `first` to `last` inclusive: totals, fleets, drivers.
    static Json periodReport(soci::session& sql, brenmoor::common::Date first,
                             brenmoor::common::Date last);

    // The analytics of one breakage group: `kind` is trips, weekly, monthly or cumulative.
    static Json analytics(http::RequestContext& ctx, domain::breakages::BreakageGroup group,
                          const std::string& kind);

    // Units and value over every group, with the trucks' models side by side.
    static Json summary(http::RequestContext& ctx);
};

}  // namespace fleet::api
