#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

#include <soci/soci.h>

namespace fleet::db {

enum class Dialect { Sqlite, Postgresql };

// `sqlite:PATH` or `postgresql://…` (a libpq connection URI).
struct DatabaseUrl {
    Dialect dialect = Dialect::Sqlite;
    std::string target;  // the file path, or the libpq URI

    // Throws std::invalid_argument with a readable reason.
    static DatabaseUrl parse(const std::string& url);
};

Dialect dialectOf(soci::session& sql);

// A postgresql:// URL as a libpq keyword=value string (SOCI does not read URLs).
std::string libpqConnectString(const std::string& uri);

// Opens configured sessions on one database. Every worker owns one session.
class Database {
public:
    explicit Database(DatabaseUrl url);

    std::unique_ptr<soci::session> open() const;
    Dialect dialect() const { return url_.dialect; }

private:
    DatabaseUrl url_;
};

// Statements a worker keeps prepared on its own session, so the hot ones (the sign-in check of
// every request) are parsed and planned once per connection instead of once per request. Each
// kind is a type constructible from a session; it is made on first use. The worker drops them
// all before its session closes or is replaced.
class PreparedStatements {
public:
    explicit PreparedStatements(soci::session& sql) : sql_(sql) {}
    PreparedStatements(const PreparedStatements&) = delete;
    PreparedStatements& operator=(const PreparedStatements&) = delete;

    template <typename Statement>
    Statement& get() {
        auto& slot = items_[std::type_index(typeid(Statement))];
        if (!slot) {
            slot = std::make_shared<Statement>(sql_);
        }
        return *static_cast<Statement*>(slot.get());
    }

    // The set of the worker serving this thread when it belongs to `sql`, else null: callers
    // on other sessions (start-up, tools, tests) run their statements once.
    static PreparedStatements* of(soci::session& sql);
    // Set by a worker for its thread; null clears it.
    static void setForThisThread(PreparedStatements* statements);

private:
    soci::session& sql_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> items_;
};

// Bounds how long one request's statements may run on a worker's session: PostgreSQL stops any
// statement after `limit` (statement_timeout); SQLite stops a statement once the deadline of the
// thread's current `QueryDeadline` has passed (a progress handler). Sessions used at start-up
// (migrations, demo data) are never limited.
void limitQueryTime(soci::session& sql, std::chrono::milliseconds limit);

// The time budget of the request this thread is serving; statements on SQLite sessions limited
// with `limitQueryTime` are stopped once it has passed. Without one, nothing is stopped.
class QueryDeadline {
public:
    explicit QueryDeadline(std::chrono::milliseconds budget);
    ~QueryDeadline();
    QueryDeadline(const QueryDeadline&) = delete;
    QueryDeadline& operator=(const QueryDeadline&) = delete;

private:
    std::chrono::steady_clock::time_point previous_;
};

// True for a statement the database stopped because its time ran out.
bool isQueryTimeout(const soci::soci_error& error);

// One database transaction. SQLite write transactions take the write lock at BEGIN, so two
// writers never fail on a lock upgrade; the writers of one process queue for it in turn on a
// lock of the database file's own first, because SQLite's busy wait sleeps in growing steps
// (up to 100 ms) and a busy file would stall posts for most of a second. Writers of another
// process still meet the busy timeout. Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(soci::session& sql);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    soci::session& sql_;
    std::unique_lock<std::timed_mutex> writer_;
    bool open_ = true;
};

}  // namespace fleet::db
