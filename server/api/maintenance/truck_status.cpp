/*
 * Works out a truck's status from its current status and its live open records, and writes the
 * truck only when the status changes.
 */
#include "server/api/maintenance/truck_status.h"

#include <string>

#include "server/api/shared/transaction.h"
#include "server/domain/maintenance/truck_status.h"

namespace fleet::api {

void settleTruckStatus(http::RequestContext& ctx, long long truckId, bool recordOpened) {
    auto& sql = ctx.db();
    std::string status;
    // Where the lock applies, concurrent changes to one truck's records settle one after the
    // other. An unknown truck is passed over silently.
    sql << "SELECT status FROM trucks WHERE id = :id" + lockForUpdate(sql), soci::use(truckId),
        soci::into(status);
    if (!sql.got_data()) {
        return;
    }
    long long open = 0;
    // This must run after the caller's own write, so that the count includes it.
    sql << "SELECT COUNT(*) FROM truck_maintenance WHERE truck_id = :id AND deleted_at IS NULL"
           " AND back_to_service_date IS NULL AND repair_status <> 'completed'",
        soci::use(truckId), soci::into(open);
    const std::string next = domain::maintenance::truckStatusAfter(status, recordOpened, open > 0);
    if (next != status) {
        const std::string now = ctx.nowText();
        sql << "UPDATE trucks SET status = :s, updated_at = :u WHERE id = :id", soci::use(next),
            soci::use(now), soci::use(truckId);
    }
}

}  // namespace fleet::api
