// Admin management, the profile and the rights of every account call, over HTTP to the real
// service.
#include <gtest/gtest.h>

#include "tests/server/support/service_fixture.h"

namespace fleet::test::accounts_admin {
namespace {

using nlohmann::json;

// Sets up two accounts beside the owner that the service creates itself: an HR admin whose rights,
// type and sessions the tests change, and a second superadmin who can act on the owner. The tests
// sign in through the real login, act through send() or data(), and then check the effect with old
// tokens, a fresh login or a direct SQL query. Paths given to send() and data() leave out the
// /api/v1 prefix, while calls made through client() spell it out.
class AccountsAdminTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one would carry on and
        // add users without a service to hold them.
        if (IsSkipped()) {
            return;
        }
        hr_ = addUser("Halima Hr", "halima@brenmoor.test", "hr-password-1", "admin", "admin_hr");
        second_ =
            addUser("Second Super", "second@brenmoor.test", "second-pass-1", "superadmin", "");
    }
    // Builds the path for send(), so it carries no /api/v1 prefix: id 7 gives /admin/users/7.
    std::string path(long long id) const { return "/admin/users/" + std::to_string(id); }

    long long hr_ = 0;
    long long second_ = 0;
};

// Runs one table of refusals against a single service. Each request must be turned down without
// side effects, because the later cases reuse the same two tokens and the same accounts.
TEST_P(AccountsAdminTest, AccountGuardsAnswerTheirStatusAndMessage) {
    const std::string owner = signInAsOwner();
    const std::string hr = signIn("halima@brenmoor.test", "hr-password-1");
    struct Case {
        std::string method;
        std::string path;
        json body;
        std::string token;
        int status;
        std::string field;  // empty: the message is checked
        std::string message;
    };
    const Case cases[] = {
        {"DELETE", "/admin/users/1", nullptr, owner, 409, "",
         "You cannot delete your own account."},
        {"PUT",
         "/admin/users/1",
         {{"is_active", false}},
         owner,
         409,
         "",
         "You cannot deactivate your own account."},
        {"PUT",
         "/admin/users/1",
         {{"role", "admin"}, {"admin_type", "admin_hr"}},
         owner,
         409,
         "",
         "You cannot take away your own superadmin role."},
        {"DELETE", "/admin/users/999", nullptr, owner, 404, "", "Admin not found."},
        {"PUT",
         "/auth/profile",
         {{"name", "Halima"}, {"email", "OWNER@brenmoor.test"}},
         hr,
         422,
         "email",
         "The email has already been taken."},
        {"PUT",
         "/auth/profile",
         {{"name", "Halima"}, {"email", "nope"}},
         hr,
         422,
         "email",
         "Invalid email address"},
        {"PUT",
         "/auth/change-password",
         {{"current_password", "wrong-one-1"},
          {"password", "new-password-1"},
          {"password_confirmation", "new-password-1"}},
         hr,
         422,
         "current_password",
         "The current password is incorrect."},
        {"PUT",
         "/auth/change-password",
         {{"current_password", "hr-password-1"},
          {"password", "new-password-1"},
          {"password_confirmation", "new-password-2"}},
         hr,
         422,
         "password_confirmation",
         "Passwords don't match"},
        {"PUT",
         path(second_),
         {{"admin_type", "admin_hr"}},
         owner,
         422,
         "admin_type",
         "A superadmin has no admin type."},
        {"PUT", path(hr_), json::object(), owner, 422, "admin_type",
         "Send the admin type, the role or is_active to change."},
    };
    for (const auto& c : cases) {
        auto response = send(c.method, c.path, c.body, c.token);
        EXPECT_EQ(response.status, c.status) << c.method << " " << c.path << ": " << response.body;
        // The 409 and 404 answers are about the account as a whole and carry only a message. The
        // 422 answers name the input at fault, so their text is looked up under that field.
        if (c.field.empty()) {
            EXPECT_EQ(response.json()["message"], c.message) << c.path;
        } else {
            EXPECT_EQ(firstError(response, c.field), c.message) << c.path;
        }
    }
}

// Starts with two active superadmins and lets the second delete the owner, which is allowed
// because one remains. The remaining one then tries to deactivate their own account and must get a
// 409.
TEST_P(AccountsAdminTest, TheLastActiveSuperadminStays) {
    const std::string owner = signInAsOwner();
    const std::string second = signIn("second@brenmoor.test", "second-pass-1");
    ASSERT_EQ(send("DELETE", "/admin/users/1", nullptr, second).status, 200);
    // Only `second` is left; deactivating themselves is refused twice over, and no one else can
    // touch them.
    auto self = send("PUT", path(second_), {{"is_active", false}}, second);
    EXPECT_EQ(self.status, 409);
    EXPECT_EQ(client().get("/api/v1/auth/profile", owner).status, 401) << "deleted: signed out";
    long long active = 0;
    // Counts in the database rather than through the API. A deleted account keeps its row, so the
    // deleted_at condition is needed to leave the owner out and arrive at 1.
    sql() << "SELECT COUNT(*) FROM users WHERE role = 'superadmin' AND is_active = 1 AND "
             "deleted_at IS NULL",
        soci::into(active);
    EXPECT_EQ(active, 1);
}

// Follows one deletion through each place where it must show: the open session, a new login, the
// stored row and the admin list.
TEST_P(AccountsAdminTest, DeletingAnAdminKeepsTheRowAndEndsItsSessionsAtOnce) {
    const std::string owner = signInAsOwner();
    const std::string hr = signIn("halima@brenmoor.test", "hr-password-1");
    auto removed = send("DELETE", path(hr_), nullptr, owner);
    ASSERT_EQ(removed.status, 200) << removed.body;
    EXPECT_EQ(removed.json()["message"], "Admin deleted successfully");
    EXPECT_EQ(client().get("/api/v1/auth/profile", hr).status, 401);
    // The password is still the right one, so the 422 comes from the deletion and not from a
    // typing error.
    EXPECT_EQ(client()
                  .post("/api/v1/auth/login",
                        {{"email", "halima@brenmoor.test"}, {"password", "hr-password-1"}})
                  .status,
              422);
    // A NULL column needs an indicator in SOCI. It starts as i_null, so the check below passes
    // only if the query itself found a date and set i_ok.
    soci::indicator deleted = soci::i_null;
    std::string at;
    sql() << "SELECT deleted_at FROM users WHERE id = :id", soci::use(hr_), soci::into(at, deleted);
    EXPECT_EQ(deleted, soci::i_ok) << "soft deleted";
    // %2C is an encoded comma, so the filter asks for both roles at once and would show the
    // deleted admin under either.
    auto list = data("/admin/users?role=admin%2Csuperadmin", owner)["data"];
    for (const auto& user : list) {
        EXPECT_NE(user["id"], hr_);
    }
}

// Takes one admin through a new type, deactivation, reactivation and promotion. The order matters:
// the first session must outlive the change of type and end with the deactivation, so the login
// after reactivation has to open a new one.
TEST_P(AccountsAdminTest, ChangingTypeAndDeactivatingAnAdmin) {
    const std::string owner = signInAsOwner();
    const std::string hr = signIn("halima@brenmoor.test", "hr-password-1");
    auto changed = send("PUT", path(hr_), {{"admin_type", "admin_manager"}}, owner);
    ASSERT_EQ(changed.status, 200) << changed.body;
    EXPECT_EQ(changed.json()["data"]["admin_type"], "admin_manager");
    // Uses the token from before the change, so the new type has to reach a session that is
    // already open.
    EXPECT_EQ(data("/auth/profile", hr)["admin_type"], "admin_manager") << "session kept";

    auto off = send("PUT", path(hr_), {{"is_active", false}}, owner);
    ASSERT_EQ(off.status, 200) << off.body;
    EXPECT_EQ(off.json()["data"]["is_active"], false);
    EXPECT_EQ(client().get("/api/v1/auth/profile", hr).status, 401);
    // The credentials are correct, and the answer names the inactive account instead of reporting
    // a wrong password.
    auto refused = client().post(
        "/api/v1/auth/login", {{"email", "halima@brenmoor.test"}, {"password", "hr-password-1"}});
    EXPECT_EQ(refused.json()["message"], "This account is inactive. Please contact a superadmin.");

    ASSERT_EQ(send("PUT", path(hr_), {{"is_active", true}}, owner).status, 200);
    EXPECT_FALSE(signIn("halima@brenmoor.test", "hr-password-1").empty());

    // Only the role is sent. The service has to clear admin_type itself, since a superadmin may
    // not have one.
    auto promoted = send("PUT", path(hr_), {{"role", "superadmin"}}, owner);
    ASSERT_EQ(promoted.status, 200) << promoted.body;
    EXPECT_EQ(promoted.json()["data"]["admin_type"], nullptr);
}

TEST_P(AccountsAdminTest, TheListFiltersByRoleAndHoldsEveryoneOnOnePage) {
    const std::string owner = signInAsOwner();
    // Brings the total to four: the owner and Second as superadmins, Halima and Ike as admins. The
    // counts in the table below rest on this.
    addUser("Idle Ike", "ike@brenmoor.test", "ike-password-1", "admin", "admin_logistic", false);
    struct Case {
        std::string query;
        std::size_t count;
        int total;
    };
    // The total counts the matches before paging. With per_page=1 and page=2 the page holds one
    // user while the total stays 4.
    const Case cases[] = {{"?role=admin%2Csuperadmin", 4, 4},
                          {"?role=admin", 2, 2},
                          {"?role=superadmin", 2, 2},
                          {"", 4, 4},
                          {"?per_page=1&page=2", 1, 4}};
    for (const auto& c : cases) {
        auto page = data("/admin/users" + c.query, owner);
        EXPECT_EQ(page["data"].size(), c.count) << c.query;
        EXPECT_EQ(page["total"], c.total) << c.query;
    }
    auto all = data("/admin/users?role=admin%2Csuperadmin", owner);
    EXPECT_EQ(all["last_page"], 1);
    EXPECT_EQ(all["data"][0]["role"], "superadmin") << "superadmins first";
    // A role outside the admin roles is refused as bad input, not answered with an empty list.
    auto bad = send("GET", "/admin/users?role=driver", nullptr, owner);
    EXPECT_EQ(bad.status, 422);
}

// Opens two sessions for one account to tell the two changes apart: a new name and email leave
// both signed in, while a new password ends the other session and keeps the one that made the
// change.
TEST_P(AccountsAdminTest, ProfileAndPasswordChangesKeepOnlyThisSession) {
    const std::string here = signIn("halima@brenmoor.test", "hr-password-1");
    const std::string elsewhere = signIn("halima@brenmoor.test", "hr-password-1");
    // The leading space and the capitals are deliberate: the service must trim and lower-case the
    // address before it stores it.
    auto profile = send("PUT", "/auth/profile",
                        {{"name", "Halima Bello"}, {"email", " Halima.Bello@Brenmoor.test"}}, here);
    ASSERT_EQ(profile.status, 200) << profile.body;
    EXPECT_EQ(profile.json()["data"]["name"], "Halima Bello");
    EXPECT_EQ(profile.json()["data"]["email"], "halima.bello@brenmoor.test");
    EXPECT_EQ(profile.json()["data"]["role"], "admin");
    EXPECT_EQ(data("/auth/profile", elsewhere)["name"], "Halima Bello");

    auto changed = send("PUT", "/auth/change-password",
                        {{"current_password", "hr-password-1"},
                         {"password", "new-password-1"},
                         {"password_confirmation", "new-password-1"}},
                        here);
    ASSERT_EQ(changed.status, 200) << changed.body;
    EXPECT_EQ(client().get("/api/v1/auth/profile", here).status, 200) << "this one stays";
    EXPECT_EQ(client().get("/api/v1/auth/profile", elsewhere).status, 401);
    // Signs in with the new email and the old password, so the refusal shows that the password was
    // replaced. The login after it uses the same email with the new password.
    EXPECT_EQ(client()
                  .post("/api/v1/auth/login",
                        {{"email", "halima.bello@brenmoor.test"}, {"password", "hr-password-1"}})
                  .status,
              422);
    EXPECT_FALSE(signIn("halima.bello@brenmoor.test", "new-password-1").empty());
}

// Every call of the accounts as each role: superadmin-only calls refuse admins with a message,
// signed-in calls take every role, and none of them takes a missing token.
TEST_P(AccountsAdminTest, RightsOfEveryAccountCall) {
    const std::string owner = signInAsOwner();
    // Keyed by role or admin type, which also labels the failures below. With the five admin types
    // it holds six tokens.
    std::map<std::string, std::string> tokens = {{"superadmin", owner}};
    for (const auto* type :
         {"admin_accounting", "admin_logistic", "admin_manager", "admin_hr", "admin_maintanance"}) {
        const std::string email = std::string(type) + "@rights.test";
        addUser(type, email, "rights-pass-1", "admin", type);
        tokens[type] = signIn(email, "rights-pass-1");
    }
    struct Call {
        std::string method;
        std::string path;
        json body;
        bool superadminOnly;
    };
    // The calls need not succeed, as only 401 and 403 are looked at. They aim at the unused id 999
    // or send incomplete input, so a caller who is let through does not spoil the accounts and
    // tokens that the next rounds need.
    const Call calls[] = {
        {"GET", "/admin/users?role=admin%2Csuperadmin", nullptr, true},
        {"GET", "/admin/undelivered-mail", nullptr, true},
        {"DELETE", "/admin/users/999", nullptr, true},
        {"PUT", "/admin/users/999", {{"is_active", true}}, true},
        {"POST", "/auth/invite", {{"email", "x@rights.test"}, {"role", "admin"}}, true},
        {"PUT", "/auth/profile", {{"name", ""}}, false},
        {"PUT", "/auth/change-password", json::object(), false},
    };
    for (const auto& call : calls) {
        EXPECT_EQ(send(call.method, call.path, call.body, "").status, 401) << call.path;
        for (const auto& [role, token] : tokens) {
            auto response = send(call.method, call.path, call.body, token);
            if (call.superadminOnly && role != "superadmin") {
                EXPECT_EQ(response.status, 403) << role << " " << call.path;
                EXPECT_EQ(response.json()["message"], "Only superadmins can manage admin users.");
            } else {
                // A 404 or 422 is fine here, because it shows that the request got past the rights
                // check.
                EXPECT_NE(response.status, 403) << role << " " << call.path;
                EXPECT_NE(response.status, 401) << role << " " << call.path;
            }
        }
    }
    // The calls of a signed-out user need no token at all.
    for (const auto* open : {"/api/v1/auth/invite/accept", "/api/v1/auth/forgot-password",
                             "/api/v1/auth/reset-password"}) {
        // An empty object may be refused for its content, but not for a missing token, and it must
        // not end in a server error.
        EXPECT_NE(client().post(open, json::object()).status, 500) << open;
        EXPECT_NE(client().post(open, json::object()).status, 401) << open;
    }
}

// Runs each test above once for each database engine that engines() returns, with engineName
// supplying the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Engines, AccountsAdminTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::accounts_admin
