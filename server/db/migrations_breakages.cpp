#include "server/db/area_migrations.h"

namespace fleet::db {

std::vector<Migration> breakageMigrations() {
    return {};
}

}  // namespace fleet::db
