#include "server/api/inventory/inventory_routes.h"

#include "server/api/inventory/inventory_resources.h"

namespace fleet::api {

void registerInventoryRoutes(http::ApiRouter& router) {
    inventory::registerCategoryRoutes(router);
    inventory::registerItemRoutes(router);
    inventory::registerStockRoutes(router);
}

}  // namespace fleet::api
