#include "server/app/sqlite_backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <thread>

#include "server/db/database.h"
#include "server/db/migrations.h"

namespace fleet::app {

namespace {
namespace fs = std::filesystem;

class Connection {
public:
    Connection(const std::string& path, int flags) {
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open " + path + ": " + why);
        }
        // A writer holding the lock for a moment is waited for, not failed on.
        sqlite3_busy_timeout(db_, 30000);
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* get() const { return db_; }

    void exec(const std::string& sql) const {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string why = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw std::runtime_error(why);
        }
    }

    // The first column of every row.
    std::vector<std::string> column(const std::string& sql) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        std::vector<std::string> values;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        return values;
    }

private:
    sqlite3* db_ = nullptr;
};

std::string sqlitePath(const std::string& databaseUrl) {
    const auto url = db::DatabaseUrl::parse(databaseUrl);
    if (url.dialect != db::Dialect::Sqlite) {
        throw std::runtime_error(
            "backup and restore here are for SQLite databases; for PostgreSQL use pg_dump and "
            "pg_restore (see the operations guide)");
    }
    return url.target;
}

// Copies the whole of `from` into `to` in one step, so the copy is the one state `from` had
// when the step began, however busy its writers are. A step that meets a lock tries again.
void copyDatabase(const Connection& from, const Connection& to) {
    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (backup == nullptr) {
        throw std::runtime_error(sqlite3_errmsg(to.get()));
    }
    int rc = SQLITE_OK;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
        rc = sqlite3_backup_step(backup, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) &&
            std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) &&
             std::chrono::steady_clock::now() < deadline);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        throw std::runtime_error(std::string("the copy did not finish: ") + sqlite3_errstr(rc));
    }
}

void checkSound(const Connection& db, const std::string& what) {
    std::vector<std::string> result;
    try {
        result = db.column("PRAGMA quick_check");
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("cannot read " + what + ": " + e.what());
    }
    if (result.size() != 1 || result[0] != "ok") {
        throw std::runtime_error(what + " is damaged: " + (result.empty() ? "" : result[0]));
    }
}

// The backup holds this service's schema, and no step of a newer release.
void checkSchema(const Connection& db, const std::string& what) {
    std::vector<std::string> versions;
    try {
        versions = db.column("SELECT version FROM schema_migrations");
    } catch (const std::runtime_error&) {
        throw std::runtime_error(what + " is not a database of the fleet service");
    }
    std::set<std::string> known;
    for (const auto& migration : db::allMigrations()) {
        known.insert(std::to_string(migration.version));
    }
    for (const auto& version : versions) {
        if (known.count(version) == 0) {
            throw db::NewerSchema(std::stoi(version));
        }
    }
}

// Every connection to a database in WAL mode holds a read lock on one byte of the shared
// memory file beside it (SQLite's "dead man switch", byte 128), for as long as it is open; a
// process holding it has the database open.
bool inUse(const std::string& path) {
    const std::string shm = path + "-shm";
    const int fd = ::open(shm.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 128;
    probe.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

std::string partialBeside(const std::string& path) {
    return path + ".partial-" + std::to_string(::getpid());
}

void removeFiles(const std::string& path) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::remove(path + suffix, ignored);
    }
}
}  // namespace

void SqliteBackup::backup(const std::string& databaseUrl, const std::string& toFile) {
    const std::string source = sqlitePath(databaseUrl);
    if (!fs::exists(source)) {
        throw std::runtime_error("there is no database at " + source);
    }
    const std::string partial = partialBeside(toFile);
    removeFiles(partial);
    try {
        {
            const Connection from(source, SQLITE_OPEN_READONLY);
            const Connection to(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            copyDatabase(from, to);
            // One file that stands on its own, whatever mode the live database is in.
            to.exec("PRAGMA journal_mode=DELETE");
            checkSound(to, "the copy");
        }
        std::error_code ec;
        fs::rename(partial, toFile, ec);
        if (ec) {
            throw std::runtime_error("cannot write " + toFile + ": " + ec.message());
        }
    } catch (...) {
        removeFiles(partial);
        throw;
    }
}

void SqliteBackup::restore(const std::string& fromFile, const std::string& databaseUrl) {
    const std::string target = sqlitePath(databaseUrl);
    if (!fs::exists(fromFile)) {
        throw std::runtime_error("there is no backup at " + fromFile);
    }
    {
        const Connection from(fromFile, SQLITE_OPEN_READONLY);
        checkSound(from, fromFile);
        checkSchema(from, fromFile);
    }
    // Replacing the records under a running service would leave it serving answers it kept
    // from the old ones, and its open connections writing into the file it had.
    if (inUse(target)) {
        throw std::runtime_error("the database " + target +
                                 " is in use: stop the service first (systemctl stop "
                                 "fleet-service)");
    }
    std::error_code ec;
    // Restored beside the target and renamed over it: an interrupted restore leaves the old
    // database as it was.
    const std::string partial = partialBeside(target);
    removeFiles(partial);
    try {
        {
            const Connection from(fromFile, SQLITE_OPEN_READONLY);
            const Connection to(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            copyDatabase(from, to);
            to.exec("PRAGMA journal_mode=WAL");
            checkSound(to, "the restored database");
        }
        removeFiles(target);
        fs::rename(partial, target, ec);
        if (ec) {
            throw std::runtime_error("cannot write " + target + ": " + ec.message());
        }
    } catch (...) {
        removeFiles(partial);
        throw;
    }
}

}  // namespace fleet::app
