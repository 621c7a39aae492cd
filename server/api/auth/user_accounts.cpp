#include "server/api/auth/user_accounts.h"

#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"

namespace fleet::api {

using domain::instantText;
using domain::User;

Json userJson(const User& user) {
    Json json = Json::object();
    json["id"] = user.id;
    json["name"] = user.name;
    json["email"] = user.email;
    json["role"] = user.role;
    json["admin_type"] = user.adminType ? Json(*user.adminType) : Json(nullptr);
    json["is_active"] = user.isActive;
    return json;
}

std::optional<User> UserAccounts::lockLive(soci::session& sql, std::int64_t id) {
    std::optional<User> found;
    SqlQuery query(
        "SELECT id, name, email, role, admin_type, is_active FROM users"
        " WHERE id = :id AND deleted_at IS NULL");
    query.append(lockForUpdate(sql)).bind(":id", id);
    query.each(sql, [&](const soci::row& row) {
        User user;
        user.id = rows::toInt(row, "id");
        user.name = rows::text(row, "name");
        user.email = rows::text(row, "email");
        user.role = rows::text(row, "role");
        user.adminType = rows::optText(row, "admin_type");
        if (user.adminType && user.adminType->empty()) {
            user.adminType.reset();
        }
        user.isActive = rows::flag(row, "is_active");
        found = std::move(user);
    });
    return found;
}

bool UserAccounts::emailTaken(soci::session& sql, const std::string& email, std::int64_t exceptId) {
    return SqlQuery(
               "SELECT COUNT(*) FROM users WHERE deleted_at IS NULL AND LOWER(email) = :e"
               " AND id <> :id")
               .bind(":e", email)
               .bind(":id", exceptId)
               .scalar(sql) > 0;
}

long long UserAccounts::lockActiveSuperadmins(soci::session& sql) {
    long long count = 0;
    SqlQuery query(
        "SELECT id FROM users WHERE role = 'superadmin' AND is_active = 1"
        " AND deleted_at IS NULL");
    query.append(lockForUpdate(sql));
    query.each(sql, [&](const soci::row&) { ++count; });
    return count;
}

std::int64_t UserAccounts::create(soci::session& sql, const std::string& name,
                                  const std::string& email, const std::string& passwordHash,
                                  const std::string& role,
                                  const std::optional<std::string>& adminType,
                                  domain::TimePoint now) {
    const std::string nowText = instantText(now);
    return SqlQuery(
               "INSERT INTO users (name, email, password_hash, role, admin_type, is_active,"
               " created_at, updated_at) VALUES (:n, :e, :p, :r, :t, 1, :c, :u) RETURNING id")
        .bind(":n", name)
        .bind(":e", email)
        .bind(":p", passwordHash)
        .bind(":r", role)
        .bind(":t", adminType)
        .bind(":c", nowText)
        .bind(":u", nowText)
        .scalar(sql);
}

void UserAccounts::setPasswordHash(soci::session& sql, std::int64_t id, const std::string& hash,
                                   domain::TimePoint now) {
    SqlQuery("UPDATE users SET password_hash = :p, updated_at = :u WHERE id = :id")
        .bind(":p", hash)
        .bind(":u", instantText(now))
        .bind(":id", id)
        .run(sql);
}

void UserAccounts::revokeSessions(soci::session& sql, std::int64_t userId, domain::TimePoint now,
                                  const std::string& keepTokenDigest) {
    SqlQuery(
        "UPDATE auth_tokens SET revoked_at = :n"
        " WHERE user_id = :u AND revoked_at IS NULL AND token_hash <> :keep")
        .bind(":n", instantText(now))
        .bind(":u", userId)
        .bind(":keep", keepTokenDigest)
        .run(sql);
}

}  // namespace fleet::api
