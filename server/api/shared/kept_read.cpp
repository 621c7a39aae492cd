#include "server/api/shared/kept_read.h"

#include <memory>

#include "server/api/shared/register_version.h"

namespace fleet::api {

http::Reply keptRead(http::RequestContext& ctx, http::ResultCache& cache,
                     const std::string& registerName, const std::string& what,
                     const std::function<Json()>& build) {
    // Read before building, so an answer is never filed under a newer version than its rows.
    const std::int64_t version = registerVersion(ctx.db(), registerName);
    const std::string key = what + "|" + ctx.today().to_string() + "|" + ctx.queryKey();
    if (auto kept = cache.find(key, version)) {
        return http::Reply::fromWritten(std::move(kept));
    }
    auto reply = http::Reply::ok(build());
    if (version == 0) {
        return reply;
    }
    auto written = std::make_shared<const std::string>(writeJson(reply.body));
    cache.store(key, version, written);
    return http::Reply::fromWritten(std::move(written));
}

}  // namespace fleet::api
