#pragma once

#include <functional>
#include <string>
#include <vector>

#include <soci/soci.h>

namespace fleet::api {

// A unique index and what its violation means to the caller: the field's own 422 message.
struct UniqueRule {
    std::string index;  // the index name, as created by the migrations
    std::string field;
    std::string message;
    // "table.column": SQLite names the columns, not the index, of an index over plain columns.
    std::string columns = {};
};

// Runs `work` in one transaction and commits it. Two competing writers are settled here, once
// for every call: a deadlock (40P01) or serialisation failure (40001) on PostgreSQL, or a busy
// file on SQLite, rolls back and runs `work` again, up to five runs in all, after a short
// growing random pause; a violated unique index named in `unique` becomes that field's 422, any
// other unique violation a 409. `work` must therefore do its reads, guards and writes inside,
// and may run more than once: it changes nothing but the database and values it sets afresh on
// every run (never appends to what an earlier run left), and the answer is built after it.
void inTransaction(soci::session& sql, const std::function<void()>& work,
                   const std::vector<UniqueRule>& unique = {});

// " FOR UPDATE" / " FOR SHARE" on PostgreSQL, nothing on SQLite (whose writers already queue
// at BEGIN): appended to a guard's SELECT so a competing writer waits for this transaction.
std::string lockForUpdate(soci::session& sql);
std::string lockForShare(soci::session& sql);

}  // namespace fleet::api
