#pragma once

#include <cstdint>

#include <soci/soci.h>

#include "server/api/shared/deletion_mark.h"
#include "server/http/json.h"

namespace fleet::api {

// The deleted records of each kind as the archive lists them: `id`, `deleted_at` and the
// members that name the record, newest deletion first.
class ArchivedRecords {
public:
    explicit ArchivedRecords(soci::session& sql) : sql_(sql) {}

    Json list(ArchiveKind kind);

private:
    soci::session& sql_;
};

}  // namespace fleet::api
