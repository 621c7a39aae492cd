#pragma once

#include "server/http/json.h"
#include "server/http/request_context.h"

namespace fleet::api {

// The trip report of a date range: totals, and the trips grouped by driver, truck (with the
// maintenance spent on it), fleet type and customer, plus the newest trips. Counts count
// records; money adds each trip's freight in kobo, so every total is the sum of its rows.
// `withProfit` adds `total_profit` to the summary and every group: the sum of its trips' profit.
class TripReport {
public:
    static Json build(http::RequestContext& ctx, bool withProfit = false);
};

}  // namespace fleet::api
