// Trip profit over HTTP: the trips of any week add up to the income report (Σ profit + the
// section's breakages = net income − tripage, to the kobo, fuel prices moving mid-week), the
// members and the analysis only for superadmins and accounting, and the analysis's losers.
#include <cstdio>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "tests/server/support/service_fixture.h"
#include "tests/server/support/trip_body.h"

namespace fleet::test::profit_api {
namespace {

using nlohmann::json;

// Money answers as kobo, exactly ("123.45" or 123.45).
long long kobo(const json& value) {
    // A string is used as it stands and a JSON number through its dumped text, so no
    // floating-point arithmetic touches the amount. Text that does not start with a number, such
    // as a dumped null, makes stoll throw.
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    long long whole = 0, part = 0;
    // The sign is kept apart because the whole part can lose it: "-0.5" has a whole part of 0, yet
    // must give -50.
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t dot = text.find('.');
    whole = std::llabs(std::stoll(text.substr(0, dot)));
    if (dot != std::string::npos) {
        // Padding makes a short fraction count as tenths: "5" becomes "500", cut to "50", so 50
        // kobo. Digits past the second are dropped, not rounded.
        std::string digits = text.substr(dot + 1) + "00";
        part = std::stoll(digits.substr(0, 2));
    }
    const long long out = whole * 100 + part;
    return negative ? -out : out;
}

class ProfitApiTest : public ServiceTest {
protected:
    // Later than the trips of both tests: the last week drawn below, week 46, ends on 15 November,
    // and the other test's trip is on 1 December.
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-12-30"}; }

    void SetUp() override {
        ServiceTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // sign-ins below would still run.
        if (IsSkipped()) {
            return;
        }
        owner = signInAsOwner();
        // Two admins who differ only in type, so a difference in what they are shown comes from
        // the type.
        for (const auto& [email, type] : {std::pair{"ada@brenmoor.test", "admin_accounting"},
                                          std::pair{"sani@brenmoor.test", "admin_logistic"}}) {
            addUser(email, email, "office pass 36", "admin", type);
        }
        accounting = signIn("ada@brenmoor.test", "office pass 36");
        logistics = signIn("sani@brenmoor.test", "office pass 36");
        const long long fnv = createModel("F&V", "fnv", "brewery", owner);
        const long long kt = createModel("KT", "kt", "yard", owner);
        // The order matters: the rights test drives trucks[0] and expects its plate, HIN-100-AA,
        // among the losers.
        trucks = {createTruck("HIN-100-AA", "Hino", fnv, owner),
                  createTruck("DAF-200-BB", "DAF", fnv, owner, "yard"),
                  createTruck("MAN-300-CC", "MAN", kt, owner)};
        driver = createDriver(owner);
        star = createStarLager(owner);
    }

    // The fuel price of `key` moves to `price` from `day` on.
    void priceFrom(const std::string& key, const std::string& day, const std::string& price) {
        // Must come before the insert: the open row is found by its missing end date, and the new
        // row is written without one, so the reverse order would close both.
        sql() << "UPDATE setting_history SET effective_until = :d WHERE setting_key = :k"
                 " AND effective_until IS NULL",
            soci::use(day), soci::use(key);
        sql() << "INSERT INTO setting_history (setting_key, value, effective_from, recorded_at)"
                 " VALUES (:k, :v, :d, '2026-01-01T00:00:00Z')",
            soci::use(key), soci::use(price), soci::use(day);
        // Both statements go straight to the database instead of through the service, so the
        // fixture is told once they are done.
        afterOutsideWrite();
    }

    std::string owner, accounting, logistics;
    std::vector<long long> trucks;
    long long driver = 0, star = 0;
};

// Weeks of 2026 in July–November, each with trips on random days, random diesel and breakages
// and the fuel prices moving on a random day of the week.
TEST_P(ProfitApiTest, TripsOfAWeekAddUpToTheIncomeReport) {
    // The fixed seed repeats the draws from run to run, though which argument of the tripBody call
    // gets which draw is up to the compiler.
    std::mt19937 random(3601);
    // Counts on across the rounds, since two rounds may draw the same week and shipment numbers
    // must not repeat.
    int shipment = 0;
    for (int round = 0; round < 4; ++round) {
        // Weeks 27 to 46, whose Mondays run from 29 June to 9 November.
        const int week = 27 + int(random() % 20);
        // Monday of ISO week `week` of 2026 (week 1 starts 29 Dec 2025).
        const auto dayOf = [&](int offset) {
            // Week 28 with offset 2 gives 27 * 7 + 2 = 191 days, so "December 220", which mktime
            // normalizes to Wednesday 8 July 2026.
            const int serial = (week - 1) * 7 + offset;  // days after 29 Dec 2025
            char text[11];
            std::tm tm{};
            // Noon keeps a daylight-saving shift of an hour from moving the date.
            tm.tm_year = 125, tm.tm_mon = 11, tm.tm_mday = 29 + serial, tm.tm_hour = 12;
            std::mktime(&tm);
            std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
            return std::string(text);
        };
        // Tuesday to Saturday, so the week has at least one day before the change and one from it
        // on.
        const std::string change = dayOf(1 + int(random() % 5));
        priceFrom("brewery_fuel_price", change, std::to_string(900 + random() % 400) + ".125");
        priceFrom("yard_fuel_price", change, std::to_string(900 + random() % 400) + ".37");
        const int count = 3 + int(random() % 6);
        for (int i = 0; i < count; ++i) {
            json body = tripBody(dayOf(int(random() % 7)), "P-" + std::to_string(++shipment),
                                 trucks[random() % trucks.size()], driver, {star},
                                 std::to_string(50 + random() % 400) + ".5");
            // The fraction is not zero-padded: a draw of 7 gives ".7", not ".007". Either way the
            // litres have at most three decimals.
            body["diesel"] = std::to_string(random() % 500) + "." + std::to_string(random() % 1000);
            body["loading_location"] = "Ikeja Brewery";
            const long long id = created("/trips", body, owner);
            // About a third of the trips get breakages; the rest cover the case without an entry.
            if (random() % 3 == 0) {
                send("PUT", "/breakages/weekly/" + std::to_string(id),
                     {{"product_id", star},
                      {"customer_reject", 1 + random() % 4},
                      {"full_bottle_return", random() % 20}},
                     owner);
            }
        }
        const json preview =
            data("/reports/income/preview?week=" + std::to_string(week) + "&year=2026", owner);
        // The page size holds the whole week: four rounds create at most 32 trips.
        const json page =
            send("GET", "/trips?per_page=500&start_date=" + dayOf(0) + "&end_date=" + dayOf(6),
                 nullptr, owner)
                .json();
        std::map<long long, long long> profitOf;
        for (const json& trip : page["data"]["data"]) {
            // Indexing a const json by a missing key is undefined, so the test stops here first.
            ASSERT_TRUE(trip.contains("profit")) << trip.dump();
            profitOf[trip["id"].get<long long>()] = kobo(trip["profit"]);
        }
        // What the week's breakage entries charge each trip, as stored.
        std::map<long long, long long> breakageOf;
        // COALESCE turns a trip without entries into 0 instead of a null sum.
        for (const auto& [id, profit] : profitOf) {
            long long value = 0;
            const long long trip = id;
            sql() << "SELECT CAST(COALESCE(SUM(total_value), 0) AS BIGINT) FROM breakage_entries"
                     " WHERE has_data = 1 AND trip_id = :id",
                soci::into(value), soci::use(trip);
            breakageOf[id] = value;
        }
        for (const auto& [key, section] : preview["sections"].items()) {
            SCOPED_TRACE(std::to_string(week) + " " + key);
            long long profits = 0, charged = 0;
            for (const json& line : section["lines"]) {
                const long long id = line["trip_id"].get<long long>();
                // Without this check, operator[] would insert a zero profit for a trip the list
                // lacks.
                ASSERT_EQ(profitOf.count(id), 1u);
                profits += profitOf[id];
                charged += breakageOf[id];
            }
            const json& s = section["summary"];
            // Profit already bears the breakages and net income does not, so they are added back.
            // With a net income of 513000, tripage of 10000 and breakages of 7000, the profits
            // must total 496000. There is no tolerance: a single kobo lost in sharing out the
            // diesel fails.
            EXPECT_EQ(profits + charged, kobo(s["net_income"]) - kobo(s["tripage"]));
        }
    }
}

TEST_P(ProfitApiTest, OnlySuperadminsAndAccountingSeeProfit) {
    json body = tripBody("2026-12-01", "L-1", trucks[0], driver, {star}, "10");
    body["diesel"] = "400";  // far more diesel than ten kilometres earn
    body["loading_location"] = "Ikeja Brewery";
    body["customer"] = "Shoprite Lekki";
    body["location"] = "Lekki";
    created("/trips", body, owner);

    const json mine =
        send("GET", "/trips?start_date=2026-12-01&end_date=2026-12-01", nullptr, owner).json();
    ASSERT_EQ(mine["data"]["data"].size(), 1u) << mine.dump();
    // The loss is what the analysis below depends on: the losing truck, customer and route all
    // come from this trip.
    EXPECT_LT(kobo(mine["data"]["data"][0]["profit"]), 0);
    const json theirs =
        send("GET", "/trips?start_date=2026-12-01&end_date=2026-12-01", nullptr, logistics).json();
    // The keys must be absent, not merely null.
    EXPECT_FALSE(theirs["data"]["data"][0].contains("profit"));
    EXPECT_FALSE(theirs["data"]["data"][0].contains("margin"));
    const json accounts =
        send("GET", "/trips?start_date=2026-12-01&end_date=2026-12-01", nullptr, accounting).json();
    EXPECT_EQ(accounts["data"]["data"][0]["profit"], mine["data"]["data"][0]["profit"]);

    // With one trip in the range, the overall and per-truck totals must equal its own profit.
    const json report = data("/trips/reports?start_date=2026-12-01&end_date=2026-12-31", owner);
    EXPECT_EQ(report["summary"]["total_profit"], mine["data"]["data"][0]["profit"]);
    EXPECT_EQ(report["by_truck"][0]["total_profit"], mine["data"]["data"][0]["profit"]);
    // The logistics admin still gets this report, only without the profit total, whereas the
    // analysis below is refused outright.
    EXPECT_FALSE(
        data("/trips/reports?start_date=2026-12-01&end_date=2026-12-31", logistics)["summary"]
            .contains("total_profit"));

    EXPECT_EQ(send("GET", "/reports/profitability", nullptr, logistics).status, 403);
    const json analysis =
        data("/reports/profitability?start_date=2026-12-01&end_date=2026-12-31", owner);
    ASSERT_EQ(analysis["losing_trucks"].size(), 1u);
    EXPECT_EQ(analysis["losing_trucks"][0]["plate_number"], "HIN-100-AA");
    EXPECT_EQ(analysis["losing_customers"][0]["customer_name"], "Shoprite Lekki");
    EXPECT_EQ(analysis["losing_routes"][0]["route"], "Ikeja Brewery \u2192 Lekki");
    EXPECT_EQ(analysis["by_truck_month"][0]["month"], "2026-12");
    EXPECT_EQ(analysis["summary"]["total_profit"], mine["data"]["data"][0]["profit"]);
    // Sent as the owner, so the refusal is for the reversed dates and not for rights.
    EXPECT_EQ(send("GET", "/reports/profitability?start_date=2026-12-31&end_date=2026-12-01",
                   nullptr, owner)
                  .status,
              422);
}

// Runs both tests once per engine, with engineName naming the instances.
INSTANTIATE_TEST_SUITE_P(Engines, ProfitApiTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::profit_api
