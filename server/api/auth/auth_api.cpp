#include "server/api/auth/auth_api.h"

#include "server/api/auth/user_accounts.h"
#include "server/http/body_reader.h"

namespace fleet::api {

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
            if (password.size() > 1024) {
                body.validator().add("password", "The password is too long.");
            }
        } else {
            body.validator().add("password", "The password field is required.");
        }
        body.throwIfInvalid();

        auto signIn = auth.login(ctx.db(), email, password, ctx.clientAddress());
        Json data = Json::object();
        data["token"] = signIn.token;
        data["user"] = userJson(signIn.user);
        return http::Reply::ok(std::move(data), "Login successful");
    });

    router.post("/auth/logout", domain::Right::Read, [&auth](http::RequestContext& ctx) {
        if (auto token = ctx.bearerToken()) {
            auth.logout(ctx.db(), *token);
        }
        return http::Reply::message("Logged out successfully");
    });

    router.get("/auth/profile", domain::Right::Read,
               [](http::RequestContext& ctx) { return http::Reply::ok(userJson(ctx.user())); });
}

}  // namespace fleet::api
