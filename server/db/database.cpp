#include "server/db/database.h"

#include "server/db/change_watch.h"
#include "server/db/write_scope.h"

#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <thread>

#include <libpq-fe.h>
#include <soci/postgresql/soci-postgresql.h>
#include <soci/sqlite3/soci-sqlite3.h>

namespace fleet::db {

namespace {
// Not owned: it must be cleared before the set it points to is destroyed, since `of` dereferences
// it.
thread_local PreparedStatements* tStatements = nullptr;

// The largest time point stands for no deadline, so `pastDeadline` returns 0 on a thread without a
// budget.
thread_local std::chrono::steady_clock::time_point tDeadline =
    std::chrono::steady_clock::time_point::max();

// SQLite calls this every few thousand virtual-machine steps; non-zero interrupts the statement.
int pastDeadline(void* /*unused*/) {
    return std::chrono::steady_clock::now() > tDeadline ? 1 : 0;
}

// How long a connection waits for a lock held by another: the busy timeout, and the deadline
// of the switch to WAL below.
constexpr std::chrono::seconds kLockWait{30};

bool busy(const soci::sqlite3_soci_error& error) {
    const int primary = error.result() & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The switch of a new file to WAL needs the file's exclusive lock, and SQLite answers a
// competing connection (a twin instance starting on the same new file) with SQLITE_BUSY at once,
// without calling the busy handler. So it is tried again after a short random pause, until the
// lock wait has passed; a file already in WAL mode (every connection but the first) is left
// alone.
void useWriteAheadLog(soci::session& sql) {
    thread_local std::minstd_rand jitter(std::random_device{}());
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        try {
            std::string mode;
            sql << "PRAGMA journal_mode", soci::into(mode);
            if (mode == "wal") {
                return;
            }
            sql << "PRAGMA journal_mode=WAL", soci::into(mode);
            return;
        } catch (const soci::sqlite3_soci_error& error) {
            if (!busy(error) || std::chrono::steady_clock::now() > deadline) {
                throw;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + jitter() % 45));
    }
}
}  // namespace

PreparedStatements* PreparedStatements::of(soci::session& sql) {
    // Sessions are compared by address, because a statement prepared on one connection cannot run
    // on another.
    return tStatements && &tStatements->sql_ == &sql ? tStatements : nullptr;
}

void PreparedStatements::setForThisThread(PreparedStatements* statements) {
    tStatements = statements;
}

void limitQueryTime(soci::session& sql, std::chrono::milliseconds limit) {
    if (limit.count() <= 0) {
        return;
    }
    if (dialectOf(sql) == Dialect::Postgresql) {
        sql << "SET statement_timeout = " + std::to_string(limit.count());
        return;
    }
    auto* backend = static_cast<soci::sqlite3_session_backend*>(sql.get_backend());
    // Here `limit` only switches the check on; the time allowed comes from `QueryDeadline`. The
    // handler reads the thread's deadline at each call, so one installation serves every later
    // request on the session.
    sqlite_api::sqlite3_progress_handler(backend->conn_, 10000, &pastDeadline, nullptr);
}

QueryDeadline::QueryDeadline(std::chrono::milliseconds budget) : previous_(tDeadline) {
    // A nested budget replaces the outer one, even when it is longer, and zero or less lifts the
    // limit; the destructor puts the outer deadline back.
    tDeadline = budget.count() > 0 ? std::chrono::steady_clock::now() + budget
                                   : std::chrono::steady_clock::time_point::max();
}

QueryDeadline::~QueryDeadline() {
    tDeadline = previous_;
}

bool isQueryTimeout(const soci::soci_error& error) {
    if (const auto* pg = dynamic_cast<const soci::postgresql_soci_error*>(&error)) {
        return pg->sqlstate() == "57014";  // query_canceled: statement_timeout
    }
    if (const auto* lite = dynamic_cast<const soci::sqlite3_soci_error*>(&error)) {
        return lite->result() == SQLITE_INTERRUPT;
    }
    return false;
}

DatabaseUrl DatabaseUrl::parse(const std::string& url) {
    static const std::string kSqlite = "sqlite:";
    if (url.rfind(kSqlite, 0) == 0) {
        std::string path = url.substr(kSqlite.size());
        if (path.rfind("//", 0) == 0) {
            path = path.substr(2);
        }
        if (path.empty()) {
            throw std::invalid_argument("the sqlite: database URL names no file");
        }
        return {Dialect::Sqlite, path};
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        return {Dialect::Postgresql, url};
    }
    throw std::invalid_argument("the database URL must start with sqlite: or postgresql://");
}

std::string libpqConnectString(const std::string& uri) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error);
    if (!options) {
        // The text is copied before libpq's buffer is freed, as the exception still needs it.
        std::string reason = error ? error : "unreadable";
        PQfreemem(error);
        throw std::invalid_argument("the PostgreSQL URL is not valid: " + reason);
    }
    std::string out;
    for (auto* option = options; option->keyword; ++option) {
        // libpq lists every option it knows, with a null value for those the URL leaves out.
        if (!option->val || !*option->val) {
            continue;
        }
        std::string value;
        for (const char* c = option->val; *c; ++c) {
            // Inside single quotes libpq needs a backslash before a quote or backslash: the value
            // `a'b` is written as `'a\'b'`.
            if (*c == '\\' || *c == '\'') {
                value += '\\';
            }
            value += *c;
        }
        out += std::string(out.empty() ? "" : " ") + option->keyword + "='" + value + "'";
    }
    PQconninfoFree(options);
    return out;
}

Dialect dialectOf(soci::session& sql) {
    return sql.get_backend_name() == "postgresql" ? Dialect::Postgresql : Dialect::Sqlite;
}

Database::Database(DatabaseUrl url) : url_(std::move(url)) {
    if (url_.dialect == Dialect::Sqlite) {
        // SQLite creates a missing file but not its directory. A bare file name has an empty
        // parent, and there is nothing to create.
        const auto parent = std::filesystem::path(url_.target).parent_path();
        if (!parent.empty()) {
            std::filesystem::create_directories(parent);
        }
    }
}

std::unique_ptr<soci::session> Database::open() const {
    auto sql = std::make_unique<soci::session>();
    if (url_.dialect == Dialect::Sqlite) {
        // SOCI splits its connection string at spaces; a path with spaces goes in quotes.
        const bool quote = url_.target.find(' ') != std::string::npos;
        const std::string db = quote ? "\"" + url_.target + "\"" : url_.target;
        const auto wait = std::to_string(kLockWait.count());
        sql->open(*soci::factory_sqlite3(), "db=" + db + " timeout=" + wait);
        useWriteAheadLog(*sql);
        *sql << "PRAGMA synchronous=NORMAL";
        *sql << "PRAGMA foreign_keys=ON";
        *sql << "PRAGMA busy_timeout=" + wait + "000";
    } else {
        // SOCI reads keyword=value strings; libpq turns the URL into one.
        sql->open(*soci::factory_postgresql(), libpqConnectString(url_.target));
        *sql << "SET client_min_messages TO WARNING";
    }
    return sql;
}

namespace {
// The in-process writer lock of the SQLite file `sql` is open on, by the file's name; none for
// a database in memory, which no other connection shares.
std::timed_mutex* writerLockOf(soci::session& sql) {
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<std::timed_mutex>, std::less<>> locks;
    auto* backend = static_cast<soci::sqlite3_session_backend*>(sql.get_backend());
    const char* file = sqlite_api::sqlite3_db_filename(backend->conn_, "main");
    if (file == nullptr || *file == '\0') {
        return nullptr;
    }
    const std::lock_guard hold(guard);
    auto& lock = locks[file];
    if (!lock) {
        lock = std::make_unique<std::timed_mutex>();
    }
    return lock.get();
}
}  // namespace

Transaction::Transaction(soci::session& sql) : sql_(sql) {
    if (dialectOf(sql_) == Dialect::Sqlite) {
        // Past the wait (a transaction of this thread's on another connection, say), SQLite's
        // own busy timeout decides, as it would without this lock.
        if (std::timed_mutex* lock = writerLockOf(sql_)) {
            writer_ = std::unique_lock(*lock, std::defer_lock);
            (void)writer_.try_lock_for(kLockWait);
        }
        sql_ << "BEGIN IMMEDIATE";
    } else {
        sql_ << "BEGIN";
    }
}

Transaction::~Transaction() {
    if (open_) {
        try {
            sql_ << "ROLLBACK";
        } catch (...) {
            // The connection may already be gone; nothing was committed either way.
        }
    }
}

void Transaction::commit() {
    sql_ << "COMMIT";
    open_ = false;
    noteCommit();
    if (WriteScope* scope = WriteScope::current()) {
        ++scope->commits;
    }
    if (writer_.owns_lock()) {
        writer_.unlock();
    }
}

}  // namespace fleet::db
