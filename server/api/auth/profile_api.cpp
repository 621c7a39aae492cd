/*
 * Registers the routes with which signed-in users change their own name, e-mail and password. Both
 * handlers read the whole form first and stop at throwIfInvalid, then write inside inTransaction
 * for the user of the request. The password route also goes through the login throttle before it
 * compares the current password.
 */
#include "server/api/auth/account_forms.h"
#include "server/api/auth/account_routes.h"
#include "server/api/auth/user_accounts.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/errors.h"
#include "server/domain/passwords.h"

namespace fleet::api {

namespace {
const char* kEmailTaken = "The email has already been taken.";
// Two requests can both pass the emailTaken check before either has committed. This rule goes to
// inTransaction so that the clash on the unique index is reported on the email field with the same
// message.
const std::vector<UniqueRule> kUsersEmail = {{"users_email", "email", kEmailTaken, "users.email"}};
}  // namespace

void registerProfileRoutes(http::ApiRouter& router, domain::LoginThrottle& throttle) {
    router.put("/auth/profile", domain::Right::Read, [](http::RequestContext& ctx) {
        FormReader form(ctx.body());
        const std::string name = form.requiredText("name", "The name field is required.", 255);
        const std::string email = readEmail(form);
        form.throwIfInvalid();
        const auto now = ctx.now();
        // A copy of the request's user, which gets the new values only after the commit, so the
        // reply shows what was stored.
        domain::User updated = ctx.user();
        inTransaction(
            ctx.db(),
            [&] {
                // The user's own id goes along so that saving the form with an unchanged address
                // is not taken for a clash.
                if (UserAccounts::emailTaken(ctx.db(), email, ctx.user().id)) {
                    throw domain::InvalidInput("email", kEmailTaken);
                }
                SqlQuery("UPDATE users SET name = :n, email = :e, updated_at = :u WHERE id = :id")
                    .bind(":n", name)
                    .bind(":e", email)
                    .bind(":u", domain::instantText(now))
                    .bind(":id", ctx.user().id)
                    .run(ctx.db());
            },
            kUsersEmail);
        updated.name = name;
        updated.email = email;
        return http::Reply::ok(userJson(updated), "Profile updated successfully");
    });

    // The handler keeps a reference to throttle, so the throttle has to outlive the router.
    router.put(
        "/auth/change-password", domain::Right::Read, [&throttle](http::RequestContext& ctx) {
            FormReader form(ctx.body());
            const std::string current =
                readPassword(form, "current_password", "The current password field is required.");
            const std::string password = readNewPassword(form);
            form.throwIfInvalid();
            const domain::User& user = ctx.user();
            // Guessing the current password from a left-open session counts like
            // guessing it at sign-in.
            if (auto wait = throttle.admit(user.email, ctx.clientAddress())) {
                // Seconds are rounded up to whole minutes: 60 gives 1 and 61 gives 2, and the
                // floor of 1 avoids "0 minutes". The exact seconds are passed on as well.
                throw http::TooManyRequests(
                    "Too many wrong passwords. Try again in " +
                        std::to_string(std::max<long long>(1, (wait->count() + 59) / 60)) +
                        " minutes.",
                    wait->count());
            }
            // Throws before succeeded is reached, so a wrong password is never reported to the
            // throttle as a success.
            if (!AuthService::passwordMatches(ctx.db(), user.id, current)) {
                throw domain::InvalidInput("current_password",
                                           "The current password is incorrect.");
            }
            throttle.succeeded(user.email, ctx.clientAddress());
            // Hashed before the transaction begins, so the database isn't held during the
            // computation.
            const std::string hash = domain::hashPassword(password);
            const auto now = ctx.now();
            // The digest of the caller's own token is handed to revokeSessions as the session to
            // keep, so the user stays signed in here while the other sessions end.
            const std::string keep = domain::tokenDigest(ctx.bearerToken().value_or(""));
            // The new hash and the end of the other sessions are committed together: if one fails,
            // neither takes effect.
            inTransaction(ctx.db(), [&] {
                UserAccounts::setPasswordHash(ctx.db(), user.id, hash, now);
                UserAccounts::revokeSessions(ctx.db(), user.id, now, keep);
            });
            return http::Reply::message("Password changed successfully");
        });
}

}  // namespace fleet::api
