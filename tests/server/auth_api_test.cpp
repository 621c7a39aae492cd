// Sign-in, tokens and the answer envelope, spoken over HTTP to the real service.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/domain/clock.h"
#include "server/domain/passwords.h"
#include "tests/server/support/service_fixture.h"

namespace fleet::test::auth_api {
namespace {

using nlohmann::json;

// Adds nothing to ServiceTest and exists so that these tests form a suite of their own, which the
// last statement runs for each value of engines(). The tests speak to the service through client()
// and use sql() to arrange or count rows behind its back.
class AuthApiTest : public ServiceTest {};

TEST_P(AuthApiTest, SignInAnswersTokenAndUserAndTheTokenOpensProfile) {
    // The address is typed with outer spaces and mixed case on purpose. Sign-in must still find
    // the account, and the answer must give the address back as kAdminEmail.
    auto response = client().post(
        "/api/v1/auth/login", {{"email", "  Owner@Brenmoor.TEST "}, {"password", kAdminPassword}});
    ASSERT_EQ(response.status, 200) << response.body;
    auto body = response.json();
    const std::string token = body["data"]["token"];
    EXPECT_GE(token.size(), 40u);
    // The whole object is compared, so a field added to the answer fails here too, and admin_type
    // has to be present as null rather than left out.
    EXPECT_EQ(body["data"]["user"], json({{"id", 1},
                                          {"name", "Office Owner"},
                                          {"email", kAdminEmail},
                                          {"role", "superadmin"},
                                          {"admin_type", nullptr},
                                          {"is_active", true}}));

    // Both token headers are accepted.
    for (const auto& header : {"Authorization", "X-Auth-Token"}) {
        auto profile =
            client().request("GET", "/api/v1/auth/profile", {}, {{header, "Bearer " + token}});
        EXPECT_EQ(profile.status, 200) << header;
        EXPECT_EQ(profile.json()["data"]["email"], kAdminEmail);
    }

    // Only the digest is stored, never the token itself.
    long long plain = 0;
    // Searches the hash column for the token as the client received it; a match would mean it was
    // written undigested.
    sql() << "SELECT COUNT(*) FROM auth_tokens WHERE token_hash = :t", soci::use(token),
        soci::into(plain);
    EXPECT_EQ(plain, 0);
}

TEST_P(AuthApiTest, RefusedSignInsAre422WithAMessageNever401) {
    addUser("Idle Admin", "idle@brenmoor.test", "password-123", "admin", "admin_hr", false);
    struct Case {
        json body;
        std::string message;
    };
    // A wrong password and an unknown address share one message, so the answer doesn't tell which
    // addresses have accounts. The idle account is tried with its right password, so only its
    // inactive state can refuse it. These three refusals stay below the five that lead to 429 in
    // the throttling test.
    const Case cases[] = {
        {{{"email", kAdminEmail}, {"password", "wrong password"}}, "Invalid email or password."},
        {{{"email", "nobody@brenmoor.test"}, {"password", kAdminPassword}},
         "Invalid email or password."},
        {{{"email", "idle@brenmoor.test"}, {"password", "password-123"}},
         "This account is inactive. Please contact a superadmin."},
    };
    for (const auto& c : cases) {
        auto response = client().post("/api/v1/auth/login", c.body);
        EXPECT_EQ(response.status, 422) << c.body.dump();
        EXPECT_EQ(response.json()["message"], c.message);
    }
}

TEST_P(AuthApiTest, LogoutRevokesTheToken) {
    const std::string token = signInAsOwner();
    // Proves that the token worked before logout, so the 401 afterwards can only come from the
    // logout.
    ASSERT_EQ(client().get("/api/v1/auth/profile", token).status, 200);
    EXPECT_EQ(client().post("/api/v1/auth/logout", json::object(), token).status, 200);
    EXPECT_EQ(client().get("/api/v1/auth/profile", token).status, 401);
}

TEST_P(AuthApiTest, MissingUnknownExpiredAndDeactivatedTokensAre401) {
    const std::string token = signInAsOwner();

    // An expired token, arranged directly in storage.
    domain::initCrypto();
    const std::string expired = domain::newToken();
    const std::string digest = domain::tokenDigest(expired);
    const std::string past =
        domain::instantText(std::chrono::system_clock::now() - std::chrono::hours(1));
    // Values bind in order: the digest to :h, then the same past instant to :c and :e, so the
    // token ran out an hour ago. User 1 is the active owner, which leaves expiry as the only
    // reason to refuse it.
    sql() << "INSERT INTO auth_tokens (user_id, token_hash, created_at, expires_at) "
             "VALUES (1, :h, :c, :e)",
        soci::use(digest), soci::use(past), soci::use(past);

    const auto hrId = addUser("Hr Admin", "hr@brenmoor.test", "password-123", "admin", "admin_hr");
    // Sign-in has to come before the update below, because an inactive account is refused a token.
    const std::string hrToken = signIn("hr@brenmoor.test", "password-123");
    sql() << "UPDATE users SET is_active = 0 WHERE id = :id", soci::use(hrId);
    afterOutsideWrite();

    // The empty map sends no token header at all. Every case must give the same answer, so a
    // caller can't tell an expired token from an unknown one.
    const std::map<std::string, std::string> cases[] = {
        {},
        {{"Authorization", "Bearer not-a-real-token"}},
        {{"Authorization", token}},  // without the Bearer prefix
        {{"Authorization", "Bearer " + expired}},
        {{"Authorization", "Bearer " + hrToken}},
    };
    for (const auto& headers : cases) {
        auto response = client().request("GET", "/api/v1/auth/profile", {}, headers);
        EXPECT_EQ(response.status, 401);
        EXPECT_EQ(response.json()["message"], "Unauthenticated.");
    }
}

TEST_P(AuthApiTest, BadInputGetsAClearErrorAndChangesNothing) {
    long long usersBefore = 0;
    sql() << "SELECT COUNT(*) FROM users", soci::into(usersBefore);

    struct Case {
        std::string body;
        int status;
        json errors;  // null when the answer has no field errors
    };
    // Broken JSON and JSON that isn't an object give 400; from "{}" on the body is an object and
    // its contents give 422. The number 42 is reported as not being text, while the array sent as
    // password counts as missing. The last two carry quotes and SQL, which must be handled as
    // plain text.
    const Case cases[] = {
        {"{\"email\": ", 400, nullptr},
        {"[1, 2, 3]", 400, nullptr},
        {"\"just text\"", 400, nullptr},
        {"{}",
         422,
         {{"email", {"The email field is required."}},
          {"password", {"The password field is required."}}}},
        {R"({"email": 42, "password": ["x"]})",
         422,
         {{"email", {"The email must be text."}},
          {"password", {"The password field is required."}}}},
        {R"({"email": "x' OR '1'='1", "password": "' OR 1=1; DROP TABLE users; --"})", 422,
         nullptr},
        {R"({"email": "owner@brenmoor.test\"; --", "password": "\\\"); DELETE FROM users"})", 422,
         nullptr},
    };
    for (const auto& c : cases) {
        auto response = client().postRaw("/api/v1/auth/login", c.body);
        EXPECT_EQ(response.status, c.status) << c.body;
        auto body = response.json();
        // Stops here for an array or string, since looking up "message" by key in one would throw.
        ASSERT_TRUE(body.is_object()) << response.body;
        EXPECT_TRUE(body["message"].is_string());
        if (!c.errors.is_null()) {
            EXPECT_EQ(body["errors"], c.errors) << c.body;
            // Field order follows the form's order.
            EXPECT_EQ(body["errors"].begin().key(), "email");
        }
    }

    long long usersAfter = 0;
    sql() << "SELECT COUNT(*) FROM users", soci::into(usersAfter);
    EXPECT_EQ(usersAfter, usersBefore);
}

TEST_P(AuthApiTest, OversizedBodyIs413AndUnknownRouteIs404) {
    // The text is valid JSON of just over 2 MiB with no password, so 413 rather than 422 shows
    // that size is judged before the fields.
    const std::string huge = R"({"email": ")" + std::string(2 * 1024 * 1024, 'a') + R"("})";
    auto response = client().postRaw("/api/v1/auth/login", huge);
    EXPECT_EQ(response.status, 413);
    EXPECT_EQ(response.json()["message"], "The request body is too large.");

    // Signed in, so that a missing token can't be what decides the status.
    auto missing = client().get("/api/v1/no-such-thing", signInAsOwner());
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(missing.json()["message"].is_string());
}

TEST_P(AuthApiTest, RepeatedFailuresAreThrottledPerAddressNotLockingOutTheAccount) {
    // Exactly five failures must be counted before the next request, so any other status ends the
    // test.
    for (int i = 0; i < 5; ++i) {
        auto response =
            client().post("/api/v1/auth/login",
                          {{"email", kAdminEmail}, {"password", "guess " + std::to_string(i)}});
        ASSERT_EQ(response.status, 422);
    }
    // Even the right password waits now from this address, and the answer says for how long.
    auto response =
        client().post("/api/v1/auth/login", {{"email", kAdminEmail}, {"password", kAdminPassword}});
    EXPECT_EQ(response.status, 429);
    EXPECT_EQ(response.json()["message"], "Too many sign-in attempts. Try again in 15 minutes.");
    // Seconds until the oldest of the five leaves the fifteen-minute window (the service's clock
    // runs on while the test does).
    const int retryAfter = std::atoi(response.headers["retry-after"].c_str());
    // The bounds leave the test just under a minute to run. Anything from 841 to 900 seconds
    // rounds up to the 15 minutes named in the message.
    EXPECT_GT(retryAfter, 840);
    EXPECT_LE(retryAfter, 900);
    // Another machine (another loopback address) that has not been guessing still signs in.
    const HttpClient elsewhere("127.0.0.1", service_->port(), "127.0.0.2");
    auto owner = elsewhere.post("/api/v1/auth/login",
                                {{"email", kAdminEmail}, {"password", kAdminPassword}});
    EXPECT_EQ(owner.status, 200) << owner.body;
    // Other accounts are not locked out from the guessing address either.
    addUser("Hr Admin", "hr@brenmoor.test", "password-123", "admin", "admin_hr");
    // Together with the sign-in from elsewhere, this shows that neither the account alone nor the
    // address alone is blocked, only the two combined.
    EXPECT_FALSE(signIn("hr@brenmoor.test", "password-123").empty());
}

TEST_P(AuthApiTest, ParallelWrongPasswordsGetNoMoreTriesThanTheLimit) {
    constexpr int kAttempts = 50;
    // Sized before the threads start, so each writes its own element and no lock is needed.
    std::vector<int> statuses(kAttempts);
    std::vector<std::thread> threads;
    for (int i = 0; i < kAttempts; ++i) {
        // The index is captured by value because the loop goes on changing it; what is captured by
        // reference outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            statuses[i] =
                client()
                    .post("/api/v1/auth/login",
                          {{"email", kAdminEmail}, {"password", "guess " + std::to_string(i)}})
                    .status;
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Checking the limit and counting the try must act as one step. Otherwise several requests
    // could see four failures at once and all be let through.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 422), 5);
    // With the 5 above, these 45 account for all 50 requests, so no other status can slip by.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 429), kAttempts - 5);
}

TEST_P(AuthApiTest, TheBearerSchemeIsReadInAnyCase) {
    const std::string token = signInAsOwner();
    // The last spelling also has two spaces, so extra space before the token must be skipped.
    for (const char* scheme : {"Bearer ", "bearer ", "BEARER ", "bEaReR  "}) {
        auto response = client().request("GET", "/api/v1/auth/profile", {},
                                         {{"Authorization", scheme + token}});
        EXPECT_EQ(response.status, 200) << scheme;
    }
    // A valid token is refused under another scheme or without the separating space, and so is a
    // scheme with no token.
    for (const std::string& header : {"Basic " + token, "Bearer" + token, std::string("Bearer ")}) {
        auto response =
            client().request("GET", "/api/v1/auth/profile", {}, {{"Authorization", header}});
        EXPECT_EQ(response.status, 401) << header;
    }
}

// GoogleTest runs a TEST_P only through an instantiation like this one; engineName supplies the
// suffix that tells the runs apart.
INSTANTIATE_TEST_SUITE_P(Engines, AuthApiTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::auth_api
