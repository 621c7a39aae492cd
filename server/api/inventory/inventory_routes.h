#pragma once

#include "server/http/api_router.h"

namespace fleet::api {

// /inventory: the stores' categories and items, stock in and out, each item's movements and
// the monthly ledger.
void registerInventoryRoutes(http::ApiRouter& router);

}  // namespace fleet::api
