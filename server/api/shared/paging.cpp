/*
 * Reads both paging parameters into one PageRequest and gathers their messages before throwing, so
 * two bad values are reported in one answer.
 */
#include "server/api/shared/paging.h"

#include <string>

#include "server/http/api_error.h"

namespace fleet::api {

namespace {
std::int64_t bounded(const http::RequestContext& ctx, const char* name, std::int64_t fallback,
                     std::int64_t max, http::Validator& errors) {
    const auto text = ctx.query(name);
    if (!text) {
        return fallback;
    }
    std::int64_t value = 0;
    std::size_t used = 0;
    try {
        value = std::stoll(*text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoll stops at the first character it cannot use, so "12abc" leaves used at 2 of 5 and is
    // refused. Text without a number, or with one too large, throws and is marked by used 0.
    if (used == 0 || used != text->size() || value < 1 || value > max) {
        errors.add(name, std::string("The ") + name + " must be a whole number from 1 to " +
                             std::to_string(max) + ".");
        // This value never reaches a caller of readPage, which throws once a message was added.
        return fallback;
    }
    return value;
}
}  // namespace

http::PageRequest readPage(const http::RequestContext& ctx, std::int64_t defaultPerPage) {
    http::Validator errors;
    http::PageRequest request;
    request.page = bounded(ctx, "page", 1, kMaxPage, errors);
    request.perPage = bounded(ctx, "per_page", defaultPerPage, kMaxPerPage, errors);
    errors.throwIfAny();
    return request;
}

}  // namespace fleet::api
