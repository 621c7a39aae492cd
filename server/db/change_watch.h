#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include <soci/soci.h>

namespace fleet::db {

// Tells the workers of this process when what they remember of the database may be out of date:
// the register versions kept answers are filed under, and the signed-in users behind tokens. A
// generation moves on after every request of this process that may have written, and, on
// PostgreSQL, whenever another instance commits a change to a register, a token or a user (the
// database's own LISTEN/NOTIFY, heard on a connection of its own). What a worker remembers is
// tagged with the generation it read it under and is good only while that generation holds.
//
// Until `start` runs (tools, tests, start-up) and while the PostgreSQL listener is not connected,
// nothing is trusted and every read goes to the database, as it would without this.
class ChangeWatch {
public:
    // The one watch of the service's workers.
    static ChangeWatch& workers();

    ChangeWatch() = default;
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    // SQLite: this process is the only writer, so its own requests are all there is to hear.
    // PostgreSQL: listens on `libpqUrl` and is trusted while connected.
    void startSqlite();
    void startPostgresql(const std::string& libpqUrl);
    void stop();

    bool trusted() const { return trusted_.load(std::memory_order_acquire); }
    std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }
    // Something may have changed: every remembered value is read again on next use.
    void changed() { generation_.fetch_add(1, std::memory_order_acq_rel); }

    // The value under `key`: remembered if read in this generation, else `read` and remember it.
    // Untrusted: always `read`.
    std::int64_t remembered(const std::string& key, const std::function<std::int64_t()>& read);

    // The PostgreSQL channel the database notifies on.
    static constexpr const char* kChannel = "fleet_changes";

private:
    void listen(std::string url);

    std::atomic<bool> trusted_{false};
    std::atomic<std::uint64_t> generation_{1};
    std::mutex mutex_;
    struct Tagged {
        std::uint64_t generation = 0;
        std::int64_t value = 0;
    };
    std::unordered_map<std::string, Tagged> values_;

    std::mutex stopMutex_;
    std::condition_variable stopWake_;
    bool stopping_ = false;
    std::thread listener_;
};

// Called by a worker before it serves a request. On SQLite, a commit by any other connection to
// the file (another worker, another process, a tool) since this worker last looked moves the
// generation on: `PRAGMA data_version` on the worker's own connection tells, at the cost of
// one step of a statement it keeps prepared.
void beforeRequest(soci::session& sql);

// Called by a worker when it has answered a request: one that may have written moves the
// generation on before the answer leaves, so the next request of any worker reads afresh.
void afterRequest(bool mayHaveWritten);

// Counts commits made on this thread (Transaction::commit), so a request that wrote through a
// transaction is known to have written whatever its method.
void noteCommit();

}  // namespace fleet::db
