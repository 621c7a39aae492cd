// Trips over HTTP: saving and its refusals, rates and freight, recalculation, tracking, the
// trip report, the odometer the trips drive, rights, and the fleet deletes trips now guard.
#include <gtest/gtest.h>

#include "tests/server/support/service_fixture.h"
#include "tests/server/support/trip_body.h"

namespace fleet::test::trips_api {
namespace {

using nlohmann::json;

class TripsApiTest : public ServiceTest {
protected:
    // Monday of week 12, 2026: the week after the worked example's week 11.
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-03-16"}; }

    HttpResponse send(const std::string& method, const std::string& path, const json& body,
                      const std::string& token) {
        return client().request(method, "/api/v1" + path,
                                body.is_null() ? std::string() : body.dump(),
                                {{"Authorization", "Bearer " + token}});
    }
    long long created(const std::string& path, const json& body, const std::string& token) {
        auto response = send("POST", path, body, token);
        EXPECT_EQ(response.status, 201) << path << ": " << response.body;
        return response.json()["data"]["id"].get<long long>();
    }
    json data(const std::string& path, const std::string& token) {
        auto response = send("GET", path, nullptr, token);
        EXPECT_EQ(response.status, 200) << path << ": " << response.body;
        return response.json()["data"];
    }
    json put(const std::string& path, const json& body, const std::string& token) {
        auto response = send("PUT", path, body, token);
        EXPECT_EQ(response.status, 200) << path << ": " << response.body;
        return response.json()["data"];
    }
    static std::string firstError(const HttpResponse& response, const std::string& field) {
        auto body = response.json();
        if (!body["errors"].contains(field)) {
            return "(no error for " + field + ") " + response.body;
        }
        return body["errors"][field][0];
    }

    // A small fleet: an F&V model with the brands Hino and Sino Howo, a KT model with MAN,
    // one truck of each, two drivers, a T-Mate and two products.
    struct Office {
        long long fnv = 0, kt = 0, hino = 0, sino = 0, man = 0;
        long long hinoTruck = 0, sinoTruck = 0, manTruck = 0;
        long long musa = 0, emeka = 0, tmate = 0;
        long long star = 0, malt = 0;
    };
    long long staff(const std::string& name, const std::string& phone, const std::string& role,
                    const std::string& token) {
        json body = {{"name", name},
                     {"phone_number", phone},
                     {"role", role},
                     {"address", "Ikeja, Lagos"},
                     {"employment_date", "2025-01-01"},
                     {"base_salary", 90000}};
        return created("/staff", body, token);
    }
    long long truck(const std::string& plate, long long brand, const std::string& token,
                    long long odometer = 95800) {
        return created("/trucks",
                       {{"plate_number", plate},
                        {"brand_id", brand},
                        {"year", 2021},
                        {"current_odometer", odometer},
                        {"status", "active"}},
                       token);
    }
    long long product(const std::string& name, const std::string& token) {
        return created("/products",
                       {{"name", name},
                        {"quantity_per_crate", 12},
                        {"product_price", 7300},
                        {"crate_price", 500},
                        {"bottle_price", 200}},
                       token);
    }
    Office office(const std::string& token) {
        Office o;
        o.fnv =
            created("/truck-models",
                    {{"name", "F&V"}, {"slug", "fnv"}, {"default_fuel_source", "brewery"}}, token);
        o.kt = created("/truck-models",
                       {{"name", "KT"}, {"slug", "kt"}, {"default_fuel_source", "yard"}}, token);
        o.hino = created("/truck-brands", {{"name", "Hino"}, {"model_id", o.fnv}}, token);
        o.sino = created("/truck-brands", {{"name", "Sino Howo"}, {"model_id", o.fnv}}, token);
        o.man = created("/truck-brands", {{"name", "MAN Diesel"}, {"model_id", o.kt}}, token);
        o.hinoTruck = truck("HIN-100-AA", o.hino, token);
        o.sinoTruck = truck("SIN-200-BB", o.sino, token);
        o.manTruck = truck("MAN-300-CC", o.man, token);
        o.musa = staff("Musa Bello", "08030000001", "driver", token);
        o.emeka = staff("Emeka Obi", "08030000002", "driver", token);
        o.tmate = staff("Ade Ojo", "08030000003", "tmate", token);
        o.star = product("Star Lager 60cl", token);
        o.malt = product("Maltina 33cl", token);
        return o;
    }
    // As the program sends it: the shipment also under its former name.
    static json trip(const std::string& date, const std::string& shipment, long long truckId,
                     long long driverId, long long productId, const json& kilometer) {
        json body = tripBody(date, shipment, truckId, driverId, {productId}, kilometer);
        body["shipment_number"] = shipment;
        return body;
    }
    long long odometer(long long truckId, const std::string& token) {
        return data("/trucks/" + std::to_string(truckId), token)["current_odometer"];
    }
};

// The worked example of rate resolution: the global rate changes on Monday 9 March, the Sino
// override starts on the 11th, then is corrected to the 9th and week 11 is recalculated.
TEST_P(TripsApiTest, WorkedExamplePricesTheWeekAndRecalculationFollowsTheCorrection) {
    const std::string owner = signInAsOwner();
    const Office o = office(owner);

    // Global rate: 1,150 until Sunday 8 March, 1,200 from Monday 9 March.
    ASSERT_EQ(send("PUT", "/settings/rate_per_km", {{"value", "1150"}}, owner).status, 200);
    auto history = data("/settings/rate_per_km/history", owner);
    ASSERT_EQ(history.size(), 2u);
    const std::string historyPath = "/settings/rate_per_km/history/";
    put(historyPath + std::to_string(history[1]["id"].get<long long>()),
        {{"value", "1150"}, {"effective_from", "2026-01-01"}, {"effective_until", "2026-03-08"}},
        owner);
    put(historyPath + std::to_string(history[0]["id"].get<long long>()),
        {{"value", "1200"}, {"effective_from", "2026-03-09"}, {"effective_until", nullptr}}, owner);
    // "New Sino Rate" from Wednesday 11 March, attached to Sino Howo.
    const long long sinoRate =
        created("/rate-overrides", {{"name", "New Sino Rate"}, {"value", 1350.5}}, owner);
    const std::string overridePath = "/rate-overrides/" + std::to_string(sinoRate);
    const auto entry = data(overridePath + "/history", owner)[0]["id"].get<long long>();
    put(overridePath + "/history/" + std::to_string(entry),
        {{"value", 1350.5}, {"effective_from", "2026-03-11"}, {"effective_until", nullptr}}, owner);
    ASSERT_EQ(
        send("POST", overridePath + "/attach-brand", {{"truck_brand_id", o.sino}}, owner).status,
        200);

    const long long t1 =
        created("/trips", trip("2026-03-10", "T1", o.hinoTruck, o.musa, o.star, 187.5), owner);
    const long long t2 =
        created("/trips", trip("2026-03-10", "T2", o.sinoTruck, o.emeka, o.star, 210.25), owner);
    const long long t3 =
        created("/trips", trip("2026-03-12", "T3", o.sinoTruck, o.emeka, o.malt, "166.667"), owner);
    struct Expected {
        long long id;
        double singleLegKm;
        double rate;
        const char* source;
        double freight;
    };
    const Expected before[] = {{t1, 375.0, 1200, "global", 450000.00},
                               {t2, 420.5, 1200, "global", 504600.00},
                               {t3, 333.33, 1350.5, "override", 450162.17}};
    for (const auto& e : before) {
        auto shown = data("/trips/" + std::to_string(e.id), owner);
        EXPECT_EQ(shown["single_leg_km"], e.singleLegKm) << e.id;
        EXPECT_EQ(shown["rate_per_km"], e.rate) << e.id;
        EXPECT_EQ(shown["rate_source"], e.source) << e.id;
        EXPECT_EQ(shown["freight"], e.freight) << e.id;
        EXPECT_EQ(shown["freight_source"], "computed");
    }
    // Money leaves the service with two decimals, written from kobo.
    auto raw = send("GET", "/trips/" + std::to_string(t3), nullptr, owner).body;
    EXPECT_NE(raw.find("\"freight\":450162.17"), std::string::npos) << raw;
    EXPECT_NE(send("GET", "/trips/" + std::to_string(t1), nullptr, owner)
                  .body.find("\"freight\":450000.00"),
              std::string::npos);

    // The week list: day order, embedded records, and the rates in force on the Sunday.
    auto answer = send("GET", "/trips?start_date=2026-03-09&end_date=2026-03-15", nullptr, owner);
    ASSERT_EQ(answer.status, 200);
    auto page = answer.json();
    EXPECT_EQ(page["data"]["total"], 3);
    EXPECT_EQ(page["data"]["data"][0]["id"], t3);
    EXPECT_EQ(page["data"]["data"][0]["truck"]["truck_brand"]["name"], "Sino Howo");
    EXPECT_EQ(page["data"]["data"][0]["truck"]["truck_model"]["slug"], "fnv");
    EXPECT_EQ(page["data"]["data"][0]["driver"]["name"], "Emeka Obi");
    EXPECT_EQ(page["data"]["data"][0]["trip_products"][0]["product"]["name"], "Maltina 33cl");
    EXPECT_EQ(page["data"]["data"][0]["trip_products"][0]["quantity"], 300);
    EXPECT_EQ(page["meta"]["applicable_rate"], 1200);
    ASSERT_EQ(page["meta"]["override_rates"].size(), 1u);
    EXPECT_EQ(page["meta"]["override_rates"][0]["name"], "New Sino Rate");
    EXPECT_EQ(page["meta"]["override_rates"][0]["current_value"], 1350.5);
    // Week 10 still ran on the old rate, and no override was in force then.
    auto earlier = send("GET", "/trips?start_date=2026-03-02&end_date=2026-03-08", nullptr, owner);
    EXPECT_EQ(earlier.json()["meta"]["applicable_rate"], 1150);
    EXPECT_EQ(earlier.json()["meta"]["override_rates"].size(), 0u);

    // On the 16th the override is corrected to start on the 9th; week 11 is recalculated.
    put(overridePath + "/history/" + std::to_string(entry),
        {{"value", 1350.5}, {"effective_from", "2026-03-09"}, {"effective_until", nullptr}}, owner);
    const json week11 = {{"start_date", "2026-03-09"}, {"end_date", "2026-03-15"}};
    auto recalculated = send("POST", "/trips/recalculate-rates", week11, owner);
    ASSERT_EQ(recalculated.status, 200) << recalculated.body;
    EXPECT_EQ(recalculated.json()["data"]["updated_count"], 1);
    EXPECT_EQ(recalculated.json()["data"]["skipped_finalized"], 0);
    EXPECT_EQ(recalculated.json()["message"], "1 trip updated with corrected rates");
    auto repriced = data("/trips/" + std::to_string(t2), owner);
    EXPECT_EQ(repriced["rate_per_km"], 1350.5);
    EXPECT_EQ(repriced["rate_source"], "override");
    EXPECT_EQ(repriced["freight"], 567885.25);
    EXPECT_EQ(data("/trips/" + std::to_string(t1), owner)["freight"], 450000.00);
    EXPECT_EQ(data("/trips/" + std::to_string(t3), owner)["freight"], 450162.17);
    // The week page asked for before shows the new price, not a kept copy of the old one.
    auto shownAgain = data("/trips?start_date=2026-03-09&end_date=2026-03-15", owner)["data"];
    EXPECT_EQ(shownAgain[1]["id"], t2);
    EXPECT_EQ(shownAgain[1]["freight"], 567885.25);
    auto again = send("POST", "/trips/recalculate-rates", week11, owner);
    EXPECT_EQ(again.json()["data"]["updated_count"], 0);
    EXPECT_EQ(again.json()["message"], "All trips already have the correct rates");

    // An edit that keeps the day and truck keeps the stored rate; a new day prices it again.
    json edit = trip("2026-03-10", "T1", o.hinoTruck, o.musa, o.star, 200);
    EXPECT_EQ(put("/trips/" + std::to_string(t1), edit, owner)["freight"], 480000.00);
    edit["date"] = "2026-03-06";
    auto moved = put("/trips/" + std::to_string(t1), edit, owner);
    EXPECT_EQ(moved["rate_per_km"], 1150);
    EXPECT_EQ(moved["freight"], 460000.00);
}

TEST_P(TripsApiTest, SaveRefusalsNameTheirField) {
    const std::string owner = signInAsOwner();
    const Office o = office(owner);
    created("/trips", trip("2026-03-05", "SH-1", o.hinoTruck, o.musa, o.star, 100), owner);
    const long long parked = truck("OOS-400-DD", o.hino, owner);
    json outOfService = {{"plate_number", "OOS-400-DD"},
                         {"brand_id", o.hino},
                         {"year", 2021},
                         {"current_odometer", 95800},
                         {"status", "out_of_service"}};
    put("/trucks/" + std::to_string(parked), outOfService, owner);

    const json valid = trip("2026-03-16", "SH-2", o.hinoTruck, o.musa, o.star, 100);
    struct Case {
        json change;
        const char* field;
        std::string message;
    };
    const Case cases[] = {
        {{{"date", "2026-03-24"}}, "date", "Trip date cannot be more than 7 days ahead"},
        {{{"date", ""}}, "date", "Date is required"},
        {{{"waybill_number", "sh-1"}, {"shipment_number", nullptr}},
         "waybill_number",
         "Shipment sh-1 is already recorded (trip of 5 Mar 2026, truck HIN-100-AA)"},
        {{{"waybill_number", nullptr}, {"shipment_number", nullptr}},
         "waybill_number",
         "Shipment number is required"},
        {{{"shipment_number", "SH-3"}},
         "shipment_number",
         "Shipment number and waybill number differ; send one of them"},
        {{{"products", json::array({{{"product_id", o.star}}, {{"product_id", o.star}}})}},
         "products",
         "Each product may appear only once on a trip"},
        {{{"products", json::array()}}, "products", "At least one product is required"},
        {{{"products", json::array({{{"product_id", nullptr}}})}},
         "products.0.product_id",
         "Product is required"},
        {{{"products", json::array({{{"product_id", o.star}, {"quantity", -1}}})}},
         "products.0.quantity",
         "Quantity must be 0 or greater"},
        {{{"products", json::array({{{"product_id", 9999}}})}},
         "products.0.product_id",
         "The selected product does not exist."},
        {{{"truck_id", parked}}, "truck_id", "Truck OOS-400-DD is out of service"},
        {{{"truck_id", nullptr}}, "truck_id", "Truck is required"},
        {{{"driver_id", o.tmate}}, "driver_id", "The selected staff member is not a driver."},
        {{{"driver_id", nullptr}}, "driver_id", "Driver is required"},
        {{{"kilometer", -1}}, "kilometer", "Kilometer must be 0 or greater"},
        {{{"kilometer", "12.3456"}}, "kilometer", ""},
        {{{"diesel", nullptr}}, "diesel", "Diesel is required"},
        {{{"diesel", -1}}, "diesel", "Diesel must be 0 or greater"},
        {{{"diesel", "lots"}}, "diesel", ""},
        {{{"capacity", -2}}, "capacity", "Capacity must be 0 or greater"},
        {{{"customer", " "}}, "customer", "Customer is required"},
        {{{"location", ""}}, "location", "Location is required"},
        {{{"cod_status", "paid"}}, "cod_status", "COD status must be pending or confirmed"},
        {{{"trip_leg", 5}}, "trip_leg", "Trip leg must be between 1 and 4"},
        {{{"no_of_trip", 2}}, "no_of_trip", "Each trip is recorded on its own"},
        {{{"loaded_at", "yesterday"}},
         "loaded_at",
         "Loaded at must be a date and time (yyyy-mm-ddTHH:MM)"},
    };
    for (const auto& c : cases) {
        json body = valid;
        for (auto& [key, value] : c.change.items()) {
            body[key] = value;
        }
        auto response = send("POST", "/trips", body, owner);
        ASSERT_EQ(response.status, 422) << c.change.dump() << " " << response.body;
        if (c.message.empty()) {
            EXPECT_TRUE(response.json()["errors"].contains(c.field)) << response.body;
        } else {
            EXPECT_EQ(firstError(response, c.field), c.message) << c.change.dump();
        }
    }

    // What is accepted: the alias alone, capacity 0 as none, a local loaded-at time read as
    // office time and written back with the office offset.
    json alias = valid;
    alias.erase("waybill_number");
    alias["capacity"] = 0;
    alias["loaded_at"] = "2026-03-16T14:00";
    alias["cod_status"] = "confirmed";
    const long long id = created("/trips", alias, owner);
    auto saved = data("/trips/" + std::to_string(id), owner);
    EXPECT_EQ(saved["waybill_number"], "SH-2");
    EXPECT_TRUE(saved["capacity"].is_null());
    EXPECT_EQ(saved["loaded_at"], "2026-03-16T14:00:00+01:00");
    EXPECT_EQ(saved["cod_status"], "confirmed");
    EXPECT_EQ(saved["status"], "pending");
    EXPECT_EQ(saved["trip_leg"], 2);
    // A KT truck's freight is typed on the income report: none is computed.
    auto kt =
        send("POST", "/trips", trip("2026-03-16", "SH-KT", o.manTruck, o.emeka, o.star, 50), owner);
    ASSERT_EQ(kt.status, 201) << kt.body;
    EXPECT_TRUE(kt.json()["data"]["freight"].is_null());
    EXPECT_EQ(kt.json()["data"]["rate_per_km"], 1200);

    // An update resends the product list: kept products keep their trip-product id.
    json update = alias;
    const long long kept = saved["trip_products"][0]["id"];
    update["products"] = json::array({{{"product_id", o.malt}, {"quantity", nullptr}},
                                      {{"product_id", o.star}, {"quantity", 5}}});
    auto updated = put("/trips/" + std::to_string(id), update, owner);
    ASSERT_EQ(updated["trip_products"].size(), 2u);
    EXPECT_EQ(updated["trip_products"][0]["id"], kept);
    EXPECT_EQ(updated["trip_products"][0]["quantity"], 5);
    EXPECT_TRUE(updated["trip_products"][1]["quantity"].is_null());
    // Its own shipment number is no duplicate; another live trip's is.
    update["waybill_number"] = "SH-1";
    update.erase("shipment_number");
    EXPECT_EQ(
        firstError(send("PUT", "/trips/" + std::to_string(id), update, owner), "waybill_number"),
        "Shipment SH-1 is already recorded (trip of 5 Mar 2026, truck HIN-100-AA)");

    // COD and delivery states, each its own call.
    EXPECT_EQ(put("/trips/" + std::to_string(id) + "/cod-status", {{"cod_status", "pending"}},
                  owner)["cod_status"],
              "pending");
    EXPECT_EQ(
        put("/trips/" + std::to_string(id) + "/status", {{"status", "delivered"}}, owner)["status"],
        "delivered");
    EXPECT_EQ(firstError(send("PUT", "/trips/" + std::to_string(id) + "/status",
                              {{"status", "lost"}}, owner),
                         "status"),
              "Status must be pending or delivered");
    EXPECT_EQ(send("PUT", "/trips/9999/status", {{"status", "delivered"}}, owner).status, 404);
}

// The tracking examples: leg durations from whole minutes rounded once, per-leg kilometres from
// the distance covered, and a resend of the same distance changing nothing.
TEST_P(TripsApiTest, TrackingDerivesDurationsAndLegKilometres) {
    const std::string owner = signInAsOwner();
    const Office o = office(owner);
    const long long id =
        created("/trips", trip("2026-03-10", "TR-1", o.hinoTruck, o.musa, o.star, nullptr), owner);
    const std::string path = "/trips/" + std::to_string(id) + "/tracking";

    auto tracked = put(path,
                       {{"departure_time_1st_leg", "2026-03-10T06:30:00.000Z"},
                        {"arrival_time_1st_leg", "2026-03-10T11:15:00Z"},
                        {"departure_time_2nd_leg", "2026-03-10T13:00:45Z"},
                        {"arrival_time_2nd_leg", "2026-03-10T17:40:00Z"},
                        {"km_covered", 401}},
                       owner);
    EXPECT_EQ(tracked["departure_time_1st_leg"], "2026-03-10T07:30:00+01:00");
    EXPECT_EQ(tracked["departure_time_2nd_leg"], "2026-03-10T14:00:00+01:00");
    EXPECT_EQ(tracked["time_spent_1st_leg"], 4.75);
    EXPECT_EQ(tracked["time_spent_2nd_leg"], 4.6667);
    EXPECT_EQ(tracked["total_time_spent"], 9.4167);
    EXPECT_EQ(tracked["kilometer"], 200.5);
    EXPECT_EQ(tracked["single_leg_km"], 401);
    EXPECT_EQ(tracked["freight"], 481200.00);
    EXPECT_EQ(odometer(o.hinoTruck, owner), 95800);  // dated before the truck's reading

    struct Case {
        json body;
        json first, second, total;
    };
    const Case cases[] = {
        // Two legs of 25 minutes: 0.4167 each, but 50 minutes together is 0.8333.
        {{{"departure_time_1st_leg", "2026-03-10T06:00:00Z"},
          {"arrival_time_1st_leg", "2026-03-10T06:25:00Z"},
          {"departure_time_2nd_leg", "2026-03-10T07:00:00Z"},
          {"arrival_time_2nd_leg", "2026-03-10T07:25:00Z"}},
         0.4167,
         0.4167,
         0.8333},
        // An arrival before its departure is kept, but gives no duration.
        {{{"arrival_time_2nd_leg", "2026-03-10T06:59:00Z"}}, 0.4167, nullptr, 0.4167},
        // Clearing a time clears its leg; absent members stay as they were.
        {{{"departure_time_1st_leg", nullptr}}, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        auto shown = put(path, c.body, owner);
        EXPECT_EQ(shown["time_spent_1st_leg"], c.first) << c.body.dump();
        EXPECT_EQ(shown["time_spent_2nd_leg"], c.second) << c.body.dump();
        EXPECT_EQ(shown["total_time_spent"], c.total) << c.body.dump();
    }
    EXPECT_EQ(data("/trips/" + std::to_string(id), owner)["arrival_time_1st_leg"],
              "2026-03-10T07:25:00+01:00");

    // Three legs: 100 km covered is 33.333 km a leg, and still 100 km in all.
    json threeLegs = trip("2026-03-10", "TR-1", o.hinoTruck, o.musa, o.star, 200.5);
    threeLegs["trip_leg"] = 3;
    put("/trips/" + std::to_string(id), threeLegs, owner);
    auto legs = put(path, {{"km_covered", 100}}, owner);
    EXPECT_EQ(legs["kilometer"], 33.333);
    EXPECT_EQ(legs["single_leg_km"], 100);
    EXPECT_EQ(legs["freight"], 120000.00);
    // The dialog resends what it showed: nothing changes.
    EXPECT_EQ(put(path, {{"km_covered", "100.00"}}, owner)["kilometer"], 33.333);
    auto cleared = put(path, {{"km_covered", nullptr}}, owner);
    EXPECT_TRUE(cleared["kilometer"].is_null());
    EXPECT_EQ(cleared["single_leg_km"], 0);
    EXPECT_EQ(cleared["freight"], 0.0);
    EXPECT_EQ(firstError(send("PUT", path, {{"arrival_time_1st_leg", "soon"}}, owner),
                         "arrival_time_1st_leg"),
              "Must be an ISO 8601 date and time");
}

// The odometer is the latest reading plus the trips after it; deleted trips drop out and a trip
// moved to another truck moves its distance with it.
TEST_P(TripsApiTest, OdometerFollowsTheTripsAfterTheLatestReading) {
    const std::string owner = signInAsOwner();
    const Office o = office(owner);  // readings of 95,800 km dated today, 16 March
    // Readings and trips are timed to the second: the reading is put at the start of the office
    // day (midnight in Lagos, 23:00 UTC the evening before) so that today's trips below are
    // recorded after it whatever the time of day the test runs at.
    sql() << "UPDATE odometer_readings SET recorded_at = '2026-03-15T23:00:00Z'";
    EXPECT_EQ(odometer(o.hinoTruck, owner), 95800);
    created("/trips", trip("2026-03-10", "OD-1", o.hinoTruck, o.musa, o.star, 100), owner);
    EXPECT_EQ(odometer(o.hinoTruck, owner), 95800);  // before the reading
    const long long later =
        created("/trips", trip("2026-03-17", "OD-2", o.hinoTruck, o.musa, o.star, 100), owner);
    EXPECT_EQ(odometer(o.hinoTruck, owner), 96000);
    const long long sameDay =
        created("/trips", trip("2026-03-16", "OD-3", o.hinoTruck, o.musa, o.star, 50), owner);
    EXPECT_EQ(odometer(o.hinoTruck, owner), 96100);  // same day, recorded after the reading

    // A changed distance, and a trip moved to another truck.
    put("/trips/" + std::to_string(sameDay),
        trip("2026-03-16", "OD-3", o.hinoTruck, o.musa, o.star, 75), owner);
    EXPECT_EQ(odometer(o.hinoTruck, owner), 96150);
    put("/trips/" + std::to_string(sameDay),
        trip("2026-03-16", "OD-3", o.sinoTruck, o.musa, o.star, 75), owner);
    EXPECT_EQ(odometer(o.hinoTruck, owner), 96000);
    EXPECT_EQ(odometer(o.sinoTruck, owner), 95950);
    // Tracking distance counts too.
    put("/trips/" + std::to_string(later) + "/tracking", {{"km_covered", 300}}, owner);
    EXPECT_EQ(odometer(o.hinoTruck, owner), 96100);

    ASSERT_EQ(send("DELETE", "/trips/" + std::to_string(later), nullptr, owner).status, 200);
    EXPECT_EQ(odometer(o.hinoTruck, owner), 95800);
    EXPECT_EQ(send("GET", "/trips/" + std::to_string(later), nullptr, owner).status, 404);
    // The truck form sends back the figure it showed: no new reading.
    json form = {{"plate_number", "HIN-100-AA"},
                 {"brand_id", o.hino},
                 {"year", 2021},
                 {"current_odometer", 95800},
                 {"status", "active"}};
    put("/trucks/" + std::to_string(o.hinoTruck), form, owner);
    long long readings = 0;
    sql() << "SELECT COUNT(*) FROM odometer_readings WHERE truck_id = :t", soci::use(o.hinoTruck),
        soci::into(readings);
    EXPECT_EQ(readings, 1);
}

// The report of a small week, every figure worked out by hand:
//   A  Mon 9  HIN  Musa   100 km/leg → 200.00 km × 1,200 = 240,000.00   diesel 10  qty 300
//   B  Tue 10 HIN  Emeka   50 km/leg → 100.00 km × 1,200 = 120,000.00   diesel 20  qty 300 + 40
//   C  Wed 11 SIN  Musa    10 km/leg →  20.00 km × 1,200 =  24,000.00   diesel 30  qty 300
//   D  Thu 12 MAN  Musa   (KT, no computed freight)        =       0     diesel 40  qty 300
//   E  Mon 16 HIN  Musa   (next week: outside)
//   F  Tue 10 SIN  Emeka  (deleted: outside)
//   maintenance: HIN 15,000.50 (11 Mar) + 4,999.50 (15 Mar 23:30); SIN 1,000 on 16 Mar (outside)
//   and 2,000 deleted (outside); MAN 300,000 on 9 Mar.
TEST_P(TripsApiTest, ReportAddsTheWeekByDriverTruckFleetAndCustomer) {
    const std::string owner = signInAsOwner();
    const Office o = office(owner);
    auto make = [&](const char* date, const char* shipment, long long truckId, long long driver,
                    const json& km, int diesel, const char* customer) {
        json body = trip(date, shipment, truckId, driver, o.star, km);
        body["diesel"] = diesel;
        body["customer"] = customer;
        return created("/trips", body, owner);
    };
    make("2026-03-09", "A", o.hinoTruck, o.musa, 100, 10, "Shoprite Lekki");
    const long long b = make("2026-03-10", "B", o.hinoTruck, o.emeka, 50, 20, "SHOPRITE LEKKI");
    make("2026-03-11", "C", o.sinoTruck, o.musa, 10, 30, "Ikeja Depot");
    make("2026-03-12", "D", o.manTruck, o.musa, 80, 40, "Ikeja Depot");
    make("2026-03-16", "E", o.hinoTruck, o.musa, 80, 40, "Ikeja Depot");
    const long long f = make("2026-03-10", "F", o.sinoTruck, o.emeka, 80, 40, "Ikeja Depot");
    ASSERT_EQ(send("DELETE", "/trips/" + std::to_string(f), nullptr, owner).status, 200);
    json withMalt = trip("2026-03-10", "B", o.hinoTruck, o.emeka, o.star, 50);
    withMalt["diesel"] = 20;
    withMalt["customer"] = "SHOPRITE LEKKI";
    withMalt["products"].push_back({{"product_id", o.malt}, {"quantity", 40}});
    put("/trips/" + std::to_string(b), withMalt, owner);
    auto maintenance = [&](long long truckId, const char* logDate, long long kobo, bool deleted) {
        std::string date = logDate;
        std::string deletedAt = deleted ? "2026-03-16T10:00:00Z" : "";
        soci::indicator deletedInd = deleted ? soci::i_ok : soci::i_null;
        sql() << "INSERT INTO truck_maintenance (truck_id, log_date, cost, created_at, updated_at,"
                 " deleted_at) VALUES (:t, :d, :c, :ca, :ua, :del)",
            soci::use(truckId), soci::use(date), soci::use(kobo), soci::use(date), soci::use(date),
            soci::use(deletedAt, deletedInd);
        afterOutsideWrite();
    };
    maintenance(o.hinoTruck, "2026-03-11T09:00", 1500050, false);
    maintenance(o.hinoTruck, "2026-03-15T23:30", 499950, false);
    maintenance(o.sinoTruck, "2026-03-16T00:00", 100000, false);
    maintenance(o.sinoTruck, "2026-03-12T08:00", 200000, true);
    maintenance(o.manTruck, "2026-03-09T08:00", 30000000, false);

    auto report = data("/trips/reports?start_date=2026-03-09&end_date=2026-03-15", owner);
    const json& summary = report["summary"];
    EXPECT_EQ(summary["total_trips"], 4);
    EXPECT_EQ(summary["total_freight"], 384000.00);
    EXPECT_EQ(summary["total_km"], 480);  // 200 + 100 + 20 + 160
    EXPECT_EQ(summary["total_diesel"], 100);
    EXPECT_EQ(summary["total_quantity"], 1240);
    EXPECT_EQ(summary["total_maintenance_cost"], 320000.00);

    ASSERT_EQ(report["by_driver"].size(), 2u);
    EXPECT_EQ(report["by_driver"][0]["driver"]["name"], "Musa Bello");
    EXPECT_EQ(report["by_driver"][0]["trip_count"], 3);
    EXPECT_EQ(report["by_driver"][0]["total_freight"], 264000.00);
    EXPECT_EQ(report["by_driver"][1]["driver_name"], "Emeka Obi");
    EXPECT_EQ(report["by_driver"][1]["total_freight"], 120000.00);

    ASSERT_EQ(report["by_truck"].size(), 3u);
    const json& hino = report["by_truck"][0];
    EXPECT_EQ(hino["plate_number"], "HIN-100-AA");
    EXPECT_EQ(hino["truck"]["truck_model"]["name"], "F&V");
    EXPECT_EQ(hino["trip_count"], 2);
    EXPECT_EQ(hino["total_freight"], 360000.00);
    EXPECT_EQ(hino["total_maintenance_cost"], 20000.00);
    EXPECT_EQ(report["by_truck"][1]["plate_number"], "MAN-300-CC");
    EXPECT_EQ(report["by_truck"][1]["total_maintenance_cost"], 300000.00);
    EXPECT_EQ(report["by_truck"][1]["total_freight"], 0.0);
    EXPECT_EQ(report["by_truck"][2]["total_maintenance_cost"], 0.0);

    ASSERT_EQ(report["by_fleet"].size(), 2u);
    EXPECT_EQ(report["by_fleet"][0]["fleet_slug"], "fnv");
    EXPECT_EQ(report["by_fleet"][0]["fleet_name"], "F&V");
    EXPECT_EQ(report["by_fleet"][0]["trip_count"], 3);
    EXPECT_EQ(report["by_fleet"][0]["total_freight"], 384000.00);
    EXPECT_EQ(report["by_fleet"][1]["fleet_slug"], "kt");

    ASSERT_EQ(report["by_customer"].size(), 2u);
    EXPECT_EQ(report["by_customer"][0]["customer_name"], "Ikeja Depot");
    EXPECT_EQ(report["by_customer"][1]["customer_name"], "Shoprite Lekki");
    EXPECT_EQ(report["by_customer"][1]["trip_count"], 2);
    ASSERT_EQ(report["trips"].size(), 4u);
    EXPECT_EQ(report["trips"][0]["plate_number"], "MAN-300-CC");

    // Filters narrow the trips; the maintenance follows only dates and truck.
    auto musa = data("/trips/reports?start_date=2026-03-09&end_date=2026-03-15&driver_id=" +
                         std::to_string(o.musa),
                     owner);
    EXPECT_EQ(musa["summary"]["total_trips"], 3);
    EXPECT_EQ(musa["summary"]["total_maintenance_cost"], 320000.00);
    auto delivered =
        data("/trips/reports?start_date=2026-03-09&end_date=2026-03-15&status=delivered", owner);
    EXPECT_EQ(delivered["summary"]["total_trips"], 0);

    // A report asked for again is kept only until a maintenance record or a trip changes.
    const std::string week = "/trips/reports?start_date=2026-03-09&end_date=2026-03-15";
    maintenance(o.sinoTruck, "2026-03-13T10:00", 50000, false);
    EXPECT_EQ(data(week, owner)["summary"]["total_maintenance_cost"], 320500.00);
    sql() << "UPDATE truck_maintenance SET cost = 0 WHERE log_date = '2026-03-13T10:00'";
    afterOutsideWrite();
    EXPECT_EQ(data(week, owner)["summary"]["total_maintenance_cost"], 320000.00);

    // The export of the week.
    auto csv =
        send("GET", "/trips/export?start_date=2026-03-09&end_date=2026-03-15", nullptr, owner);
    ASSERT_EQ(csv.status, 200);
    EXPECT_EQ(csv.body.rfind("Date,Shipment No,Truck,Fleet,Brand,Driver,Products,", 0), 0u);
    EXPECT_NE(csv.body.find("2026-03-10,B,HIN-100-AA,F&V,Hino,Emeka Obi,\"Star Lager 60cl (300), "
                            "Maltina 33cl (40)\",SHOPRITE LEKKI,Lekki,,,50,2,100,20,1200,120000.00,"
                            "Computed,Pending,Pending,,\r\n"),
              std::string::npos)
        << csv.body;
    EXPECT_NE(csv.headers["content-disposition"].find("trips_week11_2026.csv"), std::string::npos);

    ASSERT_EQ(send("DELETE", "/trips/" + std::to_string(b), nullptr, owner).status, 200);
    EXPECT_EQ(data(week, owner)["summary"]["total_trips"], 3);
}

TEST_P(TripsApiTest, RightsAndTheDeletesTripsGuard) {
    const std::string owner = signInAsOwner();
    const Office o = office(owner);
    addUser("Logistics", "log@brenmoor.test", "password-123", "admin", "admin_logistic");
    const std::string admin = signIn("log@brenmoor.test", "password-123");

    // Everyday work is every user's: an admin records trips.
    const long long first =
        created("/trips", trip("2026-03-10", "R-1", o.hinoTruck, o.musa, o.star, 100), admin);
    created("/trips", trip("2026-03-11", "R-2", o.hinoTruck, o.emeka, o.malt, 100), admin);
    const json week = {{"start_date", "2026-03-09"}, {"end_date", "2026-03-15"}};
    const std::pair<std::string, std::string> superadminOnly[] = {
        {"POST", "/trips/recalculate-rates"}, {"DELETE", "/trips/" + std::to_string(first)}};
    for (const auto& [method, path] : superadminOnly) {
        auto refused = send(method, path, method == "POST" ? week : json(nullptr), admin);
        EXPECT_EQ(refused.status, 403) << path;
    }
    EXPECT_EQ(
        firstError(send("POST", "/trips/recalculate-rates", {{"start_date", "2026-03-09"}}, owner),
                   "end_date"),
        "End date is required");

    // Fleet records under live trips are not deleted.
    auto truckRefused = send("DELETE", "/trucks/" + std::to_string(o.hinoTruck), nullptr, owner);
    EXPECT_EQ(truckRefused.status, 409);
    EXPECT_EQ(truckRefused.json()["message"], "HIN-100-AA is used by 2 trips; delete them first.");
    auto productRefused = send("DELETE", "/products/" + std::to_string(o.star), nullptr, owner);
    EXPECT_EQ(productRefused.status, 409);
    EXPECT_EQ(productRefused.json()["message"],
              "Star Lager 60cl is carried on 1 trip; delete them first.");

    // A deleted driver's trips stay readable under his name.
    ASSERT_EQ(send("DELETE", "/staff/" + std::to_string(o.musa), nullptr, owner).status, 200);
    auto kept = data("/trips/" + std::to_string(first), owner);
    EXPECT_EQ(kept["driver"]["name"], "Musa Bello");
    EXPECT_EQ(data("/trips?search=musa", owner)["total"], 1);
    // ... and can still be edited without choosing another driver; a new choice must be live.
    put("/trips/" + std::to_string(first),
        trip("2026-03-10", "R-1", o.hinoTruck, o.musa, o.star, 120), admin);
    auto other = send("PUT", "/trips/" + std::to_string(first + 1),
                      trip("2026-03-11", "R-2", o.hinoTruck, o.musa, o.malt, 100), admin);
    EXPECT_EQ(firstError(other, "driver_id"), "The selected driver does not exist.");

    // Once its trip is deleted the product may go; a deleted trip's shipment number is free.
    ASSERT_EQ(send("DELETE", "/trips/" + std::to_string(first), nullptr, owner).status, 200);
    EXPECT_EQ(send("DELETE", "/products/" + std::to_string(o.star), nullptr, owner).status, 200);
    EXPECT_EQ(
        send("POST", "/trips", trip("2026-03-12", "R-1", o.sinoTruck, o.emeka, o.malt, 5), admin)
            .status,
        201);
}

INSTANTIATE_TEST_SUITE_P(Engines, TripsApiTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::trips_api
