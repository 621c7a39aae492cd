// The books over HTTP and the posting engine inside a caller's transaction: chart rules,
// vouchers and their numbers, reversals, mappings, the statement and the trial balance.
#include <cstdio>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "server/api/books/posting.h"
#include "server/api/shared/transaction.h"
#include "server/domain/books/posting_plan.h"
#include "server/domain/errors.h"
#include "tests/server/support/service_fixture.h"

namespace fleet::test::books_api {
namespace {

using nlohmann::json;
namespace rules = fleet::domain::books;
using brenmoor::common::Date;
using brenmoor::common::Money;

// Posts vouchers and edits the chart through the accounting endpoints, then checks the resulting
// numbers, balances and refusals. The helpers build on each other: ledger() turns a chart code
// into an id, line() and voucher() make request bodies from those ids, and send() adds the token.
// Figures read back go through money() to be compared as text. The last test calls the posting
// functions directly on sql() and then reads the outcome over HTTP. Voucher numbers follow the
// order of creation within a test, so moving or adding a create changes the expected numbers after
// it.
class BooksApiTest : public ServiceTest {
protected:
    // Pins the service's date to a Wednesday in week 12, which decides the current week and the
    // number of weeks in the live overview.
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-03-18"}; }

    HttpResponse send(const std::string& method, const std::string& path,
                      const json& body = nullptr) {
        // Signs in as the owner on first use only. A test that puts another token into token_
        // makes all later helper calls act as that user.
        if (token_.empty()) {
            token_ = signInAsOwner();
        }
        // A null body is sent as no body at all, not as the JSON text null.
        return client().request(method, "/api/v1" + path,
                                body.is_null() ? std::string() : body.dump(),
                                {{"Authorization", "Bearer " + token_}});
    }
    json data(const std::string& path) {
        auto response = send("GET", path);
        EXPECT_EQ(response.status, 200) << path << ": " << response.body;
        return response.json()["data"];
    }
    long long ledger(const std::string& code) {
        // The search may match more than the wanted code, so the exact code is checked on each
        // hit. Every call is a request of its own.
        for (const auto& l : data("/accounting/ledgers?search=" + code)) {
            if (l["code"] == code) {
                return l["id"].get<long long>();
            }
        }
        ADD_FAILURE() << "no ledger " << code;
        // A missing ledger fails the test without stopping it, and the 0 then goes into whatever
        // request is being built.
        return 0;
    }
    void opening(const std::string& code, const std::string& amount, const std::string& side) {
        const long long id = ledger(code);
        // The ledger is read whole and sent back with two fields changed, so the update carries
        // its present name, code and group along.
        json l = data("/accounting/ledgers/" + std::to_string(id));
        l["opening_balance"] = amount;
        l["opening_balance_type"] = side;
        const auto response = send("PUT", "/accounting/ledgers/" + std::to_string(id), l);
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_EQ(response.status, 200) << response.body;
    }
    // Looks up the id over HTTP, so it also sets token_ when no one has signed in yet. Amounts
    // travel as text.
    json line(const std::string& code, const std::string& debit, const std::string& credit) {
        return {{"ledger_account_id", ledger(code)},
                {"debit_amount", debit},
                {"credit_amount", credit}};
    }
    // Posts unless told otherwise; a test that wants a draft must say so.
    HttpResponse voucher(const std::string& type, const std::string& date,
                         const std::string& narration, const json& lines,
                         const std::string& status = "posted") {
        return send("POST", "/accounting/vouchers",
                    {{"voucher_type", type},
                     {"date", date},
                     {"narration", narration},
                     {"status", status},
                     {"lines", lines}});
    }
    static std::string money(const json& value) {
        // The client library reads numbers as doubles; two decimals give back the kobo text.
        if (!value.is_number()) {
            // The text can never equal an expected amount, so the comparison fails and shows the
            // value that came instead.
            return "(not a number: " + value.dump() + ")";
        }
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", value.get<double>());
        return text;
    }
    std::string token_;
};

// The worked trial balance and statement of March 2026.
TEST_P(BooksApiTest, TrialBalanceAndStatementOfTheWorkedExample) {
    // The openings balance by themselves: 2,000,000 and 500,000 debit against 2,500,000 credit.
    // Without that, the opening totals below could not agree.
    opening("1102", "2000000", "Dr");
    opening("1201", "500000", "Dr");
    opening("3001", "2500000", "Cr");
    ASSERT_EQ(voucher("sales", "2026-03-15", "Auto: income Wk11 2026 \u2014 F&V \u2014 Brewery",
                      {line("1201", "810000", "0"), line("4001", "0", "810000")})
                  .status,
              201);
    // Dated two days after the pinned today and still accepted; the trial balance to 31 March
    // counts it.
    ASSERT_EQ(voucher("receipt", "2026-03-20", "Brewery settlement March",
                      {line("1102", "900000", "0"), line("1201", "0", "900000")})
                  .status,
              201);
    // A draft counts nowhere.
    ASSERT_EQ(voucher("journal", "2026-03-10", "draft",
                      {line("5701", "5", "0"), line("1101", "0", "5")}, "draft")
                  .status,
              201);

    const json tb = data("/accounting/trial-balance?from=2026-03-01&to=2026-03-31");
    struct Row {
        const char* code;
        const char* figures[6];
    };
    // Closing is opening plus the period's movement, on the side where it falls: for 1201, 500,000
    // + 810,000 - 900,000 = 410,000 debit. Rows come in code order.
    const Row expected[] = {
        {"1102", {"2000000.00", "0.00", "900000.00", "0.00", "2900000.00", "0.00"}},
        {"1201", {"500000.00", "0.00", "810000.00", "900000.00", "410000.00", "0.00"}},
        {"3001", {"0.00", "2500000.00", "0.00", "0.00", "0.00", "2500000.00"}},
        {"4001", {"0.00", "0.00", "0.00", "810000.00", "0.00", "810000.00"}},
    };
    const char* columns[] = {"opening_dr", "opening_cr", "period_dr",
                             "period_cr",  "closing_dr", "closing_cr"};
    // The exact row count also shows that the draft's ledgers, 5701 and 1101, are left out. It has
    // to hold before the loop indexes the rows.
    ASSERT_EQ(tb["rows"].size(), std::size(expected)) << tb.dump();
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].code);
        EXPECT_EQ(tb["rows"][i]["ledger_code"], expected[i].code);
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(money(tb["rows"][i][columns[c]]), expected[i].figures[c]) << columns[c];
        }
    }
    // Period: 900,000 + 810,000 = 1,710,000 on both sides. Closing: 2,900,000 + 410,000 debit
    // equals 2,500,000 + 810,000 credit, which is 3,310,000.
    const char* totals[] = {"2500000.00", "2500000.00", "1710000.00",
                            "1710000.00", "3310000.00", "3310000.00"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(money(tb["totals"][columns[c]]), totals[c]) << columns[c];
    }
    EXPECT_TRUE(tb["totals"]["balanced"].get<bool>());

    // Posted only after the trial balance was read, so the figures above do not include it. It
    // shares the sale's date, which tests the order of entries within one day.
    ASSERT_EQ(voucher("journal", "2026-03-15", "Auto: P&L Wk11 2026 \u2014 F&V",
                      {line("5202", "100000", "0"), line("1201", "0", "100000")})
                  .status,
              201);
    const json st = data("/accounting/ledger-statement/" + std::to_string(ledger("1201")) +
                         "?from=2026-03-01&to=2026-03-31");
    EXPECT_EQ(money(st["opening_balance"]), "500000.00");
    // Running balance from the opening 500,000: + 810,000 = 1,310,000, - 100,000 = 1,210,000, -
    // 900,000 = 310,000.
    const char* balances[] = {"1310000.00", "1210000.00", "310000.00"};
    // Each voucher type counts separately. The journal here is JV-0002 because the draft above
    // already took JV-0001, so drafts use up numbers too.
    const char* numbers[] = {"SaV-0001", "JV-0002", "RV-0001"};
    ASSERT_EQ(st["entries"].size(), 3U) << st.dump();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(st["entries"][i]["voucher_number"], numbers[i]);
        EXPECT_EQ(money(st["entries"][i]["balance"]), balances[i]);
    }
    EXPECT_EQ(money(st["closing_balance"]), "310000.00");

    // 3901 carries the openings' difference: 0 here, so the year's brought-forward balances.
    const json live = data("/accounting/trial-balance/live-overview?month=3&year=2026");
    EXPECT_EQ(live["month_name"], "March");
    EXPECT_TRUE(live["year_bbf"]["balanced"].get<bool>());
    ASSERT_EQ(live["weeks"].size(), 4U) << live.dump();  // weeks 9–12; week 13 has not begun
    EXPECT_EQ(live["weeks"][0]["label"], "Week 9 \u00B7 1 Mar");
    // Weeks run Monday to Sunday and are cut at the month's edge. 1 March 2026 is a Sunday, so
    // week 9 has a single day in March.
    EXPECT_EQ(live["weeks"][1]["label"], "Week 10 \u00B7 2\u20138 Mar");
    // Week 12 is 16 to 22 March and holds the pinned 18 March.
    EXPECT_TRUE(live["weeks"][3]["is_current"].get<bool>());
    // Week 11 is 9 to 15 March: the sale's 810,000 plus the journal's 100,000. The receipt of 20
    // March belongs to week 12.
    EXPECT_EQ(money(live["weeks"][2]["period_dr"]), "910000.00");
    EXPECT_TRUE(live["weeks"][2]["balanced"].get<bool>());
}

TEST_P(BooksApiTest, RefusedVouchersTakeNoNumberAndDeletesReverse) {
    struct Refusal {
        json lines;
        const char* field;
    };
    // The first pair is off by one kobo. The next two have equal totals, as has the pair of
    // negative amounts, so the balance check alone would let them through and the rules for single
    // lines must catch them. An error in one line is keyed by its position, counted from 0.
    const Refusal refusals[] = {
        {json::array({line("5701", "100", "0"), line("1101", "0", "99.99")}), "lines"},
        {json::array({line("5701", "100", "100"), line("1101", "0", "0")}), "lines"},
        {json::array({line("5701", "0", "0"), line("1101", "0", "0")}), "lines"},
        {json::array({line("5701", "100", "0")}), "lines"},
        {json::array({line("5701", "-5", "0"), line("1101", "0", "-5")}), "lines.0.debit_amount"},
        {json::array(
             {{{"ledger_account_id", 999999}, {"debit_amount", 5}}, line("1101", "0", "5")}),
         "lines.0.ledger_account_id"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.lines.dump());
        // Sent as drafts, which shows that these rules do not wait for posting.
        const auto response = voucher("journal", "2026-03-02", "x", refusal.lines, "draft");
        ASSERT_EQ(response.status, 422) << response.body;
        EXPECT_TRUE(response.json()["errors"].contains(refusal.field)) << response.body;
    }
    // Amounts past the kobo are rounded on intake.
    auto created = voucher("journal", "2026-03-02", "Fuel",
                           {line("5201", "0.105", "0"), line("1101", "0", "0.11")});
    ASSERT_EQ(created.status, 201) << created.body;
    const json jv = created.json()["data"];
    // Still the first number after six refused journals, so a refusal leaves the counter alone.
    EXPECT_EQ(jv["voucher_number"], "JV-0001");
    EXPECT_EQ(money(jv["lines"][0]["debit_amount"]), "0.11");
    const std::string path = "/accounting/vouchers/" + std::to_string(jv["id"].get<long long>());

    // Posted → draft is refused; an edit in place keeps the previous lines for the audit.
    json body = {{"voucher_type", "journal"},
                 {"date", "2026-03-03"},
                 {"status", "draft"},
                 {"lines", {line("5201", "50", "0"), line("1101", "0", "50")}}};
    // The same body goes through once its status is posted, so the change of status is what the
    // 409 refuses.
    EXPECT_EQ(send("PUT", path, body).status, 409);
    body["status"] = "posted";
    ASSERT_EQ(send("PUT", path, body).status, 200);
    long long history = 0;
    sql() << "SELECT COUNT(*) FROM voucher_line_history", soci::into(history);
    // One row for the whole edit, though the voucher had two lines; the refused attempt before it
    // left none.
    EXPECT_EQ(history, 1);

    // Delete reverses with the next number, dated as the original; the pair nets to zero.
    ASSERT_EQ(send("DELETE", path).status, 200);
    EXPECT_EQ(send("GET", path).status, 404);
    const json list = data("/accounting/vouchers");
    // The deleted voucher is gone from the list as well as from its own address, and only the
    // reversal is shown.
    ASSERT_EQ(list["data"].size(), 1U);
    const json reversal = list["data"][0];
    EXPECT_EQ(reversal["voucher_number"], "JV-0002");
    // The date is the one set by the edit, not the 2 March on which the voucher was first created.
    EXPECT_EQ(reversal["date"], "2026-03-03");
    EXPECT_EQ(reversal["narration"], "Reversal of JV-0001 (deleted)");
    EXPECT_EQ(reversal["reverses"], "JV-0001");
    EXPECT_TRUE(reversal["is_auto_posted"].get<bool>());
    // A reversal can be neither deleted nor edited. Otherwise its pair would stop netting to zero.
    EXPECT_EQ(
        send("DELETE", "/accounting/vouchers/" + std::to_string(reversal["id"].get<long long>()))
            .status,
        409);
    EXPECT_EQ(
        send("PUT", "/accounting/vouchers/" + std::to_string(reversal["id"].get<long long>()), body)
            .status,
        409);
    const json st = data("/accounting/ledger-statement/" + std::to_string(ledger("5201")) +
                         "?from=2026-03-01&to=2026-03-31");
    // The original is hidden from the voucher list but stays in the ledger: 50 debit and 50 credit
    // leave 0.00.
    EXPECT_EQ(st["entries"].size(), 2U);
    EXPECT_EQ(money(st["closing_balance"]), "0.00");
}

TEST_P(BooksApiTest, ParallelCreatesTakeDistinctNumbers) {
    // The lines and the token are prepared before any thread starts, because line() may write
    // token_ and the threads share this object. Inside the threads the request goes straight
    // through client() for the same reason.
    const json lines = {line("5701", "10", "0"), line("1101", "0", "10")};
    const std::string token = signInAsOwner();
    std::vector<std::thread> writers;
    std::mutex lock;
    std::vector<std::string> numbers;
    for (int i = 0; i < 6; ++i) {
        writers.emplace_back([&] {
            const json body = {
                {"voucher_type", "payment"}, {"date", "2026-03-05"}, {"lines", lines}};
            const auto response =
                client().request("POST", "/api/v1/accounting/vouchers", body.dump(),
                                 {{"Authorization", "Bearer " + token}});
            // Taken only after the answer has arrived, so the lock guards the vector without
            // making the requests wait for each other.
            const std::lock_guard<std::mutex> guard(lock);
            if (response.status == 201) {
                numbers.push_back(response.json()["data"]["voucher_number"]);
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    const std::set<std::string> distinct(numbers.begin(), numbers.end());
    // A failed create adds nothing to the list, so it shows up here as a shortfall.
    EXPECT_EQ(numbers.size(), 6U);
    EXPECT_EQ(distinct.size(), 6U);
    // Reading the last element of an empty set is undefined, so the test stops first.
    ASSERT_FALSE(distinct.empty());
    // The highest of six distinct numbers is 6, so none was skipped. Zero padding makes text order
    // agree with numeric order.
    EXPECT_EQ(*distinct.rbegin(), "PV-0006");
}

TEST_P(BooksApiTest, ChartRefusals) {
    const json tree = data("/accounting/groups");
    ASSERT_EQ(tree.size(), 5U);
    // The fifth root group; the next line confirms by its nature that it is the expense one.
    const long long expenses = tree[4]["id"];
    EXPECT_EQ(tree[4]["nature"], "expense");
    struct Step {
        const char* method;
        std::string path;
        json body;
        int status;
        const char* message;
    };
    const long long fuel = ledger("5201");
    // Each step is refused for one reason and must give the exact message. The DELETE has a null
    // body, which send() leaves out.
    const std::vector<Step> steps = {
        {"PUT",
         "/accounting/groups/" + std::to_string(expenses),
         {{"name", "X"}},
         409,
         "Standard groups cannot be changed"},
        {"POST",
         "/accounting/groups",
         {{"name", "Motor"}, {"parent_id", expenses}, {"nature", "income"}},
         422,
         "A sub-group takes its parent's nature (Expense)"},
        {"DELETE", "/accounting/ledgers/" + std::to_string(fuel), nullptr, 409,
         "Ledger 5201 is a standard ledger and cannot be deleted; make it inactive instead"},
        {"POST",
         "/accounting/ledgers",
         {{"name", "Petty"}, {"code", "1101"}, {"account_group_id", expenses}},
         422,
         "The code 1101 is already in use"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.path);
        const auto response = send(step.method, step.path, step.body);
        EXPECT_EQ(response.status, step.status) << response.body;
        EXPECT_EQ(response.json()["message"], step.message);
    }
    auto group = send("POST", "/accounting/groups",
                      {{"name", "Motor Vehicle Expenses"}, {"parent_id", expenses}});
    ASSERT_EQ(group.status, 201) << group.body;
    const long long motor = group.json()["data"]["id"];
    // The request named no nature, so the sub-group took it from its parent.
    EXPECT_EQ(group.json()["data"]["nature"], "expense");
    auto petty = send("POST", "/accounting/ledgers",
                      {{"name", "Petty Cash"}, {"code", "5999"}, {"account_group_id", motor}});
    ASSERT_EQ(petty.status, 201) << petty.body;
    const long long pettyId = petty.json()["data"]["id"];
    auto del = send("DELETE", "/accounting/groups/" + std::to_string(motor));
    // The new ledger still sits in the group and blocks the delete; the message gives the count,
    // here 1.
    EXPECT_EQ(del.status, 409);
    EXPECT_EQ(del.json()["message"], "Move or delete its 1 ledger first");
    // One posted line of 5.00 is enough to turn the unused ledger into one with transactions.
    ASSERT_EQ(
        voucher("journal", "2026-03-02", "x", {line("5999", "5", "0"), line("1101", "0", "5")})
            .status,
        201);
    del = send("DELETE", "/accounting/ledgers/" + std::to_string(pettyId));
    EXPECT_EQ(del.status, 409);
    EXPECT_EQ(del.json()["message"],
              "Ledger 5999 has transactions and cannot be deleted; make it inactive instead");
    json pettyBody = {{"name", "Petty Cash"},
                      {"code", "5999"},
                      {"account_group_id", motor},
                      {"is_active", false}};
    // Switching the ledger off is refused as well while it carries this 5.00 debit.
    EXPECT_EQ(send("PUT", "/accounting/ledgers/" + std::to_string(pettyId), pettyBody).status, 409);

    // Only a superadmin changes the chart.
    addUser("Amaka", "amaka@brenmoor.test", "accounts pass 1", "admin", "admin_accounting");
    // From here on send() and data() act as the accounting admin instead of the owner.
    token_ = signIn("amaka@brenmoor.test", "accounts pass 1");
    EXPECT_EQ(send("POST", "/accounting/groups", {{"name", "Y"}, {"nature", "asset"}}).status, 403);
    EXPECT_EQ(send("PUT", "/accounting/mappings", {{"mappings", json::array()}}).status, 403);
    // Reading the mappings remains open to this role although changing them is not.
    EXPECT_EQ(data("/accounting/mappings").size(), 39U);
}

TEST_P(BooksApiTest, MappingsAreListedInOrderAndCheckedOnSave) {
    const json mappings = data("/accounting/mappings");
    ASSERT_EQ(mappings.size(), 39U);
    EXPECT_EQ(mappings[0]["mapping_key"], "system.cash");
    EXPECT_EQ(mappings[38]["mapping_key"], "breakage.driver_recoveries");
    // Position 29 is salary.driver_wages, as the save below shows, and it starts out on ledger
    // 5101.
    EXPECT_EQ(mappings[29]["ledger_account"]["code"], "5101");
    auto refused =
        send("PUT", "/accounting/mappings",
             {{"mappings",
               {{{"mapping_key", "salary.driver_wages"}, {"ledger_account_id", ledger("2101")}},
                {{"mapping_key", "nope.key"}, {"ledger_account_id", ledger("5102")}}}}});
    EXPECT_EQ(refused.status, 422) << refused.body;
    // Repeats the first entry without the unknown key, which proves that ledger 2101 alone is
    // enough for a refusal.
    refused =
        send("PUT", "/accounting/mappings",
             {{"mappings",
               {{{"mapping_key", "salary.driver_wages"}, {"ledger_account_id", ledger("2101")}}}}});
    EXPECT_EQ(refused.status, 422) << refused.body;
    // A save may name a single key; the other mappings need not be sent along.
    const auto saved =
        send("PUT", "/accounting/mappings",
             {{"mappings",
               {{{"mapping_key", "salary.driver_wages"}, {"ledger_account_id", ledger("5102")}}}}});
    ASSERT_EQ(saved.status, 200) << saved.body;
    // Read at the same position, so a save changes the ledger and not the order of the list.
    EXPECT_EQ(data("/accounting/mappings")[29]["ledger_account"]["code"], "5102");
}

// The engine other documents post through, called inside the caller's own transaction.
TEST_P(BooksApiTest, PostingEnginePostsRefusesAndReverses) {
    data("/accounting/groups");  // the service has migrated the database
    auto& db = sql();
    const api::books::Recorded recorded{std::nullopt, "2026-03-31T12:00:00Z"};
    // The figures balance: 17,900 + 25,100 + 143,000 = 186,000. The two zero amounts yield no
    // lines, which is why the voucher below has four and not six.
    const auto plan =
        rules::driverPayslipPlan({Money::from_naira(186000), Money::from_naira(17900), Money{},
                                  Money::from_naira(25100), Money{}, Money::from_naira(143000)},
                                 "Auto: payslip PS-DRV-2026-014 \u2014 Musa Bello, March 2026");
    // The kind and the number 14 identify the document; the reversal further down finds its live
    // voucher by these two. The label is what the voucher shows as its source.
    const api::books::Source source{"test_payslip", 14, "PS-DRV-2026-014"};
    const Date monthEnd = *Date::from_ymd(2026, 3, 31);

    // An inactive mapped ledger: one 422 naming it, nothing written, no number used.
    db << "UPDATE ledger_accounts SET is_active = 0 WHERE code = '5602'";
    try {
        // The refusal has to pass out through inTransaction before it is caught, so the counts
        // below are read after the transaction has ended.
        api::inTransaction(db, [&] {
            api::books::postPlan(db, plan, monthEnd, source, "this payslip", recorded);
        });
        ADD_FAILURE() << "posted through an inactive ledger";
    } catch (const domain::InvalidInput& refused) {
        EXPECT_EQ(std::string(refused.what()),
                  "Cannot post this payslip: breakage.driver_recoveries points to inactive ledger"
                  " 5602. Assign them on the Ledger Mappings screen.");
    }
    // Both start at -1, so a query that fetched nothing could not pass for a zero.
    long long vouchers = -1;
    long long counter = -1;
    db << "SELECT COUNT(*) FROM vouchers", soci::into(vouchers);
    db << "SELECT last_value FROM number_sequences WHERE name = 'voucher.journal'",
        soci::into(counter);
    EXPECT_EQ(vouchers, 0);
    // A counter at 0 means the next journal gets JV-0001, as checked further down.
    EXPECT_EQ(counter, 0);

    db << "UPDATE ledger_accounts SET is_active = 1 WHERE code = '5602'";
    // The id comes back as an optional, so it is tested for a value before it is used.
    std::optional<std::int64_t> posted;
    api::inTransaction(db, [&] {
        posted = api::books::postPlan(db, plan, monthEnd, source, "this payslip", recorded);
    });
    ASSERT_TRUE(posted);
    const json jv = data("/accounting/vouchers/" + std::to_string(*posted));
    EXPECT_EQ(jv["voucher_number"], "JV-0001");
    EXPECT_EQ(jv["source"]["label"], "PS-DRV-2026-014");
    ASSERT_EQ(jv["lines"].size(), 4U);
    EXPECT_EQ(jv["lines"][0]["ledger_account"]["code"], "5101");
    EXPECT_EQ(money(jv["total_debit"]), "186000.00");
    EXPECT_EQ(money(jv["total_credit"]), "186000.00");

    // Re-finalize: the live voucher is reversed, then the new figures post.
    api::inTransaction(db, [&] {
        // Reversal and new posting share one transaction, so neither stands without the other. The
        // reversal comes first and takes JV-0002; posting first would leave two live vouchers for
        // the same source when the reversal looks for one.
        api::books::reverseLiveVoucher(db, "test_payslip", 14, "re-finalized", recorded);
        api::books::postPlan(db, plan, monthEnd, source, "this payslip", recorded);
    });
    const json list = data("/accounting/vouchers")["data"];
    ASSERT_EQ(list.size(), 3U);
    // The list runs from newest to oldest. Unlike a deleted voucher, the reversed original stays
    // in it and names its reversal.
    EXPECT_EQ(list[0]["voucher_number"], "JV-0003");
    EXPECT_EQ(list[1]["narration"], "Reversal of JV-0001 (re-finalized)");
    EXPECT_EQ(list[2]["reversed_by"], "JV-0002");
    const json tb = data("/accounting/trial-balance?from=2026-03-01&to=2026-03-31");
    EXPECT_TRUE(tb["totals"]["balanced"].get<bool>());
    // JV-0001 and JV-0002 cancel out, so just the 186,000 of JV-0003 remains. Counting the first
    // posting twice would give 372,000.
    EXPECT_EQ(money(tb["totals"]["closing_dr"]), "186000.00");
}

// Runs every test above once for each engine, so expected texts and orders must hold on all of
// them.
INSTANTIATE_TEST_SUITE_P(Engines, BooksApiTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::books_api
