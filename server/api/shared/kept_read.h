#pragma once

#include <functional>
#include <string>

#include "server/http/json.h"
#include "server/http/reply.h"
#include "server/http/request_context.h"
#include "server/http/result_cache.h"

namespace fleet::api {

// Answers a read from `cache` for as long as the version of the register `registerName` stands
// (every table the answer reads must bump that register), else builds it with `build`, writes it
// once and files it. The key is `what`, the office day and every query value, so two requests
// share an answer only when they ask for the same thing on the same day.
http::Reply keptRead(http::RequestContext& ctx, http::ResultCache& cache,
                     const std::string& registerName, const std::string& what,
                     const std::function<Json()>& build);

}  // namespace fleet::api
