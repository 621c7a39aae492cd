/*
 * Lets a user who forgot the password set a new one through a mailed link. The forgot-password
 * route issues a token and queues the mail in one transaction; the JSON route and the browser page
 * both end in readReset and resetPassword, which use the token up. The page routes turn errors
 * into HTML, while the JSON route lets them pass to its caller.
 */
#include "server/api/auth/account_forms.h"
#include "server/api/auth/account_routes.h"
#include "server/api/auth/account_tokens.h"
#include "server/api/auth/reset_page.h"
#include "server/api/auth/user_accounts.h"
#include "server/api/shared/audit_trail.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/errors.h"
#include "server/domain/passwords.h"

namespace fleet::api {

namespace {
// One text for a missing, unknown, used or expired token and for an account that is gone or
// inactive, so the answer doesn't tell these cases apart.
const char* kBadLink = "This reset link is invalid, already used or expired. Ask for a new one.";
// Sent whether or not an account was found, so the reply doesn't reveal which addresses are
// registered.
const char* kSentForAny =
    "If an account exists for this address, a link to reset its password has been sent.";

// The active account of a (normalised) e-mail, when there is one.
std::optional<domain::User> activeUserByEmail(soci::session& sql, const std::string& email) {
    // Only the column is lowered in the query, so the address has to arrive in lower case or
    // nothing matches.
    std::optional<std::int64_t> id;
    SqlQuery(
        "SELECT id FROM users WHERE LOWER(email) = :e AND deleted_at IS NULL AND is_active = 1")
        .bind(":e", email)
        .each(sql, [&](const soci::row& row) { id = rows::toInt(row, "id"); });
    if (!id) {
        return std::nullopt;
    }
    // Reads the user again through lockLive, so call this inside a transaction. The result can
    // still be empty if the account has gone since the query.
    return UserAccounts::lockLive(sql, *id);
}

// Sets the new password of the reset token's user and ends every session of that user.
void resetPassword(soci::session& sql, const std::string& token, const std::string& password,
                   domain::TimePoint now) {
    // Hashed ahead of the transaction, so no row stays locked during the computation.
    const std::string hash = domain::hashPassword(password);
    inTransaction(sql, [&] {
        auto reset = AccountTokens::live(sql, AccountTokens::kReset, token, now);
        std::optional<domain::User> user;
        // A token that carries no user is treated like an invalid one, because user stays empty.
        if (reset && reset->userId) {
            user = UserAccounts::lockLive(sql, *reset->userId);
        }
        if (!user || !user->isActive) {
            throw domain::InvalidInput("token", kBadLink);
        }
        // Password, sessions, token and audit entry are committed together. If a step fails, the
        // link stays usable and the old password stays in force.
        UserAccounts::setPasswordHash(sql, user->id, hash, now);
        UserAccounts::revokeSessions(sql, user->id, now);
        AccountTokens::markUsed(sql, reset->id, now);
        // By mail link, so no one is signed in: the entry names the user whose password it was.
        audit::record(sql, {"users", user->id, "password reset", Json::object()});
    });
}

// The new password and token of a JSON body or of the page's form (as a JSON object).
struct ResetForm {
    std::string token;
    std::string password;
};

// Collects the errors of both fields before it throws, so the page can show them together. A
// missing token is reported with the same text as an expired one.
ResetForm readReset(const Json& body) {
    FormReader form(body);
    ResetForm reset;
    reset.token = form.requiredText("token", kBadLink);
    reset.password = readNewPassword(form);
    form.throwIfInvalid();
    return reset;
}
}  // namespace

void registerRecoveryRoutes(http::ApiRouter& router, const AccountMailer& mailer,
                            domain::LoginThrottle& throttle) {
    // mailer and throttle are captured by reference and have to live as long as the router.
    router.publicPost("/auth/forgot-password", [&mailer, &throttle](http::RequestContext& ctx) {
        // Comes before the address is read, so the outcome of this check can't depend on which
        // address was given.
        mailer.requireMail("a reset link");
        FormReader form(ctx.body());
        const std::string email = readEmail(form);
        form.throwIfInvalid();
        // Counted whether or not the address has an account, so the limit tells nothing.
        if (auto wait = throttle.admit(email, ctx.clientAddress())) {
            // Rounded up to whole minutes: 45 s gives 1 and "minute.", 90 s gives 2 and
            // "minutes.".
            const auto minutes = std::max<long long>(1, (wait->count() + 59) / 60);
            throw http::TooManyRequests("Too many reset requests. Try again in " +
                                            std::to_string(minutes) +
                                            (minutes == 1 ? " minute." : " minutes."),
                                        wait->count());
        }
        const auto now = ctx.now();
        bool queued = false;
        inTransaction(ctx.db(), [&] {
            // Reset on every run of the body, so a repeated transaction doesn't keep the flag of
            // an earlier run.
            queued = false;
            auto user = activeUserByEmail(ctx.db(), email);
            if (!user) {
                return;
            }
            AccountToken what;
            // Takes the address stored with the account, not the spelling typed into the form.
            what.email = user->email;
            what.userId = user->id;
            const std::string token = AccountTokens::issue(ctx.db(), AccountTokens::kReset, what,
                                                           now, AccountTokens::kResetLifetime);
            // Queued in the transaction that issues the token, so no link is mailed for a token
            // that was rolled back, and no token is left without its mail.
            AccountMailer::queue(ctx.db(), mailer.passwordReset(user->name, user->email, token),
                                 now);
            queued = true;
        });
        // Only after the commit, because the sender works on its own connection and could not see
        // the row before.
        if (queued) {
            mailer.sent();
        }
        return http::Reply::message(kSentForAny);
    });

    router.publicPost("/auth/reset-password", [](http::RequestContext& ctx) {
        const ResetForm reset = readReset(ctx.body());
        resetPassword(ctx.db(), reset.token, reset.password, ctx.now());
        return http::Reply::message("Your password has been changed. Sign in with it now.");
    });

    router.publicPage(
        restinio::http_method_get(), "/reset-password", [](http::RequestContext& ctx) {
            const auto token = ctx.query("token");
            // A used or expired link says so at once, before a password is
            // typed for nothing.
            if (!token || token->empty() || token->size() > 200 ||
                !AccountTokens::live(ctx.db(), AccountTokens::kReset, *token, ctx.now())) {
                return ResetPage::invalidLink(kBadLink);
            }
            // Opening the page doesn't use the token up. resetPassword checks it again when the
            // form comes back, as it may have expired in the meantime.
            return ResetPage::form(*token);
        });

    router.publicPage(
        restinio::http_method_post(), "/reset-password", [](http::RequestContext& ctx) {
            const auto fields = ResetPage::formFields(ctx.request()->body());
            Json body = Json::object();
            // Turned into a JSON object so that the page and the JSON route share readReset and
            // its messages.
            for (const auto& [name, value] : fields) {
                body[name] = value;
            }
            // Read before the try because the error branch needs it to build the form again. It is
            // cut to the 200 characters that the GET route accepts; the reset itself uses the full
            // value.
            const std::string token = body.value("token", std::string()).substr(0, 200);
            try {
                const ResetForm reset = readReset(body);
                resetPassword(ctx.db(), reset.token, reset.password, ctx.now());
                return ResetPage::done();
            } catch (const http::ValidationError& e) {
                std::map<std::string, std::string> errors;
                // Only the first message per field is shown, which relies on no field being listed
                // with an empty message list.
                for (const auto& [field, messages] : e.errors()) {
                    errors.emplace(field, messages.front());
                }
                // Without a token, filling in the form again would not help, so the link page is
                // shown instead.
                if (errors.count("token")) {
                    return ResetPage::invalidLink(errors["token"]);
                }
                // Shows the form again with the token still in it, so the user can correct the
                // password without opening the link again.
                return ResetPage::form(token, errors, {}, 422);
            } catch (const domain::InvalidInput& e) {
                // Reached when resetPassword turns the token down, for example because it was used
                // in another tab while this form was open.
                return ResetPage::invalidLink(e.what());
            }
        });
}

}  // namespace fleet::api
