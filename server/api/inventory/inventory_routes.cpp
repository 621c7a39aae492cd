#include "server/api/inventory/inventory_routes.h"

#include "server/api/inventory/inventory_resources.h"

namespace fleet::api {

namespace inventory {

// A month's report holds every movement of the month, tens of megabytes in a busy store, and is
// read again and again while the month is printed and exported: the bound leaves room for a few.
http::ResultCache& keptAnswers() {
    static http::ResultCache cache(256, std::size_t{256} * 1024 * 1024);
    return cache;
}

}  // namespace inventory

void registerInventoryRoutes(http::ApiRouter& router) {
    inventory::registerCategoryRoutes(router);
    inventory::registerItemRoutes(router);
    inventory::registerStockRoutes(router);
}

}  // namespace fleet::api
