#include "server/http/worker_pool.h"

#include "server/http/log_line.h"

#include <string>
#include <utility>

namespace fleet::http {

namespace {
thread_local bool tSessionSuspect = false;
}  // namespace

void WorkerPool::markSessionSuspect() {
    tSessionSuspect = true;
}

WorkerPool::WorkerPool(const db::Database& database, std::size_t size,
                       std::chrono::milliseconds queryLimit)
    : database_(database), queryLimit_(queryLimit) {
    // Sessions are opened up front so a bad database URL fails at start, not on a request.
    for (std::size_t i = 0; i < size; ++i) {
        sessions_.push_back(openSession());
    }
    statements_.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
        threads_.emplace_back([this, i] { run(i); });
    }
}

WorkerPool::~WorkerPool() {
    stop();
}

std::unique_ptr<soci::session> WorkerPool::openSession() const {
    auto session = database_.open();
    db::limitQueryTime(*session, queryLimit_);
    return session;
}

void WorkerPool::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

WorkerPool::Load WorkerPool::load() const {
    std::lock_guard lock(mutex_);
    return Load{threads_.size(), busy_, queue_.size()};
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
            ++busy_;
        }
        auto& session = sessions_[index];
        if (!statements_[index]) {
            statements_[index] = std::make_unique<db::PreparedStatements>(*session);
        }
        db::PreparedStatements::setForThisThread(statements_[index].get());
        try {
            task(*session);
        } catch (const std::exception& e) {
            // Tasks answer their own errors; reaching here means the answer itself failed.
            logLine(std::string("worker: unhandled error: ") + e.what());
        }
        {
            std::lock_guard lock(mutex_);
            --busy_;
        }
        // After a database error, a PostgreSQL connection that dropped is replaced so later
        // requests succeed.
        if (std::exchange(tSessionSuspect, false) &&
            database_.dialect() == db::Dialect::Postgresql) {
            try {
                *session << "SELECT 1";
            } catch (const std::exception&) {
                // Statements prepared on the lost connection are let go without closing them:
                // closing one asks the dead server to forget it, which fails. A reconnect is
                // rare, so what they hold is left.
                db::PreparedStatements::setForThisThread(nullptr);
                (void)statements_[index].release();  // NOLINT(bugprone-unused-return-value)
                try {
                    session = openSession();
                } catch (const std::exception& e) {
                    logLine(std::string("worker: cannot reconnect to the database: ") + e.what());
                }
            }
        }
    }
}

}  // namespace fleet::http
