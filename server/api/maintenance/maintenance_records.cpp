/*
 * Turns stored maintenance rows into the JSON the service answers with. The select text already
 * ends in a WHERE over live records, so filters and an id condition are added to it with AND, and
 * the row reader depends on the column aliases that select sets. Loading one record runs the
 * select and the row reader together, while list callers run the select themselves and hand over
 * each row. Downtime is measured against the clock reading given at construction, so rows read
 * through one object share the same now.
 */
#include "server/api/maintenance/maintenance_records.h"

#include "common/date.h"
#include "server/api/shared/query_date.h"
#include "server/api/shared/row_reader.h"
#include "server/domain/errors.h"
#include "server/domain/maintenance/off_road_time.h"
#include "server/domain/maintenance/office_time.h"

namespace fleet::api {

namespace maintenance = domain::maintenance;

// Trucks and brands are inner joins, so a record without either row gives no result at all. The
// truck's own deleted_at is not tested, so records of a deleted truck still appear.
const std::string& MaintenanceRecords::selectSql() {
    static const std::string kSql =
        "SELECT r.id, r.truck_id, r.off_road_reason_id, r.log_date, r.back_to_service_date,"
        " r.incident_repair_location, r.complaint, r.repair_status, r.artisan_name, r.remark,"
        " r.cost, r.odometer_metres, r.created_at, r.updated_at,"
        " t.plate_number, t.status AS truck_status, b.id AS b_id, b.name AS b_name,"
        " m.id AS m_id, m.name AS m_name,"
        " o.reason AS o_reason, o.description AS o_description, o.is_active AS o_active"
        " FROM truck_maintenance r"
        " JOIN trucks t ON t.id = r.truck_id"
        " JOIN truck_brands b ON b.id = t.brand_id"
        " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
        " LEFT JOIN off_road_reasons o ON o.id = r.off_road_reason_id"
        " WHERE r.deleted_at IS NULL";
    return kSql;
}

// Every condition names only alias r, which lets the same filters run on a plain count over
// truck_maintenance as well as on the joined select. Call it before adding ORDER BY or LIMIT,
// since it appends to the end of the text.
void MaintenanceRecords::applyFilters(const http::RequestContext& ctx, SqlQuery& query) {
    if (auto truck = ctx.queryId("truck_id")) {
        query.append(" AND r.truck_id = :truck").bind(*truck);
    }
    // Log dates are office-local texts: a day's records lie between its date and the next's.
    if (auto start = queryDate(ctx, "start_date")) {
        query.append(" AND r.log_date >= :start").bind(start->to_string());
    }
    if (auto end = queryDate(ctx, "end_date")) {
        // An end_date of 2024-03-31 becomes "< 2024-04-01", so a record logged at 2024-03-31T23:59
        // is kept. Comparing with <= against the day itself would drop it, because the longer text
        // sorts after the bare date.
        query.append(" AND r.log_date < :end").bind(end->add_days(1).to_string());
    }
    if (auto status = ctx.query("repair_status")) {
        if (*status != "pending" && *status != "in_progress" && *status != "completed" &&
            *status != "on_hold") {
            throw domain::InvalidInput("repair_status", "The selected repair status is invalid.");
        }
        query.append(" AND r.repair_status = :status").bind(*status);
    }
}

Json MaintenanceRecords::json(const soci::row& row) const {
    Json record = Json::object();
    record["id"] = rows::toInt(row, "id");
    record["truck_id"] = rows::toInt(row, "truck_id");
    Json truck = {
        {"id", rows::toInt(row, "truck_id")},
        {"plate_number", rows::text(row, "plate_number")},
        {"status", rows::text(row, "truck_status")},
        {"truck_brand", {{"id", rows::toInt(row, "b_id")}, {"name", rows::text(row, "b_name")}}}};
    // The model is reached through the brand and deleted models are left out of the join, so a
    // brand without a live model answers null.
    if (auto model = rows::optInt(row, "m_id")) {
        truck["truck_model"] = {{"id", *model}, {"name", rows::text(row, "m_name")}};
    } else {
        truck["truck_model"] = nullptr;
    }
    record["truck"] = std::move(truck);
    // The join does not look at is_active, so a record keeps showing a reason that was switched
    // off later, with the flag saying so.
    if (auto reason = rows::optInt(row, "off_road_reason_id")) {
        record["off_road_reason_id"] = *reason;
        record["off_road_reason"] = {{"id", *reason},
                                     {"reason", rows::text(row, "o_reason")},
                                     {"description", rows::textOrNull(row, "o_description")},
                                     {"is_active", rows::flag(row, "o_active")}};
    } else {
        record["off_road_reason_id"] = nullptr;
        record["off_road_reason"] = nullptr;
    }
    const std::string logged = rows::text(row, "log_date");
    const auto back = rows::optText(row, "back_to_service_date");
    record["log_date"] = maintenance::withOfficeOffset(logged);
    record["back_to_service_date"] = back ? Json(maintenance::withOfficeOffset(*back)) : Json();
    record["incident_repair_location"] = rows::textOrNull(row, "incident_repair_location");
    record["complaint"] = rows::textOrNull(row, "complaint");
    record["repair_status"] = rows::text(row, "repair_status");
    record["artisan_name"] = rows::textOrNull(row, "artisan_name");
    record["remark"] = rows::textOrNull(row, "remark");
    const auto cost = rows::optInt(row, "cost");
    record["cost"] = cost ? moneyJson(*cost) : Json();
    const auto metres = rows::optInt(row, "odometer_metres");
    // Metres are rounded to the nearest kilometre: 12499 gives 12 and 12500 gives 13. A record
    // without a reading answers null, not 0.
    record["odometer_reading"] = metres ? Json((*metres + 500) / 1000) : Json();
    const maintenance::OffRoadSpell spell{
        maintenance::officeInstant(logged),
        back ? std::optional(maintenance::officeInstant(*back)) : std::nullopt};
    // Hundredths of an hour, written as hours.
    record["truck_tat"] = decimalJson(maintenance::turnAroundHours(spell) * 10);
    // Only this figure is given the clock. The factor of ten turns hundredths into the thousandths
    // decimalJson takes: 12.5 hours arrive as 1250 and go on as 12500.
    record["downtime_hours"] = decimalJson(maintenance::downtimeHours(spell, now_) * 10);
    record["created_at"] = rows::text(row, "created_at");
    record["updated_at"] = rows::text(row, "updated_at");
    return record;
}

// The result stays null until a row arrives, which is how an unknown or deleted id is noticed.
Json MaintenanceRecords::load(std::int64_t id) {
    SqlQuery query(selectSql() + " AND r.id = :id");
    query.bind(id);
    Json found;
    query.each(sql_, [&](const soci::row& row) { found = json(row); });
    if (found.is_null()) {
        throw domain::RecordNotFound("Maintenance record not found.");
    }
    return found;
}

}  // namespace fleet::api
