#pragma once

#include "server/http/api_router.h"

namespace fleet::api {

// /trips: the week's trips, their tracking, delivery and COD states, rate recalculation, the
// weekly export and the trip report.
void registerTripRoutes(http::ApiRouter& router);

}  // namespace fleet::api
