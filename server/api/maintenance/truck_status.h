#pragma once

#include "server/http/request_context.h"

namespace fleet::api {

// Moves the truck between active and maintenance after its records changed (same transaction
// as the change: a create, an update, a delete or a restore of a maintenance record).
void settleTruckStatus(http::RequestContext& ctx, long long truckId, bool recordOpened);

}  // namespace fleet::api
