/*
 * Handles sign-in, sign-out and the profile of the signed-in user. Login checks the shape of the
 * body here and leaves the throttle, the password check and the new session to AuthService. The
 * profile is written by hand from the user already resolved for the request, with no query here.
 * Its keys and their order must stay in step with userJson, because the header promises the same
 * bytes.
 */
#include "server/api/auth/auth_api.h"

#include "server/api/auth/user_accounts.h"
#include "server/http/body_reader.h"
#include "server/http/json_text.h"

#include <memory>

namespace fleet::api {

// The program asks for the profile at every start and whenever it checks who is signed in, so
// this answer skips the tree and the envelope that userJson and Reply::ok would build.
http::Reply profileReply(const domain::User& user) {
    auto out = std::make_shared<std::string>();
    // Only an estimate that saves reallocations: escapes or a long admin type can exceed it, and
    // the string then grows.
    out->reserve(64 + user.name.size() + user.email.size() + user.role.size());
    out->append(R"({"data":{"id":)");
    appendJsonInteger(user.id, *out);
    out->append(R"(,"name":)");
    appendJsonString(user.name, *out);
    out->append(R"(,"email":)");
    appendJsonString(user.email, *out);
    out->append(R"(,"role":)");
    appendJsonString(user.role, *out);
    out->append(R"(,"admin_type":)");
    if (user.adminType) {
        appendJsonString(*user.adminType, *out);
    } else {
        out->append("null");
    }
    out->append(R"(,"is_active":)");
    out->append(user.isActive ? "true" : "false");
    out->append("}}");
    return http::Reply::fromWritten(std::move(out));
}

void registerAuthRoutes(http::ApiRouter& router, AuthService& auth) {
    router.publicPost("/auth/login", [&auth](http::RequestContext& ctx) {
        http::BodyReader body(ctx.body());
        const std::string email = body.requiredText("email", "email");
        // Passwords are taken exactly as typed: no trimming.
        std::string password;
        const auto& json = ctx.body();
        if (auto it = json.find("password");
            it != json.end() && it->is_string() && !it->get<std::string>().empty()) {
            password = it->get<std::string>();
            // size() counts bytes, so 600 two-byte letters make 1200 and are refused. The limit
            // applies before any hashing is done.
            if (password.size() > 1024) {
                body.validator().add("password", "The password is too long.");
            }
        } else {
            body.validator().add("password", "The password field is required.");
        }
        // Thrown only after both fields were looked at, so one reply names every problem.
        body.throwIfInvalid();

        auto signIn = auth.login(ctx.db(), email, password, ctx.clientAddress());
        Json data = Json::object();
        data["token"] = signIn.token;
        data["user"] = userJson(signIn.user);
        return http::Reply::ok(std::move(data), "Login successful");
    });

    router.post("/auth/logout", domain::Right::Read, [&auth](http::RequestContext& ctx) {
        // Without a bearer token there is nothing to revoke, and the reply is the same success
        // message.
        if (auto token = ctx.bearerToken()) {
            auth.logout(ctx.db(), *token);
        }
        return http::Reply::message("Logged out successfully");
    });

    router.get("/auth/profile", domain::Right::Read,
               [](http::RequestContext& ctx) { return profileReply(ctx.user()); });
}

}  // namespace fleet::api
