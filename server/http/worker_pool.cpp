#include "server/http/worker_pool.h"

#include <iostream>
#include <utility>

namespace fleet::http {

namespace {
thread_local bool tSessionSuspect = false;
}  // namespace

void WorkerPool::markSessionSuspect() { tSessionSuspect = true; }

WorkerPool::WorkerPool(const db::Database& database, std::size_t size) : database_(database) {
    // Sessions are opened up front so a bad database URL fails at start, not on a request.
    for (std::size_t i = 0; i < size; ++i) {
        sessions_.push_back(database_.open());
    }
    for (std::size_t i = 0; i < size; ++i) {
        threads_.emplace_back([this, i] { run(i); });
    }
}

WorkerPool::~WorkerPool() { stop(); }

void WorkerPool::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void WorkerPool::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
}

void WorkerPool::run(std::size_t index) {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) {
                return;
            }
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        auto& session = sessions_[index];
        try {
            task(*session);
        } catch (const std::exception& e) {
            // Tasks answer their own errors; reaching here means the answer itself failed.
            std::cerr << "worker: unhandled error: " << e.what() << '\n';
        }
        // After a database error, a PostgreSQL connection that dropped is replaced so later
        // requests succeed.
        if (std::exchange(tSessionSuspect, false) &&
            database_.dialect() == db::Dialect::Postgresql) {
            try {
                *session << "SELECT 1";
            } catch (const std::exception&) {
                try {
                    session = database_.open();
                } catch (const std::exception& e) {
                    std::cerr << "worker: cannot reconnect to the database: " << e.what() << '\n';
                }
            }
        }
    }
}

}  // namespace fleet::http
