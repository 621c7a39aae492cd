#pragma once

#include <cstdint>

#include "server/api/shared/deletion_mark.h"
#include "server/http/request_context.h"

namespace fleet::api {

// Brings one deleted record back, with what its delete took along, after the checks of its
// kind; every step in the caller's one transaction. Throws RecordNotFound when the record is
// not deleted, ConflictingState when the present records refuse its return.
class ArchiveRestore {
public:
    explicit ArchiveRestore(http::RequestContext& ctx) : ctx_(ctx) {}

    void restore(ArchiveKind kind, std::int64_t id);

private:
    void staff(std::int64_t id);
    void truck(std::int64_t id);
    void trip(std::int64_t id);
    void product(std::int64_t id);
    void breakage(std::int64_t id);
    void maintenance(std::int64_t id);
    void admin(std::int64_t id);

    http::RequestContext& ctx_;
};

}  // namespace fleet::api
