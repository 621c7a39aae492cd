/*
 * Turns passwords into sessions, and session tokens back into users. login passes the throttle,
 * verifies the password and calls startSession, which stores only the digest and hands the token
 * out once. authenticate goes the other way: it digests the token, asks the cache, and otherwise
 * reads token and user in one join. What that read finds is cached together with the change
 * generation taken before it. Methods work on the caller's session, so their writes belong to
 * whatever transaction is open there.
 */
#include "server/api/auth/auth_service.h"

#include <algorithm>
#include <cctype>

#include "server/db/change_watch.h"
#include "server/db/database.h"
#include "server/domain/passwords.h"
#include "server/http/api_error.h"

namespace fleet::api {

using domain::Clock;
using domain::hashPassword;
using domain::instantText;
using domain::LoginThrottle;
using domain::newToken;
using domain::randomPassword;
using domain::tokenDigest;
using domain::User;
using domain::verifyPassword;

namespace {
const char* kBadCredentials = "Invalid email or password.";

// Keeps the hash beside the User, not inside it, so it does not travel with the users handed out.
struct UserRow {
    User user;
    std::string passwordHash;
};

// `where` is a column name joined into the SQL text, so it must stay a literal such as "email" or
// "id" and never come from a request; only `value` is bound. Deleted users are not found, inactive
// ones are.
std::optional<UserRow> loadUser(soci::session& sql, const std::string& where,
                                const std::string& value) {
    UserRow row;
    long long id = 0;
    int active = 0;
    std::string adminType;
    // soci throws when it fetches a NULL without an indicator, so the nullable admin_type needs
    // one.
    soci::indicator typeInd = soci::i_null;
    sql << "SELECT id, name, email, role, admin_type, is_active, password_hash FROM users "
           "WHERE deleted_at IS NULL AND " +
               where + " = :v",
        soci::use(value), soci::into(id), soci::into(row.user.name), soci::into(row.user.email),
        soci::into(row.user.role), soci::into(adminType, typeInd), soci::into(active),
        soci::into(row.passwordHash);
    if (!sql.got_data()) {
        return std::nullopt;
    }
    row.user.id = id;
    row.user.isActive = active != 0;
    if (typeInd == soci::i_ok && !adminType.empty()) {
        row.user.adminType = adminType;
    }
    return row;
}
}  // namespace

AuthService::AuthService(std::chrono::seconds tokenLifetime, LoginThrottle& throttle, Clock clock)
    : tokenLifetime_(tokenLifetime), throttle_(throttle), clock_(std::move(clock)) {}

std::string AuthService::normalizeEmail(const std::string& email) {
    std::string out;
    out.reserve(email.size());
    auto begin = std::find_if_not(email.begin(), email.end(), ::isspace);
    auto end = std::find_if_not(email.rbegin(), email.rend(), ::isspace).base();
    // The test is < and not != because of blank input: for two spaces begin stops at 2 while end
    // falls back to 0, and != would run past the string. With < the result is empty.
    for (auto it = begin; it < end; ++it) {
        // std::tolower is undefined for negative values, which a plain char can hold for bytes
        // above 127; hence the cast to unsigned char first.
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(*it)));
    }
    return out;
}

SignIn AuthService::login(soci::session& sql, const std::string& emailIn,
                          const std::string& password, const std::string& address) {
    // The same normalized address feeds the throttle and the lookup, so changing case or adding
    // spaces does not open a fresh count.
    const std::string email = normalizeEmail(emailIn);
    if (auto wait = throttle_.admit(email, address)) {
        // Rounds seconds up to minutes: 60 gives 119 / 60 = 1 and 61 gives 120 / 60 = 2. The max
        // keeps a wait of 0 from reading "0 minutes". The exact seconds go along in the exception.
        const auto minutes = std::max<long long>(1, (wait->count() + 59) / 60);
        throw http::TooManyRequests("Too many sign-in attempts. Try again in " +
                                        std::to_string(minutes) +
                                        (minutes == 1 ? " minute." : " minutes."),
                                    wait->count());
    }
    auto row = loadUser(sql, "email", email);
    // The hash is checked even for unknown e-mails so timing does not tell which exist.
    static const std::string kDummyHash = hashPassword(randomPassword());
    // `row` is tested after verifyPassword on purpose: the other way round, && would skip the slow
    // check for unknown addresses. It also makes a match against the dummy hash fail.
    const bool ok = verifyPassword(row ? row->passwordHash : kDummyHash, password) && row;
    if (!ok) {
        // The attempt stays counted.
        throw http::ValidationError::withMessage(kBadCredentials);
    }
    // Comes before the active check, so the right password for an inactive account counts as a
    // success for the throttle. The inactive message is likewise reached only with the right
    // password; a wrong one gets the general answer.
    throttle_.succeeded(email, address);
    if (!row->user.isActive) {
        throw http::ValidationError::withMessage(
            "This account is inactive. Please contact a superadmin.");
    }

    return startSession(sql, row->user);
}

// Checks neither the password nor isActive: the caller must have settled who the user is. Both
// times come from one clock reading, so the session lasts exactly tokenLifetime_.
SignIn AuthService::startSession(soci::session& sql, const User& user) {
    SignIn result{newToken(), user};
    const auto now = clock_();
    // soci::use binds by reference, so the values are named locals that live until the insert has
    // run.
    const std::string digest = tokenDigest(result.token);
    const std::string created = instantText(now);
    const std::string expires = instantText(now + tokenLifetime_);
    const long long userId = user.id;
    sql << "INSERT INTO auth_tokens (user_id, token_hash, created_at, expires_at) "
           "VALUES (:u, :h, :c, :e)",
        soci::use(userId), soci::use(digest), soci::use(created), soci::use(expires);
    return result;
}

// False for a wrong password and for a missing or deleted user alike. The throttle is not touched
// here; counting failures is up to the caller.
bool AuthService::passwordMatches(soci::session& sql, std::int64_t userId,
                                  const std::string& password) {
    auto row = loadUser(sql, "id", std::to_string(userId));
    return row && verifyPassword(row->passwordHash, password);
}

void AuthService::logout(soci::session& sql, const std::string& token) {
    const std::string digest = tokenDigest(token);
    const std::string now = instantText(clock_());
    // The revoked_at condition keeps the time of the first sign-out when the call is repeated. An
    // unknown token matches no row and is no error.
    sql << "UPDATE auth_tokens SET revoked_at = :n WHERE token_hash = :h AND revoked_at IS NULL",
        soci::use(now), soci::use(digest);
}

namespace {
// Token and user in one read: every signed-in request makes it, so a worker keeps it prepared.
// Sign-out, expiry and deactivation are all in the WHERE clause, so each takes effect on the
// very next request.
const char* kTokenUserQuery =
    "SELECT u.id, u.name, u.email, u.role, u.admin_type, u.is_active, t.expires_at"
    " FROM auth_tokens t JOIN users u ON u.id = t.user_id"
    " WHERE t.token_hash = :h AND t.revoked_at IS NULL AND t.expires_at > :n"
    " AND u.deleted_at IS NULL AND u.is_active = 1";

// One prepared read with its own input and output variables. The statement holds the addresses of
// these members, so an object must stay where it was constructed, and run passes values in by
// assigning to digest and now.
struct TokenUserRead {
    explicit TokenUserRead(soci::session& sql)
        : statement((sql.prepare << kTokenUserQuery, soci::use(digest), soci::use(now),
                     soci::into(id), soci::into(name), soci::into(email), soci::into(role),
                     soci::into(adminType, adminTypeInd), soci::into(active),
                     soci::into(expiresAt))) {}

    // Runs the read and leaves the statement finished, so SQLite holds no read snapshot open
    // between requests.
    std::optional<User> run(const std::string& tokenDigestText, const std::string& nowText) {
        digest = tokenDigestText;
        now = nowText;
        adminTypeInd = soci::i_null;
        // execute(true) also fetches the first row into the members; false means that no row
        // matched.
        if (!statement.execute(true)) {
            return std::nullopt;
        }
        User user;
        user.id = id;
        user.name = name;
        user.email = email;
        user.role = role;
        user.isActive = active != 0;
        if (adminTypeInd == soci::i_ok && !adminType.empty()) {
            user.adminType = adminType;
        }
        // The user was copied out first because a further fetch writes into the same members.
        while (statement.fetch()) {
        }
        return user;
    }

    std::string digest;
    std::string now;
    long long id = 0;
    std::string name;
    std::string email;
    std::string role;
    std::string adminType;
    soci::indicator adminTypeInd = soci::i_null;
    int active = 0;
    std::string expiresAt;
    soci::statement statement;  // last: it binds the members above
};
}  // namespace

User AuthService::authenticate(soci::session& sql, const std::string& token) {
    const std::string digest = tokenDigest(token);
    const std::string now = instantText(clock_());
    auto* prepared = db::PreparedStatements::of(sql);
    // A session without kept statements bypasses the cache entirely: it neither looks there nor
    // adds to it.
    if (prepared != nullptr) {
        if (auto known = signedIn_.find(digest, now)) {
            return *known;
        }
    }
    // Taken before the read, so a sign-out that lands during it is not missed.
    const std::uint64_t generation = db::ChangeWatch::workers().generation();
    std::optional<User> user;
    if (prepared != nullptr) {
        auto& read = prepared->get<TokenUserRead>();
        user = read.run(digest, now);
        // Only users that were found are kept, so a refused token is read from the database again
        // each time. The expiry goes along because the lookup above passes the current time.
        if (user) {
            signedIn_.keep(digest, *user, read.expiresAt, generation);
        }
    } else {
        user = TokenUserRead(sql).run(digest, now);
    }
    if (!user) {
        // One answer for unknown, expired and revoked tokens and for inactive or deleted users;
        // the client does not learn which applied.
        throw http::Unauthorized();
    }
    return *user;
}

// Unlike authenticate, this also answers inactive users, so a caller that needs an active one must
// test isActive.
std::optional<User> AuthService::findUser(soci::session& sql, std::int64_t id) {
    auto row = loadUser(sql, "id", std::to_string(id));
    if (!row) {
        return std::nullopt;
    }
    return row->user;
}

bool AuthService::ensureFirstSuperadmin(soci::session& sql, const std::string& emailIn,
                                        const std::string& password, const std::string& name,
                                        domain::TimePoint at) {
    long long count = 0;
    sql << "SELECT COUNT(*) FROM users WHERE role = 'superadmin' AND deleted_at IS NULL",
        soci::into(count);
    // An inactive superadmin still counts here, a deleted one does not. Returning at this point
    // also spares the slow password hash whenever one exists.
    if (count > 0) {
        return false;
    }
    const std::string email = normalizeEmail(emailIn);
    const std::string hash = hashPassword(password);
    const std::string now = instantText(at);
    const std::string displayName = name.empty() ? "Superadmin" : name;
    sql << "INSERT INTO users (name, email, password_hash, role, admin_type, is_active, "
           "created_at, updated_at) VALUES (:n, :e, :p, 'superadmin', NULL, 1, :c, :u)",
        soci::use(displayName), soci::use(email), soci::use(hash), soci::use(now), soci::use(now);
    return true;
}

}  // namespace fleet::api
