// Staff register and departments, spoken over HTTP to the real service.
#include <gtest/gtest.h>

#include "tests/server/support/service_fixture.h"

namespace fleet::test::personnel_api {
namespace {

using nlohmann::json;

// Checks the staff and department rules by sending requests with a signed-in token and reading
// back both the answers and the stored rows. Tests build a valid record with staff(), change the
// part under test, and save it through create() or send(). Trucks, and some assignments and staff,
// are written by SQL, so a test can start from a state without going through other screens.
// Several tests change one body step by step, so the order of their requests matters.
class PersonnelApiTest : public ServiceTest {
protected:
    // Every date rule here is checked on one fixed office day.
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-03-10"}; }

    // A null body is sent as empty text, since dump() would turn it into the word null. Paths are
    // given in full here, with /api/v1.
    HttpResponse send(const std::string& method, const std::string& path, const json& body,
                      const std::string& token) {
        return client().request(method, path, body.is_null() ? std::string() : body.dump(),
                                {{"Authorization", "Bearer " + token}});
    }

    // Returns a record that passes every form rule, so a test that breaks one field sees the error
    // for that field alone. Without a role the key is left out, which makes the person general
    // staff.
    static json staff(const std::string& name, const std::string& role = "") {
        json body = {{"name", name},
                     {"phone_number", "08031234567"},
                     {"address", "12 Marina Road, Lagos"},
                     {"status", "active"},
                     {"employment_date", "2024-02-01"},
                     {"base_salary", 150000}};
        if (!role.empty()) {
            body["role"] = role;
        }
        return body;
    }

    long long create(const json& body, const std::string& token) {
        auto response = client().post("/api/v1/staff", body, token);
        // A fatal ASSERT cannot be used in a function that returns a value, so a refusal is
        // reported here and the test carries on to read the id.
        EXPECT_EQ(response.status, 201) << response.body;
        return response.json()["data"]["id"].get<long long>();
    }

    // A truck to hang assignments on, arranged directly (the truck screen has its own tests).
    long long arrangeTruck(const std::string& plate) {
        sql()
            << "INSERT INTO truck_models (name, slug, default_fuel_source, created_at, updated_at)"
               " VALUES ('KT', :s, 'yard', 'x', 'x')",
            soci::use(plate);
        long long model = 0;
        sql() << "SELECT MAX(id) FROM truck_models", soci::into(model);
        sql() << "INSERT INTO truck_brands (name, model_id, created_at, updated_at)"
                 " VALUES ('Sino Howo', :m, 'x', 'x')",
            soci::use(model);
        long long brand = 0;
        sql() << "SELECT MAX(id) FROM truck_brands", soci::into(brand);
        sql() << "INSERT INTO trucks (plate_number, brand_id, year, status, created_at, updated_at)"
                 " VALUES (:p, :b, 2020, 'active', 'x', 'x')",
            soci::use(plate), soci::use(brand);
        long long truck = 0;
        sql() << "SELECT MAX(id) FROM trucks", soci::into(truck);
        return truck;
    }
};

// Tries each form rule with one change to a valid record, then checks several faults at once, a
// partial update and the staff code's uniqueness.
TEST_P(PersonnelApiTest, FormRulesAnswer422WithTheFormsMessages) {
    const std::string token = signInAsOwner();
    // The change is laid over staff(), and role picks the kind of staff, because the address rule
    // depends on it.
    struct Case {
        const char* label;
        json change;
        std::string role;
        std::string field;  // empty: accepted
        std::string message;
    };
    // Limits are tested in pairs on either side: a name of 1 or 2 characters, a phone of 9 or 10
    // digits, an address of 4 or 5. A driver may leave the address out, while for general staff a
    // blank one is refused. A salary of 0 passes and -1 does not, and a number sent as text is
    // accepted. The 30th of February has the right shape but is no real day, so it fails as a
    // date.
    const Case cases[] = {
        {"name of 1", {{"name", "A"}}, "", "name", "Name must be at least 2 characters"},
        {"name of 2", {{"name", "Al"}}, "", "", ""},
        {"phone of 9",
         {{"phone_number", "080312345"}},
         "",
         "phone_number",
         "Phone number is required"},
        {"phone of 10", {{"phone_number", "0803123456"}}, "", "", ""},
        {"address of 4", {{"address", "Ikej"}}, "tmate", "address", "Address is required"},
        {"address of 5", {{"address", "Ikeja"}}, "artisan", "", ""},
        {"driver without address", {{"address", nullptr}}, "driver", "", ""},
        {"general staff without address", {{"address", ""}}, "", "address", "Address is required"},
        {"negative salary", {{"base_salary", -1}}, "", "base_salary", "Salary must be positive"},
        {"empty salary", {{"base_salary", ""}}, "", "base_salary", "Salary must be a number"},
        {"salary as text",
         {{"base_salary", "abc"}},
         "",
         "base_salary",
         "This field must be a number."},
        {"zero salary", {{"base_salary", 0}}, "", "", ""},
        {"salary as numeric text", {{"base_salary", "2500.50"}}, "", "", ""},
        {"unknown status",
         {{"status", "retired"}},
         "",
         "status",
         "Status must be one of: active, on_leave, suspended, terminated"},
        {"unknown role", {{"role", "pilot"}}, "", "role", "The selected role is invalid."},
        {"bad employment date",
         {{"employment_date", "2024-02-30"}},
         "",
         "employment_date",
         "This field must be a date (yyyy-mm-dd)."},
        {"unknown department",
         {{"department_id", 999}},
         "",
         "department_id",
         "The selected department does not exist."},
        {"bad gender", {{"gender", "other"}}, "", "gender", "Gender must be male or female."},
    };
    int n = 0;
    for (const auto& c : cases) {
        json body = staff("Staff Member", c.role);
        // Values are copied as they are, nulls included, so a case can send an explicit null and
        // not merely leave the field out.
        for (auto& [key, value] : c.change.items()) {
            body[key] = value;
        }
        // Cases that are not about the phone get a valid number of their own, starting at
        // 08031234000.
        if (!c.change.contains("phone_number")) {
            body["phone_number"] = "0803123" + std::to_string(4000 + n++);
        }
        auto response = client().post("/api/v1/staff", body, token);
        if (c.field.empty()) {
            EXPECT_EQ(response.status, 201) << c.label << ": " << response.body;
        } else {
            // Fatal, because the next check reads an error entry that a success answer would not
            // have.
            ASSERT_EQ(response.status, 422) << c.label << ": " << response.body;
            EXPECT_EQ(response.json()["errors"][c.field][0], c.message) << c.label;
        }
    }

    // Several faults come back together, in the form's order.
    auto response = client().post("/api/v1/staff",
                                  {{"name", "A"},
                                   {"phone_number", "1"},
                                   {"address", "x"},
                                   {"employment_date", "2024-01-01"},
                                   {"base_salary", -5}},
                                  token);
    ASSERT_EQ(response.status, 422);
    // The order is read from the raw text because the parsed object sorts its keys, which would
    // put address before name whatever the service sent. Starting at the errors key keeps an
    // earlier mention of a field from matching.
    const std::string errors = response.body.substr(response.body.find("\"errors\""));
    std::size_t previous = 0;
    for (const char* field : {"\"name\"", "\"phone_number\"", "\"address\"", "\"base_salary\""}) {
        const auto at = errors.find(field);
        ASSERT_NE(at, std::string::npos) << field;
        // Each field must start after the one before it, so name, phone_number, address and
        // base_salary have to appear in exactly that order.
        EXPECT_GT(at, previous) << field;
        previous = at;
    }

    // The bio-data form sends only its fifteen fields: the rest of the record stays; blanks are
    // null.
    const long long id = create(staff("Bola Adeyemi", "tmate"), token);
    json bio = {{"staff_code", "BM-007"},
                {"department_id", nullptr},
                {"gender", "female"},
                {"date_of_birth", "1990-05-04"},
                {"marital_status", "married"},
                {"email", ""},
                {"state_of_origin", "Oyo"},
                {"lga", "Ibadan North"},
                {"religion", nullptr},
                {"next_of_kin_name", "Tunde Adeyemi"},
                {"next_of_kin_relationship", "Husband"},
                {"next_of_kin_phone", "08099998888"},
                {"bank_name", "GTBank"},
                {"account_number", "0123456789"},
                {"nin", "12345678901"}};
    auto saved = send("PUT", "/api/v1/staff/" + std::to_string(id), bio, token);
    ASSERT_EQ(saved.status, 200) << saved.body;
    auto record = saved.json()["data"];
    EXPECT_EQ(record["name"], "Bola Adeyemi");
    EXPECT_EQ(record["role"], "tmate");
    EXPECT_EQ(record["base_salary"], 150000);
    EXPECT_EQ(record["staff_code"], "BM-007");
    EXPECT_TRUE(record["email"].is_null());
    EXPECT_EQ(record["gender"], "female");
    // The staff code is unique among live records.
    const long long other = create(staff("Kemi Lawal"), token);
    // The code is sent in lower case against the stored BM-007, so the comparison must ignore
    // case. The request holds nothing else, which is enough for an update.
    auto taken =
        send("PUT", "/api/v1/staff/" + std::to_string(other), {{"staff_code", "bm-007"}}, token);
    EXPECT_EQ(taken.status, 422);
    EXPECT_EQ(taken.json()["errors"]["staff_code"][0], "The staff code has already been taken.");
}

// Uses six people whose names hold a quote, a percent sign and an underscore, the characters that
// go wrong when search text reaches SQL as pattern or code.
TEST_P(PersonnelApiTest, ListFiltersCountsAndSearchesLiterally) {
    const std::string token = signInAsOwner();
    struct Person {
        std::string name;
        std::string role;
        std::string status;
    };
    // Four drivers have one status each, so every count is 1 for them. The other two are active,
    // which makes three active people in all.
    const Person people[] = {
        {"Musa Bello", "driver", "active"},         {"Emeka O'Neil", "driver", "on_leave"},
        {"Sani 100% Garba", "driver", "suspended"}, {"Yakubu_Ali", "driver", "terminated"},
        {"Ada Nwosu", "tmate", "active"},           {"Grace Musa", "", "active"},
    };
    int n = 0;
    for (const auto& p : people) {
        json body = staff(p.name, p.role);
        body["status"] = p.status;
        // Numbers run from 08030000000 in list order, so the fourth person, Yakubu_Ali, has the
        // one ending in 3 that a search below looks for.
        body["phone_number"] = "0803000000" + std::to_string(n++);
        create(body, token);
    }

    // Returns the page object, whose own data key holds the rows beside the totals and status
    // counts.
    auto list = [&](const std::string& query) {
        auto response = client().get("/api/v1/staff" + query, token);
        EXPECT_EQ(response.status, 200) << query << ": " << response.body;
        return response.json()["data"];
    };
    auto names = [](const json& page) {
        std::vector<std::string> result;
        for (const auto& row : page["data"]) {
            result.push_back(row["name"]);
        }
        return result;
    };

    // Counts cover the whole filtered set, not only the page.
    auto drivers = list("?role=driver&per_page=2&page=1");
    EXPECT_EQ(drivers["data"].size(), 2u);
    EXPECT_EQ(drivers["total"], 4);
    EXPECT_EQ(drivers["last_page"], 2);
    EXPECT_EQ(
        drivers["status_counts"],
        json({{"total", 4}, {"active", 1}, {"on_leave", 1}, {"suspended", 1}, {"terminated", 1}}));
    auto activeAll = list("?status=active");
    EXPECT_EQ(activeAll["status_counts"]["total"], 3);
    // A status that nobody in the filtered set has is still reported, as 0. A missing key would
    // read as null and fail here.
    EXPECT_EQ(activeAll["status_counts"]["on_leave"], 0);
    // The unfiltered list holds every staff type, ordered by name.
    EXPECT_EQ(names(list("")),
              (std::vector<std::string>{"Ada Nwosu", "Emeka O'Neil", "Grace Musa", "Musa Bello",
                                        "Sani 100% Garba", "Yakubu_Ali"}));

    // Search text is URL-encoded: %25 is a percent sign and %27 a quote. A lone percent sign or
    // underscore would match all six names as a SQL wildcard, but must find just the person whose
    // name contains it. The quoted SQL fragments are plain text too and match nobody. Case is
    // ignored, and the phone number is searched as well as the name.
    const std::pair<std::string, std::vector<std::string>> searches[] = {
        {"musa", {"Grace Musa", "Musa Bello"}},
        {"o%27neil", {"Emeka O'Neil"}},
        {"100%25", {"Sani 100% Garba"}},
        {"%25", {"Sani 100% Garba"}},
        {"_", {"Yakubu_Ali"}},
        {"%27%20OR%20%271%27%3D%271", {}},
        {"%22%3B%20DROP%20TABLE%20staff%3B--", {}},
        {"o%27neil%27", {}},
        {"08030000003", {"Yakubu_Ali"}},
    };
    for (const auto& [search, expected] : searches) {
        EXPECT_EQ(names(list("?search=" + search)), expected) << search;
    }
    // Filters narrow each other: Grace Musa matches the search but has no role, so she drops out.
    EXPECT_EQ(names(list("?role=driver&search=musa")), (std::vector<std::string>{"Musa Bello"}));
    // An unknown filter value is an error, not an empty list that could pass for a real answer.
    EXPECT_EQ(client().get("/api/v1/staff?status=retired", token).status, 422);
    EXPECT_EQ(client().get("/api/v1/staff?role=pilot", token).status, 422);
}

// Takes one person through several updates with the same body object. Fields stay in it until
// erased, so each step depends on what the earlier ones left behind.
TEST_P(PersonnelApiTest, StatusChangesAreRecordedWithDateReasonAndAuthor) {
    const std::string token = signInAsOwner();
    json body = staff("Chinedu Eze", "tmate");
    const long long id = create(body, token);
    const std::string path = "/api/v1/staff/" + std::to_string(id);

    auto history = [&] {
        auto response = client().get(path + "/status-history", token);
        EXPECT_EQ(response.status, 200) << response.body;
        return response.json()["data"];
    };
    // Creating the record writes the first history row itself. It has no old status and takes
    // effect on the employment date, not on the day of entry.
    auto first = history();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0]["old_status"].is_null());
    EXPECT_EQ(first[0]["new_status"], "active");
    EXPECT_EQ(first[0]["changed_at"], "2024-02-01");
    EXPECT_EQ(first[0]["changed_by_user"]["name"], "Office Owner");

    // An edit that keeps the status records nothing, even with a date and notes.
    body["name"] = "Chinedu Eze Jr";
    // Ignored by this update because the status is the same, but it stays in the body and dates
    // the next change.
    body["changed_at"] = "2026-01-05";
    ASSERT_EQ(send("PUT", path, body, token).status, 200);
    EXPECT_EQ(history().size(), 1u);

    // changed_at and notes win over status_changed_at and status_notes.
    body["status"] = "on_leave";
    body["status_changed_at"] = "2026-02-01";
    body["status_notes"] = "older reason";
    body["notes"] = "Annual leave approved";
    auto updated = send("PUT", path, body, token);
    ASSERT_EQ(updated.status, 200) << updated.body;
    EXPECT_EQ(updated.json()["data"]["latest_status_history"]["changed_at"], "2026-01-05");

    // Without changed_at and notes, the older pair is used.
    body.erase("changed_at");
    body.erase("notes");
    body["status"] = "suspended";
    ASSERT_EQ(send("PUT", path, body, token).status, 200);

    // With neither date, the change takes effect today.
    body.erase("status_changed_at");
    body.erase("status_notes");
    body["status"] = "active";
    ASSERT_EQ(send("PUT", path, body, token).status, 200);

    auto entries = history();
    // One row from creation and three from real changes. The update that kept the status added
    // none.
    ASSERT_EQ(entries.size(), 4u);
    // Newest effective date first.
    EXPECT_EQ(entries[0]["old_status"], "suspended");
    EXPECT_EQ(entries[0]["new_status"], "active");
    EXPECT_TRUE(entries[0]["notes"].is_null());
    // The fixed office day, since this request carried no date.
    EXPECT_EQ(entries[0]["changed_at"], "2026-03-10");
    EXPECT_EQ(entries[1]["changed_at"], "2026-02-01");
    EXPECT_EQ(entries[1]["notes"], "older reason");
    EXPECT_EQ(entries[2]["changed_at"], "2026-01-05");
    // Each row's old status is the new status of the row before it in time: active to on_leave,
    // on_leave to suspended, suspended to active.
    EXPECT_EQ(entries[2]["old_status"], "active");
    EXPECT_EQ(entries[2]["new_status"], "on_leave");
    EXPECT_EQ(entries[2]["notes"], "Annual leave approved");

    // A malformed effective date is refused and changes nothing.
    body["status"] = "terminated";
    body["changed_at"] = "05/03/2026";
    auto refused = send("PUT", path, body, token);
    EXPECT_EQ(refused.status, 422);
    EXPECT_TRUE(refused.json()["errors"].contains("changed_at"));
    EXPECT_EQ(history().size(), 4u);
}

// Gives two drivers a truck each, then ends one assignment through a status change and the other
// through a delete.
TEST_P(PersonnelApiTest, TerminatingOrDeletingADriverClosesHisTruckAssignment) {
    const std::string token = signInAsOwner();
    json body = staff("Ibrahim Lawal", "driver");
    const long long driver = create(body, token);
    const long long other = create(staff("Peter Obi", "driver"), token);
    const long long truck = arrangeTruck("KJA-123-XA");
    const long long truck2 = arrangeTruck("LAG-555-KT");
    // Left without an unassigned_at, which is what makes an assignment current.
    sql() << "INSERT INTO truck_assignments (truck_id, driver_id, assigned_at, recorded_at)"
             " VALUES (:t, :d, '2026-01-10', 'x')",
        soci::use(truck), soci::use(driver);
    sql() << "INSERT INTO truck_assignments (truck_id, driver_id, assigned_at, recorded_at)"
             " VALUES (:t, :d, '2026-01-12', 'x')",
        soci::use(truck2), soci::use(other);

    // Rows come by name, so Ibrahim Lawal is first and his truck is the one expected.
    auto assigned = client().get("/api/v1/staff?role=driver&assigned=1", token).json()["data"];
    ASSERT_EQ(assigned["total"], 2);
    EXPECT_EQ(assigned["data"][0]["current_truck"]["plate_number"], "KJA-123-XA");
    EXPECT_EQ(client().get("/api/v1/staff?role=driver&assigned=0", token).json()["data"]["total"],
              0);

    body["status"] = "terminated";
    // Earlier than today on purpose: the assignment must end on the date the termination takes
    // effect, 2026-02-15, and not on 2026-03-10 when it is entered.
    body["changed_at"] = "2026-02-15";
    ASSERT_EQ(send("PUT", "/api/v1/staff/" + std::to_string(driver), body, token).status, 200);
    auto history = client()
                       .get("/api/v1/staff/" + std::to_string(driver) + "/truck-history", token)
                       .json()["data"];
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["plate_number"], "KJA-123-XA");
    EXPECT_EQ(history[0]["truck_brand"], "Sino Howo");
    EXPECT_EQ(history[0]["truck_model"], "KT");
    EXPECT_EQ(history[0]["assigned_at"], "2026-01-10");
    EXPECT_EQ(history[0]["unassigned_at"], "2026-02-15");
    EXPECT_EQ(history[0]["is_current"], false);
    // A terminated driver still belongs to the driver list, and now counts as one without a truck.
    EXPECT_EQ(client().get("/api/v1/staff?role=driver&assigned=0", token).json()["data"]["total"],
              1);

    // Deleting a driver ends his assignment too.
    ASSERT_EQ(send("DELETE", "/api/v1/staff/" + std::to_string(other), nullptr, token).status, 200);
    long long open = 0;
    // Counts open rows for both drivers, so neither the termination nor the delete may leave a
    // truck tied up.
    sql() << "SELECT COUNT(*) FROM truck_assignments WHERE unassigned_at IS NULL", soci::into(open);
    EXPECT_EQ(open, 0);
}

// The staff pages are kept between requests; every change to what they show, through the
// service or written straight into the database by another writer, must show on the next read.
TEST_P(PersonnelApiTest, KeptPagesFollowEveryChangeTheyShow) {
    const std::string token = signInAsOwner();
    auto department = client().post("/api/v1/departments", {{"name", "Haulage"}}, token);
    ASSERT_EQ(department.status, 201) << department.body;
    const long long departmentId = department.json()["data"]["id"].get<long long>();
    json body = staff("Ibrahim Lawal", "driver");
    body["department_id"] = departmentId;
    const long long driver = create(body, token);
    const long long truck = arrangeTruck("KJA-123-XA");
    const std::string page = "/api/v1/staff?role=driver&page=1";
    // Each call asks for the same address again, so an out-of-date kept page would show up as an
    // old value.
    auto read = [&] { return client().get(page, token).json()["data"]; };
    // These first reads give the service a page to keep. Without them the next read would be fresh
    // anyway and prove nothing.
    ASSERT_EQ(read()["data"][0]["department"]["name"], "Haulage");
    ASSERT_EQ(read()["data"][0]["current_truck"], nullptr);

    // The staff record itself is untouched here. The page must follow a change in the department
    // whose name it shows.
    ASSERT_EQ(send("PUT", "/api/v1/departments/" + std::to_string(departmentId),
                   {{"name", "Long Haulage"}}, token)
                  .status,
              200);
    EXPECT_EQ(read()["data"][0]["department"]["name"], "Long Haulage");

    // This goes through the truck's own route, so a change made from another part of the service
    // has to reach the staff page too.
    ASSERT_EQ(send("POST", "/api/v1/trucks/" + std::to_string(truck) + "/assign-driver",
                   {{"driver_id", driver}}, token)
                  .status,
              200);
    EXPECT_EQ(read()["data"][0]["current_truck"]["plate_number"], "KJA-123-XA");

    sql() << "UPDATE trucks SET plate_number = 'LAG-555-KT' WHERE id = :t", soci::use(truck);
    // The service did not make this change, so this call stands between the direct write and the
    // read that must show it.
    afterOutsideWrite();
    EXPECT_EQ(read()["data"][0]["current_truck"]["plate_number"], "LAG-555-KT");

    // The status appears twice on the page, in the counts above the rows and in the person's
    // latest history, and both must change.
    body["status"] = "suspended";
    ASSERT_EQ(send("PUT", "/api/v1/staff/" + std::to_string(driver), body, token).status, 200);
    auto suspended = read();
    EXPECT_EQ(suspended["status_counts"]["suspended"], 1);
    EXPECT_EQ(suspended["data"][0]["latest_status_history"]["new_status"], "suspended");

    sql() << "INSERT INTO staff (name, phone_number, status, employment_date, base_salary, role,"
             " created_at, updated_at) VALUES ('Aaron Bello', '0802', 'active', '2024-01-01', 0,"
             " 'driver', 'x', 'x')";
    afterOutsideWrite();
    auto added = read();
    EXPECT_EQ(added["total"], 2);
    // Aaron sorts before Ibrahim, so the new row must take the first place as well as raise the
    // total to 2.
    EXPECT_EQ(added["data"][0]["name"], "Aaron Bello");
}

// Follows two records through the exports and the list, deletes one, and checks that it vanishes
// from view while its row stays in the table.
TEST_P(PersonnelApiTest, DeleteIsSuperadminOnlyAndLeavesListsAndExports) {
    const std::string owner = signInAsOwner();
    addUser("Hr Admin", "hr@brenmoor.test", "password-123", "admin", "admin_hr");
    const std::string admin = signIn("hr@brenmoor.test", "password-123");
    const long long keep = create(staff("Funke Akindele"), owner);
    // The comma and the double quotes in the name force the CSV writer to quote the field and
    // double the inner quotes.
    json quoted = staff("Okafor, \"Big\" John");
    quoted["phone_number"] = "08039999999";
    quoted["base_salary"] = 98765.4;
    quoted["staff_code"] = "BM-010";
    const long long gone = create(quoted, admin);  // any admin may create

    // Fetches an export as the owner and checks that it is served as CSV before handing back the
    // text.
    auto exportText = [&](const std::string& path) {
        auto response = client().get(path, owner);
        EXPECT_EQ(response.status, 200);
        EXPECT_NE(response.headers["content-type"].find("text/csv"), std::string::npos);
        return response.body;
    };
    const std::string csv = exportText("/api/v1/staff/export");
    // The header is compared whole, so adding, dropping or reordering a column fails here. Rows
    // end in a carriage return and a line feed.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "Staff Code,Name,Type,Department,Status,Status Since,Phone,Email,Employment Date,"
              "Base Salary,Current Truck,Licence No,Licence Expiry");
    // Type, department, email and truck are unset and must stay as empty columns, or later values
    // would shift. Status Since is the employment date, taken from the history row made at
    // creation, and 98765.4 is written with two decimals.
    EXPECT_NE(csv.find("BM-010,\"Okafor, \"\"Big\"\" John\",,,Active,2024-02-01,08039999999,,"
                       "2024-02-01,98765.40,,,"),
              std::string::npos)
        << csv;
    const std::string bio = exportText("/api/v1/staff/biodata/export");
    EXPECT_EQ(bio.substr(0, 30), "S/N,Staff Code,Name,Gender,Dat");
    EXPECT_NE(bio.find("\"Okafor, \"\"Big\"\" John\""), std::string::npos);

    const std::string path = "/api/v1/staff/" + std::to_string(gone);
    // Tried while the record still exists, so the answer is about the admin's rights. The same
    // admin was allowed to create it.
    auto refused = send("DELETE", path, nullptr, admin);
    EXPECT_EQ(refused.status, 403);
    EXPECT_FALSE(refused.json()["message"].get<std::string>().empty());

    ASSERT_EQ(send("DELETE", path, nullptr, owner).status, 200);
    // A deleted record counts as not found, for a second delete as well as for reading.
    EXPECT_EQ(send("DELETE", path, nullptr, owner).status, 404);
    EXPECT_EQ(client().get(path, owner).status, 404);
    auto list = client().get("/api/v1/staff", owner).json()["data"];
    EXPECT_EQ(list["total"], 1);
    EXPECT_EQ(list["data"][0]["id"], keep);
    EXPECT_EQ(exportText("/api/v1/staff/export").find("Okafor"), std::string::npos);
    EXPECT_EQ(exportText("/api/v1/staff/biodata/export").find("Okafor"), std::string::npos);

    // Kept for the archive, with who and when.
    std::string deletedAt;
    long long deletedBy = 0;
    // The row can still be read by its id, so the delete marks the record and does not remove it.
    sql() << "SELECT deleted_at, deleted_by FROM staff WHERE id = :id", soci::use(gone),
        soci::into(deletedAt), soci::into(deletedBy);
    EXPECT_FALSE(deletedAt.empty());
    // The owner's account has id 1. The admin's refused attempt must not be the one recorded.
    EXPECT_EQ(deletedBy, 1);
}

// Follows one department from creation through renaming to deletion, with a staff member who
// blocks the delete until moved out.
TEST_P(PersonnelApiTest, DepartmentsAreManagedAndADepartmentWithStaffIsNotDeleted) {
    const std::string token = signInAsOwner();
    auto created =
        client().post("/api/v1/departments",
                      {{"name", "  Logistics "}, {"description", "Trips and loading"}}, token);
    ASSERT_EQ(created.status, 201) << created.body;
    const long long logistics = created.json()["data"]["id"];
    // Spaces around the name are trimmed before it is stored, while those inside a name are kept.
    EXPECT_EQ(created.json()["data"]["name"], "Logistics");
    auto hr = client().post("/api/v1/departments", {{"name", "HR"}}, token);
    ASSERT_EQ(hr.status, 201);
    EXPECT_TRUE(hr.json()["data"]["description"].is_null());

    // Trimming leaves nothing of this name, so it fails as missing.
    auto blank = client().post("/api/v1/departments", {{"name", "   "}}, token);
    EXPECT_EQ(blank.status, 422);
    EXPECT_EQ(blank.json()["errors"]["name"][0], "Name is required");
    // Differs from the stored name only in its capital letter, so names must be unique whatever
    // their case.
    auto duplicate = client().post("/api/v1/departments", {{"name", "logistics"}}, token);
    EXPECT_EQ(duplicate.status, 422);

    auto listed = client().get("/api/v1/departments", token).json()["data"];
    ASSERT_TRUE(listed.is_array());
    // HR was created second but comes first, so the list is in name order and not in order of
    // creation.
    EXPECT_EQ(listed[0]["name"], "HR");

    json person = staff("Halima Sule");
    person["department_id"] = logistics;
    const long long id = create(person, token);
    EXPECT_EQ(client()
                  .get("/api/v1/staff/" + std::to_string(id), token)
                  .json()["data"]["department"]["name"],
              "Logistics");

    const std::string path = "/api/v1/departments/" + std::to_string(logistics);
    // Renamed before the delete is tried, so the refusal below has to use the current name.
    auto renamed = send("PUT", path, {{"name", "Logistics & Haulage"}}, token);
    ASSERT_EQ(renamed.status, 200);
    EXPECT_EQ(renamed.json()["data"]["name"], "Logistics & Haulage");

    auto refused = send("DELETE", path, nullptr, token);
    // The conflict message gives the number of people in the way, worded for one person here.
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.json()["message"],
              "Cannot delete Logistics & Haulage: 1 staff member belongs to it. Move them to "
              "another department first.");

    ASSERT_EQ(
        send("PUT", "/api/v1/staff/" + std::to_string(id), {{"department_id", nullptr}}, token)
            .status,
        200);
    // The same request that was refused now succeeds, as the department is empty, and a repeat
    // finds nothing to delete.
    EXPECT_EQ(send("DELETE", path, nullptr, token).status, 200);
    EXPECT_EQ(send("DELETE", path, nullptr, token).status, 404);
}

// Runs every test above once for each database engine, with engineName giving each run its label.
INSTANTIATE_TEST_SUITE_P(Engines, PersonnelApiTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::personnel_api
