#include "server/db/area_migrations.h"

namespace fleet::db {

std::vector<Migration> payrollMigrations() {
    return {};
}

}  // namespace fleet::db
