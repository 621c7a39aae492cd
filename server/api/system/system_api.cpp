#include "server/api/system/system_api.h"

#include "server/db/migrations.h"

namespace fleet::api {

void registerSystemRoutes(http::ApiRouter& router) {
    router.publicGet("/health", [](http::RequestContext& ctx) {
        Json data = Json::object();
        data["status"] = "ok";
        data["version"] = BRENMOOR_VERSION;
        data["schema_version"] = db::schemaVersion(ctx.db());
        return http::Reply::ok(std::move(data));
    });
}

}  // namespace fleet::api
