#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <soci/soci.h>

#include "server/db/database.h"

namespace fleet::http {

// Runs handlers off the network threads. Each worker owns one database session, so the pool
// size is the connection count and a slow query stalls only its own worker.
class WorkerPool {
public:
    using Task = std::function<void(soci::session&)>;

    // `queryLimit` bounds how long one statement (PostgreSQL) or one request's statements
    // (SQLite, with a `db::QueryDeadline`) may run on these sessions; zero is no limit.
    WorkerPool(const db::Database& database, std::size_t size,
               std::chrono::milliseconds queryLimit = std::chrono::milliseconds(0));
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void post(Task task);
    void stop();

    // How busy the pool is now, for the service's metrics.
    struct Load {
        std::size_t size = 0;
        std::size_t inUse = 0;    // workers running a task
        std::size_t waiting = 0;  // tasks queued for a free worker
    };
    Load load() const;

    // Called by a task on its worker thread after a database error, so the worker checks its
    // connection before taking the next task.
    static void markSessionSuspect();

private:
    void run(std::size_t index);

    std::unique_ptr<soci::session> openSession() const;

    const db::Database& database_;
    const std::chrono::milliseconds queryLimit_;
    std::vector<std::unique_ptr<soci::session>> sessions_;
    // Declared after the sessions so they are dropped first; each worker touches only its own.
    std::vector<std::unique_ptr<db::PreparedStatements>> statements_;
    std::vector<std::thread> threads_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    std::size_t busy_ = 0;
    bool stopping_ = false;
};

}  // namespace fleet::http
