/*
 * Registers the routes for health, downloads and metrics. All of them are public to the router, so
 * the metrics handler checks its caller itself. The handlers outlive this call and work on the
 * objects `system` refers to, which must therefore live as long as the router.
 */
#include "server/api/system/system_api.h"

#include "server/api/system/metrics_text.h"
#include "server/db/migrations.h"
#include "server/http/api_error.h"

namespace fleet::api {

namespace {
// The last dot decides: `tool.deb.sha256` is served as text, not as a package. A name without a
// dot gets the general binary type.
std::string contentTypeOf(const std::string& name) {
    const auto dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    if (ext == ".deb") {
        return "application/vnd.debian.binary-package";
    }
    if (ext == ".txt" || ext == ".asc" || ext == ".sha256") {
        return "text/plain; charset=utf-8";
    }
    return "application/octet-stream";
}
}  // namespace

void registerSystemRoutes(http::ApiRouter& router, const SystemRoutes& system) {
    router.publicGet("/health", [](http::RequestContext& ctx) {
        Json data = Json::object();
        data["status"] = "ok";
        data["version"] = BRENMOOR_VERSION;
        data["schema_version"] = db::schemaVersion(ctx.db());
        return http::Reply::ok(std::move(data));
    });

    // The handlers capture the folder object itself through this reference, not the `system`
    // argument, which may be gone by the time a request arrives.
    const DownloadFolder& downloads = system.downloads;
    router.publicGet("/downloads", [&downloads](http::RequestContext&) {
        Json data = Json::array();
        for (const auto& entry : downloads.list()) {
            data.push_back({{"name", entry.name},
                            {"size", entry.size},
                            {"version", entry.version},
                            {"url", "/downloads/" + entry.name}});
        }
        return http::Reply::ok(std::move(data));
    });
    router.publicGet("/downloads/:file", [&downloads](http::RequestContext& ctx) {
        const std::string& name = ctx.param("file");
        auto bytes = downloads.read(name);
        // A name that is not listed and a listed file that cannot be opened both end here, as the
        // same 404.
        if (!bytes) {
            throw http::NotFound("No such package is published.");
        }
        http::Reply reply;
        reply.file = http::FileBody{contentTypeOf(name), name, std::move(*bytes)};
        return reply;
    });

    // `system` is captured by copy, which gives the handler its own pool list and token. The
    // references and pool pointers inside the copy still lead to the original objects.
    router.publicGet("/metrics", [system](http::RequestContext& ctx) {
        if (!metricsAllowed(ctx, system.metricsToken)) {
            throw http::Forbidden(
                "The metrics are served to this machine, or with the metrics token.");
        }
        http::Reply reply;
        reply.file = http::FileBody{"text/plain; version=0.0.4; charset=utf-8", "metrics",
                                    metricsText(ctx.db(), system), false};
        return reply;
    });
}

}  // namespace fleet::api
