#include "server/db/area_migrations.h"

namespace fleet::db {

std::vector<Migration> bookMigrations() {
    return {};
}

}  // namespace fleet::db
