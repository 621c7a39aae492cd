/*
 * Marks records as deleted, and clears those marks again, by updating three columns: the time, the
 * user and the batch. mark() opens a batch row and stamps the record with its id;
 * markTripBreakages() then stamps a trip's entries with the same id. A restore uses that id to
 * tell these entries from ones deleted at another time. One table of kinds supplies the archive's
 * keys and the SQL table names.
 */
#include "server/api/shared/deletion_mark.h"

#include "server/api/shared/sql_query.h"

namespace fleet::api {

namespace {
struct KindInfo {
    ArchiveKind kind;
    std::string_view key;
    const char* table;
};

// The order here is the order archiveKinds() answers. Each ArchiveKind needs a row, because
// infoOf() falls back to the first one, staff, for a kind it cannot find.
constexpr KindInfo kKinds[] = {
    {ArchiveKind::Staff, "staff", "staff"},
    {ArchiveKind::Trucks, "trucks", "trucks"},
    {ArchiveKind::Trips, "trips", "trips"},
    {ArchiveKind::Products, "products", "products"},
    {ArchiveKind::Breakages, "breakages", "breakage_entries"},
    {ArchiveKind::Maintenance, "maintenance", "truck_maintenance"},
    {ArchiveKind::Admins, "admins", "users"},
};

const KindInfo& infoOf(ArchiveKind kind) {
    for (const auto& info : kKinds) {
        if (info.kind == kind) {
            return info;
        }
    }
    return kKinds[0];
}
}  // namespace

const std::vector<ArchiveKind>& archiveKinds() {
    static const std::vector<ArchiveKind> kAll = [] {
        std::vector<ArchiveKind> all;
        for (const auto& info : kKinds) {
            all.push_back(info.kind);
        }
        return all;
    }();
    return kAll;
}

std::string_view archiveKey(ArchiveKind kind) {
    return infoOf(kind).key;
}

std::optional<ArchiveKind> archiveKindOf(std::string_view key) {
    for (const auto& info : kKinds) {
        if (info.key == key) {
            return info.kind;
        }
    }
    return std::nullopt;
}

DeletionMark DeletionMark::mark(http::RequestContext& ctx, ArchiveKind kind, std::int64_t id) {
    auto& sql = ctx.db();
    // Read once, so the batch and the record carry the same time.
    const std::string at = ctx.nowText();
    SqlQuery open(
        "INSERT INTO deletion_batches (kind, record_id, deleted_at, deleted_by)"
        " VALUES (:k, :r, :at, :by) RETURNING id");
    open.bind(":k", std::string(archiveKey(kind)))
        .bind(":r", id)
        .bind(":at", at)
        .bind(":by", ctx.user().id);
    // The insert runs here and returns the new batch's id, which the record's update needs.
    const std::int64_t batch = open.scalar(sql);
    // The update does not test deleted_at: marking a record that is already deleted would move it
    // to the new batch, so the caller's guards must come first. The table name is joined in
    // because SQL cannot bind one.
    SqlQuery markRow(std::string("UPDATE ") + infoOf(kind).table +
                     " SET deleted_at = :at, deleted_by = :by, deletion_batch = :b WHERE id = :id");
    markRow.bind(":at", at).bind(":by", ctx.user().id).bind(":b", batch).bind(":id", id);
    markRow.run(sql);
    return DeletionMark(ctx, batch);
}

// Entries already deleted keep their earlier batch. One deleted alone in batch 7 stays in 7 when
// its trip goes in batch 9, and restoring batch 9 leaves it deleted. The mark holds a reference to
// the request context, so it must not outlive the request.
void DeletionMark::markTripBreakages(std::int64_t tripId) const {
    SqlQuery entries(
        "UPDATE breakage_entries SET deleted_at = :at, deleted_by = :by, deletion_batch = :b"
        " WHERE trip_id = :t AND deleted_at IS NULL");
    entries.bind(":at", ctx_.nowText())
        .bind(":by", ctx_.user().id)
        .bind(":b", batch_)
        .bind(":t", tripId);
    entries.run(ctx_.db());
}

void DeletionMark::clear(soci::session& sql, ArchiveKind kind, std::int64_t id) {
    SqlQuery unmark(std::string("UPDATE ") + infoOf(kind).table +
                    " SET deleted_at = NULL, deleted_by = NULL, deletion_batch = NULL"
                    " WHERE id = :id");
    unmark.bind(":id", id);
    unmark.run(sql);
}

// The caller must read the trip's batch before calling clear() on the trip, which sets that column
// to NULL.
void DeletionMark::clearTripBreakages(soci::session& sql, std::int64_t tripId, std::int64_t batch) {
    SqlQuery unmark(
        "UPDATE breakage_entries SET deleted_at = NULL, deleted_by = NULL, deletion_batch = NULL"
        " WHERE trip_id = :t AND deletion_batch = :b");
    unmark.bind(":t", tripId).bind(":b", batch);
    unmark.run(sql);
}

}  // namespace fleet::api
