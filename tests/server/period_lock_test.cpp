// The books' period lock over HTTP, on both engines: each manual posting path against the lock
// states (open, locked, an exception for this user, for everyone, for another user, expired,
// revoked), what moving the date back needs, who may set it, and a lock set while postings run.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/server/support/service_fixture.h"

namespace fleet::test::period_lock {
namespace {

using nlohmann::json;

// Checks which voucher postings the period lock lets through, by driving the service as two
// people. The owner moves the lock date and grants or revokes exceptions, while ada, an admin with
// the accounting role, does the posting. Every test starts from the users and tokens that SetUp()
// prepares and builds its requests with voucherBody() and lock(). Dates carry the meaning:
// February 2026 is the month being closed, early March stays open, and today is fixed so that
// expiry dates give the same answer on every run.
class PeriodLockTest : public ServiceTest {
protected:
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-03-18"}; }

    void SetUp() override {
        ServiceTest::SetUp();
        // A skip in the base SetUp() returns from that function alone, so this one has to stop
        // itself before it talks to a service that may not be running.
        if (IsSkipped()) {
            return;
        }
        owner = signInAsOwner();
        // The account has to exist before ada can sign in, and its id is kept because an exception
        // for one user names that user by id.
        adaId = addUser("Ada Obi", "ada@brenmoor.test", "accounts pass 12", "admin",
                        "admin_accounting");
        afterOutsideWrite();
        ada = signIn("ada@brenmoor.test", "accounts pass 12");
    }

    long long ledger(const std::string& code) { return ledgerByCode(code, owner); }
    // Builds a balanced journal of 10, debited to 5201 and credited to 1101, so a refusal can come
    // from the date and not from the amounts. The ledger ids are looked up with the owner's token,
    // so owner must be set first.
    json voucherBody(const std::string& date, const std::string& status = "posted") {
        return {{"voucher_type", "journal"},
                {"date", date},
                {"narration", "Fuel"},
                {"status", status},
                {"lines",
                 {{{"ledger_account_id", ledger("5201")},
                   {"debit_amount", "10"},
                   {"credit_amount", "0"}},
                  {{"ledger_account_id", ledger("1101")},
                   {"debit_amount", "0"},
                   {"credit_amount", "10"}}}}};
    }
    HttpResponse lock(const std::string& until, const std::string& reason = {}) {
        json body = {{"locked_until", until}};
        // The key is left out, not sent blank, when there is no reason. That lets a test ask for a
        // move back with the reason missing.
        if (!reason.empty()) {
            body["reason"] = reason;
        }
        return send("PUT", "/accounting/lock", body, owner);
    }

    std::string owner, ada;
    long long adaId = 0;
};

// Every state except Open has the books locked to 2026-02-28. Those after Locked add an exception
// on top, and Expired and Revoked then make it useless to ada.
enum class State {
    Open,
    Locked,
    OwnException,
    EveryoneException,
    OtherException,
    Expired,
    Revoked
};

struct Case {
    const char* name;
    State state;
    // Whether ada's postings dated in February should go through in this state.
    bool allowed;
};

// Runs one set of postings through each state in turn against the same database, so each round
// must first undo the lock and the exceptions left by the one before.
TEST_P(PeriodLockTest, EveryManualPostingPathAgainstEveryLockState) {
    const std::vector<Case> cases = {
        {"open", State::Open, true},
        {"locked", State::Locked, false},
        {"exception for this user", State::OwnException, true},
        {"exception for everyone", State::EveryoneException, true},
        {"exception for another user", State::OtherException, false},
        {"expired exception", State::Expired, false},
        {"revoked exception", State::Revoked, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no exception standing and arranges its vouchers while the
        // books are open.
        const json standing = data("/accounting/lock", owner)["exceptions"];
        for (const auto& e : standing) {
            // Entries already revoked are passed over. The lapsed row from the expired case has no
            // revoked_at, so it is revoked here like a live one.
            if (e["revoked_at"].is_null()) {
                send("DELETE",
                     "/accounting/lock/exceptions/" + std::to_string(e["id"].get<long long>()),
                     nullptr, owner);
            }
        }
        // A null date opens the books. From the third case on this clears a standing lock, and a
        // move back needs a reason, so one is always sent.
        ASSERT_EQ(
            send("PUT", "/accounting/lock", {{"locked_until", nullptr}, {"reason", "case"}}, owner)
                .status,
            200);
        auto posted = send("POST", "/accounting/vouchers", voucherBody("2026-02-10"), ada);
        ASSERT_EQ(posted.status, 201) << posted.body;
        auto draft = send("POST", "/accounting/vouchers", voucherBody("2026-02-11", "draft"), ada);
        ASSERT_EQ(draft.status, 201) << draft.body;
        const std::string postedPath =
            "/accounting/vouchers/" + std::to_string(posted.json()["data"]["id"].get<long long>());
        const std::string draftPath =
            "/accounting/vouchers/" + std::to_string(draft.json()["data"]["id"].get<long long>());
        // The lock comes after the two February vouchers, which could not be posted under it.
        if (c.state != State::Open) {
            ASSERT_EQ(lock("2026-02-28").status, 200);
        }
        if (c.state != State::Open && c.state != State::Locked) {
            json grant = {{"reason", "Late supplier invoice"},
                          {"expires_at", "2026-03-20T00:00:00Z"}};
            // A null user_id means everyone. Own, expired and revoked all start from a grant to
            // ada herself, so in the last two she loses a permission she would otherwise have.
            grant["user_id"] = c.state == State::EveryoneException ? json()
                               : c.state == State::OtherException  ? json(1)  // the owner
                                                                   : json(adaId);
            auto granted = send("POST", "/accounting/lock/exceptions", grant, owner);
            ASSERT_EQ(granted.status, 201) << granted.body;
            // The first entry is taken as the grant just made. Revoking any other would leave this
            // one standing and let the postings through.
            const long long id = granted.json()["data"]["exceptions"][0]["id"];
            if (c.state == State::Expired) {
                // Granted earlier, so it lapsed before today.
                sql() << "INSERT INTO accounting_lock_exceptions (user_id, reason, expires_at,"
                         " granted_at) VALUES (NULL, 'old', '2026-03-01T00:00:00Z',"
                         " '2026-02-25T00:00:00Z')";
                // Revoking the live grant leaves the lapsed row as the one unrevoked exception.
                // That row covers everyone, so its past date is the only thing that can keep ada
                // out.
                ASSERT_EQ(send("DELETE", "/accounting/lock/exceptions/" + std::to_string(id),
                               nullptr, owner)
                              .status,
                          200);
            }
            if (c.state == State::Revoked) {
                ASSERT_EQ(send("DELETE", "/accounting/lock/exceptions/" + std::to_string(id),
                               nullptr, owner)
                              .status,
                          200);
            }
        }
        // The 0 is not compared with anything: allowed cases accept any status below 300, and
        // refused ones must be exactly 409 with the lock date in the message.
        const int expected = c.allowed ? 0 : 409;
        auto expect = [&](const HttpResponse& response, const char* path) {
            SCOPED_TRACE(path);
            if (c.allowed) {
                EXPECT_LT(response.status, 300) << response.body;
            } else {
                EXPECT_EQ(response.status, expected) << response.body;
                EXPECT_NE(response.json()["message"].get<std::string>().find("2026-02-28"),
                          std::string::npos);
            }
        };
        expect(send("POST", "/accounting/vouchers", voucherBody("2026-02-12"), ada), "create");
        // The new date, 2026-03-05, is open, but the voucher stands at 2026-02-10. Taking it out
        // of the closed period must be refused as well as putting one in.
        expect(send("PUT", postedPath, voucherBody("2026-03-05"), ada), "edit from closed");
        expect(send("PUT", draftPath, voucherBody("2026-02-13", "draft"), ada), "edit draft");
        // Where edits are allowed, the posted voucher has just moved to March, so the draft, still
        // in February, is the one to delete. Where they are refused, the posted voucher has not
        // moved and still tests the closed period.
        expect(send("DELETE", c.allowed ? draftPath : postedPath, nullptr, ada), "delete");
        // After the lock, inside the open period, nothing is refused.
        EXPECT_EQ(send("POST", "/accounting/vouchers", voucherBody("2026-03-02"), ada).status, 201);
        // Only the own and everyone exceptions get here. A posting that needed an exception must
        // leave an audit entry with the reason it was granted for.
        if (c.allowed && c.state != State::Open) {
            const json uses = data("/audit?action=exception%20used", owner);
            ASSERT_GE(uses["data"].size(), 1U);
            EXPECT_EQ(uses["data"][0]["reason"], "Late supplier invoice");
        }
        afterOutsideWrite();
    }
}

TEST_P(PeriodLockTest, MovingBackNeedsAReasonAndOnlyTheSuperadminSetsIt) {
    ASSERT_EQ(lock("2026-02-28").status, 200);
    // The date moves forward and the expiry below is one day away, so neither request breaks
    // another rule and the 403 comes from who is asking.
    EXPECT_EQ(send("PUT", "/accounting/lock", {{"locked_until", "2026-03-31"}}, ada).status, 403);
    EXPECT_EQ(
        send("POST", "/accounting/lock/exceptions",
             {{"user_id", nullptr}, {"reason", "x"}, {"expires_at", "2026-03-19T00:00:00Z"}}, ada)
            .status,
        403);
    auto back = lock("2026-01-31");
    EXPECT_EQ(back.status, 422);
    EXPECT_EQ(firstError(back, "reason"),
              "Moving the lock date back needs a reason, which is kept");
    ASSERT_EQ(lock("2026-01-31", "January accruals corrected").status, 200);
    const json state = data("/accounting/lock", owner);
    EXPECT_EQ(state["locked_until"], "2026-01-31");
    // Two entries, newest first: the refused attempts by ada and the move without a reason left no
    // trace.
    ASSERT_EQ(state["history"].size(), 2U);
    EXPECT_EQ(state["history"][0]["reason"], "January accruals corrected");
    EXPECT_EQ(state["history"][0]["previous"], "2026-02-28");
    const json audited = data("/audit/accounting-lock/1", owner);
    ASSERT_EQ(audited.size(), 2U);
    EXPECT_EQ(audited[0]["action"], "unlock");
    EXPECT_EQ(audited[0]["reason"], "January accruals corrected");
    // An exception lasts at most a week.
    auto longer = send(
        "POST", "/accounting/lock/exceptions",
        {{"user_id", nullptr}, {"reason", "x"}, {"expires_at", "2026-04-01T00:00:00Z"}}, owner);
    EXPECT_EQ(longer.status, 422);
}

// Races eight identical postings against one lock. Which of them win is not fixed, so the checks
// compare the answers, the stored vouchers and the audit order with each other.
TEST_P(PeriodLockTest, ALockSetWhilePostingsRunLeavesNoneInTheClosedPeriod) {
    const json body = voucherBody("2026-02-20");
    std::vector<std::thread> writers;
    // Sized before the threads start, so each writer fills its own element and the vector does not
    // move under them.
    std::vector<int> statuses(8);
    for (int i = 0; i < 8; ++i) {
        writers.emplace_back(
            [&, i] { statuses[i] = send("POST", "/accounting/vouchers", body, ada).status; });
        // The lock starts after the fourth writer, with four more behind it, so postings can fall
        // on both sides of it.
        if (i == 3) {
            writers.emplace_back([&] { EXPECT_EQ(lock("2026-02-28").status, 200); });
        }
    }
    for (auto& writer : writers) {
        writer.join();
    }
    for (int status : statuses) {
        EXPECT_TRUE(status == 201 || status == 409) << status;
    }
    // The trail is in commit order: every post it keeps came before the lock.
    long long lockEntry = 0, lastPost = 0;
    sql() << "SELECT MAX(id) FROM audit_entries WHERE kind = 'accounting-lock'",
        soci::into(lockEntry);
    // If the lock beats every posting there are no voucher entries, and MAX would give null. The 0
    // keeps the order check true in that case.
    sql() << "SELECT COALESCE(MAX(id), 0) FROM audit_entries WHERE kind = 'vouchers'",
        soci::into(lastPost);
    EXPECT_LT(lastPost, lockEntry);
    long long posts = 0;
    sql() << "SELECT COUNT(*) FROM vouchers", soci::into(posts);
    // A posting answered with 409 must leave no voucher row behind, and one answered with 201 must
    // leave exactly one.
    EXPECT_EQ(posts, std::count(statuses.begin(), statuses.end(), 201));
    EXPECT_TRUE(data("/audit/verify", owner)["intact"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(Engines, PeriodLockTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::period_lock
