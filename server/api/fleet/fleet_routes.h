#pragma once

#include "server/http/api_router.h"

namespace fleet::api {

// /truck-models and /truck-brands: the fleet types and the makes under them.
void registerTruckModelRoutes(http::ApiRouter& router);
void registerTruckBrandRoutes(http::ApiRouter& router);
// /products: the goods the trucks carry.
void registerProductRoutes(http::ApiRouter& router);
// /trucks: the vehicle register, driver assignment and its export.
void registerTruckRoutes(http::ApiRouter& router);
// /settings and /rate-overrides: dated values and their corrections.
void registerSettingsRoutes(http::ApiRouter& router);
void registerRateOverrideRoutes(http::ApiRouter& router);

}  // namespace fleet::api
