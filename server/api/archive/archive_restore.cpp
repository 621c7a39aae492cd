/*
 * Brings soft-deleted records back into use, one record per call. The entry point picks a routine
 * by archive kind; except for trips, which go to the trip writer under a guard, each routine reads
 * the deleted row with a lock, refuses if live data now conflicts with it, clears the deletion
 * mark and then repairs dependent rows where needed. Refusals are thrown before the first write,
 * so a rejected restore leaves the record deleted. The lock and the checks belong together with
 * the writes in one transaction.
 */
#include "server/api/archive/archive_restore.h"

#include <functional>
#include <optional>
#include <string>

#include "server/api/maintenance/truck_status.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/api/trips/trip_guards.h"
#include "server/api/trips/trip_writer.h"
#include "server/domain/errors.h"
#include "server/domain/maintenance/truck_status.h"

namespace fleet::api {

namespace {
const char* kNotFound = "Deleted record not found.";

// The deleted row the restore judges, locked for the transaction; throws RecordNotFound.
void lockedDeleted(soci::session& sql, const std::string& select, std::int64_t id,
                   const std::function<void(const soci::row&)>& read) {
    // The text passed in must already contain a WHERE clause and a :id parameter, because further
    // conditions are appended with AND. A record that exists but is not deleted matches nothing
    // here, so it ends in the same not-found error as an unknown id.
    SqlQuery query(select + " AND deleted_at IS NOT NULL" + lockForUpdate(sql));
    query.bind(":id", id);
    bool found = false;
    // The flag is set here rather than by the callback, so a caller that needs no columns can pass
    // an empty one and still get the not-found check.
    query.each(sql, [&](const soci::row& row) {
        found = true;
        read(row);
    });
    if (!found) {
        throw domain::RecordNotFound(kNotFound);
    }
}

// The count query must use both :v and :id. Its id condition leaves out the record being restored,
// so only other rows can make the value count as taken.
bool taken(soci::session& sql, const std::string& countSql, const std::string& value,
           std::int64_t id) {
    SqlQuery count(countSql);
    count.bind(":v", value).bind(":id", id);
    return count.scalar(sql) > 0;
}
}  // namespace

void ArchiveRestore::restore(ArchiveKind kind, std::int64_t id) {
    // There is no default branch: a kind without a case would return without restoring anything,
    // so a new kind needs its own line here.
    switch (kind) {
        case ArchiveKind::Staff:
            return staff(id);
        case ArchiveKind::Trucks:
            return truck(id);
        case ArchiveKind::Trips:
            return trip(id);
        case ArchiveKind::Products:
            return product(id);
        case ArchiveKind::Breakages:
            return breakage(id);
        case ArchiveKind::Maintenance:
            return maintenance(id);
        case ArchiveKind::Admins:
            return admin(id);
    }
}

// The driver's truck assignment was closed by the delete and stays closed: the office assigns
// again. A department that no longer exists is dropped rather than left dangling.
void ArchiveRestore::staff(std::int64_t id) {
    auto& sql = ctx_.db();
    std::optional<std::string> code;
    lockedDeleted(sql, "SELECT staff_code FROM staff WHERE id = :id", id,
                  [&](const soci::row& row) { code = rows::optText(row, "staff_code"); });
    // Staff without a code, whether null or empty, skip the check, since otherwise two people with
    // an empty code would block each other. Case is ignored: a deleted "ab12" cannot return while
    // a live "AB12" exists.
    if (code && !code->empty() &&
        taken(sql,
              "SELECT COUNT(*) FROM staff WHERE LOWER(staff_code) = LOWER(:v)"
              " AND deleted_at IS NULL AND id <> :id",
              *code, id)) {
        throw domain::ConflictingState("The staff code " + *code +
                                       " is now used by another staff record.");
    }
    DeletionMark::clear(sql, ArchiveKind::Staff, id);
    // One conditional update does the cleanup: a row whose department still exists, or that has
    // none, does not match and stays unchanged.
    SqlQuery department(
        "UPDATE staff SET department_id = NULL WHERE id = :id AND department_id IS NOT NULL"
        " AND NOT EXISTS (SELECT 1 FROM departments d WHERE d.id = staff.department_id)");
    department.bind(":id", id);
    department.run(sql);
}

// Its driver assignment was closed by the delete: it returns without a driver.
void ArchiveRestore::truck(std::int64_t id) {
    auto& sql = ctx_.db();
    std::string plate;
    lockedDeleted(sql, "SELECT plate_number FROM trucks WHERE id = :id", id,
                  [&](const soci::row& row) { plate = rows::text(row, "plate_number"); });
    // The plate may have been given to another truck while this one was deleted. Only live trucks
    // count, so a second deleted truck with the same plate does not block the restore; whichever
    // returns first takes the plate.
    if (taken(sql,
              "SELECT COUNT(*) FROM trucks WHERE LOWER(plate_number) = LOWER(:v)"
              " AND deleted_at IS NULL AND id <> :id",
              plate, id)) {
        throw domain::ConflictingState("An active truck now has the plate number " + plate + ".");
    }
    DeletionMark::clear(sql, ArchiveKind::Trucks, id);
}

void ArchiveRestore::trip(std::int64_t id) {
    // The guard is held in a local variable because the writer works through a reference to it; it
    // has to stay alive until the restore call has finished.
    auto guard = tripChangeGuard(ctx_.db());
    TripWriter(ctx_, *guard).restore(id);
}

void ArchiveRestore::product(std::int64_t id) {
    auto& sql = ctx_.db();
    // No column is needed, so the callback is empty; the call serves to lock the row and to reject
    // an id that is not a deleted product.
    lockedDeleted(sql, "SELECT id FROM products WHERE id = :id", id, [](const soci::row&) {});
    DeletionMark::clear(sql, ArchiveKind::Products, id);
}

// A breakage entry leaves only with its trip, so it comes back with it; alone it may return
// only once its trip is live again.
void ArchiveRestore::breakage(std::int64_t id) {
    auto& sql = ctx_.db();
    std::int64_t tripId = 0;
    lockedDeleted(sql, "SELECT trip_id FROM breakage_entries WHERE id = :id", id,
                  [&](const soci::row& row) { tripId = rows::toInt(row, "trip_id"); });
    // The query selects deleted_at instead of filtering on it, so that a deleted trip is still
    // found and its waybill number can be named in the error.
    SqlQuery trip("SELECT waybill_number, deleted_at FROM trips WHERE id = :id");
    trip.bind(":id", tripId);
    std::string waybill;
    bool tripGone = false;
    trip.each(sql, [&](const soci::row& row) {
        waybill = rows::text(row, "waybill_number");
        tripGone = rows::optText(row, "deleted_at").has_value();
    });
    if (tripGone) {
        throw domain::ConflictingState("Trip " + waybill + " is deleted; restore trip " + waybill +
                                       " first.");
    }
    DeletionMark::clear(sql, ArchiveKind::Breakages, id);
}

void ArchiveRestore::maintenance(std::int64_t id) {
    auto& sql = ctx_.db();
    std::int64_t truckId = 0;
    bool open = false;
    lockedDeleted(sql,
                  "SELECT truck_id, back_to_service_date, repair_status FROM truck_maintenance"
                  " WHERE id = :id",
                  id, [&](const soci::row& row) {
                      truckId = rows::toInt(row, "truck_id");
                      // Whether the repair is still open is worked out while the row is being
                      // read, from the presence of a return date and the repair status, and kept
                      // for the status update at the end.
                      open = domain::maintenance::isOpenRecord(
                          rows::optText(row, "back_to_service_date").has_value(),
                          rows::text(row, "repair_status"));
                  });
    SqlQuery truck("SELECT plate_number, deleted_at FROM trucks WHERE id = :id");
    truck.bind(":id", truckId);
    std::string plate;
    bool truckGone = false;
    truck.each(sql, [&](const soci::row& row) {
        plate = rows::text(row, "plate_number");
        truckGone = rows::optText(row, "deleted_at").has_value();
    });
    // Refusing here keeps a live maintenance record from hanging on a deleted truck; the truck has
    // to be restored first.
    if (truckGone) {
        throw domain::ConflictingState("Truck " + plate + " is deleted; restore truck " + plate +
                                       " first.");
    }
    DeletionMark::clear(sql, ArchiveKind::Maintenance, id);
    // This follows the clearing of the mark, so anything it reads through the same session already
    // sees the record as live.
    settleTruckStatus(ctx_, truckId, open);
}

// The delete revoked the user's tokens; none comes back, so the user signs in again.
void ArchiveRestore::admin(std::int64_t id) {
    auto& sql = ctx_.db();
    std::string email;
    lockedDeleted(sql, "SELECT email FROM users WHERE id = :id", id,
                  [&](const soci::row& row) { email = rows::text(row, "email"); });
    // Addresses are compared without regard to case, so "Ann@x" and "ann@x" count as the same
    // user.
    if (taken(sql,
              "SELECT COUNT(*) FROM users WHERE LOWER(email) = LOWER(:v)"
              " AND deleted_at IS NULL AND id <> :id",
              email, id)) {
        throw domain::ConflictingState("Another user now has the e-mail " + email + ".");
    }
    DeletionMark::clear(sql, ArchiveKind::Admins, id);
    // Any token still unrevoked is closed now, before the account is used again. The null
    // condition keeps the original time on tokens revoked earlier.
    SqlQuery revoke(
        "UPDATE auth_tokens SET revoked_at = :at WHERE user_id = :id AND revoked_at IS NULL");
    revoke.bind(":at", ctx_.nowText()).bind(":id", id);
    revoke.run(sql);
}

}  // namespace fleet::api
