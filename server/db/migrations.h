#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <soci/soci.h>

namespace fleet::db {

// One versioned schema step. Statements are written once for both engines; the token {id}
// becomes each engine's auto-increment primary key.
struct Migration {
    int version;
    std::string name;
    std::vector<std::string> statements;
    // Steps whose syntax differs between the engines (triggers), run after `statements`.
    std::vector<std::string> sqliteOnly = {};
    std::vector<std::string> postgresqlOnly = {};
};

// Every migration of the service, in version order. Areas add theirs at the end.
const std::vector<Migration>& allMigrations();

// Serialises the start-up work of service instances starting at once on one database: on
// PostgreSQL a session advisory lock, held until destruction (a session may take it again, as
// `migrate` does, while it holds it). SQLite has no such lock; there each start-up step checks,
// inside its own write transaction (exclusive from BEGIN), whether a twin has done it already.
class StartupLock {
public:
    explicit StartupLock(soci::session& sql);
    ~StartupLock();
    StartupLock(const StartupLock&) = delete;
    StartupLock& operator=(const StartupLock&) = delete;

private:
    soci::session& sql_;
    bool held_ = false;
};

// The database holds a schema step this release does not know: a newer release made it.
class NewerSchema : public std::runtime_error {
public:
    explicit NewerSchema(int version);
    int version() const { return version_; }

private:
    int version_;
};

// Applies what is missing, each migration in its own transaction, under the start-up lock.
// Throws NewerSchema, before changing anything, when a newer release has migrated the database.
void migrate(soci::session& sql);

int schemaVersion(soci::session& sql);

}  // namespace fleet::db
