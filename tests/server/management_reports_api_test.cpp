// The weekly management reports over HTTP: the P&L preview of a fixture week (income sections of
// both fleets, a Sino truck, breakages, a saved retirement), its saved report, finalize with
// JV-0012 and its correction (JV-0017/JV-0018), the monthly Thursday rule; the retirement with
// JV-0011, its balance brought forward across a gap and its refusals; the budget, which never
// posts; and the books after a retirement and a P&L of one week.
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "tests/server/support/week_office.h"

namespace fleet::test::management_reports_api {
namespace {

using nlohmann::json;

// Seven tests share this fixture. It adds its own trucks and trips to the office that WeekOffice
// provides, builds request bodies with fixed figures, and turns posted vouchers into short strings
// that can be compared as lists. The expected totals are worked out by hand from those default
// figures, so changing one amount in retirement() or pnl() shifts assertions in several tests at
// once.
class ManagementReportsTest : public WeekOffice {
protected:
    // Trips refer to these ids, so the trucks have to exist first. Two go to F&V and one to KT,
    // which gives both sections something to report. The Sino truck sits in the F&V fleet, yet its
    // diesel is expected under new_sino_fuel rather than brewery_fuel.
    void arrangeTrucks() override {
        hino = truck("HIN-100-AA", "Hino", fnv);
        sino = truck("SIN-200-BB", "Sino Howo", fnv);
        man = truck("MAN-300-CC", "MAN", kt);
    }
    // All four dates fall in ISO week 11 of 2026, Monday 9 to Sunday 15 March. That gives three
    // F&V trips and one KT trip, the counts that the retirement and budget previews are checked
    // against. Moving a date out of the week would change those counts and the diesel values.
    void arrangeTrips() override {
        // The id of this trip is kept because the breakage of the preview test is recorded on it.
        // It is a Hino trip, so the breakage belongs to F&V and leaves KT at zero.
        t1 = created("/trips", trip("2026-03-10", "SH-1", hino, "187.5", "150"), owner);
        created("/trips", trip("2026-03-13", "SH-4", hino, "150", "120"), owner);
        created("/trips", trip("2026-03-12", "SH-S1", sino, "100", "50"), owner);
        created("/trips", trip("2026-03-11", "SH-K1", man, "200", "90"), owner);
    }

    // Trips differ just in what the reports group or price by: date, waybill, truck, kilometres
    // and diesel. The rest of the body is constant.
    json trip(const char* date, const char* shipment, long long truckId, const char* km,
              const char* diesel) const {
        return {{"date", date},
                {"waybill_number", shipment},
                {"truck_id", truckId},
                {"driver_id", driver},
                {"products", json::array({{{"product_id", star}, {"quantity", 600}}})},
                {"kilometer", km},
                {"diesel", diesel},
                {"customer", "Shoprite Lekki"},
                {"location", "Lekki"},
                {"loading_location", "Ikeja Brewery"},
                {"capacity", 600},
                {"cod_status", "pending"},
                {"loaded_at", nullptr},
                {"notes", ""},
                {"trip_leg", 2},
                {"no_of_trip", 1}};
    }

    // The retirement of the worked example (week 11), with a ticket and a rescue line.
    json retirement(int week = 11) const {
        // Eleven categories are sent, with zeros where there is nothing to report. Positions
        // matter: index 2 is ticket, 3 is rescue and 7 is fuel, and both this method and the
        // preview test overwrite entries by index. A category inserted near the front would make
        // them replace the wrong one.
        json standard = json::array();
        for (const char* c :
             {"minor_repair", "tripage", "ticket", "rescue", "transloading", "general_expenses",
              "fine_and_charges", "fuel", "other_expenses", "loading_target", "extra_budget"}) {
            standard.push_back({{"category", c}, {"kt_amount", 0}, {"fnv_amount", 0}});
        }
        standard[7] = {{"category", "fuel"}, {"kt_amount", 100000}, {"fnv_amount", 80000}};
        // The costs come to 120,000 + 30,000 + 100,000 + 80,000 = 330,000, so the closing balance
        // is 500,000 + 20,000 - 330,000 = 190,000. The spaces around the gearbox name are
        // deliberate: the saved report is expected to hold it trimmed.
        return {{"week", week},
                {"year", 2026},
                {"fund_release", 500000},
                {"bal_bf", 20000},
                {"major_costs",
                 json::array(
                     {{{"name", " Gearbox repair "}, {"kt_amount", 120000}, {"fnv_amount", 0}}})},
                {"minor_costs",
                 json::array({{{"name", "Brake pads"}, {"kt_amount", 0}, {"fnv_amount", 30000}}})},
                {"standard_lines", standard}};
    }

    // The P&L statement of the worked example (week 11, F&V).
    static json pnl(int week = 11, int lease = 15000) {
        // The diesel line of 150,000 is the brewery fuel of 100,000 plus the yard diesel of
        // 50,000, with no Sino fuel. Tripage and breakages are given as figures but not as lines,
        // which lets the save test check that the server adds those lines itself. The lease is a
        // parameter so that a correction can change one figure and leave the rest alone.
        return {{"week", week},
                {"year", 2026},
                {"section", "fnv"},
                {"loading_income", 400000},
                {"brewery_fuel", 100000},
                {"yard_diesel", 50000},
                {"new_sino_fuel", 0},
                {"tripage", 20000},
                {"breakages", 10000},
                {"md_ed_salary", 25000},
                {"lease_rental", lease},
                {"lines", json::array({{{"category", "diesel"},
                                        {"label", "Diesel"},
                                        {"amount", 150000},
                                        {"is_auto", true},
                                        {"sort_order", 1}},
                                       {{"category", "ticket"},
                                        {"label", "Ticket"},
                                        {"amount", 5000},
                                        {"is_auto", true},
                                        {"sort_order", 3}}})},
                {"repair_lines", json::array({{{"repair_category_name_id", nullptr},
                                               {"label", "Brake overhaul"},
                                               {"amount", 30000},
                                               {"sort_order", 1}}})}};
    }

    // "JV-0001 180000.00 live" for each voucher of the source kind, newest first.
    std::vector<std::string> vouchers(const std::string& kind) {
        std::vector<std::string> out;
        // One page of 100 is read, so a test that creates more vouchers than that would no longer
        // see the oldest.
        const json all = data("/accounting/vouchers?per_page=100", owner);
        for (const auto& v : all["data"]) {
            // The object check comes first because looking up a key in a null source would throw,
            // which would end the test on a voucher that has no source document.
            if (v["source"].is_object() && v["source"]["kind"] == kind) {
                // The order of the two conditions decides the label: a voucher that reverses
                // another is a "reversal" whatever its own reversed_by holds, and the remaining
                // ones are split by whether something reversed them.
                out.push_back(v["voucher_number"].get<std::string>() + " " +
                              money(v["total_debit"]) + " " +
                              (!v["reverses"].is_null()     ? "reversal"
                               : v["reversed_by"].is_null() ? "live"
                                                            : "reversed"));
            }
        }
        return out;
    }
    // "5202 Dr 100000.00" per line of the newest voucher of the kind.
    std::vector<std::string> newestLines(const std::string& kind) {
        // The list comes newest first, so the first match is the one wanted and the loop returns
        // from inside. With no match the result is an empty list, which makes the caller's
        // comparison fail with a readable difference.
        const json all = data("/accounting/vouchers?per_page=100", owner);
        for (const auto& v : all["data"]) {
            if (v["source"].is_object() && v["source"]["kind"] == kind) {
                std::vector<std::string> out;
                const json voucher = data("/accounting/vouchers/" + v["id"].dump(), owner);
                for (const auto& l : voucher["lines"]) {
                    // A line is taken to carry one side. A debit that formats as 0.00 means the
                    // amount is on the credit side, and that amount is printed instead.
                    const bool debit = money(l["debit_amount"]) != "0.00";
                    out.push_back(l["ledger_account"]["code"].get<std::string>() +
                                  (debit ? " Dr " : " Cr ") +
                                  money(debit ? l["debit_amount"] : l["credit_amount"]));
                }
                return out;
            }
        }
        return {};
    }
    bool balanced() {
        // The range spans all of 2026, so a voucher counts whichever month of that year it is
        // dated in.
        return data("/accounting/trial-balance?from=2026-01-01&to=2026-12-31",
                    owner)["totals"]["balanced"]
            .get<bool>();
    }

    long long hino = 0, sino = 0, man = 0, t1 = 0;
};

TEST_P(ManagementReportsTest, PnlPreviewRestatesTheWeek) {
    const json breakage = send("PUT", "/breakages/weekly/" + std::to_string(t1),
                               {{"product_id", star},
                                {"customer_reject", 3},
                                {"full_bottle_return", 20},
                                {"allowance", 1},
                                {"crates_shortage", 2},
                                {"empties_bottle_shortage", 10},
                                {"driver_debt_payment", 500}},
                               owner)
                              .json();
    // The value is read from the response instead of being written out here. It must not be zero,
    // or the later comparison with the preview would also hold if breakages were ignored.
    const std::string breakages = money(breakage["data"]["total_value"]);
    ASSERT_NE(breakages, "0.00") << breakage.dump();
    json body = retirement();
    // The ticket is given to F&V alone and the rescue to KT alone, so each should appear in one
    // statement and be absent from the other.
    body["standard_lines"][2] = {{"category", "ticket"}, {"kt_amount", 0}, {"fnv_amount", 5000}};
    body["standard_lines"][3] = {{"category", "rescue"}, {"kt_amount", 7000}, {"fnv_amount", 0}};
    ASSERT_EQ(send("POST", "/reports/retirement", body, admin).status, 200);

    const json income = data("/reports/income/preview?week=11&year=2026", owner);
    const json& fnvSummary = income["sections"]["fnv"]["summary"];
    // F&V: Hino 270 L and the Sino truck's 50 L at 1,100.
    EXPECT_EQ(money(fnvSummary["diesel_value"]), "352000.00");
    const json fnv = data("/reports/pnl/preview?week=11&year=2026&section=fnv", owner);
    EXPECT_EQ(fnv["period"]["start"], "2026-03-09");
    EXPECT_EQ(money(fnv["loading_income"]), money(fnvSummary["loading_income"]));
    // The Hino's 150 + 120 = 270 L at 1,100 make 297,000, and the Sino truck's 50 L make 55,000.
    // Together they are the 352,000 of the income section, split here without counting any litre
    // twice.
    EXPECT_EQ(money(fnv["brewery_fuel"]), "297000.00");
    EXPECT_EQ(money(fnv["yard_diesel"]), "0.00");
    EXPECT_EQ(money(fnv["new_sino_fuel"]), "55000.00");
    EXPECT_EQ(money(fnv["tripage"]), money(fnvSummary["tripage"]));
    EXPECT_EQ(money(fnv["breakages"]), breakages);
    // The brake pads of the retirement arrive as an ordinary minor_cost line below. A saved
    // retirement does not fill the repair lines.
    EXPECT_TRUE(fnv["repair_lines"].empty());
    std::vector<std::string> lines;
    for (const auto& l : fnv["lines"]) {
        lines.push_back(l["category"].get<std::string>() + " " + l["label"].get<std::string>() +
                        " " + money(l["amount"]) + " " + l["sort_order"].dump());
    }
    // Costs that are zero for the fleet are left out and the numbering closes up, so the minor
    // cost takes 4. Rescue and gearbox repair are missing because they have KT amounts alone.
    // Breakages stay last with a fixed 100, and the retirement's 80,000 of fuel has no line of its
    // own beside the diesel.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "diesel Diesel 352000.00 1",
                         "tripage Tripage " + money(fnvSummary["tripage"]) + " 2",
                         "ticket Ticket 5000.00 3", "minor_cost Brake pads 30000.00 4",
                         "breakages Breakages " + breakages + " 100"}));

    // KT: the three diesel figures add up to its income section's diesel value exactly.
    const json kt = data("/reports/pnl/preview?week=11&year=2026&section=kt", owner);
    const json& ktSummary = income["sections"]["kt"]["summary"];
    // Both sides are rounded to whole hundredths before comparing, since a sum of three doubles
    // can differ from a single one in its last bits.
    EXPECT_EQ(std::llround((kt["brewery_fuel"].get<double>() + kt["yard_diesel"].get<double>() +
                            kt["new_sino_fuel"].get<double>()) *
                           100),
              std::llround(ktSummary["diesel_value"].get<double>() * 100));
    EXPECT_EQ(money(kt["breakages"]), "0.00");
    // The same positions that hold ticket and brake pads for F&V hold rescue and gearbox repair
    // for KT, because each statement drops the other fleet's costs before numbering.
    ASSERT_EQ(kt["lines"].size(), 5U) << kt.dump();
    EXPECT_EQ(kt["lines"][2]["label"], "Rescue");
    EXPECT_EQ(kt["lines"][3]["label"], "Gearbox repair");

    // Sino is a figure within a section, not a section itself, so asking for it is a validation
    // error and not an empty statement.
    EXPECT_EQ(
        send("GET", "/reports/pnl/preview?week=11&year=2026&section=sino", nullptr, owner).status,
        422);
}

TEST_P(ManagementReportsTest, PnlSaveFinalizeAndCorrection) {
    // Nothing saved: 200 with no report.
    const auto none = send("GET", "/reports/pnl/11?year=2026&section=fnv", nullptr, owner);
    ASSERT_EQ(none.status, 200);
    EXPECT_TRUE(none.json()["data"].is_null());
    EXPECT_EQ(none.json()["message"], "No P&L report saved for week 11, 2026 (F&V)");

    // A label of nothing but spaces counts as missing.
    json blank = pnl();
    blank["repair_lines"][0]["label"] = "  ";
    EXPECT_EQ(send("POST", "/reports/pnl", blank, admin).status, 422);
    ASSERT_EQ(send("POST", "/reports/pnl", pnl(), admin).status, 200);
    json saved = data("/reports/pnl/11?year=2026&section=fnv", owner);
    EXPECT_EQ(saved["status"], "draft");
    // Total expenses are diesel 150,000 + tripage 20,000 + ticket 5,000 + breakages 10,000 +
    // repair 30,000 = 215,000. MD/ED salary and lease are not in that total and come off
    // afterwards: 400,000 - 215,000 - 25,000 - 15,000 = 145,000.
    EXPECT_EQ(money(saved["total_expenses"]), "215000.00");
    EXPECT_EQ(money(saved["net_profit_loss"]), "145000.00");
    ASSERT_EQ(saved["lines"].size(), 4U);  // the fixed lines rebuilt from the figures
    // The request held diesel and ticket. Tripage was slotted in between them from its figure, and
    // breakages were put at the end with sort order 100.
    EXPECT_EQ(saved["lines"][1]["category"], "tripage");
    EXPECT_EQ(money(saved["lines"][1]["amount"]), "20000.00");
    EXPECT_EQ(saved["lines"][3]["sort_order"], 100);
    // The typed repair became a suggestion.
    const json suggestions = data("/reports/pnl/repair-categories?q=brake", owner);
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions[0]["name"], "Brake overhaul");
    EXPECT_EQ(saved["repair_lines"][0]["repair_category_name_id"], suggestions[0]["id"]);
    // Removing a saved line is the superadmin's; adding one is everyone's.
    json fewer = pnl();
    fewer["repair_lines"] = json::array();
    EXPECT_EQ(send("POST", "/reports/pnl", fewer, admin).status, 403);
    // The added rescue line brings the number of lines sent back to three, the same as in the
    // saved request, yet the save is still refused: an addition does not make up for the repair
    // line that went missing.
    fewer["lines"].push_back({{"category", "rescue"}, {"label", "Rescue"}, {"amount", 0}});
    EXPECT_EQ(send("POST", "/reports/pnl", fewer, admin).status, 403);

    // Finalize: the superadmin's; a missing mapping refuses and changes nothing.
    EXPECT_EQ(send("POST", "/reports/pnl/finalize", pnl(), admin).status, 403);
    // Emptying one mapping leaves the lease with no account to post to, while the other figures
    // could still be posted. It shows that finalizing is all or nothing and does not write a
    // partial voucher.
    sql() << "UPDATE ledger_mappings SET ledger_account_id = NULL WHERE mapping_key ="
             " 'pnl.lease_rental'";
    const auto refused = send("POST", "/reports/pnl/finalize", pnl(), owner);
    EXPECT_EQ(refused.status, 422);
    EXPECT_NE(refused.body.find("Cannot post this P&L report: ledger mapping pnl.lease_rental"),
              std::string::npos)
        << refused.body;
    EXPECT_EQ(data("/reports/pnl/11?year=2026&section=fnv", owner)["status"], "draft");
    // The refused attempt used up no number either, since the first successful finalize below gets
    // JV-0001.
    EXPECT_TRUE(vouchers("pnl_report").empty());
    // The mapping has to be back before the next finalize, and 5802 is the account the voucher
    // lines below expect for the lease.
    sql() << "UPDATE ledger_mappings SET ledger_account_id = (SELECT id FROM ledger_accounts"
             " WHERE code = '5802') WHERE mapping_key = 'pnl.lease_rental'";

    ASSERT_EQ(send("POST", "/reports/pnl/finalize", pnl(), owner).status, 200);
    EXPECT_EQ(vouchers("pnl_report"), (std::vector<std::string>{"JV-0001 180000.00 live"}));
    // Brewery fuel, the repair and breakages each have their own credit, while salary and lease
    // share one of 25,000 + 15,000 = 40,000. The debits come to 180,000. Yard diesel, tripage and
    // the ticket count in the statement but are not posted by this voucher.
    EXPECT_EQ(
        newestLines("pnl_report"),
        (std::vector<std::string>{"5202 Dr 100000.00", "1201 Cr 100000.00", "5401 Dr 30000.00",
                                  "2101 Cr 30000.00", "5601 Dr 10000.00", "2401 Cr 10000.00",
                                  "5801 Dr 25000.00", "5802 Dr 15000.00", "2501 Cr 40000.00"}));
    saved = data("/reports/pnl/11?year=2026&section=fnv", owner);
    EXPECT_EQ(saved["status"], "finalized");
    EXPECT_EQ(saved["finalizer"]["name"], "Office Owner");
    EXPECT_FALSE(saved["finalized_at"].is_null());
    // A plain save is refused once the week is finalized, even with unchanged figures. A
    // correction has to go through finalize.
    const auto locked = send("POST", "/reports/pnl", pnl(), admin);
    EXPECT_EQ(locked.status, 409);
    EXPECT_EQ(locked.json()["message"], "Week 11, 2026 P&L (F&V) is finalized");

    // The correction: lease 18,000 reverses the voucher and posts the new figures.
    ASSERT_EQ(send("POST", "/reports/pnl/finalize", pnl(11, 18000), owner).status, 200);
    EXPECT_EQ(vouchers("pnl_report"),
              (std::vector<std::string>{"JV-0003 183000.00 live", "JV-0002 180000.00 reversal",
                                        "JV-0001 180000.00 reversed"}));
    EXPECT_EQ(money(data("/reports/pnl/11?year=2026&section=fnv", owner)["lease_rental"]),
              "18000.00");
    EXPECT_TRUE(balanced());

    const auto weeks = data("/reports/pnl", owner);
    // The list has one row per week with a status for each fleet. KT has no report for this week,
    // so its status is null and not "draft".
    ASSERT_EQ(weeks.size(), 1U);
    EXPECT_EQ(weeks[0]["fnv_status"], "finalized");
    EXPECT_TRUE(weeks[0]["kt_status"].is_null());
    const auto file = send("GET", "/reports/pnl/11/export?year=2026&section=fnv", nullptr, owner);
    ASSERT_EQ(file.status, 200);
    // The extra 3,000 of lease takes the earlier profit of 145,000 down to 142,000, so the export
    // shows the corrected figures.
    EXPECT_NE(file.body.find("Net Profit / (Loss),142000.00"), std::string::npos) << file.body;
}

TEST_P(ManagementReportsTest, MonthlyPnlTakesTheWeeksWhoseThursdayIsInTheMonth) {
    // Week 9 (23 Feb – 1 Mar) and week 14 (30 Mar – 5 Apr) touch March but belong elsewhere.
    for (const int week : {9, 10, 11, 14}) {
        // The Thursdays are 26 February for week 9, 5 March for week 10, 12 March for week 11 and
        // 2 April for week 14. March therefore gets weeks 10 and 11.
        ASSERT_EQ(send("POST", "/reports/pnl", pnl(week), admin).status, 200);
    }
    // A KT report in one of the March weeks guards the section filter: if it leaked in, the F&V
    // loading income below would be 1,200,000 instead of 800,000.
    json kt = pnl(11);
    kt["section"] = "kt";
    ASSERT_EQ(send("POST", "/reports/pnl", kt, admin).status, 200);
    // One March week is finalized and the other stays a draft, which shows that the month counts
    // both.
    ASSERT_EQ(send("POST", "/reports/pnl/finalize", pnl(10), owner).status, 200);
    const json march = data("/reports/pnl/monthly?month=3&year=2026&section=fnv", owner);
    ASSERT_EQ(march["weeks"].size(), 2U) << march.dump();
    EXPECT_EQ(march["weeks"][0]["week"], 10);
    EXPECT_EQ(march["weeks"][0]["status"], "finalized");
    EXPECT_EQ(march["weeks"][1]["week"], 11);
    EXPECT_EQ(money(march["totals"]["loading_income"]), "800000.00");
    // Two weeks of 145,000 each.
    EXPECT_EQ(money(march["totals"]["net_profit_loss"]), "290000.00");
    EXPECT_EQ(data("/reports/pnl/monthly?month=4&year=2026&section=fnv", owner)["weeks"][0]["week"],
              14);
    EXPECT_EQ(data("/reports/pnl/monthly?month=2&year=2026&section=fnv", owner)["weeks"][0]["week"],
              9);
    EXPECT_EQ(
        send("GET", "/reports/pnl/monthly?month=13&year=2026&section=fnv", nullptr, owner).status,
        422);
}

TEST_P(ManagementReportsTest, RetirementPostsJv0011AndCarriesItsBalance) {
    EXPECT_EQ(
        send("POST", "/reports/retirement/finalize", {{"week", 11}, {"year", 2026}}, owner).status,
        422);  // nothing saved
    // The brake pads already carry 30,000 for F&V, so even 1 for KT is refused. A minor cost
    // belongs to one fleet, unlike a standard line such as fuel, which carries both amounts.
    json both = retirement();
    both["minor_costs"][0]["kt_amount"] = 1;
    EXPECT_EQ(send("POST", "/reports/retirement", both, admin).status, 422);

    // Week 8 saved, weeks 9 and 10 not: week 11 brings forward week 8's closing balance.
    json early = retirement(8);
    early["fund_release"] = 400000;  // 400,000 + 20,000 − 330,000 = 90,000
    ASSERT_EQ(send("POST", "/reports/retirement", early, admin).status, 200);
    EXPECT_EQ(money(data("/reports/retirement/preview?week=11&year=2026", owner)["bal_bf"]),
              "90000.00");
    // This body brings its own balance of 20,000 and the report keeps it, hence a closing balance
    // of 190,000. The 90,000 from week 8 is what the preview offers, not something forced on the
    // saved report.
    ASSERT_EQ(send("POST", "/reports/retirement", retirement(), admin).status, 200);
    json preview = data("/reports/retirement/preview?week=11&year=2026", owner);
    EXPECT_EQ(preview["trip_counts"]["kt"], 1);
    EXPECT_EQ(preview["trip_counts"]["fnv"], 3);
    const json& report = preview["existing_report"];
    EXPECT_EQ(report["status"], "draft");
    EXPECT_EQ(money(report["totals"]["grand_total"]), "330000.00");
    EXPECT_EQ(money(report["totals"]["closing_balance"]), "190000.00");
    ASSERT_EQ(report["lines"].size(), 13U);  // two costs and the eleven standard lines
    // The name was sent with a space on either side and is stored trimmed.
    EXPECT_EQ(report["lines"][0]["name"], "Gearbox repair");
    // Week 11 is still a draft here, so a saved report is enough to carry its balance into the
    // next week.
    EXPECT_EQ(money(data("/reports/retirement/preview?week=12&year=2026", owner)["bal_bf"]),
              "190000.00");
    // The search ignores case. The two uses are the saves of week 8 and week 11, counted under a
    // single trimmed name.
    const json names = data("/reports/retirement/cost-names?q=GEAR", owner);
    ASSERT_EQ(names.size(), 1U);
    EXPECT_EQ(names[0]["usage_count"], 2);

    EXPECT_EQ(
        send("POST", "/reports/retirement/finalize", {{"week", 11}, {"year", 2026}}, admin).status,
        403);
    // The body names just the week and year, so the amounts posted are those already saved. This
    // differs from the P&L, whose finalize brings its figures along.
    ASSERT_EQ(
        send("POST", "/reports/retirement/finalize", {{"week", 11}, {"year", 2026}}, owner).status,
        200);
    // Major and minor costs go to separate accounts, fuel gets one debit per fleet, and a single
    // credit covers the sum of 330,000. Standard categories with zero amounts leave no lines.
    EXPECT_EQ(
        newestLines("retirement_report"),
        (std::vector<std::string>{"5704 Dr 120000.00", "5705 Dr 30000.00", "5201 Dr 100000.00",
                                  "5201 Dr 80000.00", "1101 Cr 330000.00"}));
    const auto locked = send("POST", "/reports/retirement", retirement(), admin);
    EXPECT_EQ(locked.status, 409);
    EXPECT_EQ(locked.json()["message"], "Week 11, 2026 retirement is finalized");
    preview = data("/reports/retirement/preview?week=11&year=2026", owner);
    EXPECT_EQ(preview["existing_report"]["finalizedByUser"]["name"], "Office Owner");
    // Finalizing again re-posts the stored figures.
    ASSERT_EQ(
        send("POST", "/reports/retirement/finalize", {{"week", 11}, {"year", 2026}}, owner).status,
        200);
    // Unchanged figures are still reversed and posted afresh, so the voucher count grows by two on
    // each repeat.
    EXPECT_EQ(vouchers("retirement_report"),
              (std::vector<std::string>{"JV-0003 330000.00 live", "JV-0002 330000.00 reversal",
                                        "JV-0001 330000.00 reversed"}));
    // Weeks 8 and 11 are listed, latest first. Week 8 is still a draft and has posted nothing,
    // which is why week 11 started at JV-0001.
    const json weeks = data("/reports/retirement", owner);
    ASSERT_EQ(weeks.size(), 2U);
    EXPECT_EQ(weeks[0]["week_number"], 11);
    EXPECT_EQ(weeks[0]["status"], "finalized");
}

TEST_P(ManagementReportsTest, BudgetIsAPlanThatNeverPosts) {
    const json preview = data("/reports/budget/preview?week=11&year=2026", owner);
    EXPECT_EQ(preview["tripage_fnv_trips"], 3);
    EXPECT_EQ(preview["tripage_kt_trips"], 1);
    // Both previews must take tripage from the same trips, so the figures are compared with each
    // other and not with a fixed amount.
    EXPECT_EQ(money(preview["tripage_fnv_actual"]),
              money(data("/reports/pnl/preview?week=11&year=2026&section=fnv", owner)["tripage"]));
    // Before the first save the key is absent altogether, not null.
    EXPECT_FALSE(preview.contains("existing_report"));

    const auto unsaved =
        send("POST", "/reports/budget/finalize", {{"week", 11}, {"year", 2026}}, owner);
    EXPECT_EQ(unsaved.status, 422);
    EXPECT_EQ(unsaved.json()["message"], "Save the budget before finalizing it");
    json body = {{"week", 11},
                 {"year", 2026},
                 {"repair_fnv_expected", 200000},
                 {"repair_fnv_actual", 220000},
                 {"repair_kt_expected", 150000},
                 {"repair_kt_actual", 150000},
                 {"tyres_expected", 50000},
                 {"servicing_oil_expected", 30000},
                 {"servicing_parts_expected", 20000},
                 {"miscellaneous_expected", 10000},
                 {"tripage_fnv_expected", 40000},
                 {"tripage_kt_expected", 35000},
                 {"ticket_expected", 5000},
                 {"repair_fnv_trucks", 4},
                 {"repair_kt_trucks", -1},
                 {"extra_items", json::array({{{"name", "Generator"}, {"expected", 1000}}})}};
    EXPECT_EQ(send("POST", "/reports/budget", body, admin).status, 422);  // a negative count
    body["repair_kt_trucks"] = 2;
    ASSERT_EQ(send("POST", "/reports/budget", body, admin).status, 200);
    const json report = data("/reports/budget/preview?week=11&year=2026", owner)["existing_report"];
    // Operations are the repairs of 200,000 + 150,000, tyres 50,000, oil 30,000 and parts 20,000,
    // making 450,000. Miscellaneous 10,000, tripage 40,000 + 35,000 and ticket 5,000 bring it to
    // 540,000, and the extra item of 1,000 counts only in the grand total of 541,000.
    EXPECT_EQ(money(report["totals"]["operations_subtotal"]["expected"]), "450000.00");
    EXPECT_EQ(money(report["totals"]["total_budget_amount"]["expected"]), "540000.00");
    EXPECT_EQ(money(report["totals"]["grand_total"]["expected"]), "541000.00");
    EXPECT_EQ(report["repair_kt_trucks"], 2);
    EXPECT_EQ(report["period_start"], "2026-03-09");
    EXPECT_EQ(data("/reports/budget/extra-item-names?q=gen", owner)[0]["name"], "Generator");
    json without = body;
    // Dropping a saved extra item is refused for the admin, as dropping a saved P&L line is.
    without["extra_items"] = json::array();
    EXPECT_EQ(send("POST", "/reports/budget", without, admin).status, 403);

    const json week = {{"week", 11}, {"year", 2026}};
    EXPECT_EQ(send("POST", "/reports/budget/finalize", week, admin).status, 403);
    ASSERT_EQ(send("POST", "/reports/budget/finalize", week, owner).status, 200);
    // A second finalize is a conflict here, whereas a retirement or P&L accepts one and posts
    // again. There is no voucher to replace, and a finalized budget stays as it is.
    EXPECT_EQ(send("POST", "/reports/budget/finalize", week, owner).status, 409);
    EXPECT_EQ(send("POST", "/reports/budget", body, admin).status, 409);
    EXPECT_TRUE(data("/accounting/vouchers?per_page=100", owner)["data"].empty());
    EXPECT_EQ(data("/reports/budget", owner)[0]["week"], 11);
    const auto file = send("GET", "/reports/budget/11/export?year=2026", nullptr, owner);
    ASSERT_EQ(file.status, 200);
    EXPECT_NE(file.body.find("\r\nGrand Total,541000.00,"), std::string::npos) << file.body;
    // The last column is actual minus expected: nothing has been spent on the generator, so 0 -
    // 1,000 gives -1,000.
    EXPECT_NE(file.body.find("\r\nGenerator,1000.00,0.00,-1000.00\r\n"), std::string::npos)
        << file.body;
}

// One week closed end to end: its retirement, then its P&L, both in the ledgers, the books
// balanced, and no amount in both vouchers.
TEST_P(ManagementReportsTest, RetirementAndPnlOfOneWeekReachTheLedgers) {
    // The order fixes the voucher numbers checked below: the retirement takes JV-0001 and the P&L
    // JV-0002.
    ASSERT_EQ(send("POST", "/reports/retirement", retirement(), admin).status, 200);
    ASSERT_EQ(
        send("POST", "/reports/retirement/finalize", {{"week", 11}, {"year", 2026}}, owner).status,
        200);
    ASSERT_EQ(send("POST", "/reports/pnl", pnl(), admin).status, 200);
    ASSERT_EQ(send("POST", "/reports/pnl/finalize", pnl(), owner).status, 200);
    // Lists a ledger's March entries as "number narration". The statement is addressed by id, so
    // the code is first looked up through the search, and the exact comparison picks the right
    // ledger should the search return others too.
    const auto statement = [&](const char* code) {
        long long id = 0;
        const json ledgers = data(std::string("/accounting/ledgers?search=") + code, owner);
        for (const auto& l : ledgers) {
            if (l["code"] == code) {
                id = l["id"].get<long long>();
            }
        }
        std::vector<std::string> out;
        const json st = data(
            "/accounting/ledger-statement/" + std::to_string(id) + "?from=2026-03-01&to=2026-03-31",
            owner);
        for (const auto& e : st["entries"]) {
            out.push_back(e["voucher_number"].get<std::string>() + " " +
                          e["narration"].get<std::string>());
        }
        return out;
    };
    EXPECT_EQ(statement("1101"), (std::vector<std::string>{"JV-0001 Auto: retirement Wk11 2026"}));
    EXPECT_EQ(statement("1201"),
              (std::vector<std::string>{"JV-0002 Auto: P&L Wk11 2026 \u2014 F&V"}));
    // The fuel the retirement paid for is not the P&L's to post again.
    EXPECT_EQ(statement("5201").size(), 2U);
    EXPECT_TRUE(balanced());
}

// Whatever order income, retirement, P&L, payslip and invoice finalizes, re-finalizes and voucher
// deletions come in, the books balance, every finalized document has exactly one live voucher of
// its figures (none once a user deleted it, until it is finalized again), and no amount is in two
// documents' vouchers: the P&L never touches the cash or the fund's expense ledgers, the
// retirement never the P&L's.
TEST_P(ManagementReportsTest, AnySequenceKeepsOneLiveVoucherPerFinalizedDocument) {
    // The seed is fixed, so each run takes the same steps and a failure can be repeated. Adding,
    // removing or reordering a draw changes all the steps after it, and with them whether the
    // sequence still reaches the kinds counted at the end.
    std::mt19937 random(20260322);
    // What the ledger should show for one finalized document. Amounts are whole hundredths so that
    // they compare exactly, and a negative amount means that the figure is not checked, just that
    // one live voucher exists.
    struct Expected {
        bool deleted = false;
        long long kobo = 0;
    };
    std::map<std::string, Expected> finalized;  // "pnl_report/3"
    const std::set<std::string> pnlLedgers = {"5202", "1201", "5401", "5403", "5404", "2101",
                                              "5601", "2401", "5801", "5802", "2501"};
    for (int step = 0; step < 40; ++step) {
        const int week = 10 + int(random() % 2);
        // Amounts run from 1,000 to 90,000 in whole thousands. Both draws happen before the
        // switch, so they are used up even in steps that ignore them.
        const int amount = 1000 * int(1 + random() % 90);
        switch (random() % 8) {
            case 0: {  // a retirement saved (refused once finalized)
                json body = retirement(week);
                body["minor_costs"][0]["fnv_amount"] = amount;
                const auto saved = send("POST", "/reports/retirement", body, admin);
                ASSERT_TRUE(saved.status == 200 || saved.status == 409) << saved.body;
                break;
            }
            case 1: {  // the retirement finalized, or finalized again
                const auto done = send("POST", "/reports/retirement/finalize",
                                       {{"week", week}, {"year", 2026}}, owner);
                // 422 is accepted because the week may have no saved retirement yet.
                ASSERT_TRUE(done.status == 200 || done.status == 422) << done.body;
                if (done.status == 200) {
                    const json report = data(
                        "/reports/retirement/preview?week=" + std::to_string(week) + "&year=2026",
                        owner)["existing_report"];
                    // The total is read back because its minor cost came from the random amount of
                    // some earlier save. Replacing the whole entry also clears a deletion, as
                    // finalizing again has to bring a live voucher back.
                    finalized["retirement_report/" + report["id"].dump()] = {
                        false, std::llround(report["totals"]["grand_total"].get<double>() * 100)};
                }
                break;
            }
            case 2:
            case 3: {  // a P&L of either fleet finalized, or corrected
                json body = pnl(week, amount);
                body["section"] = random() % 2 ? "fnv" : "kt";
                ASSERT_EQ(send("POST", "/reports/pnl/finalize", body, owner).status, 200);
                const json report =
                    data("/reports/pnl/" + std::to_string(week) +
                             "?year=2026&section=" + body["section"].get<std::string>(),
                         owner);
                // Brewery fuel, the repair, breakages, MD/ED and the lease.
                finalized["pnl_report/" + report["id"].dump()] = {
                    false, (100000LL + 30000 + 10000 + 25000 + amount) * 100};
                break;
            }
            case 4: {  // an income section finalized with every line priced
                const json previewed = data(
                    "/reports/income/preview?week=" + std::to_string(week) + "&year=2026", owner);
                // The trips set up here are all in week 11, so a draw of week 10 may find no F&V
                // section to finalize.
                if (!previewed["sections"].contains("fnv")) {
                    break;
                }
                json items = json::array();
                for (const auto& l : previewed["sections"]["fnv"]["lines"]) {
                    items.push_back({{"trip_id", l["trip_id"]}, {"freight", amount}});
                }
                // The result is not entered in the map. A voucher from this document is still
                // covered by the trial balance and by the check for a single live voucher.
                const auto done = send(
                    "POST", "/reports/income/finalize",
                    {{"week", week}, {"year", 2026}, {"section", "fnv"}, {"line_items", items}},
                    owner);
                ASSERT_EQ(done.status, 200) << done.body;
                break;
            }
            case 6: {  // an invoice, finalized at once
                const auto made =
                    send("POST", "/payroll/invoices",
                         {{"date", "2026-03-12"},
                          {"title", "Tyres"},
                          {"line_items",
                           {{{"quantity", 1}, {"description", "Tyre"}, {"unit_price", amount}}}}},
                         owner);
                ASSERT_EQ(made.status, 201) << made.body;
                const std::string id = made.json()["data"]["id"].dump();
                ASSERT_EQ(
                    send("POST", "/payroll/invoices/" + id + "/finalize", nullptr, owner).status,
                    200);
                finalized["invoice/" + id] = {false, amount * 100LL};
                break;
            }
            case 7: {  // a driver's payslip of a month, finalized at once
                const auto made = send("POST", "/payroll/driver-payslips",
                                       {{"driver_id", driver},
                                        {"year", 2026},
                                        {"month", 1 + int(random() % 12)},
                                        {"basic_salary", amount},
                                        {"tax", 100}},
                                       owner);
                if (made.status != 201) {
                    // Twelve months and one driver make repeated draws likely, so a refusal is an
                    // accepted outcome and nothing is recorded for it.
                    ASSERT_TRUE(made.status == 409 || made.status == 422) << made.body;
                    break;  // that month has its payslip already
                }
                const std::string id = made.json()["data"]["id"].dump();
                ASSERT_EQ(
                    send("POST", "/payroll/driver-payslips/" + id + "/finalize", nullptr, owner)
                        .status,
                    200);
                // Tax and other parts make the voucher total differ from the basic salary, so -1
                // skips the amount check below.
                finalized["driver_payslip/" + id] = {false, -1};  // its gross, whatever it is
                break;
            }
            // Draw 5 lands here. The first match in the newest-first list is deleted: a voucher
            // with a source that neither reverses another nor has been reversed. If there is none,
            // the step changes nothing.
            default: {  // a user deletes a live automatic voucher
                const json all = data("/accounting/vouchers?per_page=100", owner);
                for (const auto& v : all["data"]) {
                    if (v["source"].is_object() && v["reverses"].is_null() &&
                        v["reversed_by"].is_null()) {
                        ASSERT_EQ(
                            send("DELETE",
                                 "/accounting/vouchers/" + v["id"].dump() + "?reason=correction",
                                 nullptr, owner)
                                .status,
                            200);
                        const std::string key =
                            v["source"]["kind"].get<std::string>() + "/" + v["source"]["id"].dump();
                        // The voucher may belong to an income section, which the map does not
                        // hold. Indexing without this check would create an entry for it with an
                        // expected amount of zero.
                        if (finalized.count(key) != 0) {
                            finalized[key].deleted = true;
                        }
                        break;
                    }
                }
            }
        }

        // The invariants are checked after every step, not just at the end, so a failure names the
        // first step that broke them.
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_TRUE(balanced());
        // Each document maps to a list of totals and not to one value, so that a second live
        // voucher shows up instead of overwriting the first.
        std::map<std::string, std::vector<long long>> live;
        const json all = data("/accounting/vouchers?per_page=100", owner);
        for (const auto& v : all["data"]) {
            if (!v["source"].is_object() || !v["reverses"].is_null() ||
                !v["reversed_by"].is_null()) {
                continue;
            }
            const std::string kind = v["source"]["kind"].get<std::string>();
            live[kind + "/" + v["source"]["id"].dump()].push_back(
                std::llround(v["total_debit"].get<double>() * 100));
            if (kind != "pnl_report" && kind != "retirement_report") {
                continue;
            }
            for (const auto& l : v["lines"]) {
                const std::string code = l["ledger_account"]["code"].get<std::string>();
                // The comparison works both ways: a P&L line must be in the set and a retirement
                // line must not. One equality therefore keeps the two documents' ledgers apart.
                EXPECT_EQ(pnlLedgers.count(code) != 0, kind == "pnl_report")
                    << kind << " posts to " << code;
            }
        }
        for (const auto& [key, vouchers] : live) {
            EXPECT_EQ(vouchers.size(), 1U) << key;
        }
        // This runs from the documents to the vouchers, which catches a finalized document whose
        // voucher is missing. The loop above would not notice that, since it sees just the
        // vouchers that exist.
        for (const auto& [key, expected] : finalized) {
            const auto it = live.find(key);
            if (expected.deleted) {
                EXPECT_EQ(it, live.end()) << key;
            } else {
                ASSERT_NE(it, live.end()) << key;
                if (expected.kobo >= 0) {
                    EXPECT_EQ(it->second.front(), expected.kobo) << key;
                }
            }
        }
    }
    // The sequence reached documents of every kind.
    std::set<std::string> kinds;
    for (const auto& [key, expected] : finalized) {
        kinds.insert(key.substr(0, key.find('/')));
    }
    // The four are P&L, retirement, invoice and driver payslip. Without this count, a changed
    // sequence that skipped one of them would still pass.
    EXPECT_EQ(kinds.size(), 4U) << ::testing::PrintToString(kinds);
}

// Each test above runs once for each value that engines() returns, with engineName supplying the
// suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, ManagementReportsTest, ::testing::ValuesIn(engines()),
                         engineName);

}  // namespace
}  // namespace fleet::test::management_reports_api
