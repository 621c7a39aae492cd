// Maintenance records, off-road reasons, service compliance and the maintenance analytics over
// HTTP, on both engines.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>

#include "common/date.h"
#include "server/api/fleet/odometer.h"
#include "server/api/shared/row_reader.h"
#include "tests/server/support/service_fixture.h"
#include "tests/server/support/trip_body.h"

namespace fleet::test::maintenance_api {
namespace {

using nlohmann::json;

// Drives the maintenance, off-road reason and service compliance endpoints as the owner would,
// through small helpers that post a form and hand back the `data` part of the answer. Helpers that
// need a row return its id, so a test builds brand, then truck, then record, and reads the results
// over HTTP. Where a test needs a state outside those forms, it writes through `sql()` and must
// then bring the kept figures up to date itself. `token_` is the shared state behind the requests,
// so nothing can be sent before `SetUp` has filled it.
class MaintenanceApiTest : public ServiceTest {
protected:
    // The expected figures rest on this pinned day: March is the current month, 9 to 15 March the
    // current week, 2026 the income year, and 16 March already too far ahead to log. Moving it
    // means working out the dates in the tests again.
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-03-14"}; }

    // A skip raised in the base `SetUp` ends only that function, so it is checked here before
    // signing in.
    void SetUp() override {
        ServiceTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        token_ = signInAsOwner();
    }

    // A null body goes out as empty text, not as the JSON word `null`. An empty token falls back
    // to the owner's, so a test of another user's rights has to pass that user's token explicitly;
    // leaving it out would quietly test the owner.
    HttpResponse send(const std::string& method, const std::string& path, const json& body,
                      const std::string& token = {}) {
        return client().request(method, "/api/v1" + path,
                                body.is_null() ? std::string() : body.dump(),
                                {{"Authorization", "Bearer " + (token.empty() ? token_ : token)}});
    }
    // Returns the whole saved object, so a caller can take `["id"]` or go on to check computed
    // fields. The status check does not stop the test; it prints the refusal, and a missing id
    // then shows up in the caller's conversion.
    json created(const std::string& path, const json& body) {
        auto response = send("POST", path, body);
        EXPECT_EQ(response.status, 201) << path << ": " << response.body;
        return response.json()["data"];
    }
    json data(const std::string& path) {
        auto response = send("GET", path, nullptr);
        EXPECT_EQ(response.status, 200) << path << ": " << response.body;
        return response.json()["data"];
    }
    // `interval` is JSON so that a test can pass a number or the form's empty text; the compliance
    // test uses the empty text to get the fallback interval of 10,000 km.
    long long brand(const std::string& name, json interval) {
        return created(
            "/truck-brands",
            {{"name", name}, {"model_id", nullptr}, {"service_interval_km", interval}})["id"];
    }
    // The odometer given here becomes the truck's first reading, on which later trips build. The
    // two empty fields leave the truck with no service history of its own until a test records
    // one.
    long long truck(const std::string& plate, long long brandId, long long odometer,
                    const std::string& status = "active") {
        return created("/trucks", {{"plate_number", plate},
                                   {"brand_id", brandId},
                                   {"year", 2021},
                                   {"current_odometer", odometer},
                                   {"status", status},
                                   {"next_due_at_km", ""},
                                   {"initial_last_service_date", ""}})["id"];
    }
    // Asks the service again on each call, so the answer shows what the latest record write did to
    // the truck.
    std::string truckStatus(long long id) {
        return data("/trucks/" + std::to_string(id))["status"];
    }
    // Builds the complete form, used for both POST and PUT, so an update replaces the log date,
    // cost and reason together with the status. An empty `back` means the truck has not returned.
    // `reason` and `cost` are JSON so that a test can send a number, text, empty text or null.
    static json record(long long truckId, const std::string& logged, const std::string& back,
                       const std::string& status, json reason = nullptr, json cost = nullptr) {
        return {{"truck_id", truckId},
                {"off_road_reason_id", reason},
                {"log_date", logged},
                {"back_to_service_date", back},
                {"cost", cost},
                {"repair_status", status},
                {"incident_repair_location", "Lagos Workshop"},
                {"complaint", ""},
                {"artisan_name", ""},
                {"remark", ""}};
    }
    // Gives back a readable text with the response body when the field has no error. The
    // comparison in the test then fails with the cause in view, where indexing into a missing
    // entry would throw.
    static std::string firstError(const HttpResponse& response, const std::string& field) {
        auto body = response.json();
        if (!body["errors"].contains(field)) {
            return "(no error for " + field + ") " + response.body;
        }
        return body["errors"][field][0];
    }
    // A trip of `km` on `day` for the compliance figures (trips are kept by their own area).
    void trip(long long truckId, const std::string& day, long long km, long long freightKobo) {
        // The first call adds one driver that the test's later trips share; 0 means none exists
        // yet. `MAX(id)` picks up the row just inserted without relying on an engine's own way of
        // returning new ids.
        if (driver_ == 0) {
            sql() << "INSERT INTO staff (name, phone_number, status, employment_date, base_salary,"
                     " role, created_at, updated_at) VALUES ('Musa Bello', '0803', 'active',"
                     " '2025-01-01', 0, 'driver', 'now', 'now')";
            sql() << "SELECT MAX(id) FROM staff", soci::into(driver_);
        }
        const std::string waybill = "WB-" + std::to_string(++trips_);
        // Distance is stored in hundredths of a kilometre, so 2,800 km goes in as 280,000. The
        // freight is already in kobo and is stored unchanged.
        const long long centi = km * 100;
        const std::string stamp = day + "T12:00:00Z";
        sql() << "INSERT INTO trips (trip_date, waybill_number, truck_id, driver_id, diesel_milli,"
                 " customer, location, single_leg_centi, computed_freight, created_at, updated_at)"
                 " VALUES (:d, :w, :t, :dr, 0, 'NB Plc', 'Ibadan', :c, :f, :ca, :ua)",
            soci::use(day), soci::use(waybill), soci::use(truckId), soci::use(driver_),
            soci::use(centi), soci::use(freightKobo), soci::use(stamp), soci::use(stamp);
        // The insert goes round the trip forms, so the odometer kept on the truck has to be
        // recomputed here. Without this the compliance report would still show the reading from
        // before the trip.
        api::Odometer(sql()).refresh(truckId);
    }

    // The owner's token, used by `send` whenever no other is given.
    std::string token_;
    long long driver_ = 0;
    // Numbers the waybills, so that trips inserted by one test do not share a waybill number.
    int trips_ = 0;
};

// The office's present time of day (WAT), as the service's clock reads it on its pinned day.
std::string officeTimeNow() {
    // West Africa Time is one hour ahead of UTC all year. Adding the hour first and formatting
    // with `gmtime_r` gives office time whatever zone the test machine is set to; 23:30 UTC
    // becomes 00:30.
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() +
                                                               std::chrono::hours(1));
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[8];
    // Seconds are cut off, so a record logged at this time may have started up to a minute earlier
    // than the real present. The checks on open downtime leave room for that.
    std::strftime(text, sizeof text, "%H:%M", &utc);
    return text;
}

// Follows one truck through overlapping records, each step building on the state left by the one
// before. The truck's status is derived from its records: one open record puts it in
// `maintenance`, and it returns to `active` only when none is left open, whether the last was
// closed or deleted.
TEST_P(MaintenanceApiTest, TurnAroundDowntimeAndTheTrucksStatus) {
    const long long hino = brand("Hino", 15000);
    const long long abc = truck("ABC-123", hino, 95800);
    const long long parked = truck("OOS-001", hino, 1000, "out_of_service");

    // Closed: 10 Mar 08:00 to 12 Mar 14:30 is 54.5 h either way; the truck never left `active`.
    auto closed = created("/truck-maintenance",
                          record(abc, "2026-03-10T08:00", "2026-03-12T14:30", "completed"));
    EXPECT_EQ(closed["truck_tat"], 54.5);
    EXPECT_EQ(closed["downtime_hours"], 54.5);
    // Dates are sent without a zone and come back with the office's +01:00 offset, so the text
    // typed into the form is read as office time.
    EXPECT_EQ(closed["log_date"], "2026-03-10T08:00:00+01:00");
    EXPECT_EQ(closed["back_to_service_date"], "2026-03-12T14:30:00+01:00");
    // The form carries no odometer; the record takes the truck's current reading when it is saved.
    EXPECT_EQ(closed["odometer_reading"], 95800);
    EXPECT_TRUE(closed["cost"].is_null());
    EXPECT_EQ(closed["truck"]["plate_number"], "ABC-123");
    EXPECT_EQ(truckStatus(abc), "active");

    // Open since this time yesterday: no turn-around yet, 24 h down and growing.
    auto open = created("/truck-maintenance",
                        record(abc, "2026-03-13T" + officeTimeNow(), "", "in_progress"));
    EXPECT_EQ(open["truck_tat"], 0);
    EXPECT_GE(open["downtime_hours"].get<double>(), 24.0);
    // The upper bound is three minutes above 24 hours: up to one for the seconds cut from the log
    // time, the rest for the request itself.
    EXPECT_LE(open["downtime_hours"].get<double>(), 24.05);
    EXPECT_EQ(truckStatus(abc), "maintenance");

    // A second open record: closing one leaves the truck down until the other closes too.
    auto second = created("/truck-maintenance", record(abc, "2026-03-14T06:00", "", "pending"));
    // The status stays `in_progress` while a back date is given, and the record still counts as
    // closed. Its turn-around is 24 h, from 13 March 09:00 to 14 March 09:00, and once the second
    // record is gone the truck is active again.
    auto body = record(abc, "2026-03-13T09:00", "2026-03-14T09:00", "in_progress");
    auto closing =
        send("PUT", "/truck-maintenance/" + std::to_string(open["id"].get<long long>()), body);
    ASSERT_EQ(closing.status, 200) << closing.body;
    EXPECT_EQ(closing.json()["data"]["truck_tat"], 24);
    EXPECT_EQ(truckStatus(abc), "maintenance");
    // Deleting an open record must release the truck just as closing it does, since this was the
    // last one holding it in maintenance.
    EXPECT_EQ(send("DELETE", "/truck-maintenance/" + std::to_string(second["id"].get<long long>()),
                   nullptr)
                  .status,
              200);
    EXPECT_EQ(truckStatus(abc), "active");
    EXPECT_EQ(
        send("GET", "/truck-maintenance/" + std::to_string(second["id"].get<long long>()), nullptr)
            .status,
        404);

    // `completed` without a back date counts as closed; out_of_service is never touched.
    created("/truck-maintenance", record(abc, "2026-03-14T07:00", "", "completed"));
    EXPECT_EQ(truckStatus(abc), "active");
    created("/truck-maintenance", record(parked, "2026-03-14T07:00", "", "pending"));
    EXPECT_EQ(truckStatus(parked), "out_of_service");
}

// Posts one broken form at a time and expects 422 with the message under the right field, then
// saves the forms that look odd but are allowed.
TEST_P(MaintenanceApiTest, RecordRulesRefuseWithTheFieldsMessage) {
    const long long hino = brand("Hino", 15000);
    const long long abc = truck("ABC-123", hino, 1000);
    // A new reason starts switched on, so a single toggle leaves this one switched off for the
    // cases below.
    const long long retired =
        created("/off-road-reasons", {{"reason", "Old Reason"}, {"description", ""}})["id"];
    ASSERT_EQ(
        send("PATCH", "/off-road-reasons/" + std::to_string(retired) + "/toggle", nullptr).status,
        200);
    struct Case {
        json body;
        const char* field;
        const char* message;
    };
    // Each body differs from a valid one in a single field, so the expected message cannot be the
    // result of another rule. The limits are tried close to the edge where it matters: a return at
    // 07:59 is one minute before the 08:00 log. Truck 0 counts as not chosen, while 4242 counts as
    // chosen but unknown, and the two get different messages.
    const Case cases[] = {
        {record(0, "2026-03-10T08:00", "", "pending"), "truck_id", "Truck is required"},
        {record(4242, "2026-03-10T08:00", "", "pending"), "truck_id",
         "The selected truck does not exist."},
        {record(abc, "", "", "pending"), "log_date", "Log date is required"},
        {record(abc, "10/03/2026", "", "pending"), "log_date",
         "The log date must be a date and time (yyyy-mm-ddThh:mm)."},
        {record(abc, "2026-03-16T08:00", "", "pending"), "log_date",
         "The log date may not be more than a day ahead."},
        {record(abc, "2026-03-10T08:00", "2026-03-10T07:59", "pending"), "back_to_service_date",
         "The back to service date must not be before the log date."},
        {record(abc, "2026-03-10T08:00", "", "pending", nullptr, -1), "cost",
         "Cost must be positive"},
        {record(abc, "2026-03-10T08:00", "", "fixed"), "repair_status",
         "The selected repair status is invalid."},
        {record(abc, "2026-03-10T08:00", "", "pending", retired), "off_road_reason_id",
         "The selected off-road reason is switched off."},
        {record(abc, "2026-03-10T08:00", "", "pending", 4242), "off_road_reason_id",
         "The selected off-road reason does not exist."},
    };
    for (const auto& c : cases) {
        auto response = send("POST", "/truck-maintenance", c.body);
        ASSERT_EQ(response.status, 422) << c.body.dump();
        EXPECT_EQ(firstError(response, c.field), c.message) << c.body.dump();
    }
    // Empty optional fields: no reason, no cost; a cost as text keeps its kobo.
    auto saved =
        created("/truck-maintenance", record(abc, "2026-03-10T08:00", "", "pending", "", "1500.5"));
    EXPECT_TRUE(saved["off_road_reason_id"].is_null());
    EXPECT_EQ(saved["cost"], 1500.5);
    EXPECT_TRUE(saved["back_to_service_date"].is_null());

    // A record that already names a switched-off reason keeps it on save.
    sql() << "UPDATE truck_maintenance SET off_road_reason_id = :r WHERE id = :id",
        soci::use(retired), soci::use(saved["id"].get<long long>());
    // The new-record cases above refuse this same reason, which is why it had to be put on the
    // record in SQL first. The empty cost also shows that an update clears the earlier 1500.5 to
    // null and does not keep it.
    auto kept = send("PUT", "/truck-maintenance/" + std::to_string(saved["id"].get<long long>()),
                     record(abc, "2026-03-10T08:00", "", "pending", retired, ""));
    ASSERT_EQ(kept.status, 200) << kept.body;
    EXPECT_EQ(kept.json()["data"]["off_road_reason"]["reason"], "Old Reason");
    EXPECT_TRUE(kept.json()["data"]["cost"].is_null());
}

// The reasons are created in the opposite order to the one expected in the list, so the check on
// the first entry shows sorting by name and not by creation.
TEST_P(MaintenanceApiTest, ReasonsAreOrderedToggledAndKeptWhileRecordsNameThem) {
    const long long abc = truck("ABC-123", brand("Hino", 15000), 1000);
    const long long tyre =
        created("/off-road-reasons", {{"reason", "tyre Burst"}, {"description", "Blow-out"}})["id"];
    const long long engine = created("/off-road-reasons", {{"reason", "Engine Breakdown"}})["id"];
    // A single space is treated as no reason at all. The count of two below also shows that the
    // refused form saved nothing.
    auto missing = send("POST", "/off-road-reasons", {{"reason", " "}});
    EXPECT_EQ(firstError(missing, "reason"), "Reason is required");
    auto reasons = data("/off-road-reasons");
    ASSERT_EQ(reasons.size(), 2u);
    EXPECT_EQ(reasons[0]["reason"], "Engine Breakdown");
    EXPECT_EQ(reasons[1]["is_active"], true);

    auto toggled = send("PATCH", "/off-road-reasons/" + std::to_string(tyre) + "/toggle", nullptr);
    EXPECT_EQ(toggled.json()["data"]["is_active"], false);

    const auto first =
        created("/truck-maintenance", record(abc, "2026-03-10T08:00", "", "pending", engine));
    created("/truck-maintenance", record(abc, "2026-03-11T08:00", "", "pending", engine));
    // A deleted record still names the reason.
    send("DELETE", "/truck-maintenance/" + std::to_string(first["id"].get<long long>()), nullptr);
    // The count in the message is 2 although one of the two records was deleted just before,
    // because the deleted row still points at the reason. The tyre reason has no records, so it
    // can be removed even while switched off.
    auto refused = send("DELETE", "/off-road-reasons/" + std::to_string(engine), nullptr);
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.json()["message"], "This reason is used by 2 records; switch it off instead");
    EXPECT_EQ(send("DELETE", "/off-road-reasons/" + std::to_string(tyre), nullptr).status, 200);
    EXPECT_EQ(data("/off-road-reasons").size(), 1u);
}

// Checks the list newest first, then its filters, then what a logistics admin may do beside the
// owner.
TEST_P(MaintenanceApiTest, ListFiltersOrderAndRights) {
    const long long hino = brand("Hino", 15000);
    const long long abc = truck("ABC-123", hino, 1000);
    const long long xyz = truck("XYZ-789", hino, 1000);
    created("/truck-maintenance", record(abc, "2026-03-01T08:00", "2026-03-01T10:00", "completed"));
    created("/truck-maintenance", record(xyz, "2026-03-05T08:00", "", "on_hold"));
    created("/truck-maintenance", record(abc, "2026-03-09T23:30", "", "in_progress"));

    auto all = data("/truck-maintenance");
    ASSERT_EQ(all["data"].size(), 3u);
    EXPECT_EQ(all["total"], 3);
    EXPECT_EQ(all["data"][0]["log_date"], "2026-03-09T23:30:00+01:00");
    EXPECT_EQ(all["data"][2]["log_date"], "2026-03-01T08:00:00+01:00");
    struct Case {
        std::string query;
        std::vector<std::string> logDates;
    };
    // The plain day 9 March as `end_date` must include the record logged at 23:30 that evening, so
    // the end day counts in full. With one record a page, page 2 holds the middle one of the
    // three.
    const Case cases[] = {
        {"truck_id=" + std::to_string(xyz), {"2026-03-05T08:00:00+01:00"}},
        {"repair_status=completed", {"2026-03-01T08:00:00+01:00"}},
        {"start_date=2026-03-05&end_date=2026-03-09",
         {"2026-03-09T23:30:00+01:00", "2026-03-05T08:00:00+01:00"}},
        {"end_date=2026-03-04", {"2026-03-01T08:00:00+01:00"}},
        {"per_page=1&page=2", {"2026-03-05T08:00:00+01:00"}},
    };
    for (const auto& c : cases) {
        auto page = data("/truck-maintenance?" + c.query);
        std::vector<std::string> got;
        for (const auto& r : page["data"]) {
            got.push_back(r["log_date"]);
        }
        // Comparing whole vectors checks the order as well as the selection.
        EXPECT_EQ(got, c.logDates) << c.query;
    }
    EXPECT_EQ(send("GET", "/truck-maintenance?start_date=5-3-2026", nullptr).status, 422);

    addUser("Logistics", "log@brenmoor.test", "password-123", "admin", "admin_logistic");
    const std::string admin = signIn("log@brenmoor.test", "password-123");
    const long long id = all["data"][0]["id"];
    // The admin may add records, switch reasons on and off and read the compliance summary, but
    // both deletes below are refused with 403. The reason itself is created with the owner's
    // token, because `created` passes no other.
    auto mine =
        send("POST", "/truck-maintenance", record(xyz, "2026-03-10T08:00", "", "pending"), admin);
    EXPECT_EQ(mine.status, 201);
    const long long reason = created("/off-road-reasons", {{"reason", "Brakes"}})["id"];
    EXPECT_EQ(
        send("PATCH", "/off-road-reasons/" + std::to_string(reason) + "/toggle", nullptr, admin)
            .status,
        200);
    EXPECT_EQ(send("DELETE", "/truck-maintenance/" + std::to_string(id), nullptr, admin).status,
              403);
    EXPECT_EQ(send("DELETE", "/off-road-reasons/" + std::to_string(reason), nullptr, admin).status,
              403);
    EXPECT_EQ(send("GET", "/reports/service-compliance/summary", nullptr, admin).status, 200);
}

TEST_P(MaintenanceApiTest, ComplianceFollowsTheWorkedExample) {
    const long long hino = brand("Hino", 15000);
    // An empty interval makes the report fall back to 10,000 km, which is why XYZ-789 falls due at
    // 70,000 after its service at 60,000.
    const long long plain = brand("Tata", "");
    const long long abc = truck("ABC-123", hino, 90000);
    const long long xyz = truck("XYZ-789", plain, 71250);
    // ABC-123 read 90,000 on 1 Feb, then ran 5,800 km.
    sql() << "UPDATE odometer_readings SET reading_date = '2026-02-01' WHERE truck_id = :t",
        soci::use(abc);
    // Freight is in kobo: 150,000,000 plus 200,000,000 is 350,000,000 kobo, the 3,500,000.00
    // expected as income. The distances bring the odometer to 90,000 + 2,800 + 3,000 = 95,800.
    trip(abc, "2026-02-10", 2800, 150000000);
    trip(abc, "2026-03-02", 3000, 200000000);
    trip(abc, "2025-12-30", 0, 99900000);  // last year: no income this year
    created("/truck-maintenance",
            record(abc, "2026-03-03T08:00", "2026-03-03T12:00", "completed", nullptr, 200000));

    auto serviced =
        send("POST", "/reports/service-compliance/" + std::to_string(abc) + "/record-service",
             {{"last_service_odometer", 82400}, {"last_service_date", "2026-01-20"}});
    ASSERT_EQ(serviced.status, 200) << serviced.body;
    EXPECT_EQ(send("POST", "/reports/service-compliance/" + std::to_string(xyz) + "/record-service",
                   {{"last_service_odometer", 60000}, {"last_service_date", "2026-03-01"}})
                  .status,
              200);

    // Lower-case `abc` finds ABC-123, so the search ignores case and matches part of a plate. The
    // figures follow from the service: 95,800 - 82,400 = 13,400 km run, and 82,400 + 15,000 =
    // 97,400 as the next due reading, 1,600 km away.
    auto row = data("/reports/service-compliance?truck_no=abc")["data"][0];
    EXPECT_EQ(row["current_odometer"], 95800);
    EXPECT_EQ(row["last_service_odometer"], 82400);
    EXPECT_EQ(row["last_service_date"], "2026-01-20");
    EXPECT_EQ(row["km_since_last_service"], 13400);
    EXPECT_EQ(row["service_interval"], 15000);
    EXPECT_EQ(row["next_service_due_at"], 97400);
    EXPECT_EQ(row["status"], "COMPLIANT");
    EXPECT_EQ(row["total_income"], 3500000.0);
    EXPECT_EQ(row["total_maintenance_cost"], 200000.0);

    // Another 150 km leaves 1,450 km before the next service and turns the truck from COMPLIANT to
    // DUE. The checks from here on, the empty COMPLIANT filter among them, depend on this trip.
    trip(abc, "2026-03-13", 150, 0);
    auto page = data("/reports/service-compliance");
    ASSERT_EQ(page["data"].size(), 2u);
    // Most urgent first.
    EXPECT_EQ(page["data"][0]["truck_no"], "XYZ-789");
    EXPECT_EQ(page["data"][0]["status"], "OVERDUE");
    EXPECT_EQ(page["data"][0]["service_interval"], 10000);
    EXPECT_EQ(page["data"][0]["next_service_due_at"], 70000);
    EXPECT_EQ(page["data"][1]["status"], "DUE");
    EXPECT_EQ(page["data"][1]["km_since_last_service"], 13550);
    EXPECT_EQ(page["current_page"], 1);
    EXPECT_EQ(page["last_page"], 1);
    // Only kilometres past the due reading are added up: 71,250 - 70,000 = 1,250 from XYZ-789, and
    // nothing from the truck that is merely due.
    EXPECT_EQ(data("/reports/service-compliance/summary"), json({{"total_trucks", 2},
                                                                 {"compliant", 0},
                                                                 {"due", 1},
                                                                 {"overdue", 1},
                                                                 {"total_overdue_km", 1250}}));

    struct Case {
        std::string query;
        std::vector<std::string> plates;
    };
    // `min_km` and `max_km` apply to the distance since the last service, 13,550 for ABC-123 and
    // 11,250 for XYZ-789; by odometer both trucks would pass the minimum of 12,000. A page past
    // the end gives an empty list, not an error.
    const Case cases[] = {
        {"status=OVERDUE", {"XYZ-789"}},
        {"status=DUE", {"ABC-123"}},
        {"status=COMPLIANT", {}},
        {"make=hin", {"ABC-123"}},
        {"truck_no=789", {"XYZ-789"}},
        {"min_km=12000", {"ABC-123"}},
        {"max_km=12000", {"XYZ-789"}},
        {"last_service_date_start=2026-02-01", {"XYZ-789"}},
        {"last_service_date_end=2026-02-01", {"ABC-123"}},
        {"page=2", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        const json found = data("/reports/service-compliance?" + c.query);
        for (const auto& r : found["data"]) {
            got.push_back(r["truck_no"]);
        }
        EXPECT_EQ(got, c.plates) << c.query;
    }
    EXPECT_EQ(send("GET", "/reports/service-compliance?status=LATE", nullptr).status, 422);

    auto csv = send("GET", "/reports/service-compliance/export?status=OVERDUE", nullptr);
    ASSERT_EQ(csv.status, 200);
    EXPECT_NE(csv.headers["content-disposition"].find("service-compliance-report.csv"),
              std::string::npos);
    // The export obeys the same status filter, so one truck follows the heading. Lines are parted
    // by CRLF with none after the last, model and driver stay empty when there are none, and the
    // remaining distance is negative for an overdue truck.
    EXPECT_EQ(csv.body,
              "Truck No,Make,Model,Driver,Current KM,Last Service KM,Last Service Date,"
              "KM Since Service,Interval,Next Due At,Remaining KM,Status,Total Income,"
              "Total Maintenance,Net Profit\r\n"
              "XYZ-789,Tata,,,71250,60000,2026-03-01,11250,10000,70000,-1250,OVERDUE,0.00,0.00,"
              "0.00");

    // Record-service rules: a date after today, a negative odometer, an unknown truck.
    auto late =
        send("POST", "/reports/service-compliance/" + std::to_string(abc) + "/record-service",
             {{"last_service_odometer", -1}, {"last_service_date", "2026-03-15"}});
    EXPECT_EQ(firstError(late, "last_service_odometer"),
              "The service odometer must be at least 0.");
    EXPECT_EQ(firstError(late, "last_service_date"), "The service date may not be after today.");
    EXPECT_EQ(send("POST", "/reports/service-compliance/4242/record-service",
                   {{"last_service_odometer", 1}, {"last_service_date", "2026-03-01"}})
                  .status,
              404);
}

// The compliance figures are kept (the odometer on the truck, the yearly income and cost by the
// database's triggers) and the answers are kept by register version. After every kind of write
// that moves them they must equal what the rules compute from the rows themselves.
TEST_P(MaintenanceApiTest, KeptComplianceFiguresEqualAFreshComputationAfterEveryWrite) {
    // Goes through the real forms for the model, staff and product, unlike the `trip` helper, so
    // that the trip writes below take the service's own path.
    const long long fnv =
        created("/truck-models",
                {{"name", "F&V"}, {"slug", "fnv"}, {"default_fuel_source", "brewery"}})["id"];
    const long long hino = created("/truck-brands", {{"name", "Hino"}, {"model_id", fnv}})["id"];
    const long long abc = truck("ABC-123", hino, 90000);
    const long long xyz = truck("XYZ-789", hino, 40000);
    const long long musa = created("/staff", {{"name", "Musa Bello"},
                                              {"phone_number", "08030000001"},
                                              {"role", "driver"},
                                              {"address", "Ikeja, Lagos"},
                                              {"employment_date", "2025-01-01"},
                                              {"base_salary", 90000}})["id"];
    const long long star = created("/products", {{"name", "Star Lager 60cl"},
                                                 {"quantity_per_crate", 12},
                                                 {"product_price", 9600},
                                                 {"crate_price", 1500},
                                                 {"bottle_price", 60}})["id"];
    const auto tripOf = [&](const std::string& date, const std::string& shipment, long long truckId,
                            int km) { return tripBody(date, shipment, truckId, musa, {star}, km); };
    // Filled by the steps as they run and read with `at`, which throws if the step that should
    // have made the row did not store it.
    std::map<std::string, long long> ids;
    const auto ok = [&](const std::string& method, const std::string& path, const json& body) {
        auto response = send(method, path, body);
        EXPECT_LT(response.status, 300) << method << " " << path << ": " << response.body;
        return response.json()["data"];
    };
    // Looks the id up only when a step runs; the list of steps is built before any trip exists.
    const auto tripPath = [&](const std::string& name) {
        return "/trips/" + std::to_string(ids.at(name));
    };
    struct Step {
        std::string what;
        std::function<void()> write;
    };
    // The order matters, since later steps change or delete rows made by earlier ones under the
    // names `a`, `b`, `c` and `r`. Between them they move amounts across trucks, across years and
    // over the pinned day, the places where a kept sum could be left behind on the old side.
    const std::vector<Step> steps = {
        {"trip created",
         [&] { ids["a"] = ok("POST", "/trips", tripOf("2026-03-10", "W-1", abc, 100))["id"]; }},
        {"trip of last year",
         [&] { ids["b"] = ok("POST", "/trips", tripOf("2025-12-30", "W-2", abc, 80))["id"]; }},
        {"trip dated ahead",
         [&] { ids["c"] = ok("POST", "/trips", tripOf("2026-03-18", "W-3", abc, 60))["id"]; }},
        {"trip moved to another truck and lengthened",
         [&] { ok("PUT", tripPath("a"), tripOf("2026-03-10", "W-1", xyz, 250)); }},
        {"trip moved into this year",
         [&] { ok("PUT", tripPath("b"), tripOf("2026-01-05", "W-2", abc, 80)); }},
        {"trip dated ahead brought to today",
         [&] { ok("PUT", tripPath("c"), tripOf("2026-03-14", "W-3", abc, 60)); }},
        {"trip deleted", [&] { ok("DELETE", tripPath("b"), nullptr); }},
        {"freight repriced outside the forms",
         [&] {
             // Raises the freight of the trips directly in the table, so the yearly income has to
             // follow without any help from the service's own trip code.
             sql() << "UPDATE trips SET computed_freight = computed_freight + 12345";
             afterOutsideWrite();
         }},
        {"record with a cost",
         [&] {
             ids["r"] =
                 created("/truck-maintenance", record(abc, "2026-03-11T08:00", "2026-03-11T17:00",
                                                      "completed", nullptr, 250000))["id"];
         }},
        {"record of last year",
         [&] {
             created("/truck-maintenance", record(xyz, "2025-12-31T08:00", "2025-12-31T10:00",
                                                  "completed", nullptr, 70000));
         }},
        {"record moved and its cost changed",
         [&] {
             ok("PUT", "/truck-maintenance/" + std::to_string(ids.at("r")),
                record(xyz, "2026-03-11T08:00", "2026-03-11T17:00", "completed", nullptr, 310000));
         }},
        {"service above the computed odometer",
         [&] {
             // XYZ-789 started at 40,000 km and holds one trip given as 250 km, so a service read
             // at 41,000 lies above what the trips add up to. The next step adds a trip dated
             // after it, to check that counting goes on correctly from there.
             ok("POST", "/reports/service-compliance/" + std::to_string(xyz) + "/record-service",
                {{"last_service_odometer", 41000}, {"last_service_date", "2026-03-12"}});
         }},
        {"trip after the service",
         [&] { ok("POST", "/trips", tripOf("2026-03-13", "W-4", xyz, 120)); }},
        {"record deleted",
         [&] { ok("DELETE", "/truck-maintenance/" + std::to_string(ids.at("r")), nullptr); }},
        {"trip row removed outright",
         [&] {
             const long long id = ids.at("c");
             // The product lines go first because they refer to the trip by its id.
             sql() << "DELETE FROM trip_products WHERE trip_id = :id", soci::use(id);
             sql() << "DELETE FROM trips WHERE id = :id", soci::use(id);
             // Another writer keeps the odometer as every trip writer must.
             api::Odometer(sql()).refresh(abc);
             afterOutsideWrite();
         }},
    };
    // A sum over no rows is NULL, which SOCI refuses to store without an indicator; here it
    // becomes 0, the figure the report shows for a truck without trips or costs.
    const auto fresh = [&](const char* select, long long truckId) {
        long long value = 0;
        soci::indicator ind = soci::i_ok;
        sql() << select, soci::use(truckId), soci::into(value, ind);
        return ind == soci::i_ok ? value : 0;
    };
    long long incomeSeen = 0;
    // Every pass ends by asking the same list and report, so from the second step on the write
    // meets answers that were already kept. One not renewed after the write then differs from the
    // rows.
    for (const auto& step : steps) {
        step.write();
        SCOPED_TRACE(step.what);
        // The kept yearly figures against a regrouping of every live row.
        using Figures =
            std::map<std::pair<std::int64_t, std::string>, std::pair<std::int64_t, std::int64_t>>;
        const auto read = [&](const std::string& select) {
            Figures figures;
            soci::rowset<soci::row> rs = (sql().prepare << select);
            for (const auto& r : rs) {
                const auto amounts = std::make_pair(api::rows::optInt(r, "income").value_or(0),
                                                    api::rows::optInt(r, "cost").value_or(0));
                // Pairs of zeros are left out on both sides: a kept row may have fallen back to
                // zero after its last trip or record went, where the regrouping has no group at
                // all.
                if (amounts != std::make_pair<std::int64_t, std::int64_t>(0, 0)) {
                    figures[{api::rows::toInt(r, "truck_id"), api::rows::text(r, "year")}] =
                        amounts;
                }
            }
            return figures;
        };
        const Figures kept = read(
            "SELECT truck_id, year, income_kobo AS income, maintenance_kobo AS cost"
            " FROM truck_year_figures");
        // Rebuilds the yearly figures from the rows: a manual freight wins over the computed one,
        // and the year is the first four characters of the date. `UNION ALL` is needed because
        // plain `UNION` would merge two trips with the same truck, year and amount into one.
        const Figures regrouped = read(
            "SELECT truck_id, year, CAST(SUM(income) AS BIGINT) AS income,"
            " CAST(SUM(cost) AS BIGINT) AS cost FROM ("
            " SELECT truck_id, SUBSTR(trip_date, 1, 4) AS year,"
            " COALESCE(manual_freight, computed_freight, 0) AS income, 0 AS cost"
            " FROM trips WHERE deleted_at IS NULL UNION ALL"
            " SELECT truck_id, SUBSTR(log_date, 1, 4), 0, COALESCE(cost, 0)"
            " FROM truck_maintenance WHERE deleted_at IS NULL) live GROUP BY truck_id, year");
        EXPECT_EQ(kept, regrouped);
        // The list's kept totals against a count of the live records.
        for (const std::string& truckNo : {std::string(), std::to_string(xyz)}) {
            long long live = 0;
            // One statement serves both cases: `:all` = 1 counts the records of all trucks, and 0
            // limits the count to the given one. The list is asked for one row a page, so its
            // total cannot be just the number of rows returned.
            sql() << "SELECT COUNT(*) FROM truck_maintenance WHERE deleted_at IS NULL"
                     " AND (truck_id = :t OR :all = 1)",
                soci::use(truckNo.empty() ? 0LL : xyz), soci::use(truckNo.empty() ? 1 : 0),
                soci::into(live);
            const std::string filter = truckNo.empty() ? "" : "&truck_id=" + truckNo;
            EXPECT_EQ(data("/truck-maintenance?per_page=1" + filter)["total"], live) << filter;
        }
        // The report (a kept answer) against the rules over the rows.
        const json report = data("/reports/service-compliance?per_page=20");
        ASSERT_EQ(report["data"].size(), 2u) << report.dump();
        for (const auto& row : report["data"]) {
            const long long id = row["id"];
            // The far-off date takes in trips dated ahead, such as the one of 18 March, which
            // count towards the current odometer although their income does not count yet.
            const long long metres =
                api::Odometer(sql()).metresOn(id, *brenmoor::common::Date::from_ymd(9999, 12, 31));
            // Rounds metres to the nearest kilometre: 40,249,500 m gives 40,250 and 40,249,499 m
            // gives 40,249.
            EXPECT_EQ(row["current_odometer"], (metres + 500) / 1000) << row["truck_no"];
            const long long income = fresh(
                "SELECT CAST(SUM(COALESCE(manual_freight, computed_freight)) AS BIGINT) FROM trips"
                " WHERE truck_id = :t AND deleted_at IS NULL AND trip_date >= '2026-01-01'"
                " AND trip_date <= '2026-03-14'",
                id);
            // `log_date` carries a time, so the pinned day is included by stopping before 15
            // March; as text, `2026-03-14T08:00` sorts after `2026-03-14`. `trip_date` is a plain
            // day, and `<=` is enough for it above.
            const long long cost = fresh(
                "SELECT CAST(SUM(cost) AS BIGINT) FROM truck_maintenance WHERE truck_id = :t"
                " AND deleted_at IS NULL AND log_date >= '2026-01-01' AND log_date < '2026-03-15'",
                id);
            // The report gives naira as a floating number, so it is rounded back to whole kobo
            // before comparing; a bare multiplication by 100 may land just under the integer.
            EXPECT_EQ(std::llround(row["total_income"].get<double>() * 100), income)
                << row["truck_no"];
            EXPECT_EQ(std::llround(row["total_maintenance_cost"].get<double>() * 100), cost)
                << row["truck_no"];
            incomeSeen = std::max(incomeSeen, income);
        }
    }
    // Guards against a loop that passes by comparing zero with zero throughout.
    EXPECT_GT(incomeSeen, 0);
}

// Uses closed records only, so the hours are fixed and can be compared exactly.
TEST_P(MaintenanceApiTest, AnalyticsCountDowntimeByReasonTruckModelAndPeriod) {
    const long long hino = brand("Hino", 15000);
    const long long abc = truck("ABC-123", hino, 1000);
    const long long xyz = truck("XYZ-789", hino, 1000);
    const long long engine = created("/off-road-reasons", {{"reason", "Engine"}})["id"];
    created("/truck-maintenance",
            record(abc, "2026-03-10T08:00", "2026-03-12T14:30", "completed", engine));
    created("/truck-maintenance",
            record(xyz, "2026-03-11T08:00", "2026-03-11T20:00", "completed", engine));
    created("/truck-maintenance", record(abc, "2026-02-11T08:00", "2026-02-12T08:00", "on_hold"));

    // The start date drops the February record and leaves 54.5 + 12 = 66.5 h, which is 2.77 days
    // after rounding and 33.25 h on average for the one reason.
    auto analysis = data("/reports/maintenance/off-road-analysis?start_date=2026-03-01");
    EXPECT_EQ(analysis["summary"], json({{"total_records", 2},
                                         {"total_downtime_hours", 66.5},
                                         {"total_downtime_days", 2.77}}));
    EXPECT_EQ(analysis["by_reason"][0]["avg_tat"], 33.25);
    EXPECT_EQ(analysis["records"].size(), 2u);

    // Without dates this report takes in all records, unlike the monthly and weekly ones. ABC-123
    // gets 54.5 + 24 = 78.5 h, half of that on average, and comes before XYZ-789 with its 12 h.
    // The `on_hold` record counts because it has a back date.
    auto tat = data("/reports/maintenance/breakdown-tat");
    EXPECT_EQ(tat["summary"]["trucks_affected"], 2);
    EXPECT_EQ(tat["summary"]["total_breakdowns"], 3);
    EXPECT_EQ(tat["by_truck"][0]["plate_number"], "ABC-123");
    EXPECT_EQ(tat["by_truck"][0]["total_tat"], 78.5);
    EXPECT_EQ(tat["by_truck"][0]["avg_tat"], 39.25);

    // Without dates: the current month and the current ISO week (Mon 9 to Sun 15 March).
    auto monthly = data("/reports/maintenance/monthly-summary");
    EXPECT_EQ(monthly["summary"]["total_records"], 2);
    EXPECT_EQ(monthly["summary"]["completed"], 2);
    // Both March records are completed, yet four entries come back, so a status without records is
    // still listed.
    EXPECT_EQ(monthly["by_status"].size(), 4u);
    // Both March records fall in this week; the truck filter leaves the one of 12 h.
    auto weekly = data("/reports/maintenance/weekly-summary?truck_id=" + std::to_string(xyz));
    EXPECT_EQ(weekly["summary"]["total_records"], 1);
    EXPECT_EQ(weekly["summary"]["avg_tat"], 12);
}

// Runs each test once for every engine that `engines()` returns, so an expected value has to hold
// on all of them.
INSTANTIATE_TEST_SUITE_P(Engines, MaintenanceApiTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::maintenance_api
