#pragma once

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

// Applies what is missing, each migration in its own transaction. On PostgreSQL an advisory
// lock keeps several service instances starting at once from racing.
void migrate(soci::session& sql);

int schemaVersion(soci::session& sql);

}  // namespace fleet::db
