#pragma once

#include <string>
#include <vector>

#include <soci/soci.h>

namespace fleet::test {

struct CommandResult {
    int status = -1;     // the exit status; -1 when it did not exit normally
    std::string output;  // standard output and error together
};

// Runs a program (no shell between), waiting for it.
CommandResult runCommand(const std::vector<std::string>& argv);
// Runs the fleet-service binary of this build with these arguments.
CommandResult runService(const std::vector<std::string>& args);
// The path of a PostgreSQL client program (pg_dump, pg_restore, psql), or empty.
std::string postgresqlTool(const std::string& name);

// What is wrong with the books and the stores of a database, or empty: every voucher's debits
// equal its credits, and each item's quantity on hand is what its movements add up to, the
// last movement leaving it there.
std::string checkBooksAndStock(soci::session& sql);

}  // namespace fleet::test
