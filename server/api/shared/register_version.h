#pragma once

#include <cstdint>
#include <string>

#include <soci/soci.h>

namespace fleet::api {

// The current version of a register (see the register_versions table): it changes whenever
// any table the register's lists read changes, whoever wrote it.
std::int64_t registerVersion(soci::session& sql, const std::string& name);

}  // namespace fleet::api
