#pragma once

#include <cstdint>
#include <vector>

#include "server/api/shared/transaction.h"
#include "server/http/api_router.h"
#include "server/http/json.h"
#include "server/http/request_context.h"

namespace fleet::api {

// /truck-models and /truck-brands: the fleet types and the makes under them.
void registerTruckModelRoutes(http::ApiRouter& router);
void registerTruckBrandRoutes(http::ApiRouter& router);
// /products: the goods the trucks carry.
void registerProductRoutes(http::ApiRouter& router);
// /trucks: the vehicle register, driver assignment and its export.
void registerTruckRoutes(http::ApiRouter& router);
// The create of one truck in the caller's transaction: the form's rules (throwing their 422),
// the insert and the first odometer reading. Answers the new id. Imports run it row by row.
std::int64_t insertTruck(http::RequestContext& ctx, const Json& body);
// What a racing duplicate plate becomes, for the transaction around insertTruck.
const std::vector<UniqueRule>& truckUniqueRules();
// /settings and /rate-overrides: dated values and their corrections.
void registerSettingsRoutes(http::ApiRouter& router);
void registerRateOverrideRoutes(http::ApiRouter& router);

}  // namespace fleet::api
