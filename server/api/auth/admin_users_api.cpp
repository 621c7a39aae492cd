/*
 * Lists, changes and deletes admin accounts and shows undelivered mail, all behind the
 * ManageAdmins right. The two writing routes follow one pattern: inside a transaction they lock
 * the active superadmins, then the target, let domain::checkAccountChange judge the change, and
 * only then write. Keep that lock order the same in both, or two requests could end up waiting for
 * each other. Sessions are revoked in the same transaction as the deletion or deactivation, so
 * neither happens without the other.
 */
#include "server/api/auth/account_routes.h"
#include "server/api/auth/mail_outbox.h"
#include "server/api/auth/user_accounts.h"
#include "server/api/shared/deletion_mark.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/account_rules.h"
#include "server/domain/errors.h"
#include "server/http/body_reader.h"
#include "server/http/page.h"

namespace fleet::api {

namespace {
const char* kNotFound = "Admin not found.";

// `role` = "admin", "superadmin" or both, comma separated; none means both.
std::string roleFilter(const http::RequestContext& ctx) {
    const auto text = ctx.query("role");
    if (!text) {
        return {};
    }
    // Two flags instead of a list make order and repeats irrelevant: "superadmin, admin" sets both
    // and so filters nothing, while "admin,admin" means admin alone.
    bool admin = false;
    bool superadmin = false;
    std::size_t start = 0;
    // The bound is <= so that a trailing comma is noticed: after "admin," start is 6, equal to the
    // size, and the empty last entry is read and refused. Empty text is refused the same way.
    while (start <= text->size()) {
        auto end = text->find(',', start);
        const std::string role = http::trim(
            text->substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (role == "admin") {
            admin = true;
        } else if (role == "superadmin") {
            superadmin = true;
        } else {
            throw domain::InvalidInput("role", "The role filter takes admin, superadmin or both.");
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    // The result is one of three fixed texts and holds nothing from the request, which is why the
    // queries can join it to their SQL unbound. It begins with AND because both append it to an
    // existing WHERE clause.
    if (admin && !superadmin) {
        return " AND role = 'admin'";
    }
    if (superadmin && !admin) {
        return " AND role = 'superadmin'";
    }
    return {};
}

domain::User userFrom(const soci::row& row) {
    domain::User user;
    user.id = rows::toInt(row, "id");
    user.name = rows::text(row, "name");
    user.email = rows::text(row, "email");
    user.role = rows::text(row, "role");
    user.adminType = rows::optText(row, "admin_type");
    // An empty admin type in the table counts as none, so the rest of the code has a single case
    // to test.
    if (user.adminType && user.adminType->empty()) {
        user.adminType.reset();
    }
    user.isActive = rows::flag(row, "is_active");
    return user;
}

// The body of PUT /admin/users/{id}: any of role, admin_type, is_active.
struct AdminChange {
    // The part that domain::checkAccountChange judges; the admin type stays outside because that
    // check does not receive it.
    domain::AccountChange change;
    std::optional<std::string> adminType;
    // Records that the field was present at all, since an empty adminType cannot tell an absent
    // field from one sent without a value. The update replaces the stored type only when this is
    // set.
    bool adminTypeSent = false;
};

AdminChange readChange(const Json& body) {
    FormReader form(body);
    AdminChange result;
    result.change.role =
        form.oneOf("role", {"admin", "superadmin"}, "The role must be admin or superadmin.");
    result.adminTypeSent = form.has("admin_type");
    result.adminType = form.oneOf(
        "admin_type",
        {"admin_logistic", "admin_accounting", "admin_manager", "admin_hr", "admin_maintanance"},
        "The admin type must be one of admin_logistic, admin_accounting, admin_manager, "
        "admin_hr, admin_maintanance.");
    if (form.has("is_active")) {
        if (!form.body()["is_active"].is_boolean()) {
            form.add("is_active", "is_active must be true or false.");
        } else {
            result.change.isActive = form.body()["is_active"].get<bool>();
        }
    }
    // Runs only if the fields are valid so far, so a bad role is not also reported as an empty
    // request. isActive is tested for presence, not for its value: sending false is a change.
    if (form.valid() && !result.change.role && !result.adminTypeSent && !result.change.isActive) {
        form.add("admin_type", "Send the admin type, the role or is_active to change.");
    }
    form.throwIfInvalid();
    return result;
}
}  // namespace

void registerAdminUserRoutes(http::ApiRouter& router) {
    router.get("/admin/users", domain::Right::ManageAdmins, [](http::RequestContext& ctx) {
        const std::string filter = roleFilter(ctx);
        const long long total =
            SqlQuery("SELECT COUNT(*) FROM users WHERE deleted_at IS NULL" + filter)
                .scalar(ctx.db());
        // Everything on one page unless a page is asked for.
        const bool paged = ctx.query("page") || ctx.query("per_page");
        // The count has to come first, as an unpaged answer takes its page size from it: 37 admins
        // give one page of 37. With no matches the size is still 1, never 0.
        http::PageRequest request = paged ? http::PageRequest::from(ctx, 50)
                                          : http::PageRequest{1, std::max<std::int64_t>(1, total)};
        Json list = Json::array();
        // Superadmins come first, then names regardless of case. The id settles equal names, so
        // the order is the same for each page and nobody is repeated or skipped between two pages.
        SqlQuery query(
            "SELECT id, name, email, role, admin_type, is_active, created_at FROM users"
            " WHERE deleted_at IS NULL" +
            filter +
            " ORDER BY CASE WHEN role = 'superadmin' THEN 0 ELSE 1 END, LOWER(name), id"
            " LIMIT :limit OFFSET :offset");
        query.bind(":limit", request.perPage).bind(":offset", request.offset());
        query.each(ctx.db(), [&](const soci::row& row) {
            Json json = userJson(userFrom(row));
            json["created_at"] = rows::text(row, "created_at");
            list.push_back(std::move(json));
        });
        return http::Reply::ok(http::pageObject(std::move(list), total, request));
    });

    router.del("/admin/users/:id", domain::Right::ManageAdmins, [](http::RequestContext& ctx) {
        const std::int64_t id = ctx.idParam();
        const auto now = ctx.now();
        inTransaction(ctx.db(), [&] {
            // The number has to be taken under the lock and in this transaction. Otherwise two
            // requests could both count two superadmins and each remove one, leaving none.
            const long long superadmins = UserAccounts::lockActiveSuperadmins(ctx.db());
            auto target = UserAccounts::lockLive(ctx.db(), id);
            if (!target) {
                throw domain::RecordNotFound(kNotFound);
            }
            domain::AccountChange change;
            change.remove = true;
            domain::checkAccountChange(ctx.user(), *target, change, superadmins);
            // Into the archive with who deleted it and when; signed out everywhere at once.
            DeletionMark::mark(ctx, ArchiveKind::Admins, id);
            UserAccounts::revokeSessions(ctx.db(), id, now);
        });
        return http::Reply::message("Admin deleted successfully");
    });

    router.put("/admin/users/:id", domain::Right::ManageAdmins, [](http::RequestContext& ctx) {
        const std::int64_t id = ctx.idParam();
        // Read before the transaction opens, so an invalid body is refused without taking locks.
        const AdminChange request = readChange(ctx.body());
        const auto now = ctx.now();
        // Declared outside the transaction because the reply is built from it once the change is
        // committed.
        domain::User updated;
        inTransaction(ctx.db(), [&] {
            const long long superadmins = UserAccounts::lockActiveSuperadmins(ctx.db());
            auto target = UserAccounts::lockLive(ctx.db(), id);
            if (!target) {
                throw domain::RecordNotFound(kNotFound);
            }
            // Judged against the stored row, before the new values are merged in.
            domain::checkAccountChange(ctx.user(), *target, request.change, superadmins);
            updated = *target;
            updated.role = request.change.role.value_or(target->role);
            // Promoting an admin_hr with only a role clears the stored type, while sending a type
            // along is an error. Turning a superadmin into an admin needs admin_type in the same
            // request when the row holds no type to fall back on.
            if (updated.role == "superadmin") {
                if (request.adminType) {
                    throw domain::InvalidInput("admin_type", "A superadmin has no admin type.");
                }
                updated.adminType.reset();
            } else {
                if (request.adminTypeSent) {
                    updated.adminType = request.adminType;
                }
                if (!updated.adminType) {
                    throw domain::InvalidInput("admin_type", "An admin needs an admin type.");
                }
            }
            updated.isActive = request.change.isActive.value_or(target->isActive);
            // Writes all three values even if one was sent; the others carry what was read from
            // the locked row, so a concurrent change is not overwritten with older data.
            SqlQuery(
                "UPDATE users SET role = :r, admin_type = :t, is_active = :a, updated_at = :u"
                " WHERE id = :id")
                .bind(":r", updated.role)
                .bind(":t", updated.adminType)
                .bind(":a", updated.isActive ? 1 : 0)
                .bind(":u", domain::instantText(now))
                .bind(":id", id)
                .run(ctx.db());
            // A deactivated admin is out at once; a changed role is read afresh on every
            // request, so open sessions need not end for it.
            if (target->isActive && !updated.isActive) {
                UserAccounts::revokeSessions(ctx.db(), id, now);
            }
        });
        return http::Reply::ok(userJson(updated), "Admin updated successfully");
    });

    router.get("/admin/undelivered-mail", domain::Right::ManageAdmins,
               [](http::RequestContext& ctx) {
                   return http::Reply::ok(MailOutbox::undelivered(ctx.db()));
               });
}

}  // namespace fleet::api
