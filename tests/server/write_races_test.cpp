// Parallel writers on the same records, on both engines: every request is answered for itself,
// none fails for another's lock (no 500, no 503), and the records add up afterwards.
#include <functional>
#include <latch>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/server/support/service_fixture.h"
#include "tests/server/support/trip_body.h"

namespace fleet::test::write_races {
namespace {

using nlohmann::json;

class WriteRacesTest : public ServiceTest {
protected:
    // More handler threads than the suites' usual four, so more of the writers below are inside
    // their transactions at the same moment.
    std::vector<std::string> serviceArgs() const override {
        return {"--today", "2026-03-16", "--workers", "16"};
    }

    void SetUp() override {
        ServiceTest::SetUp();
        if (!service_) {
            return;
        }
        token_ = signInAsOwner();
    }

    HttpResponse call(const std::string& method, const std::string& path, const json& body) {
        return send(method, path, body, token_);
    }
    long long make(const std::string& path, const json& body) {
        return created(path, body, token_);
    }

    // Runs every call at once (each on its own thread, released together) and returns the
    // answers in the order of the calls.
    static std::vector<HttpResponse> atOnce(
        const std::vector<std::function<HttpResponse()>>& calls) {
        std::vector<HttpResponse> answers(calls.size());
        std::latch start(static_cast<std::ptrdiff_t>(calls.size()));
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                answers[i] = calls[i]();
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        return answers;
    }
    // No answer may be a server failure or a time-out: both mean a writer lost to a lock.
    static void expectNoServerFailure(const std::vector<HttpResponse>& answers) {
        std::map<int, int> statuses;
        for (const auto& answer : answers) {
            ++statuses[answer.status];
            EXPECT_LT(answer.status, 500) << answer.body;
        }
        std::string seen;
        for (const auto& [status, count] : statuses) {
            seen += std::to_string(status) + "×" + std::to_string(count) + " ";
        }
        SCOPED_TRACE(seen);
        EXPECT_EQ(statuses.count(0), 0U) << "a request got no answer";
    }

    // One fleet, one truck reading 95,800 km, a driver and two products.
    struct Office {
        long long truck = 0, driver = 0, star = 0, malt = 0;
    };
    Office office() {
        Office o;
        const long long model =
            make("/truck-models",
                 {{"name", "F&V"}, {"slug", "fnv"}, {"default_fuel_source", "brewery"}});
        const long long brand = make("/truck-brands", {{"name", "Hino"}, {"model_id", model}});
        o.truck = make("/trucks", {{"plate_number", "HIN-100-AA"},
                                   {"brand_id", brand},
                                   {"year", 2021},
                                   {"current_odometer", 95800},
                                   {"status", "active"}});
        o.driver = make("/staff", {{"name", "Musa Bello"},
                                   {"phone_number", "08030000001"},
                                   {"role", "driver"},
                                   {"address", "Ikeja, Lagos"},
                                   {"employment_date", "2025-01-01"},
                                   {"base_salary", 90000}});
        for (auto* product : {&o.star, &o.malt}) {
            *product = make("/products", {{"name", product == &o.star ? "Star" : "Maltina"},
                                          {"quantity_per_crate", 12},
                                          {"product_price", 7300},
                                          {"crate_price", 500},
                                          {"bottle_price", 200}});
        }
        return o;
    }
    static json trip(const Office& o, const std::string& date, const std::string& shipment,
                     const std::vector<long long>& products, int kilometer = 100) {
        return tripBody(date, shipment, o.truck, o.driver, products, kilometer);
    }

    std::string token_;
};

TEST_P(WriteRacesTest, TwentyCreatesOnOneTruckAllSucceedAndTheOdometerCountsEach) {
    const Office o = office();
    std::vector<std::function<HttpResponse()>> creates;
    creates.reserve(20);
    for (int i = 0; i < 20; ++i) {
        creates.emplace_back([&, i] {
            return call("POST", "/trips",
                        trip(o, "2026-03-17", "RACE-" + std::to_string(i), {o.star}));
        });
    }
    const auto answers = atOnce(creates);
    expectNoServerFailure(answers);
    std::set<long long> ids;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        ASSERT_EQ(answers[i].status, 201) << answers[i].body;
        const json trip = answers[i].json()["data"];
        EXPECT_EQ(trip["waybill_number"], "RACE-" + std::to_string(i));  // its own record
        ids.insert(trip["id"].get<long long>());
    }
    EXPECT_EQ(ids.size(), 20U);
    // Each trip on the day after the reading adds its 200 km (two legs of 100).
    const json truck = data("/trucks/" + std::to_string(o.truck), token_);
    EXPECT_EQ(truck["current_odometer"], 95800 + 20 * 200);
}

TEST_P(WriteRacesTest, RecalculationsAndTripEditsOfOneWeekAllSucceed) {
    const Office o = office();
    std::vector<long long> trips;
    for (int i = 0; i < 10; ++i) {
        const std::string day = "2026-03-1" + std::to_string(i % 5);
        trips.push_back(make("/trips", trip(o, day, "WEEK-" + std::to_string(i), {o.star})));
    }
    const json week = {{"start_date", "2026-03-09"}, {"end_date", "2026-03-15"}};
    // Five rounds of forty recalculations and ten edits (each moving its trip to another day of
    // the week and a new distance, so it is priced again).
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        // Priced at a stale rate, so the recalculations have trips to write.
        sql() << "UPDATE trips SET rate_milli = 1000";
        std::vector<std::function<HttpResponse()>> calls;
        calls.reserve(50);
        for (int i = 0; i < 50; ++i) {
            if (i % 5 == 4) {
                const int n = i / 5;
                calls.emplace_back([&, n, round] {
                    const std::string day = "2026-03-1" + std::to_string((n + round + 1) % 5);
                    return call(
                        "PUT", "/trips/" + std::to_string(trips[n]),
                        trip(o, day, "WEEK-" + std::to_string(n), {o.star}, 150 + 10 * round));
                });
            } else {
                calls.emplace_back([&] { return call("POST", "/trips/recalculate-rates", week); });
            }
        }
        const auto answers = atOnce(calls);
        expectNoServerFailure(answers);
        for (const auto& answer : answers) {
            EXPECT_EQ(answer.status, 200) << answer.body;
        }
    }
    // Every edit's distance stands: the last round's 190 km a leg, two legs each.
    const json truck = data("/trucks/" + std::to_string(o.truck), token_);
    EXPECT_EQ(truck["current_odometer"], 95800);  // the week is before the reading
    long long total = 0;
    sql() << "SELECT SUM(single_leg_centi) FROM trips", soci::into(total);
    EXPECT_EQ(total, 10 * 38000);
}

TEST_P(WriteRacesTest, DroppingATripsProductWhileItsBreakagesAreSaved) {
    const Office o = office();
    std::vector<long long> trips;
    trips.reserve(5);
    for (int i = 0; i < 5; ++i) {
        trips.push_back(
            make("/trips", trip(o, "2026-03-10", "BRK-" + std::to_string(i), {o.star, o.malt})));
    }
    const json breakage = {{"product_id", o.star}, {"customer_reject", 2}, {"allowance", 1}};
    std::vector<std::function<HttpResponse()>> calls;
    for (int round = 0; round < 10; ++round) {
        for (std::size_t t = 0; t < trips.size(); ++t) {
            const std::string path = std::to_string(trips[t]);
            calls.emplace_back(
                [&, path] { return call("PUT", "/breakages/weekly/" + path, breakage); });
            // Maltina goes and comes back; Star, whose breakages are being saved, stays.
            const std::vector<long long> products = round % 2 == 0
                                                        ? std::vector<long long>{o.star}
                                                        : std::vector<long long>{o.star, o.malt};
            calls.emplace_back([&, path, t, products] {
                return call("PUT", "/trips/" + path,
                            trip(o, "2026-03-10", "BRK-" + std::to_string(t), products));
            });
        }
    }
    const auto answers = atOnce(calls);
    expectNoServerFailure(answers);
    for (const auto& answer : answers) {
        EXPECT_EQ(answer.status, 200) << answer.body;
    }
    long long entries = 0;
    sql() << "SELECT COUNT(*) FROM breakage_entries", soci::into(entries);
    EXPECT_EQ(entries, 5);
}

// A new record's id is the one its own insert made: parallel creates each answer with their
// own group or ledger.
TEST_P(WriteRacesTest, ParallelChartCreatesEachAnswerWithTheirOwnRecord) {
    long long expenses = 0;
    for (const auto& group : data("/accounting/groups", token_)) {
        if (group["nature"] == "expense") {
            expenses = group["id"];
        }
    }
    ASSERT_NE(expenses, 0);
    for (const std::string kind : {"groups", "ledgers"}) {
        SCOPED_TRACE(kind);
        std::vector<std::function<HttpResponse()>> creates;
        for (int i = 0; i < 40; ++i) {
            const std::string name = kind + " race " + std::to_string(i);
            json body = {{"name", name}};
            if (kind == "groups") {
                body["parent_id"] = expenses;
            } else {
                body["account_group_id"] = expenses;
                body["code"] = "58" + std::to_string(10 + i);
            }
            creates.emplace_back([&, body] { return call("POST", "/accounting/" + kind, body); });
        }
        const auto answers = atOnce(creates);
        expectNoServerFailure(answers);
        std::set<long long> ids;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            ASSERT_EQ(answers[i].status, 201) << answers[i].body;
            const json record = answers[i].json()["data"];
            EXPECT_EQ(record["name"], kind + " race " + std::to_string(i));
            ids.insert(record["id"].get<long long>());
        }
        EXPECT_EQ(ids.size(), answers.size());
    }
}

// The rule the cases above rest on, for the triggers of every area, those still to come
// included: on PostgreSQL a register is bumped only at commit.
TEST_P(WriteRacesTest, EveryRegisterIsBumpedAtCommit) {
    if (GetParam() != "postgresql") {
        GTEST_SKIP() << "SQLite writers queue at BEGIN";
    }
    long long triggers = 0;
    long long early = 0;
    sql() << "SELECT COUNT(*), COUNT(*) FILTER (WHERE NOT (g.tgdeferrable AND g.tginitdeferred))"
             " FROM pg_trigger g JOIN pg_proc p ON p.oid = g.tgfoid"
             " WHERE p.proname LIKE 'bump\\_%\\_register' AND NOT g.tgisinternal",
        soci::into(triggers), soci::into(early);
    EXPECT_GT(triggers, 20);
    EXPECT_EQ(early, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, WriteRacesTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::write_races
