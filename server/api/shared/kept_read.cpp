/*
 * Serves register reads from a cache that holds an answer as written JSON and, for larger ones, as
 * a gzip copy under a second key. keptRead looks for the packed copy first if the client accepts
 * gzip, then for the plain text, and builds only when neither is found. A plain copy already kept
 * is packed when a client that accepts gzip asks for it.
 */
#include "server/api/shared/kept_read.h"

#include <memory>

#include "server/api/shared/register_version.h"
#include "server/http/gzip.h"

namespace fleet::api {

namespace {

// Below this a compressed copy saves less than it costs to keep.
constexpr std::size_t kGzipFrom = 8 * 1024;
constexpr const char* kGzipped = "|gzip";

http::Reply gzipped(http::ResultCache::Answer packed) {
    auto reply = http::Reply::fromWritten(std::move(packed));
    reply.gzipped = true;
    return reply;
}

}  // namespace

http::Reply keptRead(http::RequestContext& ctx, http::ResultCache& cache,
                     const std::string& registerName, const std::string& what,
                     const std::function<Json()>& build) {
    // Read before building, so an answer is never filed under a newer version than its rows.
    const std::int64_t version = registerVersion(ctx.db(), registerName);
    const std::string key = what + "|" + ctx.today().to_string() + "|" + ctx.queryKey();
    const bool gzip = http::acceptsGzip(ctx.header("Accept-Encoding").value_or(""));
    if (gzip) {
        if (auto packed = cache.find(key + kGzipped, version)) {
            return gzipped(std::move(packed));
        }
    }
    auto written = cache.find(key, version);
    if (!written) {
        auto reply = http::Reply::ok(build());
        // Version 0 means the register has no usable version row, so nothing would show when a
        // kept copy is out of date; the answer is sent but not filed.
        if (version == 0) {
            return reply;
        }
        written = std::make_shared<const std::string>(writeJson(reply.body));
        cache.store(key, version, written);
    }
    if (gzip && written->size() >= kGzipFrom) {
        // If packing gives nothing, the plain text below is sent instead.
        if (auto packed = http::gzip(*written)) {
            auto shared = std::make_shared<const std::string>(std::move(*packed));
            cache.store(key + kGzipped, version, shared);
            return gzipped(std::move(shared));
        }
    }
    return http::Reply::fromWritten(std::move(written));
}

}  // namespace fleet::api
