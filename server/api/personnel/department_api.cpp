#include "server/api/personnel/department_api.h"

#include "server/api/personnel/form_reader.h"
#include "server/api/personnel/row_reader.h"
#include "server/api/personnel/sql_query.h"
#include "server/db/database.h"
#include "server/domain/clock.h"

namespace fleet::api {

namespace {

Json departmentJson(const soci::row& row) {
    return {{"id", rows::toInt(row, "id")},
            {"name", rows::text(row, "name")},
            {"description", rows::textOrNull(row, "description")},
            {"staff_count", rows::toInt(row, "staff_count")}};
}

const char* kSelect =
    "SELECT d.id, d.name, d.description,"
    " (SELECT COUNT(*) FROM staff s WHERE s.department_id = d.id AND s.deleted_at IS NULL)"
    " AS staff_count FROM departments d";

Json loadDepartment(soci::session& sql, std::int64_t id) {
    SqlQuery query(std::string(kSelect) + " WHERE d.id = :id");
    query.bind(static_cast<long long>(id));
    Json found;
    query.each(sql, [&](const soci::row& row) { found = departmentJson(row); });
    if (found.is_null()) {
        throw http::NotFound("Department not found.");
    }
    return found;
}

struct DepartmentForm {
    std::string name;
    std::optional<std::string> description;
};

DepartmentForm readDepartment(soci::session& sql, const Json& body, std::int64_t selfId) {
    FormReader form(body);
    DepartmentForm values;
    values.name = form.requiredText("name", "Name is required", 100);
    values.description = form.text("description", 500);
    if (!values.name.empty()) {
        long long taken = 0;
        const std::string lowered = asciiLower(values.name);
        const long long self = selfId;
        sql << "SELECT COUNT(*) FROM departments WHERE LOWER(name) = :n AND id <> :id",
            soci::use(lowered), soci::use(self), soci::into(taken);
        if (taken > 0) {
            form.add("name", "A department with this name already exists.");
        }
    }
    form.throwIfInvalid();
    return values;
}

}  // namespace

void registerDepartmentRoutes(http::ApiRouter& router) {
    using domain::Right;
    router.get("/departments", Right::Read, [](http::RequestContext& ctx) {
        SqlQuery query(std::string(kSelect) + " ORDER BY LOWER(d.name), d.id");
        Json list = Json::array();
        query.each(ctx.db(), [&](const soci::row& row) { list.push_back(departmentJson(row)); });
        return http::Reply::ok(std::move(list));
    });

    router.post("/departments", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const DepartmentForm values = readDepartment(sql, ctx.body(), 0);
        const std::string now = domain::instantText(std::chrono::system_clock::now());
        SqlQuery insert(
            "INSERT INTO departments (name, description, created_at, updated_at) "
            "VALUES (:n, :d, :c, :u) RETURNING id");
        insert.bind(values.name).bind(values.description).bind(now).bind(now);
        const std::int64_t id = insert.scalar(sql);
        return http::Reply::created(loadDepartment(sql, id), "Department created");
    });

    router.put("/departments/:id", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        loadDepartment(sql, id);
        const DepartmentForm values = readDepartment(sql, ctx.body(), id);
        SqlQuery update(
            "UPDATE departments SET name = :n, description = :d, updated_at = :u "
            "WHERE id = :id");
        update.bind(values.name)
            .bind(values.description)
            .bind(domain::instantText(std::chrono::system_clock::now()))
            .bind(static_cast<long long>(id));
        update.run(sql);
        return http::Reply::ok(loadDepartment(sql, id), "Department updated");
    });

    // Any user may manage departments, deleting included. A department people still belong to
    // is refused, so nobody silently loses theirs; archived staff simply lose the link.
    router.del("/departments/:id", Right::Everyday, [](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        const Json department = loadDepartment(sql, id);
        const auto members = department["staff_count"].get<std::int64_t>();
        if (members > 0) {
            throw http::Conflict(
                "Cannot delete " + department["name"].get<std::string>() + ": " +
                std::to_string(members) +
                (members == 1 ? " staff member belongs" : " staff members belong") +
                " to it. Move them to another department first.");
        }
        const long long departmentId = id;
        db::Transaction tx(sql);
        sql << "UPDATE staff SET department_id = NULL WHERE department_id = :id",
            soci::use(departmentId);
        sql << "DELETE FROM departments WHERE id = :id", soci::use(departmentId);
        tx.commit();
        return http::Reply::message("Department deleted");
    });
}

}  // namespace fleet::api
