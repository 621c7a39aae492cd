#pragma once

#include <cstdint>

#include "server/http/page.h"
#include "server/http/request_context.h"

namespace fleet::api {

// The one reading of `page` and `per_page` for every paged list. Nonsense is refused with a
// 422 naming the parameter instead of being clamped: a page from 1 to kMaxPage, a page size from
// 1 to kMaxPerPage. Pages past the last are simply empty.
inline constexpr std::int64_t kMaxPerPage = 500;
inline constexpr std::int64_t kMaxPage = 1'000'000;

http::PageRequest readPage(const http::RequestContext& ctx, std::int64_t defaultPerPage);

}  // namespace fleet::api
