/*
 * Turns the paging query values into a page number and size, and wraps rows already fetched into
 * the object a list answers with.
 */
#include "server/http/page.h"

#include <algorithm>

#include "server/http/request_context.h"

namespace fleet::http {

PageRequest PageRequest::from(const RequestContext& ctx, std::int64_t defaultPerPage,
                              std::int64_t maxPerPage) {
    PageRequest request;
    request.perPage = defaultPerPage;
    if (auto page = ctx.queryInt("page")) {
        request.page = std::max<std::int64_t>(1, *page);
    }
    if (auto perPage = ctx.queryInt("per_page")) {
        // A size out of range is pulled to the nearest bound, so 0 gives 1.
        request.perPage = std::clamp<std::int64_t>(*perPage, 1, maxPerPage);
    }
    return request;
}

Json pageObject(Json rows, std::int64_t total, const PageRequest& request) {
    const std::int64_t count = static_cast<std::int64_t>(rows.size());
    // Rounds up in whole numbers: 31 rows at 15 a page give (31 + 14) / 15 = 3. The divisor means
    // perPage must not be 0.
    const std::int64_t lastPage =
        std::max<std::int64_t>(1, (total + request.perPage - 1) / request.perPage);
    Json page = Json::object();
    page["data"] = std::move(rows);
    page["current_page"] = request.page;
    page["last_page"] = lastPage;
    page["per_page"] = request.perPage;
    page["total"] = total;
    if (count > 0) {
        page["from"] = request.offset() + 1;
        page["to"] = request.offset() + count;
    } else {
        page["from"] = nullptr;
        page["to"] = nullptr;
    }
    return page;
}

}  // namespace fleet::http
