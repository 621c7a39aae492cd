#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include <soci/soci.h>

#include "server/api/shared/sql_query.h"
#include "server/http/json.h"
#include "server/http/request_context.h"

namespace fleet::api {

// Reads maintenance records as the service answers them. Turn-around and downtime are derived
// at read time from the request's clock, since an open record's downtime grows.
class MaintenanceRecords {
public:
    MaintenanceRecords(soci::session& sql, std::chrono::sys_seconds now) : sql_(sql), now_(now) {}

    // SELECT … WHERE over live records (alias r), ready for `AND` filters.
    static const std::string& selectSql();
    // The optional list filters `truck_id`, `start_date`, `end_date` (log date) and
    // `repair_status`; a malformed value is a 422 naming it.
    static void applyFilters(const http::RequestContext& ctx, SqlQuery& query);

    Json json(const soci::row& row) const;
    // One live record; throws RecordNotFound.
    Json load(std::int64_t id);

private:
    soci::session& sql_;
    std::chrono::sys_seconds now_;
};

}  // namespace fleet::api
