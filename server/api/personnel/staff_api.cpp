/*
 * Serves the staff register over HTTP: create, change, delete, list and single records, plus the
 * status and truck histories. A save loads or starts a StaffValues, lays the request body over it
 * in readStaff, which throws before anything is written, and saves it through the one column order
 * shared by columnList and bindValues; recordStatus then adds the history entry. Create, update
 * and delete write inside inTransaction, while insertStaff leaves the transaction to its caller.
 * The list is answered from a cache keyed by filters and page and tied to the register's version,
 * which is read before the rows.
 */
#include "server/api/personnel/staff_api.h"

#include <functional>
#include <vector>

#include "server/api/fleet/truck_assignments.h"
#include "server/api/personnel/staff_exports.h"
#include "server/api/personnel/staff_records.h"
#include "server/api/shared/deletion_mark.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/paging.h"
#include "server/api/shared/register_version.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/domain/errors.h"
#include "server/domain/personnel/staff_rules.h"
#include "server/http/page.h"
#include "server/http/result_cache.h"

namespace fleet::api {

namespace {

using brenmoor::common::Date;

// The stored values a save works on.
struct StaffValues {
    std::string name;
    std::string phone;
    // A create that sends no status, or a blank one, keeps this default; an update starts from the
    // stored status instead.
    std::string status = "active";
    std::string employmentDate;
    // Whole kobo, the unit of the base_salary column.
    std::int64_t salaryKobo = 0;
    std::optional<std::string> role;
    std::optional<long long> departmentId;
    // Keyed by column name, using the names in StaffRecords::textFields(); an empty optional is
    // saved as NULL.
    std::map<std::string, std::optional<std::string>> texts;
};

// `lock` keeps the row for the caller's transaction (PostgreSQL), so the status an update
// records as "old" is the one it replaces.
StaffValues storedValues(soci::session& sql, std::int64_t id, bool lock = false) {
    StaffValues values;
    SqlQuery query("SELECT * FROM staff WHERE deleted_at IS NULL AND id = :id" +
                   (lock ? lockForUpdate(sql) : std::string()));
    query.bind(id);
    // The callback does not run when no live row has this id, so this flag is what tells an
    // unknown or deleted member from one whose fields are empty.
    bool found = false;
    query.each(sql, [&](const soci::row& row) {
        found = true;
        values.name = rows::text(row, "name");
        values.phone = rows::text(row, "phone_number");
        values.status = rows::text(row, "status");
        values.employmentDate = rows::text(row, "employment_date");
        values.salaryKobo = rows::toInt(row, "base_salary");
        values.role = rows::optText(row, "role");
        if (auto dep = rows::optInt(row, "department_id")) {
            values.departmentId = *dep;
        }
        // Walks the shared field list, so a text column added there is loaded here without another
        // change, provided the staff table has it under the same name.
        for (const auto& field : StaffRecords::textFields()) {
            values.texts[field] = rows::optText(row, field);
        }
    });
    if (!found) {
        throw http::NotFound("Staff member not found.");
    }
    return values;
}

// What a history entry needs beyond the two statuses: the day the change counts from, which may
// differ from the day it is recorded, and an optional note. readStaff fills it on each save, but
// an update uses it only when the status really changed.
struct StatusChange {
    Date effective;
    std::optional<std::string> notes;
};

// Reads the body over `values`: on create every form field counts, on update only those sent
// (the bio-data form sends its fifteen fields alone).
StatusChange readStaff(soci::session& sql, const Json& body, StaffValues& values, bool creating,
                       std::optional<std::int64_t> selfId, Date today) {
    FormReader form(body);
    auto sent = [&](const std::string& field) { return creating || form.has(field); };

    // Read before the address, whose rule depends on the role about to be saved: the one sent, or
    // the stored one when an update leaves it out.
    if (sent("role")) {
        values.role =
            form.oneOf("role",
                       {"driver", "tmate", "manager", "accountant", "security", "cleaner",
                        "artisan", "admin_support", "logistics_officer", "human_resources"},
                       "The selected role is invalid.");
    }
    if (sent("name")) {
        auto name = form.text("name");
        if (!name || name->size() < 2) {
            // If text() has already recorded an error for this field, failed() keeps a second
            // message from being added. The other required fields below use the same guard.
            if (!form.failed("name")) {
                form.add("name", "Name must be at least 2 characters");
            }
        } else {
            values.name = *name;
        }
    }
    if (sent("phone_number")) {
        auto phone = form.text("phone_number", 40);
        if (!phone || phone->size() < 10) {
            if (!form.failed("phone_number")) {
                form.add("phone_number", "Phone number is required");
            }
        } else {
            values.phone = *phone;
        }
    }
    if (sent("address")) {
        auto address = form.text("address", 500, TextShape::MultiLine);
        // Drivers may leave the address out; everyone else needs one.
        if (values.role != std::optional<std::string>("driver") &&
            (!address || address->size() < 5) && !form.failed("address")) {
            form.add("address", "Address is required");
        }
        values.texts["address"] = address;
    }
    // A filled status is checked against the four allowed values. A blank one on create matches
    // neither branch and leaves the default "active"; a blank one on update is refused by the
    // second branch instead of being silently ignored.
    if (sent("status") && form.filled("status")) {
        auto status = form.oneOf("status", {"active", "on_leave", "suspended", "terminated"},
                                 "Status must be one of: active, on_leave, suspended, terminated");
        if (status) {
            values.status = *status;
        }
    } else if (!creating && form.has("status")) {
        form.add("status", "Status must be one of: active, on_leave, suspended, terminated");
    }
    // Both dates are read ahead of the first throwIfInvalid, so a malformed one is reported
    // together with the other field errors, even if the status does not change.
    std::optional<Date> changedAt = form.date("changed_at");
    std::optional<Date> statusChangedAt = form.date("status_changed_at");
    if (sent("employment_date")) {
        if (auto date = form.date("employment_date")) {
            values.employmentDate = date->to_string();
        } else if (!form.failed("employment_date")) {
            form.add("employment_date", "Employment date is required");
        }
    }
    if (sent("base_salary")) {
        // Without an amount salaryKobo stays as it was: 0 on create, the stored figure on update.
        // Zero is accepted, anything below it refused.
        if (auto salary = form.money("base_salary", "Salary must be a number")) {
            if (salary->kobo() < 0) {
                form.add("base_salary", "Salary must be positive");
            } else {
                values.salaryKobo = salary->kobo();
            }
        }
    }
    if (sent("department_id")) {
        auto department = form.id("department_id", "", "The selected department does not exist.");
        if (department) {
            // Counted through a subselect because PostgreSQL refuses a row lock in the same SELECT
            // as an aggregate; the inner query locks the row and the outer one gives 0 or 1.
            long long exists = 0;
            const long long id = *department;
            // Shared lock: a department delete waits for this member (and then refuses).
            sql << "SELECT COUNT(*) FROM (SELECT id FROM departments WHERE id = :id" +
                       lockForShare(sql) + ") found",
                soci::use(id), soci::into(exists);
            if (exists == 0) {
                form.add("department_id", "The selected department does not exist.");
            }
        }
        // A department sent empty clears the stored one on update. An id that was not found is
        // assigned too, but the error added above makes throwIfInvalid stop the save.
        values.departmentId = department ? std::optional<long long>(*department) : std::nullopt;
    }
    // On create each listed field gets an entry, null when nothing was sent. On update a field
    // missing from the body keeps its stored value, while one sent without a usable value becomes
    // null.
    for (const auto& field : StaffRecords::textFields()) {
        // The address was taken above with its own limit and its line breaks; reading it again
        // here would put it under the plain text rule.
        if (field == "address" || !sent(field)) {
            continue;
        }
        if (field == "gender") {
            values.texts[field] =
                form.oneOf(field, {"male", "female"}, "Gender must be male or female.");
        } else if (field == "marital_status") {
            values.texts[field] =
                form.oneOf(field, {"single", "married", "divorced", "widowed"},
                           "Marital status must be single, married, divorced or widowed.");
        } else if (field == "date_of_birth" || field == "license_expiry") {
            // Written back through to_string, so the column holds one date format however the
            // form's text was parsed.
            auto date = form.date(field);
            values.texts[field] =
                date ? std::optional<std::string>(date->to_string()) : std::nullopt;
        } else {
            values.texts[field] = form.text(field, field == "email" ? 254 : 255);
        }
    }
    // Tested only when this request sends the email, so changing another field does not depend on
    // the stored address.
    if (auto email = values.texts["email"];
        sent("email") && email && email->find('@') == std::string::npos) {
        form.add("email", "Email must be a valid email address.");
    }
    // The comparison ignores case, so "ab12" collides with "AB12", and skips deleted members,
    // whose codes may be used again. An update leaves out its own row, otherwise saving an
    // unchanged code would fail; a create passes 0 as the id to leave out.
    if (auto code = values.texts["staff_code"]; sent("staff_code") && code) {
        long long taken = 0;
        const long long self = selfId.value_or(0);
        sql << "SELECT COUNT(*) FROM staff WHERE deleted_at IS NULL AND LOWER(staff_code) = "
               "LOWER(:c) AND id <> :id",
            soci::use(*code), soci::use(self), soci::into(taken);
        if (taken > 0) {
            form.add("staff_code", "The staff code has already been taken.");
        }
    }
    // Nothing below runs with a refused field. On create this also ensures that employmentDate
    // holds text written by to_string above, which the dereferenced Date::parse below relies on.
    form.throwIfInvalid();

    StatusChange change;
    // The day handed over as third argument differs: the employment date for a new member, today
    // for a change to an existing one.
    change.effective = creating ? domain::statusEffectiveDate(changedAt, statusChangedAt,
                                                              *Date::parse(values.employmentDate))
                                : domain::statusEffectiveDate(changedAt, statusChangedAt, today);
    change.notes = form.text("notes", 1000, TextShape::MultiLine);
    // status_notes is looked at only when notes gives nothing, so notes wins if both are sent.
    if (!change.notes) {
        change.notes = form.text("status_notes", 1000, TextShape::MultiLine);
    }
    // Needed a second time, because the notes are read after the first check and their errors are
    // on the form only now.
    form.throwIfInvalid();
    return change;
}

// Adds one history row. An empty oldStatus marks a member's first entry. changed_at takes the
// effective day and recorded_at the time of saving, so a backdated change keeps both. It opens no
// transaction, so callers run it inside the one that writes the staff row.
void recordStatus(soci::session& sql, std::int64_t staffId,
                  const std::optional<std::string>& oldStatus, const std::string& newStatus,
                  const StatusChange& change, std::int64_t userId, const std::string& recordedAt) {
    SqlQuery insert(
        "INSERT INTO staff_status_history (staff_id, changed_at, old_status, "
        "new_status, notes, changed_by, recorded_at) VALUES (:s, :c, :o, :n, :t, :u, :r)");
    insert.bind(":s", staffId)
        .bind(":c", change.effective.to_string())
        .bind(":o", oldStatus)
        .bind(":n", newStatus)
        .bind(":t", change.notes)
        .bind(":u", userId)
        .bind(":r", recordedAt);
    insert.run(sql);
}

// Binds the values as :v0, :v1 … in the order of columnList().
void bindValues(SqlQuery& query, const StaffValues& values) {
    query.bind(":v0", values.name)
        .bind(":v1", values.phone)
        .bind(":v2", values.status)
        .bind(":v3", values.employmentDate)
        .bind(":v4", values.salaryKobo)
        .bind(":v5", values.role)
        .bind(":v6", values.departmentId);
    // Numbering goes on after the seven fixed columns: address, the first text field, becomes :v7
    // and license_expiry, the last of the seventeen, :v23.
    std::size_t at = 7;
    for (const auto& field : StaffRecords::textFields()) {
        auto it = values.texts.find(field);
        // A field without an entry in the map is bound as NULL, so that no placeholder is left
        // without a value.
        query.bind(":v" + std::to_string(at++),
                   it == values.texts.end() ? std::nullopt : it->second);
    }
}

// Gives the order that the INSERT list, the SET list and bindValues all rely on; moving a name
// here without moving its bind would write values into the wrong columns. The separator matters
// too, since updateStaff splits this text at each comma and space.
std::string columnList() {
    std::string columns =
        "name, phone_number, status, employment_date, base_salary, role, department_id";
    for (const auto& field : StaffRecords::textFields()) {
        columns += ", " + field;
    }
    return columns;
}

// Carries the same field and message as the check in readStaff. Two requests can both pass that
// check before either has written, and the later one should then get the same answer.
const std::vector<UniqueRule> kStaffUnique = {
    {"staff_code_live", "staff_code", "The staff code has already been taken."}};

http::Reply createStaff(http::RequestContext& ctx) {
    auto& sql = ctx.db();
    const Json& body = formBody(ctx);
    // Set inside the lambda and used after it: the reply is loaded once inTransaction has
    // returned, with the joined department and the first history entry.
    std::int64_t id = 0;
    inTransaction(
        sql, [&] { id = insertStaff(ctx, body); }, staffUniqueRules());
    return http::Reply::created(StaffRecords::load(sql, id), "Staff created successfully");
}

// Accepts a partial body but writes all the columns of columnList: those not sent are written back
// with the values read under the lock.
http::Reply updateStaff(http::RequestContext& ctx) {
    auto& sql = ctx.db();
    const std::int64_t id = ctx.idParam();
    storedValues(sql, id);  // 404 before any form message
    const Json& body = formBody(ctx);

    // Builds "name = :v0, phone_number = :v1, ..." by cutting columnList at each separator and
    // counting from 0, the numbering bindValues uses. At the last of the 24 columns no separator
    // is found, so start jumps to the end and the loop stops.
    std::string assignments;
    {
        std::size_t i = 0;
        std::string columns = columnList();
        std::size_t start = 0;
        while (start < columns.size()) {
            auto comma = columns.find(", ", start);
            const std::string column = columns.substr(
                start, comma == std::string::npos ? std::string::npos : comma - start);
            assignments += (i ? ", " : "") + column + " = :v" + std::to_string(i);
            ++i;
            start = comma == std::string::npos ? columns.size() : comma + 2;
        }
    }
    // The stored record, the form's checks and the status history entry are read and written in
    // one transaction, so the history's "old status" is the one this update replaced.
    inTransaction(
        sql,
        [&] {
            // Read again, now with the row locked, because the earlier read may be out of date.
            // Since the UPDATE writes unsent fields back, stale values here would undo another
            // request's change.
            StaffValues values = storedValues(sql, id, true);
            // Copied before readStaff overwrites values in place; afterwards the old status and
            // role could not be compared.
            const std::string oldStatus = values.status;
            const std::optional<std::string> oldRole = values.role;
            const StatusChange change = readStaff(sql, body, values, false, id, ctx.today());
            SqlQuery update("UPDATE staff SET " + assignments + ", updated_at = :u WHERE id = :id");
            bindValues(update, values);
            update.bind(":u", ctx.nowText()).bind(":id", id);
            update.run(sql);
            // Sending the same status again adds no history row, and the date and notes that came
            // with it are not stored.
            if (values.status != oldStatus) {
                recordStatus(sql, id, oldStatus, values.status, change, ctx.user().id,
                             ctx.nowText());
            }
            if (domain::endsTruckAssignment(oldRole, values.role, oldStatus, values.status)) {
                // A termination made by this save closes the assignment on the day it takes
                // effect. Otherwise, for example when the role changes or the member was already
                // terminated, today is used.
                const Date on = values.status == "terminated" && values.status != oldStatus
                                    ? change.effective
                                    : ctx.today();
                TruckAssignments(sql).closeForDriver(id, on);
            }
        },
        kStaffUnique);
    return http::Reply::ok(StaffRecords::load(sql, id), "Staff updated successfully");
}

http::Reply deleteStaff(http::RequestContext& ctx) {
    auto& sql = ctx.db();
    const std::int64_t id = ctx.idParam();
    // The lock, the deletion mark and the closing of the assignment belong together: split up, a
    // failure midway could leave a deleted member still holding a truck.
    inTransaction(sql, [&] {
        storedValues(sql, id, true);  // 404 for an unknown or already deleted record
        DeletionMark::mark(ctx, ArchiveKind::Staff, id);
        TruckAssignments(sql).closeForDriver(id, ctx.today());
    });
    return http::Reply::message("Staff deleted successfully");
}

http::Reply statusHistory(http::RequestContext& ctx) {
    auto& sql = ctx.db();
    const std::int64_t id = ctx.idParam();
    // Called only for its exception: without it an unknown id would answer an empty list instead
    // of 404. truckHistory does the same.
    storedValues(sql, id);
    // Latest effective day first. Since changed_at is saved as a day, entries of the same day need
    // the id to put the later insert first. The left join keeps entries that have no matching
    // user.
    SqlQuery query(
        "SELECT h.id, h.changed_at, h.old_status, h.new_status, h.notes, h.changed_by,"
        " u.name AS user_name FROM staff_status_history h LEFT JOIN users u ON u.id = h.changed_by"
        " WHERE h.staff_id = :id ORDER BY h.changed_at DESC, h.id DESC");
    query.bind(":id", id);
    Json entries = Json::array();
    query.each(sql, [&](const soci::row& row) {
        Json entry = {{"id", rows::toInt(row, "id")},
                      {"changed_at", rows::text(row, "changed_at")},
                      {"old_status", rows::textOrNull(row, "old_status")},
                      {"new_status", rows::text(row, "new_status")},
                      {"notes", rows::textOrNull(row, "notes")}};
        if (auto by = rows::optInt(row, "changed_by")) {
            entry["changed_by_user"] = {{"id", *by}, {"name", rows::text(row, "user_name")}};
        } else {
            entry["changed_by_user"] = nullptr;
        }
        entries.push_back(std::move(entry));
    });
    return http::Reply::ok(std::move(entries));
}

http::Reply truckHistory(http::RequestContext& ctx) {
    auto& sql = ctx.db();
    const std::int64_t id = ctx.idParam();
    storedValues(sql, id);
    SqlQuery query(
        "SELECT a.id, a.truck_id, t.plate_number, b.name AS brand_name, m.name AS model_name,"
        " a.assigned_at, a.unassigned_at, a.notes FROM truck_assignments a"
        " LEFT JOIN trucks t ON t.id = a.truck_id"
        " LEFT JOIN truck_brands b ON b.id = t.brand_id"
        " LEFT JOIN truck_models m ON m.id = b.model_id"
        " WHERE a.driver_id = :id ORDER BY a.assigned_at DESC, a.id DESC");
    query.bind(":id", id);
    Json entries = Json::array();
    query.each(sql, [&](const soci::row& row) {
        // An assignment without an end is the open one, the same test that the assigned filter and
        // the current truck in StaffRecords use.
        const bool current = !rows::optText(row, "unassigned_at").has_value();
        entries.push_back({{"id", rows::toInt(row, "id")},
                           {"truck_id", rows::toInt(row, "truck_id")},
                           {"plate_number", rows::textOrNull(row, "plate_number")},
                           {"truck_brand", rows::textOrNull(row, "brand_name")},
                           {"truck_model", rows::textOrNull(row, "model_name")},
                           {"assigned_at", rows::text(row, "assigned_at")},
                           {"unassigned_at", rows::textOrNull(row, "unassigned_at")},
                           {"is_current", current},
                           {"notes", rows::textOrNull(row, "notes")}});
    });
    return http::Reply::ok(std::move(entries));
}

// Pages of the staff lists, by filters and page, for as long as nothing they show changes.
// The register scan behind status_counts and the substring search costs far more than a
// look-up of the version row.
http::ResultCache& staffPages() {
    // Built on the first call and then shared by all requests in the process; C++ makes that first
    // construction safe between threads.
    static http::ResultCache cache(512);
    return cache;
}

http::Reply listStaff(http::RequestContext& ctx) {
    const auto filters = StaffRecords::Filters::from(ctx);
    const auto page = readPage(ctx, 20);
    auto& sql = ctx.db();

    // Read before the queries below, so that a change saved while they run leaves this page filed
    // under the older version and not under the new one.
    const std::int64_t version = registerVersion(sql, "personnel");
    // Search "ali", role "driver" and page 1 with 20 rows give "3:ali|-|6:driver|-|1:1|2:20|". The
    // dash marks a filter that is not set, which differs from an empty one, written "0:".
    std::string key;
    for (const auto& part :
         {filters.search, filters.status, filters.role,
          filters.assigned ? std::optional<std::string>(*filters.assigned ? "1" : "0")
                           : std::nullopt,
          std::optional<std::string>(std::to_string(page.page)),
          std::optional<std::string>(std::to_string(page.perPage))}) {
        // Length-prefixed, so no search text can stand for another key.
        key += part ? std::to_string(part->size()) + ":" + *part : std::string("-");
        key += '|';
    }
    if (auto kept = staffPages().find(key, version)) {
        return http::Reply::fromWritten(std::move(kept));
    }

    // One pass gives the total and the four status figures. SUM over no rows is NULL, hence the
    // COALESCE to 0, and the casts settle the sums on one integer type.
    SqlQuery counts(
        "SELECT COUNT(*) AS total,"
        " CAST(COALESCE(SUM(CASE WHEN s.status = 'active' THEN 1 ELSE 0 END), 0) AS BIGINT) AS "
        "active,"
        " CAST(COALESCE(SUM(CASE WHEN s.status = 'on_leave' THEN 1 ELSE 0 END), 0) AS BIGINT) AS "
        "on_leave,"
        " CAST(COALESCE(SUM(CASE WHEN s.status = 'suspended' THEN 1 ELSE 0 END), 0) AS BIGINT) AS "
        "suspended,"
        " CAST(COALESCE(SUM(CASE WHEN s.status = 'terminated' THEN 1 ELSE 0 END), 0) AS BIGINT) AS "
        "terminated"
        " FROM staff s WHERE s.deleted_at IS NULL");
    // The status filter counts here too: with status "active" the other three figures are 0.
    filters.apply(counts);
    Json statusCounts = Json::object();
    std::int64_t total = 0;
    counts.each(sql, [&](const soci::row& row) {
        total = rows::toInt(row, "total");
        for (const char* name : {"total", "active", "on_leave", "suspended", "terminated"}) {
            statusCounts[name] = rows::toInt(row, name);
        }
    });

    Json data = Json::array();
    for (auto& staff : StaffRecords::page(sql, filters, page)) {
        data.push_back(std::move(staff));
    }
    // The total covers all matches of the filters, not just the rows of this page.
    Json pageJson = http::pageObject(std::move(data), total, page);
    pageJson["status_counts"] = std::move(statusCounts);
    http::Reply reply = http::Reply::ok(std::move(pageJson));
    // With version 0 nothing is stored: the reply goes out as built, and the next such request
    // runs the queries again.
    if (version == 0) {
        return reply;
    }
    // The cache and this reply share one constant string, so a later hit sends the same text
    // without building the JSON again.
    auto written = std::make_shared<const std::string>(writeJson(reply.body));
    staffPages().store(key, version, written);
    return http::Reply::fromWritten(std::move(written));
}

}  // namespace

std::int64_t insertStaff(http::RequestContext& ctx, const Json& body) {
    auto& sql = ctx.db();
    std::string placeholders;
    // Must give as many placeholders as columnList has names: 7 fixed and 17 text fields, ":v0" to
    // ":v23". The 7 also stands in bindValues, so a new fixed column changes both.
    for (std::size_t i = 0; i < 7 + StaffRecords::textFields().size(); ++i) {
        placeholders += (i ? ", :v" : ":v") + std::to_string(i);
    }
    StaffValues values;
    // A refused form throws here, before the INSERT is sent.
    const StatusChange change = readStaff(sql, body, values, true, std::nullopt, ctx.today());
    SqlQuery insert("INSERT INTO staff (" + columnList() + ", created_at, updated_at) VALUES (" +
                    placeholders + ", :c, :u) RETURNING id");
    bindValues(insert, values);
    insert.bind(":c", ctx.nowText()).bind(":u", ctx.nowText());
    // Runs the INSERT and takes the id from RETURNING, which the history row needs as its
    // staff_id.
    const std::int64_t id = insert.scalar(sql);
    // No old status is given, so the history starts with the status the member was created with,
    // even when that is the default.
    recordStatus(sql, id, std::nullopt, values.status, change, ctx.user().id, ctx.nowText());
    return id;
}

const std::vector<UniqueRule>& staffUniqueRules() {
    return kStaffUnique;
}

// Binds each path to its handler and the right it needs: Read for lists, records, histories and
// exports, Everyday for saving, Delete for removal.
void registerStaffRoutes(http::ApiRouter& router) {
    using domain::Right;
    // The export paths come before /staff/:id so that they are not read as ids.
    router.get("/staff/export", Right::Read, StaffExports::staff);
    router.get("/staff/biodata/export", Right::Read, StaffExports::biodata);
    router.get("/staff", Right::Read, listStaff);
    router.post("/staff", Right::Everyday, createStaff);
    // Needs no check of its own, because load throws NotFound for an unknown or deleted id.
    router.get("/staff/:id", Right::Read, [](http::RequestContext& ctx) {
        return http::Reply::ok(StaffRecords::load(ctx.db(), ctx.idParam()));
    });
    router.put("/staff/:id", Right::Everyday, updateStaff);
    router.del("/staff/:id", Right::Delete, deleteStaff);
    router.get("/staff/:id/status-history", Right::Read, statusHistory);
    router.get("/staff/:id/truck-history", Right::Read, truckHistory);
}

}  // namespace fleet::api
