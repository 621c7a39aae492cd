#pragma once

#include <soci/soci.h>

#include "server/domain/clock.h"

namespace fleet::app {

// Loads the sample office once into a database (a marker row remembers it). Each business
// area adds its own records here as it lands.
void loadDemoData(soci::session& sql, const domain::Clock& clock);

}  // namespace fleet::app
