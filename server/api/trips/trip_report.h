#pragma once

#include "server/http/json.h"
#include "server/http/request_context.h"

namespace fleet::api {

// The trip report of a date range: totals, and the trips grouped by driver, truck (with the
// maintenance spent on it), fleet type and customer, plus the newest trips. Counts count
// records; money adds each trip's freight in kobo, so every total is the sum of its rows.
class TripReport {
public:
    static Json build(http::RequestContext& ctx);
};

}  // namespace fleet::api
