/*
 * Turns a query parameter into a date and throws InvalidInput for text that Date::parse rejects,
 * so an empty result means only that ctx.query gave no value.
 */
#include "server/api/shared/query_date.h"

#include "server/domain/errors.h"

namespace fleet::api {

std::optional<brenmoor::common::Date> queryDate(const http::RequestContext& ctx,
                                                const std::string& name) {
    const auto text = ctx.query(name);
    if (!text) {
        return std::nullopt;
    }
    auto date = brenmoor::common::Date::parse(*text);
    if (!date) {
        throw domain::InvalidInput(name, "The " + name + " must be a date (yyyy-mm-dd).");
    }
    return date;
}

}  // namespace fleet::api
