// Truck models, brands, products, trucks, settings and rate overrides over HTTP.
#include <gtest/gtest.h>

#include "tests/server/support/service_fixture.h"

namespace fleet::test::fleet_api {
namespace {

using nlohmann::json;

// Drives the fleet endpoints over HTTP and checks status codes, validation messages, returned JSON
// and, in places, the stored rows through SQL. Each test signs in as the owner first, tries
// refused requests, then creates records whose ids feed the later steps, so the order of
// statements inside a test matters. Lower roles are added where a permission is checked. Exact row
// counts rely on a test starting without brands, products or trucks of its own, and date results
// rely on the fixed day passed in the service arguments.
class FleetApiTest : public ServiceTest {
protected:
    // Every date rule here is checked on one fixed office day.
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-03-10"}; }

    // Builds a complete truck body that passes validation, so a test can spoil or replace one
    // field and know which one caused the outcome. The zero model id and null fuel source are
    // deliberate inputs: the truck test later reads back the model and fuel source that come from
    // the brand.
    static json truck(const std::string& plate, long long brand) {
        return {{"plate_number", plate},
                {"brand_id", brand},
                {"model_id", 0},
                {"year", 2021},
                {"current_odometer", 95800},
                {"status", "active"},
                {"fuel_source", nullptr},
                {"vehicle_license_number", "VLN-1"},
                {"next_due_at_km", ""},
                {"initial_last_service_date", ""}};
    }
};

TEST_P(FleetApiTest, ModelsAndBrandsValidateToggleAndRefuseDeletesThatWouldOrphan) {
    const std::string token = signInAsOwner();
    struct Case {
        const char* path;
        json body;
        const char* field;
        const char* message;
    };
    // Each body breaks one rule and names the field that must carry the message. "F&V" has
    // capitals and a symbol, while "a-b" is lowercase and so tests the hyphen alone. 999 sits one
    // below the limit, and 1000 is accepted further down. A name of one space counts as empty.
    const Case cases[] = {
        {"/truck-models",
         {{"name", ""}, {"slug", "x"}, {"default_fuel_source", "yard"}},
         "name",
         "Name is required"},
        {"/truck-models",
         {{"name", "X"}, {"slug", ""}, {"default_fuel_source", "yard"}},
         "slug",
         "Slug is required"},
        {"/truck-models",
         {{"name", "X"}, {"slug", "F&V"}, {"default_fuel_source", "yard"}},
         "slug",
         "Slug must be lowercase alphanumeric with underscores"},
        {"/truck-models",
         {{"name", "X"}, {"slug", "a-b"}, {"default_fuel_source", "yard"}},
         "slug",
         "Slug must be lowercase alphanumeric with underscores"},
        {"/truck-models",
         {{"name", "X"}, {"slug", "x"}},
         "default_fuel_source",
         "Fuel source is required"},
        {"/truck-brands",
         {{"name", "Hino"}, {"service_interval_km", 999}},
         "service_interval_km",
         "Must be at least 1,000 km"},
        {"/truck-brands", {{"name", " "}}, "name", "Name is required"},
        {"/truck-brands",
         {{"name", "Hino"}, {"model_id", 4242}},
         "model_id",
         "The selected model does not exist."},
    };
    for (const auto& c : cases) {
        // The status is asserted before the message is read, so a body that is wrongly accepted
        // ends the test here, with the path and body printed to identify the case.
        auto response = send("POST", c.path, c.body, token);
        ASSERT_EQ(response.status, 422) << c.path << " " << c.body.dump();
        EXPECT_EQ(firstError(response, c.field), c.message) << c.body.dump();
    }

    // This model is the target of the duplicate slug check, the parent of the Hino brand and later
    // the model that cannot be deleted.
    const long long kt = created(
        "/truck-models",
        {{"name", "KT"}, {"slug", "kt"}, {"default_fuel_source", "yard"}, {"is_active", true}},
        token);
    // The name differs from the first model, so the slug is the only value that can collide.
    auto duplicate =
        send("POST", "/truck-models",
             {{"name", "KT 2"}, {"slug", "kt"}, {"default_fuel_source", "yard"}}, token);
    EXPECT_EQ(firstError(duplicate, "slug"), "The slug has already been taken.");
    // The interval of 1000 is the smallest accepted value, the other side of the 999 case above.
    const long long hino = created("/truck-brands",
                                   {{"name", "Hino"},
                                    {"model_id", kt},
                                    {"fuel_source", nullptr},
                                    {"service_interval_km", 1000},
                                    {"is_active", true}},
                                   token);
    // A null model and a blank interval are both accepted, and both read back as null below.
    // Having no model or trucks also keeps this brand deletable at the end of the test.
    const long long loose =
        created("/truck-brands",
                {{"name", "Eicher"}, {"model_id", nullptr}, {"service_interval_km", ""}}, token);
    auto brands = data("/truck-brands", token);
    ASSERT_EQ(brands.size(), 2u);
    // Eicher was created after Hino yet comes first, so the list does not follow creation order.
    // The indexes used here depend on that.
    EXPECT_EQ(brands[0]["name"], "Eicher");
    EXPECT_TRUE(brands[0]["truck_model"].is_null());
    EXPECT_TRUE(brands[0]["service_interval_km"].is_null());
    EXPECT_EQ(brands[1]["truck_model"]["slug"], "kt");

    // Toggle flips; the active filter follows it.
    ASSERT_EQ(
        send("PATCH", "/truck-brands/" + std::to_string(loose) + "/toggle", nullptr, token).status,
        200);
    // Eicher was created without an active flag and one toggle makes it inactive, so a brand
    // starts active when the flag is left out. Hino is then the one active brand.
    EXPECT_EQ(data("/truck-brands?is_active=true", token).size(), 1u);
    EXPECT_EQ(data("/truck-brands?is_active=false", token)[0]["name"], "Eicher");
    EXPECT_EQ(data("/truck-models?search=k", token).size(), 1u);

    // A model with brands and a brand with trucks are not deleted.
    created("/trucks", truck("KJA-123-XA", hino), token);
    // The count in the message covers Hino alone, because Eicher has no model. The truck created
    // just above does not appear in it; that truck is what blocks the brand delete next.
    auto modelRefused = send("DELETE", "/truck-models/" + std::to_string(kt), nullptr, token);
    EXPECT_EQ(modelRefused.status, 409);
    EXPECT_EQ(modelRefused.json()["message"],
              "KT is used by 1 truck brand; move or delete them first.");
    auto brandRefused = send("DELETE", "/truck-brands/" + std::to_string(hino), nullptr, token);
    EXPECT_EQ(brandRefused.status, 409);
    EXPECT_EQ(brandRefused.json()["message"], "Hino has 1 truck; move or delete them first.");

    // Deletes are a superadmin's; an admin gets 403.
    addUser("Logistics", "log@brenmoor.test", "password-123", "admin", "admin_logistic");
    const std::string admin = signIn("log@brenmoor.test", "password-123");
    // The admin tries a brand that nothing uses, so the refusal must come from the role and not
    // from a conflict. The owner then deletes the same brand, which proves it was deletable;
    // swapping the two calls would lose that proof.
    EXPECT_EQ(send("DELETE", "/truck-brands/" + std::to_string(loose), nullptr, admin).status, 403);
    EXPECT_EQ(send("DELETE", "/truck-brands/" + std::to_string(loose), nullptr, token).status, 200);
    EXPECT_EQ(data("/truck-brands", token).size(), 1u);
}

TEST_P(FleetApiTest, ProductsValidatePageSearchToggleAndSoftDelete) {
    const std::string token = signInAsOwner();
    // The base body for every product case. The crate price is sent as text and is expected back
    // as the number 500.5.
    json valid = {{"name", "Star Lager 60cl"},
                  {"sku", "STAR-60"},
                  {"quantity_per_crate", 12},
                  {"product_price", 7300},
                  {"crate_price", "500.5"},
                  {"bottle_price", 200},
                  {"description", "Returnable bottles"}};
    // Each entry pairs a change to the valid body with the field and message it must produce. A
    // blank bottle price gets the same message as a negative price, whereas a price of 0 is
    // accepted below.
    const std::pair<json, std::pair<const char*, const char*>> cases[] = {
        {{{"name", "S"}}, {"name", "Name must be at least 2 characters"}},
        {{{"quantity_per_crate", 0}}, {"quantity_per_crate", "Must be at least 1"}},
        {{{"product_price", -1}}, {"product_price", "Price must be positive"}},
        {{{"bottle_price", ""}}, {"bottle_price", "Price must be positive"}},
    };
    for (const auto& [change, expected] : cases) {
        // A fresh copy for each case keeps one bad value from leaking into the next, so a single
        // field is wrong at a time.
        json body = valid;
        for (auto& [key, value] : change.items()) {
            body[key] = value;
        }
        auto response = send("POST", "/products", body, token);
        ASSERT_EQ(response.status, 422) << body.dump();
        EXPECT_EQ(firstError(response, expected.first), expected.second);
    }
    // The rejected posts above used this same SKU, except that none of them may have stored a row;
    // the total of 2 further down confirms it.
    const long long star = created("/products", valid, token);
    json can = valid;
    can["name"] = "Maltina 33cl_can";
    can["sku"] = "MAL_33";
    // A fractional quantity is allowed as long as it is at least 1, and it must come back as 1.5,
    // not rounded.
    can["quantity_per_crate"] = 1.5;
    can["bottle_price"] = 0;
    created("/products", can, token);

    // For this endpoint the data member is itself a page object, with the rows one level deeper.
    // Two products at one per page give a last page of 2.
    auto page = data("/products?per_page=1", token);
    EXPECT_EQ(page["total"], 2);
    EXPECT_EQ(page["last_page"], 2);
    EXPECT_EQ(page["data"][0]["name"], "Maltina 33cl_can");
    EXPECT_EQ(page["data"][0]["quantity_per_crate"], 1.5);
    // An underscore is a single-character wildcard in SQL LIKE. Passed through unescaped it would
    // match both products; the expected total of 1 means it is taken literally and finds just the
    // Maltina row.
    EXPECT_EQ(data("/products?search=_", token)["total"], 1);
    // The lowercase term must find the SKU stored as STAR-60, so the search ignores case.
    EXPECT_EQ(data("/products?search=star-60", token)["data"][0]["crate_price"], 500.5);

    ASSERT_EQ(send("PATCH", "/products/" + std::to_string(star) + "/toggle-status", nullptr, token)
                  .status,
              200);
    EXPECT_EQ(data("/products?is_active=false", token)["total"], 1);
    EXPECT_EQ(send("DELETE", "/products/" + std::to_string(star), nullptr, token).status, 200);
    EXPECT_EQ(data("/products", token)["total"], 1);
    long long kept = 0;
    // The API no longer lists the product, so the table is queried directly to show that the row
    // stayed with its deletion time set. SOCI runs the statement at the end of the full
    // expression, which is when the variable is filled.
    sql() << "SELECT COUNT(*) FROM products WHERE deleted_at IS NOT NULL", soci::into(kept);
    EXPECT_EQ(kept, 1);
}

TEST_P(FleetApiTest, TrucksValidateAssignDriversWithHistoryAndExport) {
    const std::string token = signInAsOwner();
    // The model defaults to brewery while the brand below says yard. The two differ on purpose, so
    // the resolved fuel source shows which one wins.
    const long long fnv =
        created("/truck-models",
                {{"name", "F&V"}, {"slug", "fnv"}, {"default_fuel_source", "brewery"}}, token);
    const long long sino =
        created("/truck-brands",
                {{"name", "Sino Howo"}, {"model_id", fnv}, {"fuel_source", "yard"}}, token);
    // Changes applied one at a time to a valid truck. A two-character plate is reported with the
    // same message as a missing one, 1989 is one year below the limit, and 10.5 is refused for its
    // fraction although it is positive.
    const std::pair<json, std::pair<const char*, std::string>> cases[] = {
        {{{"plate_number", "AB"}}, {"plate_number", "Plate number is required"}},
        {{{"brand_id", nullptr}}, {"brand_id", "Model/Brand is required"}},
        {{{"year", nullptr}}, {"year", "Required"}},
        {{{"year", 1989}}, {"year", "The year must be at least 1990."}},
        {{{"current_odometer", -1}}, {"current_odometer", "Odometer must be positive"}},
        {{{"current_odometer", 10.5}}, {"current_odometer", "This field must be a whole number."}},
        {{{"status", "parked"}},
         {"status", "Status must be active, maintenance or out_of_service"}},
    };
    for (const auto& [change, expected] : cases) {
        json body = truck("LAG-001-AA", sino);
        for (auto& [key, value] : change.items()) {
            body[key] = value;
        }
        auto response = send("POST", "/trucks", body, token);
        ASSERT_EQ(response.status, 422) << body.dump();
        EXPECT_EQ(firstError(response, expected.first), expected.second);
    }
    json first = truck("KJA-123-XA", sino);
    // The comma and the quotes force the CSV export to quote this field and double its inner
    // quotes. The comma also serves the search check later.
    first["engine_number"] = "ENG, \"7\"";
    first["year"] = 2020;
    const long long truckA = created("/trucks", first, token);
    json second = truck("LAG-555-KT", sino);
    // A blank odometer is accepted, and the truck then reads back as 0.
    second["current_odometer"] = "";
    const long long truckB = created("/trucks", second, token);
    // The plate differs from the first truck's in letter case alone, so uniqueness must be checked
    // without regard to case.
    EXPECT_EQ(firstError(send("POST", "/trucks", truck("kja-123-xa", sino), token), "plate_number"),
              "The plate number has already been taken.");

    // Creates a driver and returns the id. The status check is EXPECT because a fatal ASSERT
    // contains a plain return, which does not compile in a lambda that returns a value.
    auto makeDriver = [&](const std::string& name, const std::string& phone) {
        auto response = client().post("/api/v1/staff",
                                      {{"name", name},
                                       {"phone_number", phone},
                                       {"role", "driver"},
                                       {"employment_date", "2025-01-01"},
                                       {"base_salary", 90000}},
                                      token);
        EXPECT_EQ(response.status, 201) << response.body;
        return response.json()["data"]["id"].get<long long>();
    };
    const long long musa = makeDriver("Musa Bello", "08030000001");
    const long long emeka = makeDriver("Emeka Obi", "08030000002");
    const auto pathA = "/trucks/" + std::to_string(truckA);
    const auto pathB = "/trucks/" + std::to_string(truckB);

    auto assigned = send("POST", pathA + "/assign-driver", {{"driver_id", musa}}, token);
    ASSERT_EQ(assigned.status, 200) << assigned.body;
    EXPECT_EQ(assigned.json()["data"]["driver"]["name"], "Musa Bello");
    EXPECT_EQ(assigned.json()["data"]["current_driver_id"], musa);
    // The same driver on another truck leaves the first: a driver drives one truck at a time.
    ASSERT_EQ(send("POST", pathB + "/assign-driver", {{"driver_id", musa}}, token).status, 200);
    // Reading truck A again matters here, because the request that changed it was addressed to
    // truck B.
    EXPECT_TRUE(data(pathA, token)["driver"].is_null());
    EXPECT_EQ(data(pathB, token)["driver"]["id"], musa);
    // A new driver on truck B ends Musa's assignment there.
    ASSERT_EQ(send("POST", pathB + "/assign-driver", {{"driver_id", emeka}}, token).status, 200);
    // Musa has two entries, one for truck A closed by the move to B and one for truck B closed
    // when Emeka took over. Both must therefore carry an end time.
    auto history = data("/staff/" + std::to_string(musa) + "/truck-history", token);
    ASSERT_EQ(history.size(), 2u);
    for (const auto& entry : history) {
        EXPECT_FALSE(entry["is_current"].get<bool>());
        EXPECT_TRUE(entry["unassigned_at"].is_string());
    }
    long long open = 0;
    sql() << "SELECT COUNT(*) FROM truck_assignments WHERE unassigned_at IS NULL", soci::into(open);
    // The one open row is Emeka on truck B. Truck A has had no driver since Musa moved.
    EXPECT_EQ(open, 1);
    // A staff member with another role, created so that the id sent below is real and the refusal
    // can only concern the role.
    auto notDriver = client().post("/api/v1/staff",
                                   {{"name", "Ada Tmate"},
                                    {"phone_number", "08030000003"},
                                    {"address", "Ikeja, Lagos"},
                                    {"role", "tmate"},
                                    {"employment_date", "2025-01-01"},
                                    {"base_salary", 50000}},
                                   token);
    EXPECT_EQ(firstError(send("POST", pathA + "/assign-driver",
                              {{"driver_id", notDriver.json()["data"]["id"]}}, token),
                         "driver_id"),
              "Only drivers can be assigned to a truck.");

    // The odometer: entered once; an unchanged figure on update records nothing.
    auto a = data(pathA, token);
    EXPECT_EQ(a["current_odometer"], 95800);
    // The truck sent no fuel source, so the brand's yard applies and overrides the model's
    // brewery.
    EXPECT_EQ(a["resolved_fuel_source"], "yard");
    // The request sent model id 0; the stored model is the one the brand belongs to.
    EXPECT_EQ(a["model_id"], fnv);
    EXPECT_EQ(data(pathB, token)["current_odometer"], 0);
    // The update starts from the full body used at creation, so its odometer is still 95800 and
    // the first PUT changes the status alone.
    json update = first;
    update["status"] = "maintenance";
    ASSERT_EQ(send("PUT", pathA, update, token).status, 200);
    update["current_odometer"] = 96000;
    ASSERT_EQ(send("PUT", pathA, update, token).status, 200);
    long long readings = 0;
    sql() << "SELECT COUNT(*) FROM odometer_readings WHERE truck_id = :t", soci::use(truckA),
        soci::into(readings);
    // One reading comes from creation at 95800 and one from the change to 96000. A third would
    // mean the unchanged figure had been recorded as well.
    EXPECT_EQ(readings, 2);
    EXPECT_EQ(data(pathA, token)["current_odometer"], 96000);

    // Filters: model by name, search over identification numbers.
    EXPECT_EQ(data("/trucks?model=f%26v&status=maintenance", token)["total"], 1);
    EXPECT_EQ(data("/trucks?search=eng%2C", token)["total"], 1);
    // Truck B's plate ends in KT but its model is F&V, so a total of 0 shows that the model filter
    // does not look at plates.
    EXPECT_EQ(data("/trucks?model=KT", token)["total"], 0);

    auto csv = send("GET", "/trucks/export", nullptr, token);
    ASSERT_EQ(csv.status, 200);
    // The expected row shows the resolved fuel source and the latest odometer, and writes the
    // engine number ENG, "7" with outer quotes and each inner quote doubled. The whole row is one
    // substring, so a change in column order breaks it.
    EXPECT_NE(csv.body.find("KJA-123-XA,Sino Howo,F&V,Yard,2020,96000,Maintenance,,VLN-1,,"
                            "\"ENG, \"\"7\"\"\",,10000,,"),
              std::string::npos)
        << csv.body;

    // Deleting a truck closes its assignment and leaves lists and exports.
    ASSERT_EQ(send("DELETE", pathB, nullptr, token).status, 200);
    // Truck B held the last open assignment, Emeka's, so the count drops from 1 to 0. The same
    // variable is overwritten by the new query.
    sql() << "SELECT COUNT(*) FROM truck_assignments WHERE unassigned_at IS NULL", soci::into(open);
    EXPECT_EQ(open, 0);
    EXPECT_EQ(data("/trucks", token)["total"], 1);
    EXPECT_EQ(send("GET", "/trucks/export", nullptr, token).body.find("LAG-555-KT"),
              std::string::npos);
}

TEST_P(FleetApiTest, SettingsChangeFromTodayAndCorrectionsMayNotOverlap) {
    const std::string owner = signInAsOwner();
    addUser("Accounts", "acc@brenmoor.test", "password-123", "admin", "admin_accounting");
    addUser("People", "hr@brenmoor.test", "password-123", "admin", "admin_hr");
    const std::string accounting = signIn("acc@brenmoor.test", "password-123");
    const std::string hr = signIn("hr@brenmoor.test", "password-123");

    auto settings = data("/settings", hr);  // reads are open to everyone
    ASSERT_EQ(settings.size(), 14u);
    // The position is relied on again after the change, when the first setting is read for its new
    // value.
    EXPECT_EQ(settings[0]["key"], "rate_per_km");
    EXPECT_EQ(settings[0]["value"], "1200.000");

    EXPECT_EQ(send("PUT", "/settings/rate_per_km", {{"value", "1250"}}, hr).status, 403);
    // The owner sends this one, so the 404 must come from the unknown key and not from a missing
    // permission.
    EXPECT_EQ(send("PUT", "/settings/night_rate", {{"value", "1"}}, owner).status, 404);
    // Values are sent as text and each must be refused by the rule of its own setting. For the
    // rate, 12.3456 has four decimals, whereas 1250.5 is accepted below.
    const std::pair<const char*, const char*> refused[] = {
        {"rate_per_km", "-5"},
        {"rate_per_km", "12.3456"},
        {"service_interval_km", "999"},
        {"service_due_percent", "51"},
        {"manual_freight_fleets", "KT"},
        {"driver_trip_allowance_basis", "per_day"},
        {"paye_bands", "800000:0,2200000:15"},
    };
    for (const auto& [key, value] : refused) {
        // The accounting user may change settings, as the successful updates below show, so a 422
        // here is about the value. EXPECT lets the loop go on and report every bad pair.
        auto response =
            send("PUT", std::string("/settings/") + key, {{"value", value}}, accounting);
        EXPECT_EQ(response.status, 422) << key << "=" << value;
        EXPECT_TRUE(response.json()["errors"].contains("value")) << key;
    }

    ASSERT_EQ(send("PUT", "/settings/rate_per_km", {{"value", "1250.5"}}, accounting).status, 200);
    // The same day again replaces today's value rather than adding an empty period.
    ASSERT_EQ(send("PUT", "/settings/rate_per_km", {{"value", "1260"}}, accounting).status, 200);
    ASSERT_EQ(send("PUT", "/settings/rate_per_km", {{"value", "1260"}}, accounting).status, 200);
    auto history = data("/settings/rate_per_km/history", owner);
    // Three successful updates on one day leave two entries: the starting value and today's. The
    // list runs newest first, so index 1 is the older entry that the corrections below edit.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0]["value"], "1260");
    EXPECT_EQ(history[0]["effective_from"], "2026-03-10");
    EXPECT_TRUE(history[0]["effective_until"].is_null());
    EXPECT_EQ(history[0]["changed_by_user"]["name"], "Accounts");
    EXPECT_EQ(history[1]["value"], "1200.000");
    EXPECT_EQ(history[1]["effective_from"], "2026-01-01");
    // The end date is inclusive. The new value starts on 10 March, so the old one is closed on the
    // 9th and no day has two rates.
    EXPECT_EQ(history[1]["effective_until"], "2026-03-09");
    EXPECT_EQ(data("/settings", owner)[0]["value"], "1260");

    // Corrections: until before from, and an overlap naming the neighbour.
    const std::string oldPath =
        "/settings/rate_per_km/history/" + std::to_string(history[1]["id"].get<long long>());
    // Ends on 1 March after starting on 9 March, so it is refused on its own dates, before any
    // neighbour matters.
    auto backwards = send(
        "PUT", oldPath,
        {{"value", "1150"}, {"effective_from", "2026-03-09"}, {"effective_until", "2026-03-01"}},
        accounting);
    EXPECT_EQ(firstError(backwards, "effective_until"),
              "Effective until must be on or after effective from.");
    // A null end date leaves the entry open, so it would run on past 10 March, into the entry that
    // starts that day. The error is attached to the start date.
    auto overlapping =
        send("PUT", oldPath,
             {{"value", "1150"}, {"effective_from", "2026-01-01"}, {"effective_until", nullptr}},
             accounting);
    ASSERT_EQ(overlapping.status, 422);
    EXPECT_NE(firstError(overlapping, "effective_from").find("Overlaps the entry from"),
              std::string::npos);
    // Ending on 8 March leaves the 9th with no entry at all. Corrections may leave a gap; they may
    // not overlap.
    auto fine = send(
        "PUT", oldPath,
        {{"value", "1150"}, {"effective_from", "2026-01-01"}, {"effective_until", "2026-03-08"}},
        accounting);
    EXPECT_EQ(fine.status, 200) << fine.body;
    EXPECT_EQ(
        send("PUT", oldPath, {{"value", "1150"}, {"effective_from", "2026-01-01"}}, hr).status,
        403);
    long long audits = 0;
    sql() << "SELECT COUNT(*) FROM dated_value_audit WHERE action = 'correct'", soci::into(audits);
    // The backwards, overlapping and forbidden attempts must leave no audit row, so the one
    // accepted correction is the whole count.
    EXPECT_EQ(audits, 1);
}

TEST_P(FleetApiTest, RateOverridesAttachABrandOnceAndKeepTheirHistory) {
    const std::string owner = signInAsOwner();
    addUser("People", "hr@brenmoor.test", "password-123", "admin", "admin_hr");
    const std::string hr = signIn("hr@brenmoor.test", "password-123");
    const long long brand = created("/truck-brands", {{"name", "Sino Howo"}}, owner);

    // The body is valid, so the refusal depends on the role alone.
    EXPECT_EQ(send("POST", "/rate-overrides", {{"name", "X"}, {"value", 1}}, hr).status, 403);
    EXPECT_EQ(
        firstError(send("POST", "/rate-overrides", {{"name", ""}, {"value", 1}}, owner), "name"),
        "Name is required");
    // Sent directly rather than through the creating helper, because the response's current value
    // is checked as well as its id.
    auto made =
        send("POST", "/rate-overrides",
             {{"name", "New Sino Rate"}, {"value", 1350.5}, {"description", "Sino trucks"}}, owner);
    ASSERT_EQ(made.status, 201) << made.body;
    const long long first = made.json()["data"]["id"];
    EXPECT_EQ(made.json()["data"]["current_value"], 1350.5);
    const long long second =
        created("/rate-overrides", {{"name", "Long Haul"}, {"value", 1500}}, owner);

    // Attaches the one shared brand to the given override, so calls differ only in which override
    // asks for it.
    const auto attach = [&](long long id) {
        return send("POST", "/rate-overrides/" + std::to_string(id) + "/attach-brand",
                    {{"truck_brand_id", brand}}, owner);
    };
    ASSERT_EQ(attach(first).status, 200);
    // The brand is already held by the first override. The refusal names both the brand and its
    // holder, so the caller knows where to detach it.
    auto refused = attach(second);
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.json()["message"],
              "Sino Howo already uses the override New Sino Rate; detach it there first");
    auto list = data("/rate-overrides", owner);
    ASSERT_EQ(list.size(), 2u);
    // Long Haul comes before New Sino Rate although it was created later, so the first override is
    // at index 1. After its renaming to Sino Rate it is still expected there.
    EXPECT_EQ(list[1]["name"], "New Sino Rate");
    EXPECT_EQ(list[1]["truck_brands"][0]["name"], "Sino Howo");
    EXPECT_EQ(list[0]["truck_brands"].size(), 0u);

    // Renaming alone records no new rate; a new value replaces today's.
    const std::string path = "/rate-overrides/" + std::to_string(first);
    // The text "1350.500" equals the stored 1350.5, so rates must be compared as numbers. A text
    // comparison would take this for a new value.
    ASSERT_EQ(send("PUT", path, {{"name", "Sino Rate"}, {"value", "1350.500"}}, owner).status, 200);
    ASSERT_EQ(send("PUT", path, {{"name", "Sino Rate"}, {"value", 1400}}, owner).status, 200);
    auto history = data(path + "/history", owner);
    // The change to 1400 falls on the day the override was created, so it replaces that entry and
    // the history keeps a single row.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["value"], 1400);

    // Ending the override: close its only entry in the past; it then shows its last value.
    auto ended = send(
        "PUT", path + "/history/" + std::to_string(history[0]["id"].get<long long>()),
        {{"value", "1400"}, {"effective_from", "2025-01-01"}, {"effective_until", "2025-12-31"}},
        owner);
    ASSERT_EQ(ended.status, 200) << ended.body;
    // The entry now ends on 2025-12-31, before the fixed office day of 2026-03-10. Its start had
    // to move back too, or the end would come before it.
    auto shown = data("/rate-overrides", owner)[1];
    EXPECT_EQ(shown["current_value"], 1400);
    EXPECT_EQ(shown["is_in_force"], false);

    auto detached = send("DELETE", path + "/detach-brand/" + std::to_string(brand), nullptr, owner);
    EXPECT_EQ(detached.status, 200);
    // The brand is free again after the detach, so the override refused earlier can now take it.
    EXPECT_EQ(attach(second).status, 200);
    // Repeating the detach on the first override finds nothing, even though the brand is attached
    // elsewhere by now: the link is looked up for that override and brand together.
    EXPECT_EQ(
        send("DELETE", path + "/detach-brand/" + std::to_string(brand), nullptr, owner).status,
        404);
}

// Parameterised tests run only when instantiated, so this line is what makes them execute, once
// for each value from engines(), with engineName supplying the suffix in the test name.
INSTANTIATE_TEST_SUITE_P(Engines, FleetApiTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::fleet_api
