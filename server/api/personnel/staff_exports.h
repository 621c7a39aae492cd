#pragma once

#include "server/http/reply.h"
#include "server/http/request_context.h"

namespace fleet::api {

// The staff register as CSV: the staff list and the bio data, each with the list's filters.
class StaffExports {
public:
    static http::Reply staff(http::RequestContext& ctx);
    static http::Reply biodata(http::RequestContext& ctx);
};

}  // namespace fleet::api
