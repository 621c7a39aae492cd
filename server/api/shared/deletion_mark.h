#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <soci/soci.h>

#include "server/http/request_context.h"

namespace fleet::api {

// The kinds of record the archive can bring back, in the order the archive answers them.
enum class ArchiveKind { Staff, Trucks, Trips, Products, Breakages, Maintenance, Admins };

const std::vector<ArchiveKind>& archiveKinds();
// "staff", "trucks", … as the archive's calls name the kind.
std::string_view archiveKey(ArchiveKind kind);
std::optional<ArchiveKind> archiveKindOf(std::string_view key);

// Every delete of a record the archive can restore marks it here, so that each one records the
// time, the user and its deletion batch: the rows one delete took together (a trip and its
// breakage entries) share a batch, and a restore brings back exactly those. Call inside the
// delete's transaction, after its guards.
class DeletionMark {
public:
    // Opens a batch for the record and marks it deleted.
    static DeletionMark mark(http::RequestContext& ctx, ArchiveKind kind, std::int64_t id);

    std::int64_t batch() const { return batch_; }
    // Marks the live breakage entries of the trip in this batch.
    void markTripBreakages(std::int64_t tripId) const;

    // Clears the mark of one record (its restore).
    static void clear(soci::session& sql, ArchiveKind kind, std::int64_t id);
    // Clears the breakage entries of a trip that went in `batch`.
    static void clearTripBreakages(soci::session& sql, std::int64_t tripId, std::int64_t batch);

private:
    DeletionMark(http::RequestContext& ctx, std::int64_t batch) : ctx_(ctx), batch_(batch) {}

    http::RequestContext& ctx_;
    std::int64_t batch_;
};

}  // namespace fleet::api
