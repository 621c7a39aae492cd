/*
 * Sends invitations and turns an accepted one into an account with an open session. Inviting
 * stores the token and queues its mail in one transaction, so neither is kept without the other.
 * Accepting looks the token up, creates the user, spends the token, writes the audit record and
 * starts the session, again as one unit. Address, role and admin type come from the stored
 * invitation, so the invited person chooses only a name and a password.
 */
#include "server/api/auth/account_forms.h"
#include "server/api/auth/account_routes.h"
#include "server/api/auth/account_tokens.h"
#include "server/api/auth/user_accounts.h"
#include "server/api/shared/audit_trail.h"
#include "server/api/shared/transaction.h"
#include "server/domain/errors.h"
#include "server/domain/passwords.h"

namespace fleet::api {

namespace {
const char* kTaken = "An account with this email already exists.";
const char* kBadInvitation =
    "This invitation is invalid, already used or expired. Ask a superadmin for a new one.";
// For the accept route: another request can take the address between the emailTaken check and the
// insert. This rule gives the unique constraint's failure the same text as that check.
const std::vector<UniqueRule> kUsersEmail = {{"users_email", "email", kTaken, "users.email"}};

struct Invitation {
    std::string email;
    std::string role;
    std::optional<std::string> adminType;
};

Invitation readInvitation(const Json& body) {
    FormReader form(body);
    Invitation invitation;
    invitation.email = readEmail(form);
    invitation.role =
        form.oneOf("role", {"admin", "superadmin"}, "The role must be admin or superadmin.")
            .value_or("");
    // A wrong role already has its error from oneOf; this one is for a missing role, so the field
    // is reported once.
    if (invitation.role.empty() && !form.failed("role")) {
        form.add("role", "The role field is required.");
    }
    // The type is judged only against a valid role. With a bad or missing role neither branch
    // runs, and the reply names the role alone.
    if (invitation.role == "admin") {
        invitation.adminType =
            form.oneOf("admin_type",
                       {"admin_logistic", "admin_accounting", "admin_manager", "admin_hr",
                        "admin_maintanance"},
                       "The admin type must be one of admin_logistic, admin_accounting, "
                       "admin_manager, admin_hr, admin_maintanance.");
        if (!invitation.adminType && !form.failed("admin_type")) {
            form.add("admin_type", "An admin needs an admin type.");
        }
    } else if (invitation.role == "superadmin" && form.filled("admin_type")) {
        form.add("admin_type", "A superadmin has no admin type.");
    }
    form.throwIfInvalid();
    return invitation;
}
}  // namespace

void registerInvitationRoutes(http::ApiRouter& router, AuthService& auth,
                              const AccountMailer& mailer) {
    router.post("/auth/invite", domain::Right::ManageAdmins, [&mailer](http::RequestContext& ctx) {
        // Comes first: without mail the token could reach nobody, so the request is refused before
        // anything is stored.
        mailer.requireMail("an invitation");
        const Invitation invitation = readInvitation(ctx.body());
        const auto now = ctx.now();
        const domain::User& inviter = ctx.user();
        inTransaction(ctx.db(), [&] {
            // Looks at accounts only. An invitation still open for the address is no obstacle,
            // because issue replaces it and the older link stops working.
            if (UserAccounts::emailTaken(ctx.db(), invitation.email)) {
                throw domain::InvalidInput("email", kTaken);
            }
            AccountToken what;
            what.email = invitation.email;
            what.role = invitation.role;
            what.adminType = invitation.adminType;
            what.createdBy = inviter.id;
            const std::string token = AccountTokens::issue(ctx.db(), AccountTokens::kInvite, what,
                                                           now, AccountTokens::kInviteLifetime);
            AccountMailer::queue(ctx.db(),
                                 mailer.invitation(inviter.name, invitation.email, invitation.role,
                                                   invitation.adminType, token),
                                 now);
        });
        // Called after the transaction, since mail queued in it is not visible to other
        // connections before the commit.
        mailer.sent();
        return http::Reply::message("Invitation sent to " + invitation.email +
                                    ". It is valid for 24 hours.");
    });

    // Public because the invited person has no account yet; the token alone carries the
    // permission.
    router.publicPost("/auth/invite/accept", [&auth](http::RequestContext& ctx) {
        FormReader form(ctx.body());
        const std::string token = form.requiredText("token", "The invitation token is missing.");
        const std::string name =
            form.requiredText("name", "Name must be at least 2 characters", 255);
        // Skipped when requiredText has already refused the name, so an empty name gets one
        // message and not two.
        if (!form.failed("name") && characterCount(name) < 2) {
            form.add("name", "Name must be at least 2 characters");
        }
        const std::string password = readNewPassword(form);
        form.throwIfInvalid();

        // Hashing is slow on purpose: done before the transaction, not while holding it.
        const std::string hash = domain::hashPassword(password);
        const auto now = ctx.now();
        // Filled inside the transaction but used after it, so the session token is sent only once
        // its row is committed.
        SignIn signIn;
        inTransaction(
            ctx.db(),
            [&] {
                auto invitation = AccountTokens::live(ctx.db(), AccountTokens::kInvite, token, now);
                if (!invitation) {
                    throw domain::InvalidInput("token", kBadInvitation);
                }
                // Tested again because the address may have gained an account in the up to 24
                // hours since the invitation. The error sits on the token, as this form has no
                // email field.
                if (UserAccounts::emailTaken(ctx.db(), invitation->email)) {
                    throw domain::InvalidInput("token", kTaken);
                }
                domain::User user;
                user.name = name;
                user.email = invitation->email;
                user.role = invitation->role;
                user.adminType = invitation->adminType;
                user.isActive = true;
                // The insert supplies the id that the audit record and the session below need.
                user.id = UserAccounts::create(ctx.db(), user.name, user.email, hash, user.role,
                                               user.adminType, now);
                // Shares the transaction with the new account: if a later step throws, the
                // rollback leaves no user behind and the invitation can still be used.
                AccountTokens::markUsed(ctx.db(), invitation->id, now);
                // An empty Json as the earlier state makes each listed field appear as new. The
                // password hash is not among them.
                audit::record(ctx.db(), {"users", user.id, "invitation accepted",
                                         audit::changesBetween(Json(), {{"name", user.name},
                                                                        {"email", user.email},
                                                                        {"role", user.role}})});
                // No password check is needed here: the account was created a moment ago with the
                // password from this same request.
                signIn = auth.startSession(ctx.db(), user);
            },
            kUsersEmail);
        Json data = Json::object();
        data["token"] = signIn.token;
        data["user"] = userJson(signIn.user);
        return http::Reply::ok(std::move(data), "Invitation accepted. Welcome!");
    });
}

}  // namespace fleet::api
