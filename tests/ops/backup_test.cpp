// Backups as an office makes them: `fleet-service backup` of a live SQLite database while
// writes go on, `restore` into a new file, and PostgreSQL's own pg_dump and pg_restore.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include "tests/ops/ops_support.h"
#include "tests/server/support/service_fixture.h"

namespace fleet::test::backup {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// What a writer had acknowledged, and when.
struct Acknowledged {
    // The id from the service's answer, looked up later in the restored database.
    long long id;
    // Read after the answer arrived, so the write was finished by then. The steady clock does not
    // jump, which keeps it comparable with the moment the backup began.
    Clock::time_point at;
};

// Fixture for tests that back up the database of a running service. arrange() has to come before
// writeLoad(), which uses the token, item and ledger ids it fills in.
class BackupTest : public ServiceTest {
protected:
    std::string token_;
    long long item_ = 0;
    long long debitLedger_ = 0;
    long long creditLedger_ = 0;

    void arrange() {
        token_ = signInAsOwner();
        const long long category = created("/inventory/categories", {{"name", "Tyres"}}, token_);
        item_ =
            created("/inventory/items",
                    {{"name", "Tyre 315/80"}, {"category_id", category}, {"unit", "pcs"}}, token_);
        const json ledgers = data("/accounting/ledgers", token_);
        // A voucher here debits one account and credits another, so two ledgers must exist
        // already; none is created.
        ASSERT_GE(ledgers.size(), 2U);
        debitLedger_ = ledgers[0]["id"].get<long long>();
        creditLedger_ = ledgers[1]["id"].get<long long>();
    }

    // Writes until told to stop: stock in and out of one item, and balanced vouchers, each
    // noted once the service has acknowledged it.
    void writeLoad(std::atomic<bool>& stop, std::mutex& mutex, std::vector<Acknowledged>& moves,
                   std::vector<Acknowledged>& vouchers, int kind) {
        // Each writer has a client of its own and merely reads the fixture's token and ids, so the
        // two shared lists are what the mutex has to guard.
        const auto service = client();
        const std::map<std::string, std::string> auth{{"Authorization", "Bearer " + token_}};
        for (int n = 0; !stop; ++n) {
            std::string path;
            json body;
            if (kind == 0) {
                // Every third movement takes one piece out. A writer's own running total goes 1,
                // 2, 1, 2, 3, 2, so stock cannot fall below zero however the writers interleave.
                path = "/api/v1/inventory/items/" + std::to_string(item_) +
                       (n % 3 == 2 ? "/stock-out" : "/stock-in");
                body = {{"quantity", 1}, {"unit_cost", "1500.25"}};
            } else {
                path = "/api/v1/accounting/vouchers";
                // The same text goes on both lines, so debit and credit agree to the last digit: n
                // = 5 gives 1005.37 on each.
                const std::string amount = std::to_string(1000 + n) + ".37";
                body = {{"voucher_type", "journal"},
                        {"date", "2026-03-18"},
                        {"narration", "load " + std::to_string(n)},
                        {"status", "posted"},
                        {"lines",
                         {{{"ledger_account_id", debitLedger_},
                           {"debit_amount", amount},
                           {"credit_amount", "0"}},
                          {{"ledger_account_id", creditLedger_},
                           {"debit_amount", "0"},
                           {"credit_amount", amount}}}}};
            }
            const auto answer = service.request("POST", path, body.dump(), auth);
            // Nothing but a 201 counts as acknowledged. ADD_FAILURE records the failure without
            // leaving the function, hence the return, which ends this writer.
            if (answer.status != 201) {
                ADD_FAILURE() << path << " answered " << answer.status << ": " << answer.body;
                return;
            }
            // The time is taken before waiting for the lock, so a busy mutex cannot make a write
            // look later than it was.
            const Acknowledged ack{answer.json()["data"]["id"].get<long long>(), Clock::now()};
            std::lock_guard lock(mutex);
            (kind == 0 ? moves : vouchers).push_back(ack);
        }
    }
};

// Writes acknowledged before the backup began must all be in the restored copy. Later ones may or
// may not be, so they are not looked up; they are there to keep the database changing while it is
// copied.
TEST_P(BackupTest, BackupUnderWritesHoldsEveryAcknowledgedWriteAndRestoresSound) {
    arrange();
    // The URL is "sqlite:" and a path. Dropping those 7 characters leaves the file, and the backup
    // and the restored database are put beside it.
    const auto folder = std::filesystem::path(database_->url().substr(7)).parent_path();
    const std::string backupFile = (folder / "backup.db").string();
    const std::string restoredUrl = "sqlite:" + (folder / "restored.db").string();

    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<Acknowledged> moves;
    std::vector<Acknowledged> vouchers;
    std::vector<std::thread> writers;
    for (int kind : {0, 0, 1, 1}) {
        // kind is captured by value because the loop variable changes while threads start. The
        // rest is captured by reference and must outlive the joins below.
        writers.emplace_back([&, kind] { writeLoad(stop, mutex, moves, vouchers, kind); });
    }
    const auto countOf = [&](const std::vector<Acknowledged>& list) {
        // The writers may be growing the list at this moment, so even reading its size needs the
        // lock.
        std::lock_guard lock(mutex);
        return list.size();
    };
    // The backup begins while both kinds of write are under way.
    while (countOf(moves) < 40 || countOf(vouchers) < 40) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Taken before the backup process starts, so a write with an earlier time was complete before
    // the backup could read anything.
    const auto began = Clock::now();
    const auto backup = runService({"backup", "--database", database_->url(), "--to", backupFile});
    const std::size_t movesAtEnd = countOf(moves);
    // ...and writes go on after it, so it had writes on both sides.
    while (countOf(moves) < movesAtEnd + 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The writers are joined before the first ASSERT. An early return with threads still joinable
    // would end the whole program, so the backup's status is checked after this. From here on the
    // lists need no lock.
    stop = true;
    for (auto& writer : writers) {
        writer.join();
    }
    ASSERT_EQ(backup.status, 0) << backup.output;
    // SQLite keeps its write-ahead log in a "-wal" file beside the database. Without one, the
    // backup is a single file that can be moved on its own.
    EXPECT_FALSE(std::filesystem::exists(backupFile + "-wal"));

    const auto restore = runService({"restore", "--from", backupFile, "--database", restoredUrl});
    ASSERT_EQ(restore.status, 0) << restore.output;

    soci::session restored(*soci::factory_sqlite3(), "db=" + restoredUrl.substr(7));
    // A table name cannot be bound as a parameter, so it is pasted into the statement; it comes
    // from the two literals below.
    const auto present = [&restored](const char* table, long long id) {
        long long count = 0;
        restored << "SELECT COUNT(*) FROM " << table << " WHERE id = :id", soci::use(id),
            soci::into(count);
        return count == 1;
    };
    std::size_t before = 0;
    for (const auto& [list, table] :
         {std::pair{&moves, "stock_movements"}, std::pair{&vouchers, "vouchers"}}) {
        for (const auto& ack : *list) {
            if (ack.at < began) {
                ++before;
                EXPECT_TRUE(present(table, ack.id)) << table << " " << ack.id << " is lost";
            }
        }
    }
    // The wait above saw 40 movements and 40 vouchers noted before the backup began, so a smaller
    // count would mean that the loop checked less than it should.
    EXPECT_GE(before, 80U);
    // Finding the rows is not enough: a copy that caught half a write would show here as an
    // unbalanced voucher or as stock that disagrees with its movements.
    EXPECT_EQ(checkBooksAndStock(restored), "");

    // The restored database serves as it is.
    ServiceProcess again(restoredUrl, {});
    const auto health = again.client().get("/api/v1/health");
    EXPECT_EQ(health.status, 200) << health.body;
}

TEST_P(BackupTest, RestoreRefusesWhatIsNoBackupAndADatabaseInUse) {
    const auto folder = std::filesystem::path(database_->url().substr(7)).parent_path();
    const std::string junk = (folder / "junk.db").string();
    { std::ofstream(junk) << "not a database"; }
    // The temporary stream is gone by now, so the junk is flushed and closed before restore reads
    // it.
    const auto refused = runService(
        {"restore", "--from", junk, "--database", "sqlite:" + (folder / "x.db").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("junk.db"), std::string::npos) << refused.output;

    const std::string copy = (folder / "copy.db").string();
    // A good backup is made first, so the refusal below is due to the target and not to the
    // source.
    ASSERT_EQ(runService({"backup", "--database", database_->url(), "--to", copy}).status, 0);
    // This test's own service still runs on its database.
    const auto inUse = runService({"restore", "--from", copy, "--database", database_->url()});
    EXPECT_EQ(inUse.status, 1);
    EXPECT_NE(inUse.output.find("stop the service"), std::string::npos) << inUse.output;
    // The refused restore must leave the running service answering.
    EXPECT_EQ(client().get("/api/v1/health").status, 200);
}

// Bound to SQLite because these tests cut a file path out of the database URL.
INSTANTIATE_TEST_SUITE_P(Sqlite, BackupTest, ::testing::Values(std::string("sqlite")), engineName);

// PostgreSQL's backup is its own tools', as the operations guide gives them: a dump of the live
// database in the custom format, restored into a new database the service then serves.
class PgDumpTest : public ServiceTest {};

TEST_P(PgDumpTest, DumpAndRestoreWithThePostgresqlTools) {
    const std::string pgDump = postgresqlTool("pg_dump");
    const std::string pgRestore = postgresqlTool("pg_restore");
    if (pgDump.empty() || pgRestore.empty()) {
        GTEST_SKIP() << "pg_dump or pg_restore is not installed";
    }
    const std::string token = signInAsOwner();
    const long long category = created("/inventory/categories", {{"name", "Oil"}}, token);
    const long long item =
        created("/inventory/items",
                {{"name", "Engine oil"}, {"category_id", category}, {"unit", "l"}}, token);
    // Five receipts of 2.5 make the 12.5 read back at the end; the fraction shows that decimals
    // survive the dump.
    for (int i = 0; i < 5; ++i) {
        created("/inventory/items/" + std::to_string(item) + "/stock-in",
                {{"quantity", "2.5"}, {"unit_cost", "4000"}}, token);
    }
    const auto dumpFile =
        (std::filesystem::temp_directory_path() / ("fleet-dump-" + std::to_string(::getpid())))
            .string();
    // -Fc selects the custom format, which pg_restore reads; a plain SQL dump would have to go
    // through psql.
    ASSERT_EQ(runCommand({pgDump, "-Fc", "-d", database_->url(), "-f", dumpFile}).status, 0);
    TestDatabase target("postgresql");
    // --no-owner leaves ownership with the restoring user, so the dump's roles need not exist
    // here. --exit-on-error stops at the first failed statement, where pg_restore would otherwise
    // carry on.
    const auto restored =
        runCommand({pgRestore, "--no-owner", "--exit-on-error", "-d", target.url(), dumpFile});
    // Removed before the status is checked, so a failed restore leaves no dump behind.
    std::filesystem::remove(dumpFile);
    ASSERT_EQ(restored.status, 0) << restored.output;
    EXPECT_EQ(checkBooksAndStock(target.sql()), "");

    ServiceProcess again(target.url(), {});
    const std::string againToken = [&] {
        const auto answer = again.client().post(
            "/api/v1/auth/login", {{"email", kAdminEmail}, {"password", kAdminPassword}});
        return answer.json()["data"]["token"].get<std::string>();
    }();
    const auto stock =
        again.client().get("/api/v1/inventory/items/" + std::to_string(item), againToken);
    ASSERT_EQ(stock.status, 200) << stock.body;
    // The JSON text is compared, so the quantity must be the number 12.5; a string would carry its
    // quotes and fail.
    EXPECT_EQ(stock.json()["data"]["quantity"].dump(), "12.5");
}

INSTANTIATE_TEST_SUITE_P(Postgresql, PgDumpTest, ::testing::Values(std::string("postgresql")),
                         engineName);

}  // namespace fleet::test::backup
