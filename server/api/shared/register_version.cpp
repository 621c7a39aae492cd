#include "server/api/shared/register_version.h"

namespace fleet::api {

std::int64_t registerVersion(soci::session& sql, const std::string& name) {
    long long version = 0;
    soci::indicator indicator = soci::i_null;
    sql << "SELECT version FROM register_versions WHERE name = :n", soci::use(name),
        soci::into(version, indicator);
    return indicator == soci::i_ok ? version : 0;
}

}  // namespace fleet::api
