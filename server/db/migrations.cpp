#include "server/db/migrations.h"

#include <stdexcept>

#include "server/db/database.h"

namespace fleet::db {

namespace {
constexpr long long kMigrationLockKey = 72177001;

std::string forDialect(std::string statement, Dialect dialect) {
    static const std::string kId = "{id}";
    const std::string id = dialect == Dialect::Sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT"
                                                      : "BIGSERIAL PRIMARY KEY";
    for (auto pos = statement.find(kId); pos != std::string::npos;
         pos = statement.find(kId, pos + id.size())) {
        statement.replace(pos, kId.size(), id);
    }
    return statement;
}
}  // namespace

const std::vector<Migration>& allMigrations() {
    // Dates are `yyyy-mm-dd` text and instants UTC text `yyyy-mm-ddThh:mm:ssZ`, so both
    // engines compare and sort them the same way. Booleans are 0/1 integers.
    static const std::vector<Migration> kMigrations = {
        {1,
         "users and sign-in",
         {
             "CREATE TABLE users ("
             " id {id},"
             " name TEXT NOT NULL,"
             " email TEXT NOT NULL,"
             " password_hash TEXT NOT NULL,"
             " role TEXT NOT NULL,"
             " admin_type TEXT,"
             " is_active INTEGER NOT NULL DEFAULT 1,"
             " created_at TEXT NOT NULL,"
             " updated_at TEXT NOT NULL,"
             " deleted_at TEXT)",
             "CREATE UNIQUE INDEX users_email ON users (email) WHERE deleted_at IS NULL",
             "CREATE TABLE auth_tokens ("
             " id {id},"
             " user_id BIGINT NOT NULL REFERENCES users (id),"
             " token_hash TEXT NOT NULL UNIQUE,"
             " created_at TEXT NOT NULL,"
             " expires_at TEXT NOT NULL,"
             " revoked_at TEXT)",
             "CREATE INDEX auth_tokens_user ON auth_tokens (user_id)",
             "CREATE TABLE service_meta ("
             " meta_key TEXT PRIMARY KEY,"
             " meta_value TEXT NOT NULL)",
         }},
    };
    return kMigrations;
}

int schemaVersion(soci::session& sql) {
    int version = 0;
    soci::indicator ind = soci::i_null;
    sql << "SELECT MAX(version) FROM schema_migrations", soci::into(version, ind);
    return ind == soci::i_ok ? version : 0;
}

void migrate(soci::session& sql) {
    const Dialect dialect = dialectOf(sql);
    sql << "CREATE TABLE IF NOT EXISTS schema_migrations ("
           " version INTEGER PRIMARY KEY,"
           " name TEXT NOT NULL,"
           " applied_at TEXT NOT NULL)";
    if (dialect == Dialect::Postgresql) {
        sql << "SELECT pg_advisory_lock(" << kMigrationLockKey << ")";
    }
    try {
        const int current = schemaVersion(sql);
        for (const auto& migration : allMigrations()) {
            if (migration.version <= current) {
                continue;
            }
            Transaction tx(sql);
            for (const auto& statement : migration.statements) {
                sql << forDialect(statement, dialect);
            }
            const std::string name = migration.name;
            const int version = migration.version;
            sql << "INSERT INTO schema_migrations (version, name, applied_at) VALUES "
                   "(:v, :n, CURRENT_TIMESTAMP)",
                soci::use(version), soci::use(name);
            tx.commit();
        }
    } catch (...) {
        if (dialect == Dialect::Postgresql) {
            sql << "SELECT pg_advisory_unlock(" << kMigrationLockKey << ")";
        }
        throw;
    }
    if (dialect == Dialect::Postgresql) {
        sql << "SELECT pg_advisory_unlock(" << kMigrationLockKey << ")";
    }
}

}  // namespace fleet::db
