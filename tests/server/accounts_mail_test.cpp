// Invitations and password recovery against a real SMTP server and, for the reset page, a real
// browser. The service's clock is stepped by restarting it on a later office day.
#include <chrono>
#include <ctime>
#include <thread>

#include <gtest/gtest.h>

#include "tests/server/support/mail_sink.h"
#include "tests/server/support/service_fixture.h"

namespace fleet::test::accounts_mail {
namespace {

using nlohmann::json;

// These dates go to the service as its --today option. They lie one day apart, so a restart on the
// second carries the clock past the 24 hours an invitation lasts.
constexpr const char* kFirstDay = "2026-03-02";
constexpr const char* kNextDay = "2026-03-03";
// The service puts this address in front of the links it mails. It does not listen there, so the
// browser test rebuilds the link with the local port.
constexpr const char* kPublicUrl = "http://fleet.brenmoor.test";

// Joins three parts for each test: a mail server, a database and a service process that connects
// the two. The service can be stopped and started again on another day or with other settings
// while the database and mail server stay, so tokens and queued mail outlive a restart. Tests ask
// for a mail over HTTP, wait for it at the sink, take the token out of its text and hand it back
// to the service. The outbox table shows what was queued, sent or failed.
class AccountsMailTest : public ServiceTest {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, so nothing is created for an engine that cannot
        // run.
        if (GetParam() == "postgresql" && !std::getenv("FLEET_TEST_PG_URL")) {
            GTEST_SKIP() << "FLEET_TEST_PG_URL is not set (no PostgreSQL test cluster)";
        }
        // The sink and the database must exist before start(), which passes both of their
        // addresses to the service.
        sink_ = std::make_unique<MailSink>();
        database_ = std::make_unique<TestDatabase>(GetParam());
        start(kFirstDay);
    }

    // Replaces the running service with one whose date is `day`, on the same database. With `mail`
    // false the four mail settings are left out altogether, which is how the service is run with
    // mail off.
    void start(const std::string& day, bool mail = true) {
        // The old process has to go first. Without this line, the assignment below would build the
        // new one before it released the old one, and both would be on the same database for a
        // moment.
        service_.reset();
        std::map<std::string, std::string> env = {{"FLEET_ADMIN_EMAIL", kAdminEmail},
                                                  {"FLEET_ADMIN_PASSWORD", kAdminPassword},
                                                  {"FLEET_ADMIN_NAME", "Office Owner"}};
        if (mail) {
            env["FLEET_SMTP_URL"] = sink_->url();
            env["FLEET_MAIL_FROM"] = "office@brenmoor.test";
            env["FLEET_PUBLIC_URL"] = kPublicUrl;
            // A short retry keeps the test with the stopped mail server quick, as a failed mail is
            // tried again after about a second.
            env["FLEET_MAIL_RETRY_SECONDS"] = "1";
        }
        service_ = std::make_unique<ServiceProcess>(database_->url(), env,
                                                    std::vector<std::string>{"--today", day});
    }

    // The defaults make a valid admin invitation. For a superadmin, pass nullptr as `adminType`,
    // since that role is refused with a type.
    HttpResponse invite(const std::string& token, const std::string& email,
                        const std::string& role = "admin",
                        const json& adminType = "admin_accounting") {
        return send("POST", "/auth/invite",
                    {{"email", email}, {"role", role}, {"admin_type", adminType}}, token);
    }
    // Goes through client() without a session, because the invited person has no account yet and
    // the mailed token is the only proof. The confirmation repeats the password, so a refusal is
    // not due to a mismatch.
    HttpResponse accept(const std::string& token, const std::string& password = "ledger-pass-1") {
        return client().post("/api/v1/auth/invite/accept", {{"token", token},
                                                            {"name", "Ada Accountant"},
                                                            {"password", password},
                                                            {"password_confirmation", password}});
    }
    // `where` is pasted into the SQL as it stands, so it must be a complete condition. The default
    // 1 = 1 counts the whole table.
    long long outboxCount(const std::string& where = "1 = 1") {
        long long count = 0;
        sql() << "SELECT COUNT(*) FROM mail_outbox WHERE " + where, soci::into(count);
        return count;
    }
    // Waits until the outbox satisfies `where`, as the sender works on its own thread.
    bool waitForOutbox(const std::string& where, long long count = 1) {
        // The steady clock keeps the 30-second limit right even if the system time is changed.
        // Running out of time returns false and does not fail the test, so callers wrap the call
        // in ASSERT_TRUE.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            // More rows than asked for also satisfy the wait. A test that needs an exact number
            // has to check it separately.
            if (outboxCount(where) >= count) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    std::unique_ptr<MailSink> sink_;
};

// Follows an invitation from the request to the mail, the new account and its session, and then
// tries the same token a second time.
TEST_P(AccountsMailTest, InvitationMailCarriesAWorkingTokenGoodOnce) {
    const std::string owner = signInAsOwner();
    auto sent = invite(owner, "  Ada@Brenmoor.TEST ");
    ASSERT_EQ(sent.status, 200) << sent.body;

    const auto mails = sink_->waitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    const std::string& mail = mails[0];
    EXPECT_NE(mail.find("X-Envelope-To: ada@brenmoor.test"), std::string::npos) << mail;
    EXPECT_NE(mail.find("Subject: Your invitation to Brenmoor Logistics"), std::string::npos);
    EXPECT_NE(mail.find("Office Owner has invited ada@brenmoor.test"), std::string::npos) << mail;
    EXPECT_NE(mail.find("as accounting admin"), std::string::npos) << mail;
    const std::string token = MailSink::tokenIn(mail);
    ASSERT_GE(token.size(), 40u) << mail;
    // The token must appear twice: inside the link that opens the app, and alone on a line for
    // someone who has to copy it by hand.
    EXPECT_NE(mail.find("brenmoor://invite/accept?token=" + token), std::string::npos);
    EXPECT_NE(mail.find("\r\n" + token + "\r\n"), std::string::npos) << "the token to paste";

    auto accepted = accept(token);
    ASSERT_EQ(accepted.status, 200) << accepted.body;
    const auto user = accepted.json()["data"]["user"];
    EXPECT_EQ(user["email"], "ada@brenmoor.test");
    EXPECT_EQ(user["name"], "Ada Accountant");
    EXPECT_EQ(user["role"], "admin");
    EXPECT_EQ(user["admin_type"], "admin_accounting");
    EXPECT_EQ(user["is_active"], true);
    const std::string session = accepted.json()["data"]["token"];
    // Accepting already returns a session, so the new admin is signed in without a separate login.
    // The next line checks that the chosen password works as well.
    EXPECT_EQ(data("/auth/profile", session)["email"], "ada@brenmoor.test");
    EXPECT_FALSE(signIn("ada@brenmoor.test", "ledger-pass-1").empty());

    // A different password is sent, and the error must still be on the token: the refusal comes
    // from its earlier use.
    auto again = accept(token, "other-pass-2");
    EXPECT_EQ(again.status, 422) << again.body;
    EXPECT_EQ(firstError(again, "token"),
              "This invitation is invalid, already used or expired. Ask a superadmin for a new "
              "one.");
}

// Invites the same address twice before anyone accepts. Only the later token may work, and once
// the account exists the address cannot be invited again.
TEST_P(AccountsMailTest, ASecondInvitationReplacesTheFirstAndLiveAccountsAreRefused) {
    const std::string owner = signInAsOwner();
    ASSERT_EQ(invite(owner, "bola@brenmoor.test", "superadmin", nullptr).status, 200);
    ASSERT_EQ(invite(owner, "bola@brenmoor.test", "superadmin", nullptr).status, 200);
    // The mails are read in the order they were sent, so mails[0] holds the replaced token and
    // mails[1] the valid one.
    const auto mails = sink_->waitForMails(2);
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(accept(MailSink::tokenIn(mails[0])).status, 422) << "replaced by the second";
    auto accepted = accept(MailSink::tokenIn(mails[1]));
    ASSERT_EQ(accepted.status, 200) << accepted.body;
    EXPECT_EQ(accepted.json()["data"]["user"]["role"], "superadmin");
    EXPECT_EQ(accepted.json()["data"]["user"]["admin_type"], nullptr);

    // BOLA in capitals must match the account just created in lower case. The owner's address
    // covers an account that never came from an invitation.
    for (const std::string email : {"BOLA@brenmoor.test", kAdminEmail}) {
        auto refused = invite(owner, email);
        EXPECT_EQ(refused.status, 422) << email;
        EXPECT_EQ(firstError(refused, "email"), "An account with this email already exists.");
    }
    struct Case {
        json body;
        std::string field;
    };
    // The last two cases are a pair: an admin must have a type and a superadmin must not.
    const Case bad[] = {
        {{{"email", "not-an-address"}, {"role", "admin"}, {"admin_type", "admin_hr"}}, "email"},
        {{{"email", "c@brenmoor.test"}, {"role", "owner"}, {"admin_type", nullptr}}, "role"},
        {{{"email", "c@brenmoor.test"}, {"role", "admin"}, {"admin_type", nullptr}}, "admin_type"},
        {{{"email", "c@brenmoor.test"}, {"role", "superadmin"}, {"admin_type", "admin_hr"}},
         "admin_type"},
    };
    for (const auto& c : bad) {
        auto response = send("POST", "/auth/invite", c.body, owner);
        EXPECT_EQ(response.status, 422) << c.body.dump();
        EXPECT_TRUE(response.json()["errors"].contains(c.field)) << response.body;
    }
    // Only the two accepted invitations were queued. The six refused ones, two for existing
    // accounts and four with bad input, left no row behind.
    EXPECT_EQ(outboxCount(), 2);
}

// Checks the lifetimes twice: as stored, by subtracting the two dates, and in effect, by using
// both tokens a day later.
TEST_P(AccountsMailTest, InvitationsLastADayAndResetLinksAnHour) {
    const std::string owner = signInAsOwner();
    ASSERT_EQ(invite(owner, "late@brenmoor.test").status, 200);
    ASSERT_EQ(client().post("/api/v1/auth/forgot-password", {{"email", kAdminEmail}}).status, 200);
    // The invitation was requested first, so mails[0] carries its token and mails[1] the one for
    // the reset.
    const auto mails = sink_->waitForMails(2);
    ASSERT_EQ(mails.size(), 2u);

    // Lifetimes to the second, read from storage.
    auto lifetime = [this](const std::string& purpose) {
        std::string created;
        std::string expires;
        // Reads a single row, which is enough because the test made exactly one token for each
        // purpose.
        sql() << "SELECT created_at, expires_at FROM account_tokens WHERE purpose = :p",
            soci::use(purpose), soci::into(created), soci::into(expires);
        // Turns the stored text into seconds. timegm reads it as UTC, so the machine's time zone
        // and a clock change cannot distort the difference: 08:00:00 to 09:00:00 gives 3600.
        auto seconds = [](const std::string& text) {
            std::tm utc{};
            strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &utc);
            return static_cast<long long>(timegm(&utc));
        };
        return seconds(expires) - seconds(created);
    };
    EXPECT_EQ(lifetime("invite"), 24 * 3600);
    EXPECT_EQ(lifetime("reset"), 3600);

    // A day later (plus the seconds the test took) both have expired.
    start(kNextDay);
    EXPECT_EQ(accept(MailSink::tokenIn(mails[0])).status, 422);
    auto reset =
        client().post("/api/v1/auth/reset-password", {{"token", MailSink::tokenIn(mails[1])},
                                                      {"password", "fresh-pass-9"},
                                                      {"password_confirmation", "fresh-pass-9"}});
    EXPECT_EQ(reset.status, 422) << reset.body;
    EXPECT_FALSE(signIn(kAdminEmail, kAdminPassword).empty()) << "the password is unchanged";
}

// Takes the reset link the whole way: request, mail, page, new password in a browser, and then the
// old session, the old password and the used link, which must each fail.
TEST_P(AccountsMailTest, ResetMailGoesOnlyToKnownAddressesAndThePageWorksInChromium) {
    const std::string oldSession = signInAsOwner();
    auto unknown = client().post("/api/v1/auth/forgot-password", {{"email", "nobody@x.test"}});
    auto known = client().post("/api/v1/auth/forgot-password", {{"email", "OWNER@brenmoor.test"}});
    ASSERT_EQ(unknown.status, 200) << unknown.body;
    ASSERT_EQ(known.status, 200) << known.body;
    // Comparing the whole bodies catches any difference in wording that would show whether an
    // address has an account.
    EXPECT_EQ(unknown.body, known.body) << "nothing tells who has an account";

    const auto mails = sink_->waitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    // The sink alone could not prove this, as a second mail might still be on its way. A row would
    // already be in the outbox.
    EXPECT_EQ(outboxCount(), 1) << "no mail for the unknown address";
    EXPECT_NE(mails[0].find("X-Envelope-To: owner@brenmoor.test"), std::string::npos);
    const std::string link = std::string(kPublicUrl) + "/reset-password?token=";
    const auto at = mails[0].find(link);
    ASSERT_NE(at, std::string::npos) << mails[0];
    // Cuts the mail off before the link, so the token read is the one in the link itself.
    const std::string token = MailSink::tokenIn(mails[0].substr(at));

    // Keeps the path and token of the mailed link but swaps the host for the port where the
    // service really listens.
    const std::string page =
        "http://127.0.0.1:" + std::to_string(service_->port()) + "/reset-password?token=" + token;
    // Opening the page must not use up the token, since the browser loads the same link afterwards
    // and still has to set the password.
    auto served = client().get("/reset-password?token=" + token);
    ASSERT_EQ(served.status, 200);
    // default-src 'none' blocks whatever the policy does not allow by name, so the page's own
    // style sheet needs permission too; the button colour below shows that it was applied. The
    // no-referrer policy keeps the token in the address from being passed on to other sites.
    EXPECT_NE(served.headers["content-security-policy"].find("default-src 'none'"),
              std::string::npos);
    EXPECT_EQ(served.headers["referrer-policy"], "no-referrer");

    auto browser = runCommand(
        {FLEET_DEBIAN_PYTHON, FLEET_RESET_BROWSER, "--url", page, "--password", "fresh-pass-9"});
    // This has to stop the test, because json::parse throws if a failed script printed something
    // other than JSON.
    ASSERT_EQ(browser.status, 0) << browser.output;
    const auto seen = json::parse(browser.output);
    EXPECT_EQ(seen["title"], "Set a new password - Brenmoor Logistics");
    EXPECT_EQ(seen["button_colour"], "rgb(234, 88, 12)") << "the style sheet passed the policy";
    EXPECT_EQ(seen["fits_width"], true) << "readable on a phone";
    EXPECT_EQ(seen["policy_refusals"], 0);
    EXPECT_EQ(seen["done"], true) << browser.output;

    // This session was opened before the reset, so setting a new password must end sessions that
    // already exist.
    EXPECT_EQ(client().get("/api/v1/auth/profile", oldSession).status, 401) << "signed out";
    auto old =
        client().post("/api/v1/auth/login", {{"email", kAdminEmail}, {"password", kAdminPassword}});
    EXPECT_EQ(old.status, 422);
    EXPECT_FALSE(signIn(kAdminEmail, "fresh-pass-9").empty());
    auto reused =
        client().post("/api/v1/auth/reset-password", {{"token", token},
                                                      {"password", "third-pass-3"},
                                                      {"password_confirmation", "third-pass-3"}});
    EXPECT_EQ(reused.status, 422) << "single use";
    auto stalePage = client().get("/reset-password?token=" + token);
    EXPECT_EQ(stalePage.status, 422) << "the used link says so before a password is typed";
    EXPECT_NE(stalePage.body.find("Link not valid"), std::string::npos);
}

TEST_P(AccountsMailTest, ResetInputIsCheckedAndRequestsAreThrottled) {
    struct Case {
        json body;
        std::string field;
        std::string message;
    };
    // The second case differs only in the case of its last letter, so the two passwords must be
    // compared exactly. The third passes both password checks, which leaves the unknown token as
    // the reason.
    const Case bad[] = {
        {{{"token", "x"}, {"password", "short"}, {"password_confirmation", "short"}},
         "password",
         "Password must be at least 8 characters"},
        {{{"token", "x"}, {"password", "long-enough"}, {"password_confirmation", "long-enougH"}},
         "password_confirmation",
         "Passwords don't match"},
        {{{"token", "unknown"},
          {"password", "long-enough"},
          {"password_confirmation", "long-enough"}},
         "token",
         "This reset link is invalid, already used or expired. Ask for a new one."},
    };
    for (const auto& c : bad) {
        auto response = client().post("/api/v1/auth/reset-password", c.body);
        EXPECT_EQ(response.status, 422) << c.body.dump();
        EXPECT_EQ(firstError(response, c.field), c.message);
    }
    // The page's own form: whatever arrives, a page that says what is wrong, never a failure.
    const std::vector<std::string> forms = {
        "",
        "token=",
        "password=%ZZ&token=%",
        "token=x&password=short&password_confirmation=short",
        "token=x&password=long-enough&password_confirmation=long-enough",
        "&&&==",
        std::string(5000, 'a')};
    for (const std::string& body : forms) {
        auto page = client().request("POST", "/reset-password", body,
                                     {{"Content-Type", "application/x-www-form-urlencoded"}});
        EXPECT_EQ(page.status, 422) << body.substr(0, 60);
        EXPECT_NE(page.headers["content-type"].find("text/html"), std::string::npos);
        EXPECT_FALSE(page.headers["content-security-policy"].empty());
    }
    // Three requests an hour for one address from one client; the fourth waits.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(client().post("/api/v1/auth/forgot-password", {{"email", kAdminEmail}}).status,
                  200);
    }
    auto throttled = client().post("/api/v1/auth/forgot-password", {{"email", kAdminEmail}});
    EXPECT_EQ(throttled.status, 429) << throttled.body;
    EXPECT_FALSE(throttled.headers["retry-after"].empty());
}

// Stops the mail server, invites someone, and follows the queued mail through a recorded failure
// to its later delivery.
TEST_P(AccountsMailTest, AMailServerDownHoldsNoRequestAndDeliversEachMailOnceLater) {
    const std::string owner = signInAsOwner();
    sink_->setDown(true);
    const auto before = std::chrono::steady_clock::now();
    ASSERT_EQ(invite(owner, "chidi@brenmoor.test").status, 200);
    // The answer must not wait for the delivery, which cannot succeed at this point.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));

    // Waits for a recorded failure. Looking at the undelivered list straight after the invitation
    // could come before the first attempt.
    ASSERT_TRUE(waitForOutbox("last_error IS NOT NULL AND sent_at IS NULL"));
    auto undelivered = data("/admin/undelivered-mail", owner);
    ASSERT_EQ(undelivered.size(), 1u);
    EXPECT_EQ(undelivered[0]["recipient"], "chidi@brenmoor.test");
    EXPECT_GE(undelivered[0]["attempts"].get<int>(), 1);
    EXPECT_NE(undelivered[0]["last_error"].get<std::string>(), "");

    sink_->setDown(false);
    // The second invitation may only go out once the first mail is sent. This fixes the order, so
    // mails[0] is for chidi and mails[1] for dayo.
    ASSERT_TRUE(waitForOutbox("sent_at IS NOT NULL"));
    ASSERT_EQ(invite(owner, "dayo@brenmoor.test").status, 200);
    const auto mails = sink_->waitForMails(2);
    // The sink can have a mail before the service has noted it as sent. Without this wait, the
    // undelivered list below might still show it.
    ASSERT_TRUE(waitForOutbox("sent_at IS NOT NULL", 2));
    ASSERT_EQ(mails.size(), 2u) << "each mail once";
    EXPECT_NE(mails[0].find("X-Envelope-To: chidi@brenmoor.test"), std::string::npos);
    // If the retry had delivered the first mail twice, chidi's address would stand here again in
    // place of dayo's.
    EXPECT_NE(mails[1].find("X-Envelope-To: dayo@brenmoor.test"), std::string::npos);
    EXPECT_TRUE(data("/admin/undelivered-mail", owner).empty());
    EXPECT_EQ(accept(MailSink::tokenIn(mails[0])).status, 200) << "the late mail still works";
}

TEST_P(AccountsMailTest, WithoutMailSettingsInvitationsAndResetsSaySoAndQueueNothing) {
    // SetUp has already started a service with mail on, so it is replaced before the first
    // request.
    start(kFirstDay, false);
    const std::string owner = signInAsOwner();
    auto invitation = invite(owner, "eze@brenmoor.test");
    // Uses an address that has an account, so the refusal can only come from the missing mail
    // settings.
    auto reset = client().post("/api/v1/auth/forgot-password", {{"email", kAdminEmail}});
    for (const auto* response : {&invitation, &reset}) {
        EXPECT_EQ(response->status, 503) << response->body;
        EXPECT_NE(response->json()["message"].get<std::string>().find("Mail is off"),
                  std::string::npos);
    }
    EXPECT_EQ(outboxCount(), 0);
}

// Changes one setting at a time in a working set and expects the service not to start, which
// ServiceProcess reports by throwing.
TEST_P(AccountsMailTest, UnusableMailSettingsStopTheStartWithAReason) {
    // Stops the service from SetUp, as the ones tried below are given the same database.
    service_.reset();
    const std::map<std::string, std::string> base = {{"FLEET_SMTP_URL", sink_->url()},
                                                     {"FLEET_MAIL_FROM", "office@brenmoor.test"},
                                                     {"FLEET_PUBLIC_URL", kPublicUrl}};
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"FLEET_SMTP_URL", "http://mail.test"},
                                                          {"FLEET_MAIL_FROM", ""},
                                                          {"FLEET_PUBLIC_URL", ""},
                                                          {"FLEET_MAIL_RETRY_SECONDS", "0"}}) {
        // A fresh copy for each round keeps the previous bad value out, so each failure belongs to
        // the one setting named in the message. The retry time is not in the base set and is added
        // here.
        auto env = base;
        env[name] = value;
        EXPECT_THROW(ServiceProcess(database_->url(), env), std::runtime_error) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, AccountsMailTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::accounts_mail
