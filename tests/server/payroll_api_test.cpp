// Payroll over HTTP: previews from the status history, the trips and the breakage account; the
// one-payslip-per-month rule across classes (also between racing writers); finalize posting the
// payroll journal in the same transaction; invoices and the year's overview.
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/server/support/service_fixture.h"
#include "tests/server/support/trip_body.h"

namespace fleet::test::payroll_api {
namespace {

using nlohmann::json;

// Drives the payroll endpoints of a running service and builds the staff, fleet, trips and
// breakages they read through the same HTTP API. Requests go out as the owner unless a test passes
// another token to send(). Direct SQL is kept for what the tests cannot show or set up through the
// endpoints, such as a disabled ledger or a duplicate row.
class PayrollApiTest : public ServiceTest {
protected:
    // Pins the service's date, so results do not depend on the day the tests run. March 2026, the
    // month most tests pay, is then over, while April is still running.
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-04-20"}; }

    // Signs in on first use and keeps the token for the rest of the test. GoogleTest builds a new
    // fixture object per test, so the token never carries over to the next one.
    const std::string& owner() {
        if (owner_.empty()) {
            owner_ = signInAsOwner();
        }
        return owner_;
    }
    // Returns the raw response, so a test can check refusals by status and body; get() is for
    // reads that are expected to succeed.
    HttpResponse call(const std::string& method, const std::string& path,
                      const json& body = nullptr) {
        return send(method, path, body, owner());
    }
    // For paged lists the result still holds its own "data" array and "total", which is why
    // callers index into it again.
    json get(const std::string& path) { return data(path, owner()); }

    // Amounts come as numbers with two decimals; read back as the office writes them.
    static std::string money(const json& value) {
        // A missing or textual amount comes back as a readable marker, so the comparison fails
        // showing the value received instead of throwing a JSON type error.
        if (!value.is_number()) {
            return "(not a number: " + value.dump() + ")";
        }
        char text[64];
        // Comparing two-decimal text avoids exact comparison of doubles, for example for 3214.29.
        std::snprintf(text, sizeof text, "%.2f", value.get<double>());
        return text;
    }

    // Creates a staff member and returns the id. The salary is in whole naira, and the default
    // employment date lies before 2026, so a person counts as employed for the full month unless a
    // test says otherwise.
    long long person(const std::string& name, const std::string& role, long long baseSalary,
                     const std::string& employed = "2025-01-01") {
        // The counter is static and rises with every person created in the process, so no two
        // share a phone number. The first becomes 08031001001.
        static int phone = 0;
        return created("/staff",
                       {{"name", name},
                        {"phone_number", "0803100" + std::to_string(1000 + ++phone)},
                        {"role", role},
                        {"address", "Ikeja, Lagos"},
                        {"employment_date", employed},
                        {"base_salary", baseSalary}},
                       owner());
    }

    // One truck and the two products whose breakage entries are worth 7,300.00 and 7,800.00.
    struct Fleet {
        long long truck = 0, star = 0, malta = 0;
    };
    // The order matters: the brand needs the model's id and the truck needs the brand's.
    Fleet fleet() {
        Fleet f;
        const long long model = created(
            "/truck-models", {{"name", "F&V"}, {"slug", "fnv"}, {"default_fuel_source", "brewery"}},
            owner());
        const long long brand =
            created("/truck-brands", {{"name", "Hino"}, {"model_id", model}}, owner());
        f.truck = created("/trucks",
                          {{"plate_number", "HIN-100-AA"},
                           {"brand_id", brand},
                           {"year", 2021},
                           {"current_odometer", 1000},
                           {"status", "active"}},
                          owner());
        f.star = created("/products",
                         {{"name", "Star Lager 60cl"},
                          {"quantity_per_crate", 12},
                          {"product_price", 9600},
                          {"crate_price", 1500},
                          {"bottle_price", 60}},
                         owner());
        // Unlike the bottled product, the can has no crate or bottle price, so the breakage
        // figures cover products with and without container charges.
        f.malta = created("/products",
                          {{"name", "Malta Can 33cl"},
                           {"quantity_per_crate", 24},
                           {"product_price", 7200},
                           {"crate_price", 0},
                           {"bottle_price", 0}},
                          owner());
        return f;
    }
    // The trip carries both products, which lets breakages() save an entry for each of them on it.
    // Callers give every trip its own waybill.
    long long trip(const Fleet& f, long long driver, const std::string& date,
                   const std::string& waybill) {
        return created("/trips", tripBody(date, waybill, f.truck, driver, {f.star, f.malta}),
                       owner());
    }
    // Breakages worth 15,100.00 on the trip: 7,300.00 (bottles) and 7,800.00 (cans).
    void breakages(const Fleet& f, long long tripId) {
        // Each product is saved with a separate PUT to the same trip. The service works out the
        // values; the body holds only counts and the driver's debt payment.
        for (const json& body : {json{{"product_id", f.star},
                                      {"customer_reject", 3},
                                      {"full_bottle_return", 20},
                                      {"allowance", 1},
                                      {"crates_shortage", 2},
                                      {"empties_bottle_shortage", 10},
                                      {"driver_debt_payment", 500}},
                                 json{{"product_id", f.malta},
                                      {"customer_reject", 2},
                                      {"full_bottle_return", 10},
                                      {"allowance", 0.5},
                                      {"crates_shortage", 5},
                                      {"empties_bottle_shortage", 0},
                                      {"driver_debt_payment", 0}}}) {
            const auto saved = call("PUT", "/breakages/weekly/" + std::to_string(tripId), body);
            // A fatal assertion in a helper ends the helper, not the test that called it, and
            // GoogleTest allows it only in functions returning void.
            ASSERT_EQ(saved.status, 200) << saved.body;
        }
    }

    // Starts from the preview, as a form filled in from it would, and adds who and when. The
    // preview's amounts are posted back unless the caller overwrites them, and the year is fixed
    // at 2026.
    static json driverBody(long long driver, int month, const json& preview) {
        json body = preview;
        body["driver_id"] = driver;
        body["year"] = 2026;
        body["month"] = month;
        return body;
    }
    // The voucher's lines as "code Dr amount" / "code Cr amount", in order.
    std::vector<std::string> voucherLines(const std::string& number) {
        const json found = get("/accounting/vouchers?search=" + number);
        for (const json& v : found["data"]) {
            // The search may return other vouchers too, so only an exact match on the number is
            // accepted.
            if (v["voucher_number"] != number) {
                continue;
            }
            std::vector<std::string> out;
            for (const json& l : v["lines"]) {
                // The side is chosen by the formatted debit, so a line whose debit reads 0.00 is
                // shown as a credit.
                const bool debit = money(l["debit_amount"]) != "0.00";
                out.push_back(l["ledger_account"]["code"].get<std::string>() +
                              (debit ? " Dr " : " Cr ") +
                              money(debit ? l["debit_amount"] : l["credit_amount"]));
            }
            return out;
        }
        // A missing voucher yields a one-line marker, so the comparison with the expected journal
        // fails and says which number was not found.
        return {"(no voucher " + number + ")"};
    }
    // One row per page keeps the reply small, while "total" still counts every voucher.
    long long voucherCount() { return get("/accounting/vouchers?per_page=1")["total"]; }

    // Empty until owner() is first called.
    std::string owner_;
};

// Musa Bello's March 2026: eighteen trips at the seeded ₦2,000, PAYE on 186,000, breakages
// brought forward from two earlier months and the capped deduction; the finalized payslip posts
// its journal and empties April's brought-forward figure.
TEST_P(PayrollApiTest, DriverMonthFromTripsTaxAndBreakagesToTheJournal) {
    const Fleet f = fleet();
    const long long musa = person("Musa Bello", "driver", 150000);
    // January and February are each charged 15,100.00, together the 30,200.00 that the two
    // payslips below only partly recover.
    breakages(f, trip(f, musa, "2026-01-14", "JAN-1"));
    breakages(f, trip(f, musa, "2026-02-11", "FEB-1"));
    // Eighteen trips at 2,000 give the expected tripage of 36,000. The day is padded to two digits
    // for the ISO date.
    for (int day = 1; day <= 18; ++day) {
        const long long id =
            trip(f, musa, "2026-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day),
                 "MAR-" + std::to_string(day));
        // Only one March trip has breakages, so the month's own charge is a single 15,100.00.
        if (day == 10) {
            breakages(f, id);
        }
    }
    // January and February deducted 10,000.00 and 10,200.00 of the 30,200.00 charged then.
    for (const auto& [month, deducted] : {std::pair{1, 10000}, std::pair{2, 10200}}) {
        // Each month is previewed only after the one before it is finalized, because finalized
        // deductions change the balance the next preview brings forward.
        const json preview =
            get("/payroll/driver-payslips/preview?driver_id=" + std::to_string(musa) +
                "&year=2026&month=" + std::to_string(month));
        json body = driverBody(musa, month, preview);
        // Overrides the deduction the preview proposed. Recovering 10,000 + 10,200 = 20,200 of the
        // 30,200 leaves the 10,000.00 that March must bring forward.
        body["breakages_deducted"] = deducted;
        const long long id = created("/payroll/driver-payslips", body, owner());
        const auto done =
            call("POST", "/payroll/driver-payslips/" + std::to_string(id) + "/finalize");
        // Stops the test here, because March's figures mean nothing unless both earlier payslips
        // are final.
        ASSERT_EQ(done.status, 200) << done.body;
    }

    const json march = get("/payroll/driver-payslips/preview?driver_id=" + std::to_string(musa) +
                           "&year=2026&month=3");
    // "existing" appears only when the month already has a payslip; here March must still be free.
    ASSERT_FALSE(march.contains("existing")) << march.dump();
    // Gross pay is 150,000 + 36,000 = 186,000. The proposed deduction takes the whole breakage
    // balance, 10,000 + 15,100 = 25,100, and the payable is 186,000 - 17,900 - 25,100 = 143,000.
    const std::pair<const char*, const char*> expected[] = {
        {"basic_salary", "150000.00"},
        {"tripage_auto", "36000.00"},
        {"tripage", "36000.00"},
        {"tax", "17900.00"},
        {"breakages_bf", "10000.00"},
        {"current_breakages", "15100.00"},
        {"breakages_deducted", "25100.00"},
        {"salary_advance", "0.00"},
        {"other_deductions", "0.00"},
        {"salary_payable", "143000.00"},
    };
    for (const auto& [field, amount] : expected) {
        EXPECT_EQ(money(march[field]), amount) << field;
    }
    EXPECT_EQ(march["trip_count"], 18);

    // The totals are the service's own, whatever the body says; tripage_auto is recomputed.
    json body = driverBody(musa, 3, march);
    // Plants wrong values in two computed fields. The checks below must still find 36,000.00 and
    // 143,000.00, which shows that neither is taken from the client.
    body["tripage_auto"] = 1;
    body["salary_payable"] = 5;
    auto saved = call("POST", "/payroll/driver-payslips", body);
    ASSERT_EQ(saved.status, 201) << saved.body;
    const json payslip = saved.json()["data"];
    // The suffix counts the driver payslips of the year, not the month: January's and February's
    // took 001 and 002.
    EXPECT_EQ(payslip["payslip_number"], "PS-DRV-2026-003");
    EXPECT_EQ(payslip["status"], "draft");
    EXPECT_EQ(payslip["driver"]["name"], "Musa Bello");
    EXPECT_EQ(money(payslip["tripage_auto"]), "36000.00");
    EXPECT_EQ(money(payslip["gross_pay"]), "186000.00");
    EXPECT_EQ(money(payslip["total_breakages"]), "25100.00");
    // Tax and breakages together: 17,900 + 25,100 = 43,000, which is gross less payable.
    EXPECT_EQ(money(payslip["total_deductions"]), "43000.00");
    EXPECT_EQ(money(payslip["salary_payable"]), "143000.00");

    // A draft deducts nothing yet.
    EXPECT_EQ(money(get("/payroll/driver-payslips/preview?driver_id=" + std::to_string(musa) +
                        "&year=2026&month=4")["breakages_bf"]),
              "25100.00");

    const std::string path = "/payroll/driver-payslips/" + payslip["id"].dump();
    const auto finalized = call("POST", path + "/finalize");
    ASSERT_EQ(finalized.status, 200) << finalized.body;
    const std::string voucher = finalized.json()["data"]["voucher_number"];
    // One debit for the gross pay is balanced by three credits: 17,900 of tax, 25,100 of breakages
    // recovered and 143,000 still owed to the driver.
    const std::vector<std::string> journal = {"5101 Dr 186000.00", "2201 Cr 17900.00",
                                              "5602 Cr 25100.00", "2301 Cr 143000.00"};
    EXPECT_EQ(voucherLines(voucher), journal);
    const json posted = get("/accounting/vouchers?search=" + voucher)["data"][0];
    // The voucher is dated on the last day of the payslip's month, not on the pinned 20 April on
    // which it is finalized.
    EXPECT_EQ(posted["date"], "2026-03-31");
    EXPECT_EQ(posted["voucher_type"], "journal");
    EXPECT_EQ(posted["narration"], "Auto: payslip PS-DRV-2026-003 \u2014 Musa Bello, March 2026");

    const json april = get("/payroll/driver-payslips/preview?driver_id=" + std::to_string(musa) +
                           "&year=2026&month=4");
    EXPECT_EQ(money(april["breakages_bf"]), "0.00");
    EXPECT_EQ(money(april["current_breakages"]), "0.00");

    // Final is final.
    EXPECT_EQ(call("POST", path + "/finalize").status, 409);
    // The same body was accepted when the payslip was created, so the 409 comes from its status
    // and not from validation.
    EXPECT_EQ(call("PUT", path, body).status, 409);
    EXPECT_EQ(call("DELETE", path).status, 409);
    // The preview of a month that has its payslip opens it.
    const json again = get("/payroll/driver-payslips/preview?driver_id=" + std::to_string(musa) +
                           "&year=2026&month=3");
    // This is the counterpart of the earlier check that "existing" was absent.
    EXPECT_EQ(again["existing"]["payslip_number"], "PS-DRV-2026-003");
}

// Pro-rating by active days and PAYE from the seeded bands.
TEST_P(PayrollApiTest, StaffPreviewsProRateAndTax) {
    // One person per row: base salary and employment date go in; the basic, PAYE and payable days
    // for March come out.
    struct Case {
        const char* name;
        long long base;
        const char* employed;
        const char* basic;
        const char* paye;
        int payableDays;
    };
    // Amina starts on the 15th, so 17 of 31 days count: 250,000 x 17 / 31 = 137,096.77. Tax
    // follows the pro-rated basic and not the full salary. All four PAYE figures equal 15% of the
    // basic less 10,000, for example 27,500 for 250,000 and 500 for 70,000. Segun starts on the
    // 1st and so gets the full month.
    const Case cases[] = {
        {"Amina Yusuf", 250000, "2026-03-15", "137096.77", "10564.52", 17},
        {"Kemi Adeola", 250000, "2025-06-01", "250000.00", "27500.00", 31},
        {"Bola Akin", 70000, "2025-06-01", "70000.00", "500.00", 31},
        {"Segun Ade", 186000, "2026-03-01", "186000.00", "17900.00", 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long long id = person(c.name, "accountant", c.base, c.employed);
        // Only the person and the period are sent; the salary and the payable days come from the
        // staff record.
        const json preview = get("/payroll/staff-payslips/preview?staff_id=" + std::to_string(id) +
                                 "&year=2026&month=3");
        EXPECT_EQ(money(preview["basic"]), c.basic);
        EXPECT_EQ(money(preview["paye"]), c.paye);
        EXPECT_EQ(preview["payable_days"], c.payableDays);
        EXPECT_EQ(money(preview["kpi_incentive"]), "0.00");
    }
}

TEST_P(PayrollApiTest, EligibilityRefusalsNameThePersonAndWhy) {
    // Tunde is suspended from 2 February through changed_at, a date before the pinned today.
    // Eligibility must therefore follow the date of the change and not the day it was entered.
    const long long tunde = person("Tunde Adebayo", "security", 90000);
    const auto suspended = call("PUT", "/staff/" + std::to_string(tunde),
                                {{"status", "suspended"}, {"changed_at", "2026-02-02"}});
    ASSERT_EQ(suspended.status, 200) << suspended.body;
    const long long driver = person("Emeka Obi", "driver", 120000);
    const long long clerk = person("Ngozi Eze", "accountant", 120000);
    // Employed before the pinned today but after March ends, so the refusal depends on the month
    // being paid and not on the current date.
    const long long late = person("Yemi Alade", "cleaner", 60000, "2026-04-05");

    struct Case {
        std::string path;
        std::string field;
        std::string message;
    };
    // Each row breaks one rule, and the error must sit under the query parameter at fault:
    // staff_id, driver_id or month. The messages are compared in full because they tell the clerk
    // who is refused, why and, for a driver, which screen to use.
    const Case cases[] = {
        {"/payroll/staff-payslips/preview?staff_id=" + std::to_string(tunde) + "&year=2026&month=3",
         "staff_id", "Tunde Adebayo was not active in March 2026 (suspended since 2 Feb 2026)"},
        {"/payroll/staff-payslips/preview?staff_id=" + std::to_string(driver) +
             "&year=2026&month=3",
         "staff_id", "Emeka Obi is a driver: use Driver Payslips"},
        {"/payroll/driver-payslips/preview?driver_id=" + std::to_string(clerk) +
             "&year=2026&month=3",
         "driver_id", "Ngozi Eze is not a driver"},
        {"/payroll/tmate-payslips/preview?staff_id=" + std::to_string(clerk) + "&year=2026&month=3",
         "staff_id", "Ngozi Eze is not a T-Mate"},
        {"/payroll/others-payslips/preview?staff_id=" + std::to_string(late) + "&year=2026&month=3",
         "staff_id", "Yemi Alade was not employed until 5 Apr 2026"},
        {"/payroll/staff-payslips/preview?staff_id=999999&year=2026&month=3", "staff_id",
         "The selected staff member does not exist"},
        {"/payroll/staff-payslips/preview?staff_id=" + std::to_string(clerk) +
             "&year=2026&month=13",
         "month", "The month must be between 1 and 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto response = call("GET", c.path);
        EXPECT_EQ(response.status, 422) << response.body;
        EXPECT_EQ(firstError(response, c.field), c.message);
    }
    // February still had one active day: it is paid for that day alone.
    const json february = get("/payroll/staff-payslips/preview?staff_id=" + std::to_string(tunde) +
                              "&year=2026&month=2");
    // The day of the suspension itself is not paid, which leaves 1 February alone: 90,000 / 28 =
    // 3,214.29.
    EXPECT_EQ(february["payable_days"], 1);
    EXPECT_EQ(money(february["basic"]), "3214.29");
    // A create is refused like its preview.
    const auto refused = call("POST", "/payroll/staff-payslips",
                              {{"staff_id", tunde}, {"year", 2026}, {"month", 3}, {"basic", 1}});
    EXPECT_EQ(refused.status, 422);
}

// A T-Mate is offered on two screens but paid once a month.
TEST_P(PayrollApiTest, OnePayslipPerPersonAndMonthAcrossClasses) {
    const long long amina = person("Amina Yusuf", "tmate", 80000);
    // PAYE is sent as text, which the service accepts like a number. Its 0.004 is less than half a
    // kobo and so is stored as zero.
    const json body = {{"staff_id", amina}, {"year", 2026},    {"month", 3},
                       {"basic", 80000},    {"paye", "0.004"}, {"notes", "March"}};
    const long long id = created("/payroll/tmate-payslips", body, owner());
    const json stored = get("/payroll/tmate-payslips/" + std::to_string(id));
    EXPECT_EQ(stored["payslip_number"], "PS-TMATE-2026-001");
    EXPECT_EQ(money(stored["paye"]), "0.00");  // rounded to the kobo on intake
    EXPECT_EQ(stored["staff"]["role"], "tmate");

    // The text names the payslip and the screen that holds it, so a clerk working on another
    // screen can find it.
    const std::string message =
        "Amina Yusuf already has PS-TMATE-2026-001 for March 2026 on T-Mate Payslips";
    // The same refusal must come from the payslip's own class and from the other class that
    // accepts a T-Mate.
    for (const std::string& path :
         {std::string("/payroll/staff-payslips"), std::string("/payroll/tmate-payslips")}) {
        SCOPED_TRACE(path);
        const auto again = call("POST", path, body);
        EXPECT_EQ(again.status, 422) << again.body;
        EXPECT_EQ(again.json()["message"], message);
    }
    const auto preview =
        call("GET", "/payroll/staff-payslips/preview?staff_id=" + std::to_string(amina) +
                        "&year=2026&month=3");
    // On the other class's screen the preview is refused, while the class that owns the payslip
    // answers with it as "existing".
    EXPECT_EQ(preview.status, 422);
    EXPECT_EQ(firstError(preview, "staff_id"), message);
    EXPECT_EQ(get("/payroll/tmate-payslips/preview?staff_id=" + std::to_string(amina) +
                  "&year=2026&month=3")["existing"]["id"],
              id);

    // Person and period stay; the draft's figures change and its totals follow.
    json changed = body;
    changed["kpi_incentive"] = 5000;
    changed["loan"] = 10000;
    const auto updated = call("PUT", "/payroll/tmate-payslips/" + std::to_string(id), changed);
    ASSERT_EQ(updated.status, 200) << updated.body;
    // 80,000 + 5,000 incentive - 10,000 loan = 75,000; the PAYE was rounded away.
    EXPECT_EQ(money(updated.json()["data"]["net_pay"]), "75000.00");
    // Moving a draft to another month is refused even though April is free for this person.
    changed["month"] = 4;
    EXPECT_EQ(call("PUT", "/payroll/tmate-payslips/" + std::to_string(id), changed).status, 422);
    // Another class's path does not reach it.
    EXPECT_EQ(call("GET", "/payroll/staff-payslips/" + std::to_string(id)).status, 404);

    // A deleted draft keeps its number: the next payslip of the class takes a new one.
    const long long admin = addUser("Amaka Obi", "amaka@brenmoor.test", "long password one",
                                    "admin", "admin_accounting");
    (void)admin;
    const std::string adminToken = signIn("amaka@brenmoor.test", "long password one");
    // The admin may create payslips but not delete them; the owner's delete of the same draft then
    // succeeds.
    EXPECT_EQ(
        send("DELETE", "/payroll/tmate-payslips/" + std::to_string(id), nullptr, adminToken).status,
        403);
    EXPECT_EQ(call("DELETE", "/payroll/tmate-payslips/" + std::to_string(id)).status, 200);
    // Deleting the draft frees the month: the unchanged March body is now accepted, this time in
    // the staff class, which starts its own numbering at 001.
    const long long next = created("/payroll/staff-payslips", body, adminToken);
    EXPECT_EQ(get("/payroll/staff-payslips/" + std::to_string(next))["payslip_number"],
              "PS-STAFF-2026-001");
    // Uses April because the staff payslip now holds March. The number moves on to 002 although
    // 001 was deleted, so a number once given out is not used for another payslip.
    const long long tmate =
        created("/payroll/tmate-payslips",
                {{"staff_id", amina}, {"year", 2026}, {"month", 4}, {"basic", 80000}}, adminToken);
    EXPECT_EQ(get("/payroll/tmate-payslips/" + std::to_string(tmate))["payslip_number"],
              "PS-TMATE-2026-002");

    // Neither the deleted T-Mate draft nor the March payslip of the staff class may show up in
    // this list.
    const json list = get("/payroll/tmate-payslips?year=2026&status=draft");
    ASSERT_EQ(list["data"].size(), 1u);
    EXPECT_EQ(list["data"][0]["month"], 4);
}

// Two clerks create the same person's month at once, on two screens: one payslip remains and
// the other clerk is told which.
TEST_P(PayrollApiTest, ParallelCreatesForOneMonthLeaveOnePayslip) {
    // Repeating the race for six people gives the two requests several chances to overlap.
    constexpr int kPeople = 6;
    std::vector<long long> people;
    people.reserve(kPeople);
    for (int i = 0; i < kPeople; ++i) {
        people.push_back(person("T-Mate " + std::to_string(i), "tmate", 60000));
    }
    // The token is copied before the threads start, so they do not go through owner(), which
    // writes the cached member on first use.
    const std::string token = owner();
    for (const long long id : people) {
        const json body = {{"staff_id", id}, {"year", 2026}, {"month", 3}, {"basic", 60000}};
        // Each thread writes only its own response, and both are read after the joins, so no lock
        // is needed.
        HttpResponse first;
        HttpResponse second;
        std::thread a([&] { first = send("POST", "/payroll/staff-payslips", body, token); });
        std::thread b([&] { second = send("POST", "/payroll/tmate-payslips", body, token); });
        a.join();
        b.join();
        // Either request may win, but exactly one must.
        const int created = (first.status == 201 ? 1 : 0) + (second.status == 201 ? 1 : 0);
        EXPECT_EQ(created, 1) << first.body << " / " << second.body;
        const HttpResponse& loser = first.status == 201 ? second : first;
        // Losing the race has to look like an ordinary refusal to the clerk and not like a server
        // error.
        EXPECT_EQ(loser.status, 422) << loser.body;
        // Which class wins is not known beforehand, so only the shared start of the number is
        // checked.
        EXPECT_NE(loser.json()["message"].get<std::string>().find("already has PS-"),
                  std::string::npos)
            << loser.body;
    }
    auto& db = sql();
    long long stored = 0;
    // Deleted payslips keep their rows, so only the live ones are counted.
    db << "SELECT COUNT(*) FROM payslips WHERE deleted_at IS NULL", soci::into(stored);
    EXPECT_EQ(stored, static_cast<long long>(people.size()));
    // The database itself refuses a second live payslip of the month, whatever a writer checks.
    const long long first = people.front();
    // Bypasses the service. The class and the number differ from the stored payslip, so what the
    // row repeats is the person and the month. SOCI runs the statement when the streamed
    // expression ends, which keeps the exception inside the lambda.
    const auto duplicate = [&] {
        db << "INSERT INTO payslips (payslip_class, payslip_number, staff_id, year, month,"
              " created_at, updated_at) VALUES ('others', 'PS-OTHER-2026-999', :s, 2026, 3,"
              " 'x', 'x')",
            soci::use(first);
    };
    EXPECT_THROW(duplicate(), soci::soci_error);
}

// An unusable mapping refuses the finalize and changes nothing; once assigned, the payslip posts
// exactly its journal.
TEST_P(PayrollApiTest, RefusedPostingLeavesTheDraftAndTakesNoNumber) {
    const long long ade = person("Ade Ojo", "manager", 250000);
    const long long id = created("/payroll/staff-payslips",
                                 {{"staff_id", ade},
                                  {"year", 2026},
                                  {"month", 3},
                                  {"basic", 250000},
                                  {"paye", 27500},
                                  {"loan", 20000}},
                                 owner());
    auto& db = sql();
    // Remembers the seeded ledger so that the mapping can be put back exactly as it was.
    long long wages = 0;
    db << "SELECT ledger_account_id FROM ledger_mappings WHERE mapping_key = 'salary.staff_wages'",
        soci::into(wages);
    // Breaks two of the mappings this payslip needs in different ways: one key has no ledger and
    // the other leads to an inactive one. The refusal must list both, so that the office can
    // repair them in one go.
    db << "UPDATE ledger_mappings SET ledger_account_id = NULL"
          " WHERE mapping_key = 'salary.staff_wages'";
    db << "UPDATE ledger_accounts SET is_active = 0 WHERE code = '1302'";
    // Counted after the setup and before the attempt, so any voucher left behind by the refusal
    // shows up.
    const long long before = voucherCount();

    const std::string path = "/payroll/staff-payslips/" + std::to_string(id);
    const auto refused = call("POST", path + "/finalize");
    EXPECT_EQ(refused.status, 422) << refused.body;
    const std::string message = refused.json()["message"];
    EXPECT_NE(message.find("salary.staff_wages"), std::string::npos) << message;
    EXPECT_NE(message.find("system.staff_loans points to inactive ledger 1302"), std::string::npos)
        << message;
    // The status and the voucher count are checked together: a refused finalize must leave neither
    // a changed payslip nor a voucher.
    EXPECT_EQ(get(path)["status"], "draft");
    EXPECT_EQ(voucherCount(), before);

    // Undoes both changes. The same draft must then finalize without being saved again.
    db << "UPDATE ledger_mappings SET ledger_account_id = :l"
          " WHERE mapping_key = 'salary.staff_wages'",
        soci::use(wages);
    db << "UPDATE ledger_accounts SET is_active = 1 WHERE code = '1302'";
    const auto done = call("POST", path + "/finalize");
    ASSERT_EQ(done.status, 200) << done.body;
    const json payslip = done.json()["data"];
    EXPECT_EQ(payslip["status"], "finalized");
    // 250,000 - 27,500 - 20,000 of loan repayment = 202,500.
    EXPECT_EQ(money(payslip["net_pay"]), "202500.00");
    // The refused attempt took no voucher number.
    EXPECT_EQ(payslip["voucher_number"], "JV-0001");
    // The loan repayment credits 1302, the ledger that was inactive before, and the three credits
    // add up to the 250,000 debit.
    const std::vector<std::string> journal = {"5102 Dr 250000.00", "2201 Cr 27500.00",
                                              "1302 Cr 20000.00", "2301 Cr 202500.00"};
    EXPECT_EQ(voucherLines("JV-0001"), journal);
}

TEST_P(PayrollApiTest, InvoicesTotalTheirLinesAndPostOnFinalize) {
    // The second line uses a fractional quantity and a price sent as text; both must still
    // multiply correctly: 0.5 x 3,000 = 1,500.
    const json body = {{"date", "2026-03-12"},
                       {"title", "  Tyre supply"},
                       {"recipient_name", "Lekki Tyres"},
                       {"line_items",
                        {{{"quantity", 2}, {"description", "Tyre 315/80"}, {"unit_price", 1500}},
                         {{"quantity", 0.5}, {"description", "Fitting"}, {"unit_price", "3000"}}}}};
    const auto saved = call("POST", "/payroll/invoices", body);
    ASSERT_EQ(saved.status, 201) << saved.body;
    const json invoice = saved.json()["data"];
    EXPECT_EQ(invoice["invoice_number"], "INV-2026-0001");
    // Leading spaces are stored as typed, yet a title made only of spaces is refused further down.
    EXPECT_EQ(invoice["title"], "  Tyre supply");
    ASSERT_EQ(invoice["lines"].size(), 2u);
    EXPECT_EQ(money(invoice["lines"][0]["amount"]), "3000.00");
    EXPECT_EQ(money(invoice["lines"][1]["amount"]), "1500.00");
    EXPECT_EQ(money(invoice["total_amount"]), "4500.00");

    // A changed copy of the valid body, with the one field and message it should be refused for.
    struct Refusal {
        json body;
        std::string field;
        std::string message;
    };
    json blank = body;
    blank["title"] = "   ";
    json noDescription = body;
    // Breaks the second line so that the error key has to carry its zero-based index,
    // line_items.1.
    noDescription["line_items"][1]["description"] = " ";
    for (const Refusal& r : {Refusal{blank, "title", "Title is required"},
                             Refusal{noDescription, "line_items.1.description",
                                     "All line items must have a description"}}) {
        const auto response = call("POST", "/payroll/invoices", r.body);
        EXPECT_EQ(response.status, 422);
        EXPECT_EQ(firstError(response, r.field), r.message);
    }

    // Zero lines make a draft but not a finalized invoice.
    json empty = body;
    // Saving and finalizing have different rules: a draft may have no lines, but its zero total
    // blocks the finalize.
    empty["line_items"] = json::array();
    const long long emptyId = created("/payroll/invoices", empty, owner());
    const auto notFinal =
        call("POST", "/payroll/invoices/" + std::to_string(emptyId) + "/finalize");
    EXPECT_EQ(notFinal.status, 422);
    EXPECT_EQ(notFinal.json()["message"],
              "An invoice must total more than \u20A60 to be finalized");

    const std::string path = "/payroll/invoices/" + invoice["id"].dump();
    const auto done = call("POST", path + "/finalize");
    ASSERT_EQ(done.status, 200) << done.body;
    const std::string voucher = done.json()["data"]["voucher_number"];
    // Invoices post under their own voucher prefix, unlike the JV numbers of payslips.
    EXPECT_EQ(voucher, "PuV-0001");
    // Each invoice line keeps its own debit even though both go to ledger 5709, while the credit
    // to 2101 is one sum: 3,000 + 1,500 = 4,500.
    const std::vector<std::string> purchase = {"5709 Dr 3000.00", "5709 Dr 1500.00",
                                               "2101 Cr 4500.00"};
    EXPECT_EQ(voucherLines(voucher), purchase);
    EXPECT_EQ(call("PUT", path, body).status, 409);
    EXPECT_EQ(call("DELETE", path).status, 409);
    // The refused finalize left the empty invoice a draft, so it can still be deleted, and only
    // the finalized one remains in the list.
    EXPECT_EQ(call("DELETE", "/payroll/invoices/" + std::to_string(emptyId)).status, 200);
    EXPECT_EQ(get("/payroll/invoices")["data"].size(), 1u);
}

// The overview counts drafts and finalized documents; each month's grand total is the three
// amounts its row shows.
TEST_P(PayrollApiTest, OverviewAddsTheMonthsUp) {
    const long long driver = person("Musa Bello", "driver", 150000);
    const long long clerk = person("Ngozi Eze", "accountant", 120000);
    const long long tmate = person("Amina Yusuf", "tmate", 80000);
    // Stays a draft and is worth 150,000 - 10,000 = 140,000.
    created("/payroll/driver-payslips",
            {{"driver_id", driver},
             {"year", 2026},
             {"month", 3},
             {"basic_salary", 150000},
             {"tax", 10000}},
            owner());
    const long long staffId = created(
        "/payroll/staff-payslips",
        {{"staff_id", clerk}, {"year", 2026}, {"month", 3}, {"basic", 120000}, {"paye", 7500}},
        owner());
    // The only document finalized in this test, worth 120,000 - 7,500 = 112,500. It is what
    // separates the finalized total from the overall one.
    ASSERT_EQ(
        call("POST", "/payroll/staff-payslips/" + std::to_string(staffId) + "/finalize").status,
        200);
    // Dated in February and in a class that the grand total leaves out, so it must not change
    // March or the year's 257,000.
    created("/payroll/tmate-payslips",
            {{"staff_id", tmate}, {"year", 2026}, {"month", 2}, {"basic", 80000}}, owner());
    created("/payroll/invoices",
            {{"date", "2026-03-05"},
             {"title", "Tyres"},
             {"line_items", {{{"quantity", 1}, {"description", "Tyre"}, {"unit_price", 4500}}}}},
            owner());

    const json summary = get("/payroll/summary?year=2026");
    // All twelve months are listed, including those without documents, so a month can be read by
    // position.
    ASSERT_EQ(summary["months"].size(), 12u);
    // The array is zero-based, so index 2 is March.
    const json& march = summary["months"][2];
    EXPECT_EQ(march["staff_payslips"]["count"], 1);
    EXPECT_EQ(money(march["staff_payslips"]["total_net_pay"]), "112500.00");
    EXPECT_EQ(march["driver_payslips"]["count"], 1);
    EXPECT_EQ(money(march["driver_payslips"]["total_salary_payable"]), "140000.00");
    EXPECT_EQ(march["invoices"]["count"], 1);
    // 112,500 staff + 140,000 drivers + 4,500 invoices = 257,000.
    EXPECT_EQ(money(march["grand_total"]), "257000.00");
    const json& totals = summary["totals"];
    EXPECT_EQ(totals["tmate_count"], 1);
    EXPECT_EQ(totals["others_count"], 0);
    // The year equals March alone because the T-Mate's 80,000 is reported only in its own field,
    // tmate_net_pay.
    EXPECT_EQ(money(totals["grand_total"]), "257000.00");
    EXPECT_EQ(money(totals["finalized_grand_total"]), "112500.00");
    EXPECT_EQ(money(totals["tmate_net_pay"]), "80000.00");
    // A year without payslips answers with zeros instead of an error.
    EXPECT_EQ(get("/payroll/summary?year=2025")["totals"]["staff_count"], 0);
}

// Runs every test of the fixture once for each entry of engines(), with engineName labelling the
// runs, so all the rules above must hold on each engine.
INSTANTIATE_TEST_SUITE_P(Engines, PayrollApiTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::payroll_api
