#pragma once

#include <cstdint>

#include "server/http/json.h"

namespace fleet::http {

class RequestContext;

// The paging a list was asked for (`page`, `per_page`), clamped to sane bounds.
struct PageRequest {
    std::int64_t page = 1;
    std::int64_t perPage = 15;

    std::int64_t offset() const { return (page - 1) * perPage; }

    static PageRequest from(const RequestContext& ctx, std::int64_t defaultPerPage,
                            std::int64_t maxPerPage = 200);
};

// The page object: data, current_page, last_page, per_page, total, from, to.
// `from`/`to` are null on an empty page.
Json pageObject(Json rows, std::int64_t total, const PageRequest& request);

}  // namespace fleet::http
