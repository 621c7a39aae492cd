// The weekly reports over HTTP. Income: the week-11 worked example, line edits, the finalize that
// posts a section's sales voucher (and its refusals, which leave nothing behind), re-finalize, the
// lock a finalized section holds on its trips, and rights. Tracking: a week's figures and days.
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "tests/server/support/trip_body.h"
#include "tests/server/support/week_office.h"

namespace fleet::test::reports_api {
namespace {

using nlohmann::json;

class IncomeApiTest : public WeekOffice {
protected:
    void arrangeTrucks() override {
        hino = truck("HIN-100-AA", "Hino", fnv);
        man = truck("MAN-300-CC", "MAN", kt);
    }
    void arrangeTrips() override {
        // The worked example: T1 on Tue 10 March, T4 on Fri 13 March.
        t1 = created("/trips", trip("2026-03-10", "SH-1", hino, "187.5", "150", 600), owner);
        t4 = created("/trips", trip("2026-03-13", "SH-4", hino, "150", "120", 560), owner);
        k1 = created("/trips", trip("2026-03-11", "SH-K1", man, "200", "90", 300), owner);
    }

    json trip(const char* date, const char* shipment, long long truckId, const char* km,
              const char* diesel, int capacity) const {
        json body = tripBody(date, shipment, truckId, driver, {star}, km);
        body["products"][0]["quantity"] = 600;
        body["diesel"] = diesel;
        body["loading_location"] = "Ikeja Brewery";
        body["capacity"] = capacity;
        return body;
    }

    json preview() { return data("/reports/income/preview?week=11&year=2026", owner); }
    HttpResponse finalize(const char* section, const std::string& token, json items = nullptr) {
        json body = {{"week", 11}, {"year", 2026}, {"section", section}};
        if (!items.is_null()) {
            body["line_items"] = std::move(items);
        }
        return send("POST", "/reports/income/finalize", body, token);
    }
    HttpResponse line(const char* section, long long tripId, json change,
                      const std::string& token) {
        json body = {{"week", 11}, {"year", 2026}, {"section", section}, {"trip_id", tripId}};
        body.update(change);
        return send("PATCH", "/reports/income/line", body, token);
    }
    // The income vouchers, newest first, as "SaV-0001 810000.00 live" (or reversed, or
    // reversal).
    std::vector<std::string> incomeVouchers() {
        std::vector<std::string> out;
        const json all = data("/accounting/vouchers?per_page=100", owner);
        for (const auto& v : all["data"]) {
            if (v["source"].is_object() && v["source"]["kind"] == "income_section") {
                out.push_back(v["voucher_number"].get<std::string>() + " " +
                              money(v["total_debit"]) + " " +
                              (!v["reverses"].is_null()     ? "reversal"
                               : v["reversed_by"].is_null() ? "live"
                                                            : "reversed"));
            }
        }
        return out;
    }
    std::string freightIncome(const char* code) {
        const json tb = data("/accounting/trial-balance?from=2026-03-01&to=2026-03-31", owner);
        for (const auto& row : tb["rows"]) {
            if (row["ledger_code"] == code) {
                // Reversals debit the income ledger: what stands is credit less debit.
                char net[64];
                std::snprintf(
                    net, sizeof net, "%.2f",
                    std::stod(money(row["period_cr"])) - std::stod(money(row["period_dr"])));
                return net;
            }
        }
        return "none";
    }

    long long hino = 0, man = 0, t1 = 0, t4 = 0, k1 = 0;
};

TEST_P(IncomeApiTest, WeekElevenMatchesTheWorkedExample) {
    const json week = preview();
    ASSERT_EQ(week["sections"].size(), 2U) << week.dump();
    EXPECT_EQ(week["sections"].begin().key(), "fnv");  // the tab the screen opens on
    const json& fnv = week["sections"]["fnv"];
    EXPECT_EQ(week["section_labels"]["fnv"], "F&V \u2014 Brewery");
    EXPECT_EQ(week["section_labels"]["kt"], "KT \u2014 Yard");
    EXPECT_EQ(fnv["fuel_source"], "Brewery");
    EXPECT_EQ(money(fnv["fuel_price"]), "1100.00");
    ASSERT_EQ(fnv["lines"].size(), 2U);
    EXPECT_EQ(fnv["lines"][0]["trip_id"], t1);
    EXPECT_EQ(money(fnv["lines"][0]["freight"]), "450000.00");
    EXPECT_EQ(money(fnv["lines"][0]["two_ways_km"]), "375.00");
    EXPECT_EQ(money(fnv["lines"][0]["driver_feeding"]), "3000.00");
    const json& s = fnv["summary"];
    EXPECT_EQ(money(s["loading_income"]), "810000.00");
    EXPECT_EQ(money(s["diesel_quantity"]), "270.00");
    EXPECT_EQ(money(s["diesel_value"]), "297000.00");
    EXPECT_EQ(money(s["tripage"]), "10000.00");
    EXPECT_EQ(money(s["net_income"]), "513000.00");
    EXPECT_EQ(money(s["diesel_income_pct"]), "36.67");
    EXPECT_EQ(money(s["total_capacity"]), "1160.00");
    // The KT trip is priced by hand on this report.
    EXPECT_TRUE(week["sections"]["kt"]["lines"][0]["freight"].is_null());

    const json weeks = data("/reports/income", owner);
    ASSERT_FALSE(weeks.empty());
    EXPECT_EQ(weeks[0]["week_number"], 11);
    EXPECT_EQ(weeks[0]["sections"]["kt"]["status"], "open");
}

TEST_P(IncomeApiTest, FinalizeRefusalsLeaveNothingBehind) {
    // A manual-freight line without freight names its shipment.
    auto unpriced = finalize("kt", owner);
    EXPECT_EQ(unpriced.status, 422) << unpriced.body;
    EXPECT_NE(unpriced.body.find("(shipment SH-K1)"), std::string::npos) << unpriced.body;
    // A missing mapping refuses the whole finalize: no lock, no voucher, no number used.
    sql() << "UPDATE ledger_mappings SET ledger_account_id = NULL WHERE mapping_key = "
             "'income.freight_fnv'";
    auto unmapped = finalize("fnv", owner);
    EXPECT_EQ(unmapped.status, 422) << unmapped.body;
    EXPECT_NE(unmapped.body.find("income.freight_fnv"), std::string::npos) << unmapped.body;
    EXPECT_FALSE(preview()["sections"]["fnv"]["is_finalized"].get<bool>());
    EXPECT_TRUE(incomeVouchers().empty());
    sql() << "UPDATE ledger_mappings SET ledger_account_id = (SELECT id FROM ledger_accounts"
             " WHERE code = '4001') WHERE mapping_key = 'income.freight_fnv'";

    // Priced by hand (a line item of the finalize itself), the KT section posts.
    ASSERT_EQ(finalize("kt", owner, json::array({{{"trip_id", k1}, {"freight", 250000}}})).status,
              200);
    ASSERT_EQ(finalize("fnv", owner).status, 200);
    EXPECT_EQ(incomeVouchers(),
              (std::vector<std::string>{"SaV-0002 810000.00 live", "SaV-0001 250000.00 live"}));
    EXPECT_EQ(freightIncome("4001"), "810000.00");
    EXPECT_EQ(freightIncome("4002"), "250000.00");
    const json week = preview();
    EXPECT_TRUE(week["sections"]["fnv"]["is_finalized"].get<bool>());
    EXPECT_EQ(week["sections"]["fnv"]["finalized_by"], "Office Owner");
}

TEST_P(IncomeApiTest, LineEditsAdjustmentAndRights) {
    // Every user edits lines; a freight equal to the computed one is the computed freight again.
    ASSERT_EQ(line("fnv", t1, {{"freight", "500000"}}, admin).status, 200);
    ASSERT_EQ(line("fnv", t1, {{"tmate_name", "  Ade Ojo "}}, admin).status, 200);
    EXPECT_EQ(line("fnv", t1, json::object(), admin).status, 200);  // nothing to change
    json fnv = preview()["sections"]["fnv"];
    EXPECT_EQ(money(fnv["lines"][0]["freight"]), "500000.00");
    EXPECT_EQ(fnv["lines"][0]["tmate_name"], "Ade Ojo");
    EXPECT_EQ(money(fnv["summary"]["loading_income"]), "860000.00");
    EXPECT_EQ(line("kt", t1, {{"freight", 1}}, admin).status, 422);  // not a line of kt
    EXPECT_EQ(line("fnv", t1, {{"freight", -1}}, admin).status, 422);

    // Adjusting and finalizing are the superadmin's.
    const json adjust = {
        {"week", 11}, {"year", 2026}, {"section", "fnv"}, {"loading_income", 900000}};
    EXPECT_EQ(send("POST", "/reports/income/adjust-income", adjust, admin).status, 403);
    EXPECT_EQ(finalize("fnv", admin).status, 403);
    ASSERT_EQ(send("POST", "/reports/income/adjust-income", adjust, owner).status, 200);
    fnv = preview()["sections"]["fnv"];
    EXPECT_EQ(money(fnv["summary"]["loading_income"]), "900000.00");
    EXPECT_EQ(money(fnv["summary"]["computed_loading_income"]), "860000.00");
    EXPECT_TRUE(fnv["summary"]["is_adjusted"].get<bool>());
    // The latest of a freight edit and an adjustment wins.
    ASSERT_EQ(line("fnv", t1, {{"freight", 450000}}, admin).status, 200);
    EXPECT_EQ(money(preview()["sections"]["fnv"]["summary"]["loading_income"]), "810000.00");

    ASSERT_EQ(finalize("fnv", owner).status, 200);
    EXPECT_EQ(line("fnv", t1, {{"freight", 1}}, admin).status, 409);
    EXPECT_EQ(send("POST", "/reports/income/adjust-income", adjust, owner).status, 409);

    auto file = send("GET", "/reports/income/11/export?year=2026", nullptr, owner);
    ASSERT_EQ(file.status, 200);
    EXPECT_NE(file.body.find("F&V \u2014 Brewery,810000.00,270,1100,297000.00,10000.00,513000.00,"
                             "36.67,Finalized"),
              std::string::npos)
        << file.body;
}

TEST_P(IncomeApiTest, FinalizedSectionLocksItsTripsMoney) {
    ASSERT_EQ(finalize("fnv", owner).status, 200);
    json changed = trip("2026-03-10", "SH-1", hino, "187.5", "160", 600);
    const std::string path = "/trips/" + std::to_string(t1);

    // What does not move posted income stays open to everyone.
    json notes = trip("2026-03-10", "SH-1", hino, "187.5", "150", 600);
    notes["customer"] = "Spar Ikeja";
    EXPECT_EQ(send("PUT", path, notes, admin).status, 200);
    EXPECT_EQ(send("PUT", path + "/cod-status", {{"cod_status", "confirmed"}}, admin).status, 200);

    // Money inputs are refused for an admin, named by week and section...
    auto refused = send("PUT", path, changed, admin);
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.json()["message"],
              "Week 11, 2026 income (F&V \u2014 Brewery) is finalized; ask a superadmin to reopen "
              "it");
    EXPECT_EQ(send("POST", "/trips", trip("2026-03-12", "SH-5", hino, "10", "5", 0), admin).status,
              409);
    // ... and reopen the section for the superadmin, its voucher reversed.
    ASSERT_EQ(send("PUT", path, changed, owner).status, 200);
    EXPECT_FALSE(preview()["sections"]["fnv"]["is_finalized"].get<bool>());
    EXPECT_EQ(incomeVouchers(), (std::vector<std::string>{"SaV-0002 810000.00 reversal",
                                                          "SaV-0001 810000.00 reversed"}));
    EXPECT_EQ(freightIncome("4001"), "0.00");

    // Finalized again, then re-finalized: one live voucher each time.
    ASSERT_EQ(finalize("fnv", owner).status, 200);
    ASSERT_EQ(finalize("fnv", owner, json::array({{{"trip_id", t4}, {"freight", 400000}}})).status,
              200);
    const auto vouchers = incomeVouchers();
    EXPECT_EQ(std::count_if(vouchers.begin(), vouchers.end(),
                            [](const std::string& v) { return v.ends_with(" live"); }),
              1);
    EXPECT_EQ(freightIncome("4001"), "850000.00");
    // A user's delete of the automatic voucher leaves the section finalized without one; a
    // re-finalize posts afresh.
    const json list = data("/accounting/vouchers?per_page=100", owner)["data"];
    const long long live = list[0]["id"].get<long long>();
    // A document's voucher is corrected through its document: an admin may not delete it, and
    // the superadmin only with a reason the trail keeps.
    const std::string livePath = "/accounting/vouchers/" + std::to_string(live);
    auto kept = send("DELETE", livePath, nullptr, admin);
    EXPECT_EQ(kept.status, 409);
    EXPECT_NE(kept.json()["message"].get<std::string>().find("through its document"),
              std::string::npos);
    EXPECT_EQ(send("DELETE", livePath, nullptr, owner).status, 422);
    ASSERT_EQ(send("DELETE", "/accounting/vouchers/" + std::to_string(live) + "?reason=correction",
                   nullptr, owner)
                  .status,
              200);
    EXPECT_EQ(freightIncome("4001"), "0.00");
    EXPECT_TRUE(preview()["sections"]["fnv"]["is_finalized"].get<bool>());
    ASSERT_EQ(finalize("fnv", owner).status, 200);
    EXPECT_EQ(freightIncome("4001"), "850000.00");

    // With the books locked past the week, the automatic postings are refused too: a money
    // change that would reopen the section, even the superadmin's, and a re-finalize.
    ASSERT_EQ(send("PUT", "/accounting/lock", {{"locked_until", "2026-03-31"}}, owner).status, 200);
    auto locked = send("PUT", path, notes, owner);
    EXPECT_EQ(locked.status, 409) << locked.body;
    EXPECT_NE(locked.json()["message"].get<std::string>().find("2026-03-31"), std::string::npos);
    EXPECT_EQ(finalize("fnv", owner).status, 409);
    EXPECT_EQ(freightIncome("4001"), "850000.00");
}

TEST_P(IncomeApiTest, TrackingWeekSumsTheTrackedTrips) {
    const std::string path = "/trips/" + std::to_string(t1) + "/tracking";
    ASSERT_EQ(send("PUT", path,
                   {{"departure_time_1st_leg", "2026-03-10T07:00:00Z"},
                    {"arrival_time_1st_leg", "2026-03-10T09:30:00Z"}},
                   owner)
                  .status,
              200);
    ASSERT_EQ(
        send("PUT", "/trips/" + std::to_string(t4) + "/status", {{"status", "delivered"}}, owner)
            .status,
        200);
    const json weeks = data("/reports/tracking", owner);
    ASSERT_GE(weeks.size(), 2U);
    EXPECT_EQ(weeks[0]["label"], "Week 12, 2026");  // the current week leads, trips or not
    EXPECT_EQ(weeks[1]["label"], "Week 11, 2026");
    EXPECT_EQ(weeks[1]["start_date"], "2026-03-09");

    const json week = data("/reports/tracking/11?year=2026", owner);
    EXPECT_EQ(week["summary"]["total_trips"], 3);
    EXPECT_EQ(week["summary"]["completed_trips"], 1);
    EXPECT_EQ(money(week["summary"]["total_distance_km"]), "1075.00");  // 375 + 300 + 400
    EXPECT_EQ(money(week["summary"]["total_fuel_liters"]), "360.00");
    EXPECT_EQ(money(week["summary"]["total_time_hours"]), "2.50");
    const json& days = week["chart_data"]["daily_distance"];
    ASSERT_EQ(days.size(), 7U);
    EXPECT_EQ(days.begin().key(), "2026-03-09");
    EXPECT_EQ(money(days["2026-03-09"]), "0.00");
    EXPECT_EQ(money(days["2026-03-10"]), "375.00");
    EXPECT_EQ(week["trips"][0]["truck"]["plate_number"], "HIN-100-AA");
    // Without a year, a week not after the current one is this year's.
    EXPECT_EQ(data("/reports/tracking/11", owner)["year"], 2026);
    auto file = send("GET", "/reports/tracking/11/export?year=2026", nullptr, owner);
    ASSERT_EQ(file.status, 200);
    EXPECT_EQ(file.body.substr(0, file.body.find("\r\n")),
              "Date,Trip ID,Truck,Driver,Customer,Location,KM,Loaded At,Dep 1st Leg,Arr 1st Leg,"
              "Dep 2nd Leg,Arr 2nd Leg,Time 1st Leg (h),Time 2nd Leg (h),Total Time (h),Status,"
              "Fuel (L)");
}

// Whatever is done to a few weeks of trips and their income sections, the books balance and
// every finalized section has exactly one live sales voucher, equal to its loading income (none
// once a user deleted it, until it is finalized again), and an open section none.
TEST_P(IncomeApiTest, AnySequenceKeepsOneLiveVoucherPerFinalizedSection) {
    std::mt19937 random(20260311);
    std::vector<long long> trips = {t1, t4, k1};
    std::map<std::string, bool> voucherDeleted;  // by section title
    const char* days[] = {"2026-03-02", "2026-03-05", "2026-03-10", "2026-03-12", "2026-03-14"};
    int shipment = 100;
    for (int step = 0; step < 40; ++step) {
        const int week = 10 + int(random() % 2);
        const std::string w = std::to_string(week);
        const json previewed = data("/reports/income/preview?week=" + w + "&year=2026", owner);
        std::vector<std::string> keys;
        for (auto it = previewed["sections"].begin(); it != previewed["sections"].end(); ++it) {
            keys.push_back(it.key());
        }
        const std::string key = keys.empty() ? "fnv" : keys[random() % keys.size()];
        json body = {{"week", week}, {"year", 2026}, {"section", key}};
        const auto choice = random() % 6;
        switch (choice) {
            case 0: {  // a new trip, by the superadmin or an admin
                const std::string day = days[random() % 5];
                const long long truck = random() % 2 ? hino : man;
                auto made = send("POST", "/trips",
                                 trip(day.c_str(), ("SH-P" + std::to_string(shipment++)).c_str(),
                                      truck, "120", "80", 100),
                                 random() % 2 ? owner : admin);
                ASSERT_TRUE(made.status == 201 || made.status == 409) << made.body;
                if (made.status == 201) {
                    trips.push_back(made.json()["data"]["id"].get<long long>());
                }
                break;
            }
            case 1: {  // a money change of a trip
                const long long id = trips[random() % trips.size()];
                json stored = data("/trips/" + std::to_string(id), owner);
                json change = trip(stored["date"].get<std::string>().c_str(),
                                   stored["waybill_number"].get<std::string>().c_str(),
                                   stored["truck_id"].get<long long>(), "120",
                                   std::to_string(60 + random() % 60).c_str(), 100);
                auto changed = send("PUT", "/trips/" + std::to_string(id), change,
                                    random() % 2 ? owner : admin);
                ASSERT_TRUE(changed.status == 200 || changed.status == 409) << changed.body;
                break;
            }
            case 2: {  // a freight edit of an open section's line
                if (!previewed["sections"].contains(key) ||
                    previewed["sections"][key]["lines"].empty()) {
                    break;
                }
                const json& lines = previewed["sections"][key]["lines"];
                body["trip_id"] = lines[random() % lines.size()]["trip_id"];
                body["freight"] = 100000 + int(random() % 400000);
                auto edited = send("PATCH", "/reports/income/line", body, admin);
                ASSERT_TRUE(edited.status == 200 || edited.status == 409) << edited.body;
                break;
            }
            case 3:
            case 4: {  // finalize, or finalize again, with every line priced
                json items = json::array();
                if (previewed["sections"].contains(key)) {
                    for (const auto& l : previewed["sections"][key]["lines"]) {
                        items.push_back({{"trip_id", l["trip_id"]}, {"freight", 200000}});
                    }
                }
                body["line_items"] = items;
                auto done = send("POST", "/reports/income/finalize", body, owner);
                ASSERT_TRUE(done.status == 200 || done.status == 422) << done.body;
                if (done.status == 200) {
                    voucherDeleted[previewed["sections"][key]["label"].get<std::string>() + "/" +
                                   w] = false;
                }
                break;
            }
            default: {  // a user deletes a live automatic voucher
                const json vouchers = data("/accounting/vouchers?per_page=100", owner);
                for (const auto& v : vouchers["data"]) {
                    if (v["source"].is_object() && v["source"]["kind"] == "income_section" &&
                        v["reverses"].is_null() && v["reversed_by"].is_null()) {
                        ASSERT_EQ(
                            send("DELETE",
                                 "/accounting/vouchers/" + v["id"].dump() + "?reason=correction",
                                 nullptr, owner)
                                .status,
                            200);
                        const std::string label = v["source"]["label"].get<std::string>();
                        const std::string section = label.substr(label.find(" \u2014 ") + 5);
                        const std::string weekNo = label.substr(5, label.find(',') - 5);
                        voucherDeleted[section + "/" + weekNo] = true;
                        break;
                    }
                }
            }
        }

        // The invariants, after every step.
        const json tb = data("/accounting/trial-balance?from=2026-01-01&to=2026-12-31", owner);
        ASSERT_TRUE(tb["totals"]["balanced"].get<bool>()) << "step " << step;
        std::map<std::string, std::vector<long long>> live;  // title -> live amounts in kobo
        const json vouchers = data("/accounting/vouchers?per_page=100", owner);
        for (const auto& v : vouchers["data"]) {
            if (v["source"].is_object() && v["source"]["kind"] == "income_section" &&
                v["reverses"].is_null() && v["reversed_by"].is_null()) {
                live[v["source"]["label"].get<std::string>()].push_back(
                    std::llround(v["total_debit"].get<double>() * 100));
            }
        }
        for (const int wk : {10, 11}) {
            const json p =
                data("/reports/income/preview?week=" + std::to_string(wk) + "&year=2026", owner);
            for (auto it = p["sections"].begin(); it != p["sections"].end(); ++it) {
                const std::string label = it.value()["label"].get<std::string>();
                const std::string title = "Week " + std::to_string(wk) + ", 2026 \u2014 " + label;
                const auto& found = live[title];
                SCOPED_TRACE("step " + std::to_string(step) + " " + title);
                const long long income =
                    std::llround(it.value()["summary"]["loading_income"].get<double>() * 100);
                if (!it.value()["is_finalized"].get<bool>() ||
                    voucherDeleted[label + "/" + std::to_string(wk)] || income == 0) {
                    EXPECT_TRUE(found.empty());
                } else {
                    ASSERT_EQ(found.size(), 1U);
                    EXPECT_EQ(found[0], income);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, IncomeApiTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::reports_api
