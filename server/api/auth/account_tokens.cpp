/*
 * Issues and redeems one-time tokens, kept as digests in account_tokens. Issuing retires the open
 * token for the same purpose and address before inserting a new one. Redeeming looks the row up by
 * digest and later marks it used. A row can be redeemed while used_at and replaced_at are both
 * null and expires_at lies ahead. A caller that redeems a token should run live, its own changes
 * and markUsed in one transaction, so the row stays locked until the token is spent.
 */
#include "server/api/auth/account_tokens.h"

#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/passwords.h"

namespace fleet::api {

using domain::instantText;

std::string AccountTokens::issue(soci::session& sql, const std::string& purpose,
                                 const AccountToken& what, domain::TimePoint now,
                                 std::chrono::seconds lifetime) {
    const std::string nowText = instantText(now);
    // Must run before the insert: afterwards it would match the new row too and retire it at
    // birth. Used or replaced rows keep their times.
    SqlQuery(
        "UPDATE account_tokens SET replaced_at = :n"
        " WHERE purpose = :p AND email = :e AND used_at IS NULL AND replaced_at IS NULL")
        .bind(":n", nowText)
        .bind(":p", purpose)
        .bind(":e", what.email)
        .run(sql);
    std::string token = domain::newToken();
    // A token issued at 10:00 for one hour expires at 11:00, and live refuses it at 11:00 itself
    // because its comparison is strict. An empty role goes in as NULL, and live turns it back into
    // an empty string.
    SqlQuery(
        "INSERT INTO account_tokens (purpose, token_hash, email, user_id, role, admin_type,"
        " created_by, created_at, expires_at) VALUES (:p, :h, :e, :u, :r, :t, :b, :c, :x)")
        .bind(":p", purpose)
        .bind(":h", domain::tokenDigest(token))
        .bind(":e", what.email)
        .bind(":u", what.userId)
        .bind(":r", what.role.empty() ? std::optional<std::string>() : what.role)
        .bind(":t", what.adminType)
        .bind(":b", what.createdBy)
        .bind(":c", nowText)
        .bind(":x", instantText(now + lifetime))
        .run(sql);
    return token;
}

std::optional<AccountToken> AccountTokens::live(soci::session& sql, const std::string& purpose,
                                                const std::string& token, domain::TimePoint now) {
    // Stays empty for unknown, used, replaced and expired tokens alike, so the caller cannot tell
    // these cases apart.
    std::optional<AccountToken> found;
    SqlQuery query(
        "SELECT id, email, user_id, role, admin_type, created_by FROM account_tokens"
        " WHERE token_hash = :h AND purpose = :p AND used_at IS NULL AND replaced_at IS NULL"
        " AND expires_at > :n");
    query.append(lockForUpdate(sql))
        .bind(":h", domain::tokenDigest(token))
        .bind(":p", purpose)
        .bind(":n", instantText(now));
    query.each(sql, [&](const soci::row& row) {
        AccountToken t;
        t.id = rows::toInt(row, "id");
        t.email = rows::text(row, "email");
        t.userId = rows::optInt(row, "user_id");
        t.role = rows::optText(row, "role").value_or("");
        t.adminType = rows::optText(row, "admin_type");
        t.createdBy = rows::optInt(row, "created_by");
        found = std::move(t);
    });
    return found;
}

void AccountTokens::markUsed(soci::session& sql, std::int64_t id, domain::TimePoint now) {
    SqlQuery("UPDATE account_tokens SET used_at = :n WHERE id = :id")
        .bind(":n", instantText(now))
        .bind(":id", id)
        .run(sql);
}

}  // namespace fleet::api
