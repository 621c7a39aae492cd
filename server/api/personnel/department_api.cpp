/*
 * Describes the departments register as data and hands it to registerResource, which sets up the
 * routes from it. The description holds the query, the form, the uniqueness rule, the delete guard
 * and the clean-up that goes with a delete.
 */
#include "server/api/personnel/department_api.h"

#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"

namespace fleet::api {

namespace {

Json departmentJson(const soci::row& row) {
    return {{"id", rows::toInt(row, "id")},
            {"name", rows::text(row, "name")},
            {"description", rows::textOrNull(row, "description")},
            {"staff_count", rows::toInt(row, "staff_count")}};
}

std::shared_ptr<const Resource> departments() {
    auto r = std::make_shared<Resource>();
    r->path = "/departments";
    r->table = "departments";
    r->alias = "d";
    // The count covers live staff only, the same condition the delete guard uses. The constant
    // WHERE lets further conditions follow with AND.
    r->select =
        "SELECT d.id, d.name, d.description,"
        " (SELECT COUNT(*) FROM staff s WHERE s.department_id = d.id AND s.deleted_at IS NULL)"
        " AS staff_count FROM departments d WHERE 1 = 1";
    r->json = departmentJson;
    r->notFound = "Department not found.";
    // Departments have no deleted_at; a delete removes the row itself, hence the guard and the
    // onDelete statement below.
    r->softDelete = false;
    r->form = {
        Field::text("name", 100).required("Name is required"),
        Field::text("description", 500, TextShape::MultiLine),
    };
    r->unique = {
        {"name", "departments_name_unique", "A department with this name already exists."}};
    r->order = "LOWER(d.name), d.id";
    // Any user may manage departments, deleting included. A department people still belong to
    // is refused, so nobody silently loses theirs; archived staff simply lose the link.
    r->rights.remove = domain::Right::Everyday;
    // The count reaches the message as `members`: 1 gives "1 staff member belongs", 3 gives "3
    // staff members belong".
    r->deleteGuards = {
        {"SELECT COUNT(*) FROM staff WHERE department_id = :id AND deleted_at IS NULL",
         [](const Json& department, std::int64_t members) {
             return "Cannot delete " + department["name"].get<std::string>() + ": " +
                    std::to_string(members) +
                    (members == 1 ? " staff member belongs" : " staff members belong") +
                    " to it. Move them to another department first.";
         }},
    };
    // Archived staff pass the guard uncounted, so their link is cleared here and does not point at
    // a removed row.
    r->onDelete = {
        "UPDATE staff SET department_id = NULL WHERE department_id = :id AND deleted_at IS NOT "
        "NULL"};
    r->messages = {"Department created", "Department updated", "", "Department deleted"};
    return r;
}

}  // namespace

void registerDepartmentRoutes(http::ApiRouter& router) {
    registerResource(router, departments());
}

}  // namespace fleet::api
