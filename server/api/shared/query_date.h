#pragma once

#include <optional>
#include <string>

#include "common/date.h"
#include "server/http/request_context.h"

namespace fleet::api {

// The date of query parameter `name` (yyyy-mm-dd); nothing when it is absent. Any other text is
// refused with a 422 naming the parameter.
std::optional<brenmoor::common::Date> queryDate(const http::RequestContext& ctx,
                                                const std::string& name);

}  // namespace fleet::api
