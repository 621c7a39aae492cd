#include <memory>

#include "server/api/fleet/odometer.h"
#include "server/api/maintenance/maintenance_records.h"
#include "server/api/maintenance/maintenance_routes.h"
#include "server/api/maintenance/truck_status.h"
#include "server/api/shared/deletion_mark.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/kept_read.h"
#include "server/api/shared/paging.h"
#include "server/api/shared/register_version.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/errors.h"
#include "server/domain/maintenance/office_time.h"
#include "server/domain/maintenance/truck_status.h"
#include "server/http/result_cache.h"

namespace fleet::api {

namespace {

namespace maintenance = domain::maintenance;

// Cuts the request's clock to whole seconds, the precision on which the list's cache key and the
// downtime figures rest.
std::chrono::sys_seconds nowOf(http::RequestContext& ctx) {
    return std::chrono::floor<std::chrono::seconds>(ctx.now());
}

// The parsed body of a create or update. Both dates are held as office-local text of one fixed
// width, which is what lets readForm compare them as plain strings.
struct RecordForm {
    long long truckId = 0;
    std::optional<long long> reasonId;
    std::string logDate;  // office-local yyyy-mm-ddTHH:MM
    std::optional<std::string> backToService;
    std::optional<long long> cost;  // kobo
    std::string repairStatus = "pending";
    std::optional<std::string> location, complaint, artisan, remark;

    // Judges the form's own values, before or after they are stored. The SQL count in
    // settleTruckStatus asks the same question of stored rows, so a change to what counts as open
    // has to be made in both places.
    bool open() const { return maintenance::isOpenRecord(backToService.has_value(), repairStatus); }
};

// Gives nullopt both for a blank field and for one that cannot be read as a date and time, but
// only the second adds the message. That is how an optional date may stay empty while a mistyped
// one is reported.
std::optional<std::string> localDateTime(FormReader& form, const std::string& field,
                                         const std::string& message) {
    auto text = form.text(field, 40);
    if (!text) {
        return std::nullopt;
    }
    auto local = maintenance::officeLocalText(*text);
    if (!local) {
        form.add(field, message);
    }
    return local;
}

// The body's shape alone (no database): every message of the form in one 422.
RecordForm readForm(const Json& body, std::chrono::sys_seconds now) {
    FormReader form(body);
    RecordForm values;
    if (auto truck = form.id("truck_id", "Truck is required", "Truck is required")) {
        values.truckId = *truck;
    }
    // The program's empty choice arrives as null or "": no reason.
    if (auto reason =
            form.id("off_road_reason_id", "", "The selected off-road reason does not exist.")) {
        values.reasonId = *reason;
    }
    if (!form.filled("log_date")) {
        form.add("log_date", "Log date is required");
    } else if (auto logged = localDateTime(form, "log_date",
                                           "The log date must be a date and time "
                                           "(yyyy-mm-ddThh:mm).")) {
        values.logDate = *logged;
        if (maintenance::officeInstant(*logged) > now + std::chrono::hours(24)) {
            form.add("log_date", "The log date may not be more than a day ahead.");
        }
    }
    values.backToService = localDateTime(form, "back_to_service_date",
                                         "The back to service date must be a date and time "
                                         "(yyyy-mm-ddThh:mm).");
    if (values.backToService && !values.logDate.empty() && *values.backToService < values.logDate) {
        form.add("back_to_service_date",
                 "The back to service date must not be before the log date.");
    }
    if (form.filled("cost")) {
        if (auto cost = form.money("cost", "")) {
            if (cost->kobo() < 0) {
                form.add("cost", "Cost must be positive");
            }
            values.cost = cost->kobo();
        }
    }
    if (form.filled("repair_status")) {
        values.repairStatus =
            form.oneOf("repair_status", {"pending", "in_progress", "completed", "on_hold"},
                       "The selected repair status is invalid.")
                .value_or("pending");
    } else {
        form.add("repair_status", "Repair status is required");
    }
    values.location = form.text("incident_repair_location", 255);
    values.complaint = form.text("complaint", 2000, TextShape::MultiLine);
    values.artisan = form.text("artisan_name", 255);
    values.remark = form.text("remark", 2000, TextShape::MultiLine);
    form.throwIfInvalid();
    return values;
}

// In the transaction: the truck must be live and the reason must exist; a switched-off reason
// is kept only by a record that already names it. Both rows are locked against a competing
// delete (and the truck against a competing status change) on PostgreSQL.
void checkStored(soci::session& sql, const RecordForm& values,
                 std::optional<long long> storedReason) {
    http::Validator errors;
    long long trucks = 0;
    const long long truckId = values.truckId;
    // The row is selected in a subquery because PostgreSQL does not allow FOR UPDATE in the same
    // SELECT as an aggregate such as COUNT. A missing truck and a soft-deleted one both count as
    // 0.
    sql << "SELECT COUNT(*) FROM (SELECT id FROM trucks WHERE id = :id AND deleted_at IS NULL" +
               lockForUpdate(sql) + ") found",
        soci::use(truckId), soci::into(trucks);
    if (trucks == 0) {
        errors.add("truck_id", "The selected truck does not exist.");
    }
    if (values.reasonId) {
        int active = 0;
        const long long reasonId = *values.reasonId;
        // A shared lock is enough since the reason is only read: several records may name it at
        // the same time, while a delete has to wait.
        sql << "SELECT is_active FROM off_road_reasons WHERE id = :id" + lockForShare(sql),
            soci::use(reasonId), soci::into(active);
        if (!sql.got_data()) {
            errors.add("off_road_reason_id", "The selected off-road reason does not exist.");
        } else if (active == 0 && storedReason != values.reasonId) {
            // A record that already names reason 7 can be saved again with 7 after it is switched
            // off. Changing from 5 to 7 is refused, and so is creating a record with 7, where
            // storedReason is nullopt.
            errors.add("off_road_reason_id", "The selected off-road reason is switched off.");
        }
    }
    // Thrown only after both checks, so a wrong truck and a wrong reason are reported together.
    errors.throwIfAny();
}

// The form's columns, by the names the insert and the update both use.
void bindRecord(SqlQuery& query, const RecordForm& v) {
    query.bind(":t", v.truckId)
        .bind(":o", v.reasonId)
        .bind(":l", v.logDate)
        .bind(":b", v.backToService)
        .bind(":loc", v.location)
        .bind(":c", v.complaint)
        .bind(":s", v.repairStatus)
        .bind(":a", v.artisan)
        .bind(":r", v.remark)
        .bind(":cost", v.cost);
}

// What a change must know of the record as it was: the truck whose status may need settling, and
// the reason the record is allowed to keep.
struct Stored {
    long long truckId = 0;
    std::optional<long long> reasonId;
};

// Reads and locks the live record inside the caller's transaction. A record deleted by someone
// else in the meantime therefore ends in RecordNotFound instead of being written again.
Stored loadStored(soci::session& sql, std::int64_t id) {
    Stored stored;
    long long reason = 0;
    // The reason column may be NULL, and SOCI throws when it fetches a NULL without an indicator
    // to report it in.
    soci::indicator reasonInd = soci::i_null;
    const long long key = id;
    sql << "SELECT truck_id, off_road_reason_id FROM truck_maintenance"
           " WHERE id = :id AND deleted_at IS NULL" +
               lockForUpdate(sql),
        soci::use(key), soci::into(stored.truckId), soci::into(reason, reasonInd);
    if (!sql.got_data()) {
        throw domain::RecordNotFound("Maintenance record not found.");
    }
    if (reasonInd == soci::i_ok) {
        stored.reasonId = reason;
    }
    return stored;
}

// Counting the live records under a page's filters grows with the workshop's history, and every
// page of the list asks for it. The total of one set of filters is kept for as long as the trips
// register stands: every write to the records bumps it. The rows themselves are read each time,
// since an open record's downtime grows with the clock.
http::ResultCache& listTotals() {
    // Built on first use and shared by all requests; C++ guarantees that this first construction
    // is thread-safe.
    static http::ResultCache cache(512, std::size_t{1024} * 1024);
    return cache;
}

// Counts the live records under the request's filters, or takes the count from the cache. Paging
// parameters are left out of the key, so page 1 and page 7 of the same list share one total.
long long keptTotal(http::RequestContext& ctx) {
    // Read before counting, so a total is never filed under a newer version than its rows.
    const std::int64_t version = registerVersion(ctx.db(), "trips");
    std::string key;
    // These names must cover each filter that applyFilters reads, or two different lists would
    // share a total. With only truck_id 7 given, the lines of the key are "truck_id=7",
    // "start_date", "end_date" and "repair_status"; an absent filter has no "=", which sets it
    // apart from an empty one.
    for (const char* name : {"truck_id", "start_date", "end_date", "repair_status"}) {
        const auto value = ctx.query(name);
        key += std::string(name) + (value ? "=" + *value : std::string()) + "\n";
    }
    if (auto kept = listTotals().find(key, version)) {
        return std::stoll(*kept);
    }
    // Uses the alias r and an open WHERE clause, as selectSql does, so that applyFilters can
    // narrow the count exactly as it narrows the rows.
    SqlQuery count("SELECT COUNT(*) FROM truck_maintenance r WHERE r.deleted_at IS NULL");
    MaintenanceRecords::applyFilters(ctx, count);
    const long long total = count.scalar(ctx.db());
    // A total counted at version 0 is answered but not kept.
    if (version != 0) {
        listTotals().store(key, version,
                           std::make_shared<const std::string>(std::to_string(total)));
    }
    return total;
}

Json listPage(http::RequestContext& ctx, std::chrono::sys_seconds now) {
    auto& sql = ctx.db();
    MaintenanceRecords records(sql, now);
    const long long total = keptTotal(ctx);
    // Without paging asked for, every record comes in one page.
    const bool paged = ctx.query("page") || ctx.query("per_page");
    // An unpaged answer describes itself as page 1 with a size equal to the total. The max keeps
    // that size at 1 when there are no records.
    http::PageRequest page = paged ? readPage(ctx, 50) : http::PageRequest{1, std::max(total, 1LL)};
    SqlQuery query(MaintenanceRecords::selectSql());
    MaintenanceRecords::applyFilters(ctx, query);
    // The id settles equal log dates. Without it, records logged in the same minute could change
    // places between two requests and show up on two pages or on none.
    query.append(" ORDER BY r.log_date DESC, r.id DESC");
    if (paged) {
        // Bound after the filters' values, because these placeholders stand last in the text.
        query.append(" LIMIT :limit OFFSET :offset").bind(page.perPage).bind(page.offset());
    }
    Json rows = Json::array();
    query.each(sql, [&](const soci::row& row) { rows.push_back(records.json(row)); });
    return http::pageObject(std::move(rows), total, page);
}

// A page reads the clock only to the second (an open record's downtime), so every request of
// one second gets the same page: it is kept for that second while the trips register stands,
// and a busy office opening the list together shares one build.
http::ResultCache& listPages() {
    static http::ResultCache cache(256);
    return cache;
}

http::Reply listRecords(http::RequestContext& ctx) {
    // Taken once and used for both the cache key and the page, so a page is filed under the very
    // second its downtime figures were worked out for.
    const auto now = nowOf(ctx);
    return keptRead(ctx, listPages(), "trips",
                    "maintenance-page|" + std::to_string(now.time_since_epoch().count()),
                    [&] { return listPage(ctx, now); });
}

}  // namespace

void registerMaintenanceRecordRoutes(http::ApiRouter& router) {
    using domain::Right;
    router.get("/truck-maintenance", Right::Read, listRecords);

    router.get("/truck-maintenance/:id", Right::Read, [](http::RequestContext& ctx) {
        return http::Reply::ok(MaintenanceRecords(ctx.db(), nowOf(ctx)).load(ctx.idParam()));
    });

    router.post("/truck-maintenance", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const RecordForm values = readForm(formBody(ctx), nowOf(ctx));
        std::int64_t id = 0;
        inTransaction(sql, [&] {
            checkStored(sql, values, std::nullopt);
            const long long metres = Odometer(sql).currentMetres(values.truckId);
            SqlQuery insert(
                "INSERT INTO truck_maintenance (truck_id, off_road_reason_id, log_date,"
                " back_to_service_date, incident_repair_location, complaint, repair_status,"
                " artisan_name, remark, cost, odometer_metres, created_by, created_at,"
                " updated_at) VALUES (:t, :o, :l, :b, :loc, :c, :s, :a, :r, :cost, :m, :by, :ca,"
                " :ua) RETURNING id");
            bindRecord(insert, values);
            insert.bind(":m", metres)
                .bind(":by", ctx.user().id)
                .bind(":ca", ctx.nowText())
                .bind(":ua", ctx.nowText());
            id = insert.scalar(sql);
            settleTruckStatus(ctx, values.truckId, values.open());
        });
        return http::Reply::created(MaintenanceRecords(sql, nowOf(ctx)).load(id),
                                    "Maintenance record created successfully");
    });

    router.put("/truck-maintenance/:id", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        MaintenanceRecords(sql, nowOf(ctx)).load(id);
        const RecordForm values = readForm(formBody(ctx), nowOf(ctx));
        inTransaction(sql, [&] {
            const Stored stored = loadStored(sql, id);
            checkStored(sql, values, stored.reasonId);
            SqlQuery update(
                "UPDATE truck_maintenance SET truck_id = :t, off_road_reason_id = :o,"
                " log_date = :l, back_to_service_date = :b, incident_repair_location = :loc,"
                " complaint = :c, repair_status = :s, artisan_name = :a, remark = :r,"
                " cost = :cost, updated_at = :u WHERE id = :id");
            bindRecord(update, values);
            update.bind(":u", ctx.nowText()).bind(":id", id);
            update.run(sql);
            // A record moved to another truck leaves the first one's status to settle too.
            if (stored.truckId != values.truckId) {
                settleTruckStatus(ctx, stored.truckId, false);
            }
            settleTruckStatus(ctx, values.truckId, values.open());
        });
        return http::Reply::ok(MaintenanceRecords(sql, nowOf(ctx)).load(id),
                               "Maintenance record updated successfully");
    });

    router.del("/truck-maintenance/:id", Right::Delete, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        inTransaction(sql, [&] {
            const Stored stored = loadStored(sql, id);
            DeletionMark::mark(ctx, ArchiveKind::Maintenance, id);
            settleTruckStatus(ctx, stored.truckId, false);
        });
        return http::Reply::message("Maintenance record deleted successfully");
    });
}

}  // namespace fleet::api
