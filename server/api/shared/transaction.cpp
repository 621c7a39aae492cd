#include "server/api/shared/transaction.h"

#include <chrono>
#include <random>
#include <thread>

#include <soci/postgresql/soci-postgresql.h>

#include "server/api/shared/audit_trail.h"
#include "server/db/database.h"
#include "server/db/write_scope.h"
#include "server/domain/errors.h"

namespace fleet::api {

namespace {
// Runs in all, the first included. With locks taken in one order (docs/operations.md) a
// deadlock is rare; a serialisation failure or a victim of a lock cycle the order does not
// cover gets four more runs, after pauses of about 10, 20, 40 and 80 ms.
constexpr int kAttempts = 5;

enum class Failure { Retry, Unique, Other };

// PostgreSQL errors carry an SQLSTATE code; for other errors the message text is all there is to
// go by, so these phrases must match SQLite's wording.
Failure classify(const soci::soci_error& error) {
    if (const auto* pg = dynamic_cast<const soci::postgresql_soci_error*>(&error)) {
        const std::string state = pg->sqlstate();
        if (state == "40P01" || state == "40001") {
            return Failure::Retry;
        }
        return state == "23505" ? Failure::Unique : Failure::Other;
    }
    const std::string text = error.what();
    if (text.find("UNIQUE constraint failed") != std::string::npos) {
        return Failure::Unique;
    }
    if (text.find("database is locked") != std::string::npos) {
        return Failure::Retry;
    }
    return Failure::Other;
}
}  // namespace

void inTransaction(soci::session& sql, const std::function<void()>& work,
                   const std::vector<UniqueRule>& unique) {
    audit::enterTransaction();
    struct Leave {
        ~Leave() { audit::leaveTransaction(); }
    } leave;
    for (int attempt = 1;; ++attempt) {
        try {
            db::Transaction tx(sql);
            audit::beginRun();
            work();
            const int entries = audit::writeRecorded(sql);
            tx.commit();
            if (db::WriteScope* scope = db::WriteScope::current()) {
                scope->entries += entries;
            }
            return;
        } catch (const soci::soci_error& error) {
            const Failure failure = classify(error);
            // A deadlock victim or a busy SQLite file is tried again a few times, after a
            // growing random pause so the writers that collided do not collide again in step.
            // The failed run left nothing behind: its transaction is rolled back, and a handler
            // answers only once `work` has returned.
            if (failure == Failure::Retry && attempt < kAttempts) {
                thread_local std::minstd_rand jitter(std::random_device{}());
                const int base = 10 << (attempt - 1);
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(base / 2 + static_cast<int>(jitter() % base)));
                continue;
            }
            if (failure != Failure::Unique) {
                throw;
            }
            const std::string text = error.what();
            for (const auto& rule : unique) {
                if (text.find(rule.index) != std::string::npos ||
                    (!rule.columns.empty() && text.find(rule.columns) != std::string::npos)) {
                    throw domain::InvalidInput(rule.field, rule.message);
                }
            }
            throw domain::ConflictingState(
                "Another change to the same records came first; reload and try again.");
        }
    }
}

std::string lockForUpdate(soci::session& sql) {
    return db::dialectOf(sql) == db::Dialect::Postgresql ? " FOR UPDATE" : "";
}

std::string lockForShare(soci::session& sql) {
    return db::dialectOf(sql) == db::Dialect::Postgresql ? " FOR SHARE" : "";
}

}  // namespace fleet::api
