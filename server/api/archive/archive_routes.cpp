/*
 * Answers the listing of deleted records and the return of a single one. Both handlers first turn
 * the request's text into a kind, so an unknown one is refused before any record is read. Listing
 * then goes kind by kind, while a restore runs as one transaction that has ended before the
 * success message is built.
 */
#include "server/api/archive/archive_routes.h"

#include "server/api/archive/archive_restore.h"
#include "server/api/archive/archived_records.h"
#include "server/api/shared/transaction.h"
#include "server/domain/errors.h"

namespace fleet::api {

void registerArchiveRoutes(http::ApiRouter& router) {
    using domain::Right;

    // `type` is "all" (the default) or one kind; the answer has one member per kind asked.
    router.get("/archive", Right::Archive, [](http::RequestContext& ctx) {
        const std::string type = ctx.query("type").value_or("all");
        const auto one = archiveKindOf(type);
        if (type != "all" && !one) {
            throw domain::InvalidInput("type", "The selected type is invalid.");
        }
        ArchivedRecords records(ctx.db());
        Json answer = Json::object();
        for (const ArchiveKind kind : archiveKinds()) {
            // An empty `one` lets every kind through. With a single kind asked, the others are
            // absent from the answer rather than present as empty arrays.
            if (!one || *one == kind) {
                answer[std::string(archiveKey(kind))] = records.list(kind);
            }
        }
        return http::Reply::ok(std::move(answer));
    });

    router.post("/archive/:kind/:id/restore", Right::Archive, [](http::RequestContext& ctx) {
        const auto kind = archiveKindOf(ctx.param("kind"));
        if (!kind) {
            throw domain::RecordNotFound("There is no archive of that kind.");
        }
        const std::int64_t id = ctx.idParam();
        inTransaction(ctx.db(), [&] { ArchiveRestore(ctx).restore(*kind, id); });
        return http::Reply::message("Record restored successfully");
    });
}

}  // namespace fleet::api
