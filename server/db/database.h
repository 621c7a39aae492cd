#pragma once

#include <memory>
#include <string>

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

// One database transaction. SQLite write transactions take the write lock at BEGIN, so two
// writers queue on the busy timeout instead of failing on a lock upgrade. Rolls back unless
// committed.
class Transaction {
public:
    explicit Transaction(soci::session& sql);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    soci::session& sql_;
    bool open_ = true;
};

}  // namespace fleet::db
