#pragma once

#include <string>

namespace fleet::app {

// Copies of a live SQLite database through SQLite's online backup interface: the copy is one
// consistent state of the database (every transaction committed before the copy began, none
// half), taken while the service goes on writing. Each call throws std::runtime_error with a
// message fit for the command line.
class SqliteBackup {
public:
    // `fleet-service backup --database sqlite:PATH --to FILE`. FILE appears whole (written
    // beside it, then renamed), self-contained (no -wal beside it) and checked.
    static void backup(const std::string& databaseUrl, const std::string& toFile);

    // `fleet-service restore --from FILE --database sqlite:PATH`: FILE must be a sound backup
    // of this release or an earlier one; PATH must not be in use by a running service.
    static void restore(const std::string& fromFile, const std::string& databaseUrl);
};

}  // namespace fleet::app
