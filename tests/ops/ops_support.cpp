/*
 * Starts programs and collects what they print, and checks a database's books and stock by SQL.
 * Output passes through a temporary file and not a pipe, so a child that prints a lot cannot block
 * while the parent waits for it. Failures come back as values, a status with its text or a list of
 * problems, and the calling test decides what to make of them.
 */
#include "tests/ops/ops_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace fleet::test {

CommandResult runCommand(const std::vector<std::string>& argv) {
    CommandResult result;
    // The process id and the address of the local result keep the names of simultaneous calls
    // apart.
    const auto outFile = std::filesystem::temp_directory_path() /
                         ("fleet-ops-out-" + std::to_string(::getpid()) + "-" +
                          std::to_string(reinterpret_cast<std::uintptr_t>(&result)));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the open above: standard error then shares the file and its write position, so
    // the two streams do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so the first argument has to be a path to the program.
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.output = "cannot run " + argv[0];
        return result;
    }
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so it is taken up again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outFile);
    std::ostringstream text;
    text << in.rdbuf();
    result.output = text.str();
    std::filesystem::remove(outFile);
    return result;
}

CommandResult runService(const std::vector<std::string>& args) {
    std::vector<std::string> argv{FLEET_SERVICE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return runCommand(argv);
}

std::string postgresqlTool(const std::string& name) {
    // Debian's own programs of the newest PostgreSQL installed, else the wrapper in the path.
    std::string found;
    // With an error code, a missing directory gives an empty loop and not an exception, and the
    // search goes on to /usr/bin.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
        const auto candidate = entry.path() / "bin" / name;
        if (std::filesystem::exists(candidate) && candidate.string() > found) {
            found = candidate.string();
        }
    }
    if (found.empty() && std::filesystem::exists("/usr/bin/" + name)) {
        found = "/usr/bin/" + name;
    }
    return found;
}

std::string checkBooksAndStock(soci::session& sql) {
    std::string problems;
    long long unbalanced = 0;
    // Checked voucher by voucher, because two errors that cancel out would not show in the overall
    // total below.
    sql << "SELECT COUNT(*) FROM (SELECT voucher_id FROM voucher_lines GROUP BY voucher_id"
           " HAVING SUM(debit_amount) <> SUM(credit_amount)) AS u",
        soci::into(unbalanced);
    if (unbalanced != 0) {
        problems += std::to_string(unbalanced) + " vouchers do not balance; ";
    }
    long long total = 0;
    // SUM over no rows is NULL, so a database without voucher lines passes.
    soci::indicator ind = soci::i_null;
    sql << "SELECT SUM(debit_amount) - SUM(credit_amount) FROM voucher_lines",
        soci::into(total, ind);
    if (ind == soci::i_ok && total != 0) {
        problems += "the books are off by " + std::to_string(total) + " kobo; ";
    }
    long long offStock = 0;
    // Movements 0 to 3 and 3 to 5 must leave 5, both as the sum of changes and as the last
    // quantity_after. An item without movements must stand at 0: the second comparison then falls
    // back to the item's own quantity and finds nothing.
    sql << "SELECT COUNT(*) FROM inventory_items i WHERE i.quantity <> COALESCE("
           "(SELECT SUM(m.quantity_after - m.quantity_before) FROM stock_movements m"
           " WHERE m.item_id = i.id), 0) OR i.quantity <> COALESCE("
           "(SELECT m.quantity_after FROM stock_movements m WHERE m.item_id = i.id"
           " ORDER BY m.id DESC LIMIT 1), i.quantity)",
        soci::into(offStock);
    if (offStock != 0) {
        problems += std::to_string(offStock) + " items' stock differs from their movements; ";
    }
    return problems;
}

}  // namespace fleet::test
