/*
 * Reads staff records for the list, the single record and the exports. One SELECT joins each live
 * member to department, latest history entry and open truck assignment; load, page and each extend
 * it with their own conditions, and json turns a row into the API's object. Filters are checked
 * once in from and then added by apply to whichever query needs them, which must call the staff
 * table s and already have a WHERE. The text field list kept here also steers how records are
 * validated and saved.
 */
#include "server/api/personnel/staff_records.h"

#include "server/api/shared/row_reader.h"
#include "server/domain/personnel/staff_rules.h"
#include "server/http/api_error.h"

namespace fleet::api {

namespace {

// Texts kept as given (blank = null), in the record's order.
const std::vector<std::string> kTextFields = {"address",
                                              "staff_code",
                                              "gender",
                                              "date_of_birth",
                                              "marital_status",
                                              "email",
                                              "state_of_origin",
                                              "lga",
                                              "religion",
                                              "next_of_kin_name",
                                              "next_of_kin_relationship",
                                              "next_of_kin_phone",
                                              "bank_name",
                                              "account_number",
                                              "nin",
                                              "license_number",
                                              "license_expiry"};

// Ends inside its WHERE, so callers append " AND ...". The h_ aliases keep the history's id and
// notes apart from the member's own columns, as rows are read by name. The history entry is the
// one with the highest id, so the last one recorded is shown even if its changed_at is backdated.
// The join on open assignments gives one row per member only while a driver has at most one open.
const char* kSelect =
    "SELECT s.id, s.name, s.phone_number, s.address, s.status, s.employment_date, s.base_salary,"
    " s.role, s.department_id, d.name AS department_name, d.description AS department_description,"
    " s.staff_code, s.gender, s.date_of_birth, s.marital_status, s.email, s.state_of_origin,"
    " s.lga, s.religion, s.next_of_kin_name, s.next_of_kin_relationship, s.next_of_kin_phone,"
    " s.bank_name, s.account_number, s.nin, s.license_number, s.license_expiry,"
    " s.created_at, s.updated_at,"
    " h.id AS h_id, h.changed_at AS h_changed_at, h.old_status AS h_old_status,"
    " h.new_status AS h_new_status, h.notes AS h_notes,"
    " t.id AS truck_id, t.plate_number AS truck_plate"
    " FROM staff s"
    " LEFT JOIN departments d ON d.id = s.department_id"
    " LEFT JOIN staff_status_history h ON h.id ="
    "  (SELECT MAX(h2.id) FROM staff_status_history h2 WHERE h2.staff_id = s.id)"
    " LEFT JOIN truck_assignments ta ON ta.driver_id = s.id AND ta.unassigned_at IS NULL"
    " LEFT JOIN trucks t ON t.id = ta.truck_id"
    " WHERE s.deleted_at IS NULL";

}  // namespace

// The order matters to callers: the placeholders of a save are numbered by it. Each name must be a
// column of the staff table and, for json, be selected in kSelect.
const std::vector<std::string>& StaffRecords::textFields() {
    return kTextFields;
}

// Expects a row of kSelect, since it also reads the joined and aliased columns. Missing relations
// appear as null and not as absent keys.
Json StaffRecords::json(const soci::row& row) {
    Json staff = Json::object();
    staff["id"] = rows::toInt(row, "id");
    staff["name"] = rows::text(row, "name");
    staff["phone_number"] = rows::text(row, "phone_number");
    staff["address"] = rows::textOrNull(row, "address");
    staff["status"] = rows::text(row, "status");
    staff["employment_date"] = rows::text(row, "employment_date");
    staff["base_salary"] = moneyJson(rows::toInt(row, "base_salary"));
    staff["role"] = rows::textOrNull(row, "role");
    staff["department_id"] = rows::intOrNull(row, "department_id");
    if (auto id = rows::optInt(row, "department_id")) {
        staff["department"] = {{"id", *id},
                               {"name", rows::text(row, "department_name")},
                               {"description", rows::textOrNull(row, "department_description")}};
    } else {
        staff["department"] = nullptr;
    }
    // h_id is NULL only when the left join found no history entry, so it decides for the whole
    // group.
    if (auto id = rows::optInt(row, "h_id")) {
        staff["latest_status_history"] = {{"id", *id},
                                          {"changed_at", rows::text(row, "h_changed_at")},
                                          {"old_status", rows::textOrNull(row, "h_old_status")},
                                          {"new_status", rows::text(row, "h_new_status")},
                                          {"notes", rows::textOrNull(row, "h_notes")}};
    } else {
        staff["latest_status_history"] = nullptr;
    }
    for (const auto& field : textFields()) {
        // The address is already set above, next to the phone number; the other text fields follow
        // in list order.
        if (field != "address") {
            staff[field] = rows::textOrNull(row, field);
        }
    }
    // Set only while an assignment is open; a closed one is left out by the join in kSelect.
    if (auto truck = rows::optInt(row, "truck_id")) {
        staff["current_truck"] = {{"id", *truck}, {"plate_number", rows::text(row, "truck_plate")}};
    } else {
        staff["current_truck"] = nullptr;
    }
    staff["created_at"] = rows::text(row, "created_at");
    staff["updated_at"] = rows::text(row, "updated_at");
    return staff;
}

// Collects the errors of all filters before throwing, so a request with both a bad status and a
// bad role hears of both. A filter that is absent stays empty and adds no condition.
StaffRecords::Filters StaffRecords::Filters::from(const http::RequestContext& ctx) {
    Filters filters;
    http::Validator errors;
    filters.search = ctx.query("search");
    filters.status = ctx.query("status");
    if (filters.status && !domain::isEmploymentStatus(*filters.status)) {
        errors.add("status", "The selected status is invalid.");
    }
    filters.role = ctx.query("role");
    if (filters.role && !domain::isStaffType(*filters.role)) {
        errors.add("role", "The selected role is invalid.");
    }
    filters.assigned = ctx.queryFlag("assigned");
    errors.throwIfAny();
    return filters;
}

void StaffRecords::Filters::apply(SqlQuery& query) const {
    if (search) {
        // ESCAPE '!' lets the pattern hold a literal percent sign or underscore, written "!%" or
        // "!_", so these do not act as wildcards.
        const std::string pattern = containsPattern(*search);
        query.append(
            " AND (LOWER(s.name) LIKE :q1 ESCAPE '!'"
            " OR LOWER(s.phone_number) LIKE :q2 ESCAPE '!'"
            " OR LOWER(COALESCE(s.staff_code, '')) LIKE :q3 ESCAPE '!'"
            " OR LOWER(COALESCE(s.email, '')) LIKE :q4 ESCAPE '!')");
        // One bind for each of :q1 to :q4. The values carry no names, so their number and place
        // must follow the conditions appended just above.
        for (int i = 0; i < 4; ++i) {
            query.bind(pattern);
        }
    }
    if (status) {
        query.append(" AND s.status = :status").bind(*status);
    }
    if (role) {
        query.append(" AND s.role = :role").bind(*role);
    }
    // Has three states: unset adds nothing, true keeps members with an open truck assignment,
    // false those without one.
    if (assigned) {
        query.append(*assigned ? " AND EXISTS" : " AND NOT EXISTS");
        query.append(
            " (SELECT 1 FROM truck_assignments a WHERE a.driver_id = s.id"
            " AND a.unassigned_at IS NULL)");
    }
}

std::vector<Json> StaffRecords::page(soci::session& sql, const Filters& filters,
                                     const http::PageRequest& page) {
    // The page's ids are picked on the staff table alone (by the name index), so the joins run
    // for one page of rows instead of the whole register.
    SqlQuery query(kSelect);
    // The inner table is called s as well and hides the outer one, so the conditions from apply
    // work unchanged inside the subquery. LIMIT and OFFSET belong there too, where one row is one
    // member.
    query.append(" AND s.id IN (SELECT s.id FROM staff s WHERE s.deleted_at IS NULL");
    filters.apply(query);
    query.append(" ORDER BY LOWER(s.name), s.id LIMIT :limit OFFSET :offset)")
        .bind(page.perPage)
        .bind(page.offset());
    // Repeated because IN keeps no order. The id settles equal names; without it, members sharing
    // a name could move between pages.
    query.append(" ORDER BY LOWER(s.name), s.id");
    std::vector<Json> result;
    query.each(sql, [&](const soci::row& row) { result.push_back(json(row)); });
    return result;
}

Json StaffRecords::load(soci::session& sql, std::int64_t id) {
    SqlQuery query(kSelect);
    query.append(" AND s.id = :id").bind(id);
    // Stays null when no row comes back, while json gives an object, so is_null is a sure sign
    // that the member is unknown or deleted.
    Json found;
    query.each(sql, [&](const soci::row& row) { found = json(row); });
    if (found.is_null()) {
        throw http::NotFound("Staff member not found.");
    }
    return found;
}

// Passes on the raw rows of all matches, without a limit and without collecting them first. The
// order is that of page, so an export lists members as the screen does.
void StaffRecords::each(soci::session& sql, const Filters& filters,
                        const std::function<void(const soci::row&)>& onRow) {
    SqlQuery query(kSelect);
    filters.apply(query);
    query.append(" ORDER BY LOWER(s.name), s.id");
    query.each(sql, onRow);
}

}  // namespace fleet::api
