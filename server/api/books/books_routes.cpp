#include "server/api/books/books_routes.h"

#include "server/api/books/books_resources.h"

namespace fleet::api {

void registerBooksRoutes(http::ApiRouter& router) {
    books::registerChartRoutes(router);
    books::registerVoucherRoutes(router);
    books::registerMappingRoutes(router);
    books::registerReportRoutes(router);
    books::registerLockRoutes(router);
}

}  // namespace fleet::api
