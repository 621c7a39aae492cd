#pragma once

#include <memory>

#include "server/api/shared/resource.h"
#include "server/http/result_cache.h"

namespace fleet::api::inventory {

// The declarations of the stores' records, shared by their routes.
std::shared_ptr<const Resource> categories();
std::shared_ptr<const Resource> items();

// A stock movement as answered, from a row of movementSelect().
Json movementJson(const soci::row& row);
// SELECT … FROM stock_movements m with its item and creator, ending in a WHERE clause.
const std::string& movementSelect();

// Answers of the items page and the monthly report as written, kept for as long as the
// `inventory` register stands (categories, items, movements and recorders' names bump it).
http::ResultCache& keptAnswers();

void registerCategoryRoutes(http::ApiRouter& router);
void registerItemRoutes(http::ApiRouter& router);
void registerStockRoutes(http::ApiRouter& router);

}  // namespace fleet::api::inventory
