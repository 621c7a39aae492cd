// Whatever is done to the books, they balance: random sequences of posts, drafts, edits,
// deletes, re-finalized documents and opening balances, each from a fixed seed, after which the
// trial balance balances, every ledger's statement closes on its trial-balance figure, pages of
// a statement add up to the whole, the kept day and month balances equal what the lines add
// up to, and the reports kept as written answers equal fresh ones after every step.
#include <cmath>
#include <map>
#include <random>
#include <tuple>

#include <gtest/gtest.h>

#include "server/api/books/posting.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/transaction.h"
#include "server/domain/books/posting_plan.h"
#include "tests/server/support/service_fixture.h"

namespace fleet::test::books_property {
namespace {

using nlohmann::json;
namespace rules = fleet::domain::books;
using brenmoor::common::Date;
using brenmoor::common::Money;

// Kobo of an amount the service sent (a number with at most two decimals).
long long kobo(const json& value) {
    return std::llround(value.get<double>() * 100);
}

std::string amountText(long long kobo) {
    return std::to_string(kobo / 100) + "." + (kobo % 100 < 10 ? "0" : "") +
           std::to_string(kobo % 100);
}

class BooksPropertyTest : public ServiceTest {
protected:
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-03-18"}; }

    void SetUp() override {
        ServiceTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        token_ = signInAsOwner();
        for (const char* code : {"1101", "1102", "1201", "2101", "3001", "4001", "5201", "5701"}) {
            for (const auto& l : data("/accounting/ledgers?search=" + std::string(code), token_)) {
                if (l["code"] == code) {
                    ledgers_.push_back(l["id"].get<long long>());
                }
            }
        }
        ASSERT_EQ(ledgers_.size(), 8U);
    }

    // A balanced set of two to four lines on random ledgers, amounts in whole kobo.
    json randomLines(std::mt19937& random) {
        const int count = 2 + static_cast<int>(random() % 3);
        json lines = json::array();
        long long debits = 0;
        for (int i = 0; i + 1 < count; ++i) {
            const long long amount = 1 + static_cast<long long>(random() % 5'000'000);
            debits += amount;
            lines.push_back({{"ledger_account_id", ledgers_[random() % ledgers_.size()]},
                             {"debit_amount", amountText(amount)},
                             {"credit_amount", "0"}});
        }
        lines.push_back({{"ledger_account_id", ledgers_[random() % ledgers_.size()]},
                         {"debit_amount", "0"},
                         {"credit_amount", amountText(debits)},
                         {"line_narration", "balancing line"}});
        std::shuffle(lines.begin(), lines.end(), random);
        return lines;
    }

    json randomVoucher(std::mt19937& random, bool posted) {
        const char* types[] = {"payment", "receipt", "journal", "contra", "purchase", "sales"};
        // Last year and this one, so balances are brought forward into the periods checked.
        const Date date = Date::from_ymd(2025, 6, 1)->add_days(static_cast<int>(random() % 300));
        return {{"voucher_type", types[random() % 6]},
                {"date", date.to_string()},
                {"narration", "random"},
                {"status", posted ? "posted" : "draft"},
                {"lines", randomLines(random)}};
    }

    // The engine's path: a document finalized again reverses its live voucher and posts anew.
    void refinalize(std::int64_t document, std::mt19937& random) {
        rules::PostingPlan plan(rules::VoucherType::Journal, "Auto: test document");
        const auto gross = Money::from_kobo(1 + static_cast<long long>(random() % 9'000'000));
        const auto tax = Money::from_kobo(static_cast<long long>(random() % 100'000));
        plan.debit("salary.driver_wages", gross);
        plan.credit("system.paye_payable", tax);
        plan.credit("system.cash", gross - tax);
        const Date date = Date::from_ymd(2026, 1, 1)->add_days(static_cast<int>(random() % 70));
        const api::books::Recorded recorded{std::nullopt, "2026-03-18T12:00:00Z"};
        api::inTransaction(sql(), [&] {
            api::books::reverseLiveVoucher(sql(), "test_document", document, "re-finalized",
                                           recorded);
            api::books::postPlan(sql(), plan, date, {"test_document", document, "DOC"},
                                 "this document", recorded);
        });
    }

    // The reports the service keeps as written answers say what a fresh computation says: each
    // is asked as it stands (kept since the last step unless the step bumped the books'
    // version), then asked again after the version is moved on by hand, which builds it anew.
    void checkKeptAnswers() {
        const std::string bank = std::to_string(ledgers_[1]);
        for (const std::string& path :
             {std::string("/accounting/trial-balance?from=2025-01-01&to=2026-12-31"),
              "/accounting/ledger-statement/" + bank + "?from=2025-01-01&to=2026-12-31",
              "/accounting/ledger-statement/" + bank + "?from=2025-06-01&to=2026-12-31" +
                  "&per_page=3&page=2",
              std::string("/accounting/trial-balance/live-overview?year=2026&month=1")}) {
            const auto kept = send("GET", path, nullptr, token_);
            ASSERT_EQ(kept.status, 200) << path << kept.body;
            sql() << "UPDATE register_versions SET version = version + 1 WHERE name = 'books'";
            const auto fresh = send("GET", path, nullptr, token_);
            ASSERT_EQ(fresh.status, 200) << path << fresh.body;
            EXPECT_EQ(kept.json()["data"], fresh.json()["data"]) << path;
        }
    }

    void runSequence(unsigned seed, int steps) {
        std::mt19937 random(seed);
        std::vector<long long> live;  // vouchers that may still be edited or deleted
        for (int step = 0; step < steps; ++step) {
            checkKeptAnswers();
            const unsigned action = random() % 10;
            if (action < 3 || live.empty()) {
                const auto response = send("POST", "/accounting/vouchers",
                                           randomVoucher(random, random() % 4 != 0), token_);
                ASSERT_EQ(response.status, 201) << response.body;
                const long long id = response.json()["data"]["id"].get<long long>();
                // The answer is built from what was written; it says what a read says.
                EXPECT_EQ(response.json()["data"],
                          data("/accounting/vouchers/" + std::to_string(id), token_));
                live.push_back(id);
            } else if (action < 6) {
                const long long id = live[random() % live.size()];
                const std::string path = "/accounting/vouchers/" + std::to_string(id);
                const auto current = send("GET", path, nullptr, token_);
                ASSERT_EQ(current.status, 200) << current.body;
                const bool posted = current.json()["data"]["status"] == "posted";
                json changed = randomVoucher(random, posted || random() % 2 == 0);
                if (posted) {
                    changed["voucher_type"] = current.json()["data"]["voucher_type"];
                }
                const int status = send("PUT", path, changed, token_).status;
                EXPECT_EQ(status, 200) << path;
            } else if (action < 8) {
                const std::size_t at = random() % live.size();
                const auto response = send(
                    "DELETE", "/accounting/vouchers/" + std::to_string(live[at]), nullptr, token_);
                EXPECT_EQ(response.status, 200) << response.body;
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
            } else if (action == 8) {
                refinalize(1 + static_cast<std::int64_t>(random() % 3), random);
            } else {
                // A refused voucher (one kobo out) and a new opening balance.
                json refused = randomVoucher(random, true);
                refused["lines"][0]["debit_amount"] = "0";
                refused["lines"][0]["credit_amount"] = "0.01";
                EXPECT_EQ(send("POST", "/accounting/vouchers", refused, token_).status, 422);
                const long long id = ledgers_[random() % ledgers_.size()];
                json l = data("/accounting/ledgers/" + std::to_string(id), token_);
                l["opening_balance"] = amountText(static_cast<long long>(random() % 10'000'000));
                l["opening_balance_type"] = random() % 2 == 0 ? "Dr" : "Cr";
                EXPECT_EQ(
                    send("PUT", "/accounting/ledgers/" + std::to_string(id), l, token_).status,
                    200);
            }
        }
        checkKeptAnswers();
    }

    // The same actions while the books' lock moves at random (forward, back with a reason, off):
    // every action dated on or before the lock is refused with 409 and the others pass, and the
    // figures up to the lock date stay exactly as they were when it was set.
    void runLockedSequence(unsigned seed, int steps) {
        std::mt19937 random(seed);
        const char* lockDates[] = {"2025-09-30", "2025-12-31", "2026-01-31", ""};
        std::string lock;
        json closed;
        std::vector<long long> live;
        auto expected = [&](const std::vector<std::string>& dates) {
            for (const auto& date : dates) {
                if (!lock.empty() && date <= lock) {
                    return 409;
                }
            }
            return 200;
        };
        auto closedFigures = [&] {
            return data("/accounting/trial-balance?from=2025-01-01&to=" + lock, token_)["rows"];
        };
        for (int step = 0; step < steps; ++step) {
            const unsigned action = random() % 8;
            if (action == 0) {
                lock = lockDates[random() % 4];
                const auto response = send("PUT", "/accounting/lock",
                                           {{"locked_until", lock.empty() ? json() : json(lock)},
                                            {"reason", "property step " + std::to_string(step)}},
                                           token_);
                ASSERT_EQ(response.status, 200) << response.body;
                if (!lock.empty()) {
                    closed = closedFigures();
                }
            } else if (action < 4 || live.empty()) {
                const json body = randomVoucher(random, true);
                const auto response = send("POST", "/accounting/vouchers", body, token_);
                const int want = expected({body["date"]});
                ASSERT_EQ(response.status, want == 200 ? 201 : 409) << response.body;
                if (response.status == 201) {
                    live.push_back(response.json()["data"]["id"].get<long long>());
                }
            } else if (action < 6) {
                const long long id = live[random() % live.size()];
                const std::string path = "/accounting/vouchers/" + std::to_string(id);
                const json current = data(path, token_);
                json changed = randomVoucher(random, true);
                changed["voucher_type"] = current["voucher_type"];
                EXPECT_EQ(send("PUT", path, changed, token_).status,
                          expected({current["date"], changed["date"]}))
                    << path;
            } else {
                const std::size_t at = random() % live.size();
                const std::string path = "/accounting/vouchers/" + std::to_string(live[at]);
                const json current = data(path, token_);
                const auto response = send("DELETE", path, nullptr, token_);
                EXPECT_EQ(response.status, expected({current["date"]})) << response.body;
                if (response.status == 200) {
                    live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
                }
            }
            if (!lock.empty()) {
                EXPECT_EQ(closedFigures(), closed) << "step " << step;
            }
        }
        EXPECT_TRUE(data("/audit/verify", token_)["intact"].get<bool>());
    }

    // The trial balance of [from, to] balances, and each of its rows closes where the ledger's
    // statement (whole and paged) does.
    void checkPeriod(const std::string& from, const std::string& to) {
        SCOPED_TRACE(from + " to " + to);
        const json tb = data("/accounting/trial-balance?from=" + from + "&to=" + to, token_);
        EXPECT_TRUE(tb["totals"]["balanced"].get<bool>()) << tb["totals"].dump();
        std::map<long long, long long> closing;
        for (const auto& row : tb["rows"]) {
            closing[row["ledger_id"].get<long long>()] =
                kobo(row["closing_dr"]) - kobo(row["closing_cr"]);
        }
        for (const long long id : ledgers_) {
            const std::string path = "/accounting/ledger-statement/" + std::to_string(id) +
                                     "?from=" + from + "&to=" + to;
            const json whole = data(path, token_);
            EXPECT_EQ(kobo(whole["closing_balance"]), closing[id]) << "ledger " << id;
            // Pages of three, in order, give the same entries and running balances.
            json paged = json::array();
            for (int page = 1;; ++page) {
                const json part = data(path + "&per_page=3&page=" + std::to_string(page), token_);
                EXPECT_EQ(kobo(part["closing_balance"]), closing[id]);
                if (part["entries"].empty()) {
                    EXPECT_EQ(part["total"].get<std::size_t>(), paged.size());
                    break;
                }
                for (const auto& entry : part["entries"]) {
                    paged.push_back(entry);
                }
            }
            EXPECT_EQ(paged, whole["entries"]) << "ledger " << id;
        }
        const json overview =
            data("/accounting/trial-balance/live-overview?year=2026&month=3", token_);
        EXPECT_TRUE(overview["year_bbf"]["balanced"].get<bool>());
        for (const auto& week : overview["weeks"]) {
            EXPECT_TRUE(week["balanced"].get<bool>()) << week.dump();
        }
    }

    // What is kept per ledger and day, and per month, is exactly what the posted lines add up
    // to, and every
    // line carries its voucher's date.
    void checkKeptBalances() {
        using Key = std::tuple<long long, std::string>;
        using Sums = std::tuple<long long, long long, long long>;
        const auto read = [&](const std::string& select) {
            std::map<Key, Sums> out;
            soci::rowset<soci::row> rows = sql().prepare << select;
            for (const auto& row : rows) {
                out[{api::rows::toInt(row, "ledger"), api::rows::text(row, "day")}] = {
                    api::rows::toInt(row, "dr"), api::rows::toInt(row, "cr"),
                    api::rows::toInt(row, "n")};
            }
            return out;
        };
        const auto kept = read(
            "SELECT ledger_account_id AS ledger, balance_date AS day, debit_amount AS dr,"
            " credit_amount AS cr, line_count AS n FROM ledger_day_balances");
        const auto lines = read(
            "SELECT l.ledger_account_id AS ledger, v.voucher_date AS day, CAST(SUM(l.debit_amount)"
            " AS BIGINT) AS dr, CAST(SUM(l.credit_amount) AS BIGINT) AS cr, COUNT(*) AS n FROM"
            " voucher_lines"
            " l JOIN vouchers v ON v.id = l.voucher_id WHERE v.status = 'posted' GROUP BY"
            " l.ledger_account_id, v.voucher_date");
        EXPECT_FALSE(lines.empty());
        EXPECT_EQ(kept, lines);
        const auto keptMonths = read(
            "SELECT ledger_account_id AS ledger, balance_month AS day, debit_amount AS dr,"
            " credit_amount AS cr, line_count AS n FROM ledger_month_balances");
        const auto lineMonths = read(
            "SELECT l.ledger_account_id AS ledger, SUBSTR(v.voucher_date, 1, 7) || '-01' AS day,"
            " CAST(SUM(l.debit_amount) AS BIGINT) AS dr, CAST(SUM(l.credit_amount) AS BIGINT)"
            " AS cr, COUNT(*) AS n FROM voucher_lines l JOIN vouchers v ON v.id = l.voucher_id"
            " WHERE v.status = 'posted' GROUP BY l.ledger_account_id, SUBSTR(v.voucher_date, 1,"
            " 7)");
        EXPECT_EQ(keptMonths, lineMonths);
        long long misdated = -1;
        sql() << "SELECT COUNT(*) FROM voucher_lines l JOIN vouchers v ON v.id = l.voucher_id"
                 " WHERE l.voucher_date IS NULL OR l.voucher_date <> v.voucher_date",
            soci::into(misdated);
        EXPECT_EQ(misdated, 0);
    }

    std::string token_;
    std::vector<long long> ledgers_;
};

TEST_P(BooksPropertyTest, AnySequenceOfActionsLeavesTheBooksBalanced) {
    for (const unsigned seed : {1U, 17U, 2026U}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        runSequence(seed, 60);
        checkKeptBalances();
        checkPeriod("2026-01-01", "2026-03-31");
        checkPeriod("2026-03-01", "2026-03-31");
        checkPeriod("2025-01-01", "2026-12-31");
        // Ranges that cut months: part kept by month, part by day.
        checkPeriod("2025-11-15", "2026-02-10");
        checkPeriod("2026-02-03", "2026-02-20");
    }
}

TEST_P(BooksPropertyTest, ARandomlyMovingLockKeepsItsPeriodClosed) {
    for (const unsigned seed : {5U, 88U}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        runLockedSequence(seed, 50);
        checkKeptBalances();
        checkPeriod("2025-01-01", "2026-12-31");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, BooksPropertyTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::books_property
