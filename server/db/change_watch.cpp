#include "server/db/change_watch.h"

#include <chrono>
#include <utility>

#include "server/db/database.h"

#include <soci/sqlite3/soci-sqlite3.h>

#include <libpq-fe.h>
#include <poll.h>

namespace fleet::db {

namespace {
thread_local std::uint64_t tCommits = 0;
thread_local std::uint64_t tCommitsSeen = 0;

// How often the listener makes sure its connection is alive, and how long it waits before it
// connects again after losing it. A silent loss is then noticed within this, and the workers
// stop trusting what they remember.
constexpr std::chrono::seconds kHeartbeat{2};
}  // namespace

ChangeWatch& ChangeWatch::workers() {
    static ChangeWatch watch;
    return watch;
}

ChangeWatch::~ChangeWatch() {
    stop();
}

void ChangeWatch::startSqlite() {
    changed();
    trusted_.store(true, std::memory_order_release);
}

void ChangeWatch::startPostgresql(const std::string& libpqUrl) {
    stop();
    {
        const std::lock_guard lock(stopMutex_);
        stopping_ = false;
    }
    listener_ = std::thread([this, libpqUrl]() { listen(libpqUrl); });
}

void ChangeWatch::stop() {
    {
        const std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopWake_.notify_all();
    if (listener_.joinable()) {
        listener_.join();
    }
    trusted_.store(false, std::memory_order_release);
}

std::int64_t ChangeWatch::remembered(const std::string& key,
                                     const std::function<std::int64_t()>& read) {
    if (!trusted()) {
        return read();
    }
    // The generation is taken before the read: a change that lands during the read moves it on,
    // and the value is then not trusted on next use.
    const std::uint64_t now = generation();
    {
        const std::lock_guard lock(mutex_);
        if (const auto it = values_.find(key);
            it != values_.end() && it->second.generation == now) {
            return it->second.value;
        }
    }
    const std::int64_t value = read();
    const std::lock_guard lock(mutex_);
    values_[key] = {now, value};
    return value;
}

void ChangeWatch::listen(std::string url) {
    const auto stopped = [this](std::chrono::milliseconds wait) {
        std::unique_lock lock(stopMutex_);
        return stopWake_.wait_for(lock, wait, [this]() { return stopping_; });
    };
    while (!stopped(std::chrono::milliseconds(0))) {
        PGconn* conn = PQconnectdb(url.c_str());
        const std::string listen = std::string("LISTEN ") + kChannel;
        PGresult* result = PQstatus(conn) == CONNECTION_OK ? PQexec(conn, listen.c_str()) : nullptr;
        const bool listening = result != nullptr && PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        if (listening) {
            // Whatever changed while nobody listened is read again.
            changed();
            trusted_.store(true, std::memory_order_release);
        }
        auto lastBeat = std::chrono::steady_clock::now();
        while (listening && !stopped(std::chrono::milliseconds(0))) {
            pollfd fd{PQsocket(conn), POLLIN, 0};
            const int ready = ::poll(&fd, 1, 200);
            if (ready < 0 && errno != EINTR) {
                break;
            }
            if (ready > 0 && PQconsumeInput(conn) == 0) {
                break;
            }
            bool heard = false;
            while (PGnotify* note = PQnotifies(conn)) {
                heard = true;
                PQfreemem(note);
            }
            if (heard) {
                changed();
            }
            if (std::chrono::steady_clock::now() - lastBeat >= kHeartbeat) {
                // Not trusted while the beat is out: over a connection that went quiet it may
                // never come back, and notifications sent before it arrive before its answer.
                trusted_.store(false, std::memory_order_release);
                PGresult* beat = PQexec(conn, "SELECT 1");
                const bool alive = PQresultStatus(beat) == PGRES_TUPLES_OK;
                PQclear(beat);
                if (!alive) {
                    break;
                }
                while (PGnotify* note = PQnotifies(conn)) {
                    heard = true;
                    PQfreemem(note);
                }
                if (heard) {
                    changed();
                }
                trusted_.store(true, std::memory_order_release);
                lastBeat = std::chrono::steady_clock::now();
            }
            if (PQstatus(conn) != CONNECTION_OK) {
                break;
            }
        }
        trusted_.store(false, std::memory_order_release);
        changed();
        PQfinish(conn);
        if (stopped(kHeartbeat)) {
            break;
        }
    }
}

namespace {
// Straight on SQLite's own handle: through the database layer this one-step pragma cost several
// times what it does.
struct DataVersionRead {
    explicit DataVersionRead(soci::session& sql)
        : db(static_cast<soci::sqlite3_session_backend*>(sql.get_backend())->conn_) {
        sqlite_api::sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &statement, nullptr);
    }
    ~DataVersionRead() { sqlite_api::sqlite3_finalize(statement); }
    DataVersionRead(const DataVersionRead&) = delete;
    DataVersionRead& operator=(const DataVersionRead&) = delete;

    // -1 when it cannot be read: then nothing is taken as unchanged.
    long long run() {
        if (statement == nullptr) {
            return -1;
        }
        const bool row = sqlite_api::sqlite3_step(statement) == SQLITE_ROW;
        const long long version = row ? sqlite_api::sqlite3_column_int64(statement, 0) : -1;
        sqlite_api::sqlite3_reset(statement);
        return version;
    }

    sqlite_api::sqlite3* db;
    sqlite_api::sqlite3_stmt* statement = nullptr;
    long long seen = -1;
};
}  // namespace

void beforeRequest(soci::session& sql) {
    ChangeWatch& watch = ChangeWatch::workers();
    auto* prepared = PreparedStatements::of(sql);
    if (!watch.trusted() || prepared == nullptr || dialectOf(sql) != Dialect::Sqlite) {
        return;
    }
    auto& read = prepared->get<DataVersionRead>();
    const long long version = read.run();
    if (std::exchange(read.seen, version) != version || version < 0) {
        watch.changed();
    }
}

void afterRequest(bool mayHaveWritten) {
    const bool committed = tCommits != tCommitsSeen;
    tCommitsSeen = tCommits;
    if (mayHaveWritten || committed) {
        ChangeWatch::workers().changed();
    }
}

void noteCommit() {
    ++tCommits;
}

}  // namespace fleet::db
