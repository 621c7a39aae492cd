#include "server/api/shared/register_version.h"

#include "server/db/change_watch.h"
#include "server/db/database.h"

namespace fleet::api {

namespace {

// Every kept answer reads its register's version first, so a worker keeps this read prepared:
// on PostgreSQL a statement prepared per request costs a parse, a plan and two more round trips.
struct VersionRead {
    explicit VersionRead(soci::session& sql)
        : statement((sql.prepare << "SELECT version FROM register_versions WHERE name = :n",
                     soci::use(name), soci::into(version, indicator))) {}

    std::int64_t run(const std::string& registerName) {
        name = registerName;
        indicator = soci::i_null;
        version = 0;
        const bool found = statement.execute(true);
        // Leaves the statement finished, so SQLite holds no read snapshot open between requests.
        while (statement.fetch()) {
        }
        return found && indicator == soci::i_ok ? version : 0;
    }

    std::string name;
    long long version = 0;
    soci::indicator indicator = soci::i_null;
    soci::statement statement;  // last: it binds the members above
};

}  // namespace

std::int64_t registerVersion(soci::session& sql, const std::string& name) {
    if (auto* prepared = db::PreparedStatements::of(sql)) {
        // A worker asks its own memory first: a kept page then costs no round trip until
        // something may have changed (see db::ChangeWatch).
        return db::ChangeWatch::workers().remembered(
            name, [&]() { return prepared->get<VersionRead>().run(name); });
    }
    return VersionRead(sql).run(name);
}

}  // namespace fleet::api
