// Breakages over HTTP: the entry of each trip product valued at the prices of its save, the
// refusals, the weekly and monthly reports against a hand-worked week, the analytics (units and
// naira apart), a deleted trip's breakages, the trips' product guard, rights and the driver's
// account that payroll reads.
#include <cstdio>
#include <functional>
#include <map>

#include <gtest/gtest.h>
#include <zlib.h>

#include "server/api/breakages/driver_breakage_account.h"
#include "server/api/shared/row_reader.h"
#include "tests/server/support/service_fixture.h"
#include "tests/server/support/trip_body.h"

namespace fleet::test::breakages_api {
namespace {

using nlohmann::json;

// Fixture for the breakage tests. A test signs in, builds the same trucks, drivers and products
// with office(), creates trips, enters breakages through save() and then reads the lists and
// reports back over HTTP. Some tests also go to the database through sql() to check or change what
// the service stored.
class BreakagesApiTest : public ServiceTest {
protected:
    // Thursday 2 April 2026: every trip of the fixture lies in the past.
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-04-02"}; }

    // A number as the office reads it: amounts (written with two decimals) as "7300.00",
    // whole counts as "4".
    static std::string text(const json& value) {
        // The JSON type decides the form, so a change of format shows: an amount sent as 7300
        // would read "7300" and fail against "7300.00", and a count sent as 4.0 would read "4.00".
        if (value.is_number_float()) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.2f", value.get<double>());
            return buffer;
        }
        return value.is_string() ? value.get<std::string>() : value.dump();
    }

    // F&V (Hino), KT (MAN) and a third model, Eicher, whose Sino Truk make is a Sino for the
    // analytics; three drivers; a bottle and a can product with the worked examples' prices.
    struct Office {
        long long fnvTruck = 0, ktTruck = 0, sinoTruck = 0;
        long long musa = 0, emeka = 0, ade = 0;
        long long star = 0, malta = 0;
    };
    long long staff(const std::string& name, const std::string& phone, const std::string& token) {
        return created("/staff",
                       {{"name", name},
                        {"phone_number", phone},
                        {"role", "driver"},
                        {"address", "Ikeja, Lagos"},
                        {"employment_date", "2025-01-01"},
                        {"base_salary", 90000}},
                       token);
    }
    long long truck(const std::string& plate, long long brand, const std::string& token) {
        return created("/trucks",
                       {{"plate_number", plate},
                        {"brand_id", brand},
                        {"year", 2021},
                        {"current_odometer", 1000},
                        {"status", "active"}},
                       token);
    }
    // Creates rows in the order they refer to each other: models, then brands, then trucks. Star
    // Lager comes to 9,600 / 12 = 800 a bottle and Malta to 7,200 / 24 = 300 a can, the unit
    // values behind the totals expected in these tests.
    Office office(const std::string& token) {
        Office o;
        const auto model = [&](const char* name, const char* slug) {
            return created("/truck-models",
                           {{"name", name}, {"slug", slug}, {"default_fuel_source", "brewery"}},
                           token);
        };
        const long long fnv = model("F&V", "fnv");
        const long long kt = model("KT", "kt");
        const long long eicher = model("Eicher", "eicher");
        o.fnvTruck =
            truck("HIN-100-AA",
                  created("/truck-brands", {{"name", "Hino"}, {"model_id", fnv}}, token), token);
        o.ktTruck =
            truck("MAN-300-CC",
                  created("/truck-brands", {{"name", "MAN"}, {"model_id", kt}}, token), token);
        // The model is Eicher while the make is Sino Truk, so the weekly report lists this truck
        // as eicher and the analytics find it under sino.
        o.sinoTruck = truck(
            "SIN-200-BB",
            created("/truck-brands", {{"name", "Sino Truk"}, {"model_id", eicher}}, token), token);
        o.musa = staff("Musa Bello", "08030000001", token);
        o.emeka = staff("Emeka Obi", "08030000002", token);
        o.ade = staff("Ade Ojo", "08030000003", token);
        o.star = created("/products",
                         {{"name", "Star Lager 60cl"},
                          {"quantity_per_crate", 12},
                          {"product_price", 9600},
                          {"crate_price", 1500},
                          {"bottle_price", 60}},
                         token);
        // With crate and bottle priced at zero, a can product's loss lies in its content alone.
        o.malta = created("/products",
                          {{"name", "Malta Can 33cl"},
                           {"quantity_per_crate", 24},
                           {"product_price", 7200},
                           {"crate_price", 0},
                           {"bottle_price", 0}},
                          token);
        return o;
    }
    static json trip(const std::string& date, const std::string& shipment, long long truckId,
                     long long driverId, const std::vector<long long>& products) {
        return tripBody(date, shipment, truckId, driverId, products);
    }
    // The arguments are positional and their units differ: customer reject and allowance are in
    // crates, full return and empties in single units, the debt in naira. The crates argument
    // means crates for a bottle product but damaged cans for a can product. Doubles allow a
    // half-crate allowance.
    static json counts(long long product, double reject, double fullReturn, double allowance,
                       double crates, double empties, double debt) {
        return {{"product_id", product},
                {"customer_reject", reject},
                {"full_bottle_return", fullReturn},
                {"allowance", allowance},
                {"crates_shortage", crates},
                {"empties_bottle_shortage", empties},
                {"driver_debt_payment", debt}};
    }
    static std::string inflated(const std::string& packed) {
        z_stream stream{};
        // Adding 16 to the window size of 15 tells zlib to expect a gzip wrapper instead of a zlib
        // one.
        EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
        std::string out;
        char buffer[65536];
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
        stream.avail_in = static_cast<uInt>(packed.size());
        int result = Z_OK;
        // Each pass moves up to 64 KiB into out. The loop ends at the end of the stream or on an
        // error; a truncated body leaves a result other than Z_STREAM_END, which the check below
        // catches.
        while (result == Z_OK) {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            result = inflate(&stream, Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - stream.avail_out);
        }
        inflateEnd(&stream);
        EXPECT_EQ(result, Z_STREAM_END);
        return out;
    }
    // Enters the breakages of one product on a trip and returns the entry with its values worked
    // out. The product is named in the body, not in the path, and a second save for the same trip
    // and product replaces the first.
    json save(long long tripId, const json& body, const std::string& token) {
        auto response = send("PUT", "/breakages/weekly/" + std::to_string(tripId), body, token);
        EXPECT_EQ(response.status, 200) << response.body;
        return response.json()["data"];
    }
};

// The two worked examples, entered through the service; a later price change leaves them alone.
TEST_P(BreakagesApiTest, WorkedExamplesAreValuedAtTheirSavePrices) {
    const std::string owner = signInAsOwner();
    const Office o = office(owner);
    const long long id =
        created("/trips", trip("2026-03-10", "W-1", o.fnvTruck, o.musa, {o.star, o.malta}), owner);

    struct Case {
        const char* name;
        json body;
        const char* returnValue;
        const char* crates;
        const char* empties;
        const char* total;
        const char* units;
        const char* emptiesCount;  // as stored
    };
    // Bottle: 3 crates rejected are 36, less 20 returned full and 12 for the allowance leaves 4,
    // at 800 each 3,200. Crates 2 x 1,500, empties 10 x 60 and the debt of 500 bring it to 7,300.
    // Can: 48 less 10 returned and 5 damaged leaves 33 missing; 33 + 5 less the half-crate
    // allowance of 12 gives 26, at 300 each 7,800.
    const Case cases[] = {
        {"bottle", counts(o.star, 3, 20, 1, 2, 10, 500), "3200.00", "3000.00", "600.00", "7300.00",
         "4", "10"},
        // The can row's sent empties are replaced by the missing units the service works out.
        {"can", counts(o.malta, 2, 10, 0.5, 5, 999, 0), "7800.00", "0.00", "0.00", "7800.00", "26",
         "33"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json entry = save(id, c.body, owner);
        EXPECT_EQ(entry["kind"], c.name);
        EXPECT_EQ(text(entry["return_value"]), c.returnValue);
        EXPECT_EQ(text(entry["crates_value"]), c.crates);
        EXPECT_EQ(text(entry["empties_value"]), c.empties);
        EXPECT_EQ(text(entry["total_value"]), c.total);
        EXPECT_EQ(text(entry["units"]), c.units);
        EXPECT_EQ(text(entry["empties_bottle_shortage"]), c.emptiesCount);
    }

    // Rows of a trip together, by product name, each with its entry.
    auto week = data("/breakages/weekly?week=11&year=2026", owner);
    // One trip with two products gives two rows. Malta sorts before Star, so the checks on index 1
    // concern Star Lager.
    ASSERT_EQ(week["trips"].size(), 2u);
    EXPECT_EQ(week["trips"][0]["product_name"], "Malta Can 33cl");
    EXPECT_EQ(week["trips"][1]["truck_no"], "HIN-100-AA");
    EXPECT_EQ(week["trips"][1]["driver_name"], "Musa Bello");
    EXPECT_EQ(text(week["trips"][1]["breakage"]["total_value"]), "7300.00");

    // Star Lager's crate goes up to 12,000: the recorded debt stays; a new save takes the price.
    ASSERT_EQ(send("PUT", "/products/" + std::to_string(o.star),
                   {{"name", "Star Lager 60cl"},
                    {"quantity_per_crate", 12},
                    {"product_price", 12000},
                    {"crate_price", 1500},
                    {"bottle_price", 60}},
                   owner)
                  .status,
              200);
    // The entry keeps the product price it was saved with, so the total is still 4 x 800 + 3,000 +
    // 600 + 500 = 7,300.
    week = data("/breakages/weekly?week=11&year=2026", owner);
    EXPECT_EQ(text(week["trips"][1]["breakage"]["total_value"]), "7300.00");
    EXPECT_EQ(text(week["trips"][1]["breakage"]["product_price"]), "9600.00");
    // The same counts saved again take the new price, 12,000 / 12 = 1,000 a bottle: 4,000 + 3,000
    // + 600 + 500 = 8,100.
    EXPECT_EQ(text(save(id, counts(o.star, 3, 20, 1, 2, 10, 500), owner)["total_value"]),
              "8100.00");
    EXPECT_EQ(data("/breakages/weekly?week=12&year=2026", owner)["trips"].size(), 0u);
}

// Works in two halves on one trip: requests the service refuses, then the tie between a recorded
// breakage and the trip's product list. The order of the second half matters, since each update
// starts from the entries and products left before it.
TEST_P(BreakagesApiTest, RefusalsAndTheTripsProductGuard) {
    const std::string owner = signInAsOwner();
    const Office o = office(owner);
    const json body = trip("2026-03-10", "G-1", o.fnvTruck, o.musa, {o.star, o.malta});
    const long long id = created("/trips", body, owner);
    const std::string path = "/breakages/weekly/" + std::to_string(id);

    // A null message leaves the wording open; the test then checks just that the field has an
    // error.
    struct Refusal {
        json body;
        int status;
        const char* field;
        const char* message;
    };
    // The bodies fail for different reasons: a product that is not on the trip, negative figures,
    // no product at all, and a debt of 0.001 naira, which is finer than one kobo (0.01).
    const Refusal refusals[] = {
        {counts(999, 1, 0, 0, 0, 0, 0), 422, "product_id", "The product is not on this trip."},
        {counts(o.star, -1, 0, 0, 0, 0, 0), 422, "customer_reject",
         "Customer reject cannot be negative."},
        {counts(o.star, 0, 0, 0, 0, 0, -5), 422, "driver_debt_payment",
         "Driver debt cannot be negative."},
        {{{"customer_reject", 1}}, 422, "product_id", "The product is required."},
        {counts(o.star, 1, 0, 0, 0, 0, 0.001), 422, "driver_debt_payment", nullptr},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.body.dump());
        const auto response = send("PUT", path, r.body, owner);
        EXPECT_EQ(response.status, r.status) << response.body;
        if (r.message) {
            EXPECT_EQ(firstError(response, r.field), r.message);
        } else {
            EXPECT_TRUE(response.json()["errors"].contains(r.field)) << response.body;
        }
    }
    // The body itself is valid, so the 404 comes from the unknown trip id.
    EXPECT_EQ(
        send("PUT", "/breakages/weekly/99999", counts(o.star, 1, 0, 0, 0, 0, 0), owner).status,
        404);
    // A missing week and values outside the calendar give 422 instead of an empty report; an ISO
    // year has at most 53 weeks.
    EXPECT_EQ(send("GET", "/breakages/weekly?year=2026", nullptr, owner).status, 422);
    EXPECT_EQ(send("GET", "/breakages/weekly?week=54&year=2026", nullptr, owner).status, 422);
    EXPECT_EQ(
        send("GET", "/reports/breakages/monthly-report?month=13&year=2026", nullptr, owner).status,
        422);

    // A product with breakages stays on its trip; an all-zero entry does not hold it.
    save(id, counts(o.star, 1, 0, 0, 0, 0, 0), owner);
    save(id, counts(o.malta, 0, 0, 0, 0, 0, 0), owner);
    // The update carries the whole product list, so leaving Star Lager out asks for its removal.
    // Its one rejected crate turns that into a 409.
    json onlyMalta = body;
    onlyMalta["products"] = json::array({{{"product_id", o.malta}, {"quantity", 300}}});
    auto refused = send("PUT", "/trips/" + std::to_string(id), onlyMalta, owner);
    EXPECT_EQ(refused.status, 409) << refused.body;
    EXPECT_EQ(refused.json()["message"],
              "Breakages are recorded for Star Lager 60cl on this trip; clear them on the breakage "
              "entry before removing the product.");
    // Malta has a saved entry, but with zeros throughout, so it may go. The single row read back
    // below confirms that the trip now carries Star Lager alone.
    json onlyStar = body;
    onlyStar["products"] = json::array({{{"product_id", o.star}, {"quantity", 300}}});
    EXPECT_EQ(send("PUT", "/trips/" + std::to_string(id), onlyStar, owner).status, 200);
    auto week = data("/breakages/weekly?week=11&year=2026", owner);
    ASSERT_EQ(week["trips"].size(), 1u);
    EXPECT_EQ(week["trips"][0]["product_name"], "Star Lager 60cl");
    // Cleared, the entry no longer holds the product.
    save(id, counts(o.star, 0, 0, 0, 0, 0, 0), owner);
    // The body that got the 409 now passes, because the Star Lager entry was saved again with
    // zeros.
    EXPECT_EQ(send("PUT", "/trips/" + std::to_string(id), onlyMalta, owner).status, 200);
}

// A hand-worked fixture: week 11 of 2026 (9-15 March) and its neighbours.
//   A  Mon  9 Mar  F&V   Musa   Star: the bottle example          7,300.00 (units 4)
//   B  Sun 15 Mar  F&V   Emeka  Malta: the can example            7,800.00 (units 26)
//   C  Thu 12 Mar  KT    Emeka  Star: 1 crate rejected            9,600.00 (units 12)
//   D  Wed 11 Mar  Eicher (Sino Truk)  Ade  Star: 1 crate short   1,500.00 (units 0)
//   Z  Tue 10 Mar  F&V   Ade    Star: all zero                    (no breakage)
//   E  Mon 16 Mar  F&V   Musa   Star: 5 empties short               300.00 (week 12)
//   F  Sat 28 Feb  F&V   Musa   Star: 2 crates short              3,000.00 (February)
//   G  Tue 31 Mar  KT    Emeka  Malta: 2 damaged                    600.00 (units 2)

TEST_P(BreakagesApiTest, ReportsAddUpToTheHandWorkedWeekAndMonth) {
    const std::string owner = signInAsOwner();
    const Office o = office(owner);
    // Creates a trip with a single product and its entry, so a letter in the table above is one
    // trip, one entry and one term in the sums. The id is returned for the trip that is deleted
    // later.
    const auto add = [&](const char* date, const char* shipment, long long truckId,
                         long long driver, long long product, const json& entry) {
        const long long id =
            created("/trips", trip(date, shipment, truckId, driver, {product}), owner);
        save(id, entry, owner);
        return id;
    };
    add("2026-03-09", "A", o.fnvTruck, o.musa, o.star, counts(o.star, 3, 20, 1, 2, 10, 500));
    add("2026-03-15", "B", o.fnvTruck, o.emeka, o.malta, counts(o.malta, 2, 10, 0.5, 5, 0, 0));
    const long long c =
        add("2026-03-12", "C", o.ktTruck, o.emeka, o.star, counts(o.star, 1, 0, 0, 0, 0, 0));
    add("2026-03-11", "D", o.sinoTruck, o.ade, o.star, counts(o.star, 0, 0, 0, 1, 0, 0));
    // Trip Z has an entry without breakage. It must be missing from the reports and the week
    // counts, yet it stays in the weekly entry list.
    add("2026-03-10", "Z", o.fnvTruck, o.ade, o.star, counts(o.star, 0, 0, 0, 0, 0, 0));
    add("2026-03-16", "E", o.fnvTruck, o.musa, o.star, counts(o.star, 0, 0, 0, 0, 5, 0));
    add("2026-02-28", "F", o.fnvTruck, o.musa, o.star, counts(o.star, 0, 0, 0, 2, 0, 0));
    add("2026-03-31", "G", o.ktTruck, o.emeka, o.malta, counts(o.malta, 0, 0, 0, 2, 0, 0));

    // Report weeks: newest first, entries with data only.
    const json weeks = data("/reports/breakages/report-weeks", owner);
    ASSERT_EQ(weeks.size(), 4u);
    // Week number, entries with data, Monday of the week. Week 11 counts A to D and leaves out Z;
    // week 13 has no trips and is absent. Week 14 starts on 30 March and holds trip G.
    const std::vector<std::tuple<int, int, const char*>> expectedWeeks = {
        {14, 1, "2026-03-30"}, {12, 1, "2026-03-16"}, {11, 4, "2026-03-09"}, {9, 1, "2026-02-23"}};
    for (std::size_t i = 0; i < expectedWeeks.size(); ++i) {
        EXPECT_EQ(weeks[i]["week_number"], std::get<0>(expectedWeeks[i])) << i;
        EXPECT_EQ(weeks[i]["breakage_count"], std::get<1>(expectedWeeks[i])) << i;
        EXPECT_EQ(weeks[i]["start_date"], std::get<2>(expectedWeeks[i])) << i;
    }

    // Week 11: Sunday's trip is in it, Monday the 16th is not.
    json report = data("/reports/breakages/weekly-report?week=11&year=2026", owner);
    // Trips A to D: 7,300 + 7,800 + 9,600 + 1,500 = 26,200. The two named totals cover F&V and KT
    // (15,100 + 9,600); the other 1,500 appears in the third fleet entry.
    EXPECT_EQ(report["total_trips"], 4);
    EXPECT_EQ(text(report["total_breakages"]), "26200.00");
    EXPECT_EQ(text(report["fnv_total"]), "15100.00");
    EXPECT_EQ(text(report["kt_total"]), "9600.00");
    ASSERT_EQ(report["by_fleet"].size(), 3u);
    const json& fnv = report["by_fleet"][0];
    EXPECT_EQ(fnv["fleet_type"], "fnv");
    EXPECT_EQ(fnv["fleet_name"], "F&V");
    EXPECT_EQ(fnv["total_trips"], 2);
    // Trips A and B by kind of loss: 3,200 + 7,800 content, 3,000 crates, 600 empties and 500 debt
    // make 15,100 again. The split would show an amount booked under the wrong heading.
    EXPECT_EQ(text(fnv["total_return_value"]), "11000.00");
    EXPECT_EQ(text(fnv["total_crates_value"]), "3000.00");
    EXPECT_EQ(text(fnv["total_empties_value"]), "600.00");
    EXPECT_EQ(text(fnv["total_driver_debt_value"]), "500.00");
    ASSERT_EQ(fnv["drivers"].size(), 2u);
    EXPECT_EQ(fnv["drivers"][0]["driver_name"], "Emeka Obi");
    EXPECT_EQ(text(fnv["drivers"][0]["total_breakages"]), "7800.00");
    EXPECT_EQ(text(fnv["drivers"][1]["total_breakages"]), "7300.00");
    EXPECT_EQ(report["by_fleet"][1]["fleet_type"], "kt");
    EXPECT_EQ(report["by_fleet"][2]["fleet_type"], "eicher");
    EXPECT_EQ(text(report["by_fleet"][2]["total_breakages"]), "1500.00");

    // March, first and last day included; February's trip is not.
    report = data("/reports/breakages/monthly-report?month=3&year=2026", owner);
    // Six trips, A to E and G: the 26,200 of week 11 plus 300 and 600 is 27,100. E adds to F&V,
    // and G, on the last day, to KT.
    EXPECT_EQ(report["total_trips"], 6);
    EXPECT_EQ(text(report["total_breakages"]), "27100.00");
    EXPECT_EQ(text(report["fnv_total"]), "15400.00");
    EXPECT_EQ(text(report["kt_total"]), "10200.00");
    EXPECT_EQ(report["by_fleet"][0]["drivers"][1]["driver_name"], "Musa Bello");
    EXPECT_EQ(report["by_fleet"][0]["drivers"][1]["trip_count"], 2);
    EXPECT_EQ(
        text(data("/reports/breakages/monthly-report?month=2&year=2026", owner)["total_breakages"]),
        "3000.00");

    // A deleted trip leaves the reports and comes back when restored.
    ASSERT_EQ(send("DELETE", "/trips/" + std::to_string(c), nullptr, owner).status, 200);
    // Trip C was the one KT trip of the week: 26,200 - 9,600 = 16,600. The KT total stays in the
    // answer as 0.00.
    report = data("/reports/breakages/weekly-report?week=11&year=2026", owner);
    EXPECT_EQ(text(report["total_breakages"]), "16600.00");
    EXPECT_EQ(text(report["kt_total"]), "0.00");
    EXPECT_EQ(data("/breakages/weekly?week=11&year=2026", owner)["trips"].size(), 4u);
    // The trip is restored by direct SQL, past the service, so afterOutsideWrite() comes before
    // the report is read over HTTP again.
    sql() << "UPDATE trips SET deleted_at = NULL, deleted_by = NULL WHERE id = " << c;
    afterOutsideWrite();
    EXPECT_EQ(
        text(data("/reports/breakages/weekly-report?week=11&year=2026", owner)["total_breakages"]),
        "26200.00");

    // The driver's account payroll reads: March charges 7,600, before it 3,000 less what a
    // finalized February payslip deducted.
    api::DriverBreakageAccount::installDeductionSource([&](soci::session&, std::int64_t driver) {
        // Gives Musa one deduction, 1,000 naira in February 2026, and other drivers none. The
        // lambda refers to the local o, so it must not stay installed after this test.
        return driver == o.musa
                   ? std::vector<domain::breakages::Deduction>{{2026, 2,
                                                                brenmoor::common::Money::from_naira(
                                                                    1000)}}
                   : std::vector<domain::breakages::Deduction>{};
    });
    const auto march = api::DriverBreakageAccount::position(sql(), o.musa, 2026, 3);
    // Trip F charged 3,000 in February; less the 1,000 deducted, 2,000 naira or 200,000 kobo is
    // carried into March. March itself charges A and E, 7,300 + 300.
    EXPECT_EQ(march.broughtForward.kobo(), 200000);
    EXPECT_EQ(march.current.kobo(), 760000);
    // Installs a source without deductions, both for the next check and so that no reference to
    // this test's locals is left behind.
    api::DriverBreakageAccount::installDeductionSource(
        [](soci::session&, std::int64_t) { return std::vector<domain::breakages::Deduction>{}; });
    // Emeka brings B, C and G into April: 7,800 + 9,600 + 600 = 18,000 naira. C counts because its
    // trip was restored.
    EXPECT_EQ(api::DriverBreakageAccount::position(sql(), o.emeka, 2026, 4).broughtForward.kobo(),
              1800000);
}

// The per-month charges payroll reads are kept by triggers; after every kind of write they must
// equal the sums taken from the entries and their live trips.
TEST_P(BreakagesApiTest, KeptMonthlyChargesNeverDriftFromTheEntries) {
    const std::string owner = signInAsOwner();
    const Office o = office(owner);
    using Months = std::map<std::pair<long long, std::string>, long long>;
    // Reads the stored charges. Zero sums are left out here and in recomputed(), so a month that
    // fell to nothing compares equal whether or not its row remains.
    const auto kept = [&] {
        Months months;
        soci::rowset<soci::row> rows = sql().prepare
                                       << "SELECT driver_id, period, charged FROM"
                                          " driver_breakage_months WHERE charged <> 0";
        for (const soci::row& row : rows) {
            months[{api::rows::toInt(row, "driver_id"), api::rows::text(row, "period")}] =
                api::rows::toInt(row, "charged");
        }
        return months;
    };
    // Builds the same map from scratch: entries with data on trips that are not deleted, summed by
    // driver and by the first seven characters of the date, such as 2026-03. It does not read the
    // stored charges, so a missed update shows as a difference.
    const auto recomputed = [&] {
        Months months;
        soci::rowset<soci::row> rows =
            sql().prepare
            << "SELECT t.driver_id AS driver_id, substr(t.trip_date, 1, 7) AS period,"
               " CAST(SUM(e.total_value) AS BIGINT) AS charged FROM breakage_entries e"
               " JOIN trips t ON t.id = e.trip_id"
               " WHERE e.has_data = 1 AND t.deleted_at IS NULL"
               " GROUP BY t.driver_id, substr(t.trip_date, 1, 7)";
        for (const soci::row& row : rows) {
            if (const auto charged = api::rows::toInt(row, "charged"); charged != 0) {
                months[{api::rows::toInt(row, "driver_id"), api::rows::text(row, "period")}] =
                    charged;
            }
        }
        return months;
    };
    const auto put = [&](long long id, const json& body) {
        EXPECT_EQ(send("PUT", "/trips/" + std::to_string(id), body, owner).status, 200);
    };

    // Both trips start with Musa in March. B lies on the 31st, so moving it one day to 1 April
    // changes its month.
    const long long a =
        created("/trips", trip("2026-03-09", "A", o.fnvTruck, o.musa, {o.star, o.malta}), owner);
    const long long b =
        created("/trips", trip("2026-03-31", "B", o.ktTruck, o.musa, {o.star}), owner);
    save(a, counts(o.star, 3, 20, 1, 2, 10, 500), owner);
    save(a, counts(o.malta, 2, 10, 0.5, 5, 0, 0), owner);
    save(b, counts(o.star, 1, 0, 0, 0, 0, 0), owner);
    // The steps build on one another and must keep this order: the restore needs the delete before
    // it, and the last one needs the Malta entry emptied earlier, or the trip update would be
    // refused. The first step does nothing, so that the opening saves are checked too.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"entries saved", [] {}},
        {"an entry changed", [&] { save(b, counts(o.star, 0, 0, 0, 4, 0, 0), owner); }},
        {"an entry emptied", [&] { save(a, counts(o.malta, 0, 0, 0, 0, 0, 0), owner); }},
        {"trip moved to another month",
         [&] { put(b, trip("2026-04-01", "B", o.ktTruck, o.musa, {o.star})); }},
        {"trip given to another driver",
         [&] {
             put(a, trip("2026-03-09", "A", o.fnvTruck, o.emeka, {o.star, o.malta}));
         }},
        {"trip deleted",
         [&] {
             EXPECT_EQ(send("DELETE", "/trips/" + std::to_string(b), nullptr, owner).status, 200);
         }},
        {"trip restored",
         [&] {
             // A direct update runs no service code, so the restored charge has to come from the
             // database itself.
             sql() << "UPDATE trips SET deleted_at = NULL, deleted_by = NULL WHERE id = " << b;
         }},
        {"product with an empty entry dropped",
         [&] { put(a, trip("2026-03-09", "A", o.fnvTruck, o.emeka, {o.star})); }},
    };
    // Compares after each step, since a later write could hide an earlier error; the label names
    // the step that went wrong.
    for (const auto& [what, step] : steps) {
        step();
        EXPECT_EQ(kept(), recomputed()) << what;
    }
    // Two empty maps would be equal as well, so the size is checked too. What remains is trip A's
    // 7,300 for Emeka and trip B's 4 crates at 1,500, or 6,000, for Musa.
    EXPECT_EQ(kept().size(), 2u) << "Emeka in March, Musa in April";
    // Trip A now belongs to Emeka, so without deductions Musa brings exactly April's charge into
    // May.
    EXPECT_EQ(api::DriverBreakageAccount::position(sql(), o.musa, 2026, 5).broughtForward,
              api::DriverBreakageAccount::position(sql(), o.musa, 2026, 4).current);
}

// A large kept answer goes compressed to a peer that accepts gzip, and reads back as the very
// bytes a peer without it gets.
TEST_P(BreakagesApiTest, LargeKeptAnswersTravelCompressed) {
    const std::string owner = signInAsOwner();
    const Office o = office(owner);
    // Thirty trips spread over 10 to 14 March, all in week 11, with two products each, give sixty
    // rows in one answer.
    for (int i = 0; i < 30; ++i) {
        created("/trips",
                trip("2026-03-1" + std::to_string(i % 5), "W" + std::to_string(i), o.fnvTruck,
                     o.musa, {o.star, o.malta}),
                owner);
    }
    const std::string path = "/api/v1/breakages/weekly?week=11&year=2026";
    const auto get = [&](const std::map<std::string, std::string>& extra) {
        auto headers = extra;
        headers["Authorization"] = "Bearer " + owner;
        return client().request("GET", path, {}, headers);
    };
    const auto plain = get({});
    ASSERT_EQ(plain.status, 200) << plain.body;
    // A small answer would prove nothing about large ones, so the test stops here if the fixture
    // yields less than 8 KiB.
    ASSERT_GE(plain.body.size(), 8u * 1024u) << "the fixture must make a large answer";
    EXPECT_EQ(plain.headers.count("content-encoding"), 0u);
    // The second header puts br first and gives gzip a lower weight; gzip must still be chosen.
    for (const char* accepted : {"gzip, deflate", "br;q=1.0, gzip;q=0.8"}) {
        const auto packed = get({{"Accept-Encoding", accepted}});
        ASSERT_EQ(packed.status, 200);
        EXPECT_EQ(packed.headers.at("content-encoding"), "gzip") << accepted;
        // The body must really shrink and not just carry the header; rows that repeat the same
        // names and keys pack well.
        EXPECT_LT(packed.body.size(), plain.body.size() / 3);
        EXPECT_EQ(inflated(packed.body), plain.body) << accepted;
    }
    // A weight of 0 means the peer refuses gzip, so finding the word in the header is not enough.
    EXPECT_EQ(get({{"Accept-Encoding", "gzip;q=0"}}).headers.count("content-encoding"), 0u);
}

// The analytics count units lost and carry the naira apart; groups follow model and make.
TEST_P(BreakagesApiTest, AnalyticsKeepUnitsAndValueApart) {
    const std::string owner = signInAsOwner();
    const Office o = office(owner);
    const auto add = [&](const char* date, const char* shipment, long long truckId,
                         long long driver, long long product, const json& entry) {
        save(created("/trips", trip(date, shipment, truckId, driver, {product}), owner), entry,
             owner);
    };
    add("2026-03-09", "A", o.fnvTruck, o.musa, o.star, counts(o.star, 3, 20, 1, 2, 10, 500));
    add("2026-03-15", "B", o.fnvTruck, o.emeka, o.malta, counts(o.malta, 2, 10, 0.5, 5, 0, 0));
    add("2026-03-12", "C", o.ktTruck, o.emeka, o.star, counts(o.star, 1, 0, 0, 0, 0, 0));
    add("2026-03-11", "D", o.sinoTruck, o.ade, o.star, counts(o.star, 0, 0, 0, 1, 0, 0));
    add("2026-03-16", "E", o.fnvTruck, o.musa, o.star, counts(o.star, 0, 0, 0, 0, 5, 0));
    add("2026-02-28", "F", o.fnvTruck, o.musa, o.star, counts(o.star, 0, 0, 0, 2, 0, 0));
    // This range leaves out trip F of 28 February, which returns below where a request gives no
    // start date.
    const std::string march = "?start_date=2026-03-01&end_date=2026-03-31";

    json trips = data("/reports/breakages/fnv/trips" + march, owner);
    // Units are A 4 + B 26 + E 0 = 30, while the value is 7,300 + 7,800 + 300 = 15,400. Trip E
    // lost empties but no content, so it is listed with money and no units.
    EXPECT_EQ(text(trips["summary"]["total_breakages"]), "30");
    EXPECT_EQ(text(trips["summary"]["total_value"]), "15400.00");
    EXPECT_EQ(text(trips["summary"]["total_customer_reject"]), "5");
    ASSERT_EQ(trips["breakages"].size(), 3u);
    EXPECT_EQ(trips["breakages"][0]["date"], "2026-03-16");
    EXPECT_EQ(trips["breakages"][2]["product_name"], "Star Lager 60cl");
    EXPECT_EQ(text(trips["breakages"][2]["total_breakages"]), "4");
    EXPECT_EQ(text(trips["breakages"][2]["total_value"]), "7300.00");
    EXPECT_EQ(trips["by_driver"][0]["driver_name"], "Emeka Obi");

    const json weekly = data("/reports/breakages/fnv/weekly" + march, owner);
    // A driver's week makes a row: Musa in week 12, then Emeka and Musa in week 11.
    ASSERT_EQ(weekly["breakages"].size(), 3u);
    EXPECT_EQ(weekly["breakages"][0]["week_label"], "Week 12, 2026");
    EXPECT_EQ(weekly["breakages"][1]["driver_name"], "Emeka Obi");
    EXPECT_EQ(weekly["breakages"][2]["plate_number"], "HIN-100-AA");

    // Without a start date February comes in too: March for Emeka and for Musa, then February for
    // Musa. His March trips A and E share one row.
    const json monthly = data("/reports/breakages/fnv/monthly?end_date=2026-03-31", owner);
    ASSERT_EQ(monthly["breakages"].size(), 3u);
    EXPECT_EQ(monthly["breakages"][0]["month_label"], "March 2026");
    EXPECT_EQ(monthly["breakages"][2]["month_label"], "February 2026");

    const json cumulative = data("/reports/breakages/fnv/cumulative" + march, owner);
    // The whole range is one period, so the three F&V trips fold into one row per driver.
    ASSERT_EQ(cumulative["breakages"].size(), 2u);
    EXPECT_EQ(cumulative["breakages"][0]["period"], "1 Mar 2026 \u2013 31 Mar 2026");
    EXPECT_EQ(cumulative["breakages"][0]["driver_name"], "Emeka Obi");

    const json kt = data("/reports/breakages/kt/trips" + march, owner);
    EXPECT_EQ(text(kt["summary"]["total_breakages"]), "12");
    EXPECT_EQ(text(kt["summary"]["total_value"]), "9600.00");
    // Units lost can be none while naira is owed: crates short cost money but lose no content.
    const json sino = data("/reports/breakages/sino/trips" + march, owner);
    EXPECT_EQ(text(sino["summary"]["total_breakages"]), "0");
    EXPECT_EQ(text(sino["summary"]["total_value"]), "1500.00");
    EXPECT_EQ(data("/reports/breakages/sino/trips?product_id=" + std::to_string(o.malta),
                   owner)["breakages"]
                  .size(),
              0u);

    const json summary = data("/reports/breakages/summary" + march, owner);
    // The three groups together: 30 + 12 + 0 units, and 15,400 + 9,600 + 1,500 naira.
    EXPECT_EQ(text(summary["summary"]["total_breakages"]), "42");
    EXPECT_EQ(text(summary["summary"]["total_value"]), "26500.00");
    // Emeka drove for both F&V and KT but counts once here, while each model counts him among its
    // own drivers.
    EXPECT_EQ(summary["summary"]["drivers_affected"], 3);
    EXPECT_EQ(summary["summary"]["trucks_affected"], 3);
    ASSERT_EQ(summary["by_model"].size(), 3u);
    EXPECT_EQ(summary["by_model"][1]["model"], "F&V");
    EXPECT_EQ(summary["by_model"][1]["drivers_count"], 2);
    EXPECT_EQ(summary["by_model"][1]["trucks_count"], 1);
}

// The owner prepares the trip; an accounting admin then enters and reads breakages with their own
// token. Requests without a token are turned away for writing and for reading.
TEST_P(BreakagesApiTest, EverySignedInUserEntersAndReadsBreakages) {
    const std::string owner = signInAsOwner();
    const Office o = office(owner);
    const long long id =
        created("/trips", trip("2026-03-10", "R-1", o.fnvTruck, o.musa, {o.star}), owner);
    addUser("Accounts", "acc@brenmoor.test", "password-123", "admin", "admin_accounting");
    const std::string admin = signIn("acc@brenmoor.test", "password-123");
    save(id, counts(o.star, 1, 0, 0, 0, 0, 0), admin);
    EXPECT_EQ(
        text(data("/reports/breakages/weekly-report?week=11&year=2026", admin)["total_breakages"]),
        "9600.00");
    // Uses the raw client to leave out the Authorization header. Trip and body are valid, so the
    // 401 comes from the missing sign-in.
    const auto anonymous = client().request("PUT", "/api/v1/breakages/weekly/" + std::to_string(id),
                                            counts(o.star, 2, 0, 0, 0, 0, 0).dump(), {});
    EXPECT_EQ(anonymous.status, 401);
    EXPECT_EQ(client().request("GET", "/api/v1/reports/breakages/report-weeks", "", {}).status,
              401);
}

// Runs each test of the fixture once per entry of engines(), so the SQL written in the tests has
// to work on all of them.
INSTANTIATE_TEST_SUITE_P(Engines, BreakagesApiTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::breakages_api
