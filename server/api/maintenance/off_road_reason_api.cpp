/*
 * Describes off-road reasons as a Resource and hands that description to registerResource, so the
 * settings here, from the SQL to the delete guard and the messages, decide how the routes behave.
 */
#include "server/api/maintenance/maintenance_routes.h"

#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"

namespace fleet::api {

namespace {

Json reasonJson(const soci::row& row) {
    return {{"id", rows::toInt(row, "id")},
            {"reason", rows::text(row, "reason")},
            {"description", rows::textOrNull(row, "description")},
            {"is_active", rows::flag(row, "is_active")},
            {"created_at", rows::text(row, "created_at")},
            {"updated_at", rows::text(row, "updated_at")}};
}

std::shared_ptr<const Resource> offRoadReasons() {
    auto r = std::make_shared<Resource>();
    r->path = "/off-road-reasons";
    r->table = "off_road_reasons";
    r->alias = "o";
    // The condition 1 = 1 is always true; it is there so that further conditions can be appended
    // with AND.
    r->select =
        "SELECT o.id, o.reason, o.description, o.is_active, o.created_at, o.updated_at"
        " FROM off_road_reasons o WHERE 1 = 1";
    r->json = reasonJson;
    r->notFound = "Off-road reason not found.";
    // Records keep naming their reason after it is deleted, so a reason is removed outright
    // only while nothing names it; otherwise it is switched off.
    r->softDelete = false;
    r->form = {
        Field::text("reason", 100).required("Reason is required"),
        Field::text("description", 1000, TextShape::MultiLine),
    };
    r->searchColumns = {"LOWER(o.reason)"};
    r->activeColumn = "is_active";
    // Sorts without regard to case, and the id keeps equal names in a fixed order.
    r->order = "LOWER(o.reason), o.id";
    // The count does not look at deleted_at, so even a soft-deleted record protects its reason.
    // The text follows the number: "used by 1 record", "used by 3 records".
    r->deleteGuards = {
        {"SELECT COUNT(*) FROM truck_maintenance WHERE off_road_reason_id = :id",
         [](const Json&, std::int64_t records) {
             return "This reason is used by " + std::to_string(records) +
                    (records == 1 ? " record" : " records") + "; switch it off instead";
         }},
    };
    // Offers the switching off that the guard's message points to.
    r->calls.toggle = true;
    r->messages = {"Off-road reason created successfully", "Off-road reason updated successfully",
                   "Reason status updated", "Off-road reason deleted successfully"};
    return r;
}

}  // namespace

void registerOffRoadReasonRoutes(http::ApiRouter& router) {
    registerResource(router, offRoadReasons());
}

}  // namespace fleet::api
