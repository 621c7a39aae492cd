#include "server/db/area_migrations.h"

namespace fleet::db {

std::vector<Migration> inventoryMigrations() {
    return {};
}

}  // namespace fleet::db
