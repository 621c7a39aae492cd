#pragma once

#include <soci/soci.h>

#include "server/app/config.h"
#include "server/domain/clock.h"

namespace fleet::app {

// What a start-up does to the database before it serves: the schema's missing steps, the first
// superadmin (FLEET_ADMIN_*) while none exists, and the sample office when asked for. All of it
// runs under the start-up lock and each part checks inside its own transaction whether it is
// already done, so instances started together on a new database all come up, and the first to
// get there does the work once.
void prepareDatabase(soci::session& sql, const Config& config, const domain::Clock& clock);

}  // namespace fleet::app
