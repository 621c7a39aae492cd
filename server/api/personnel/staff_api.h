#pragma once

#include <cstdint>
#include <vector>

#include "server/api/shared/transaction.h"
#include "server/http/api_router.h"
#include "server/http/json.h"
#include "server/http/request_context.h"

namespace fleet::api {

// /staff: the staff register, its status and truck history, and its CSV exports.
void registerStaffRoutes(http::ApiRouter& router);

// The create of one member in the caller's transaction: the form's rules (throwing their 422),
// the insert and the first status entry. Answers the new id. Imports run it row by row.
std::int64_t insertStaff(http::RequestContext& ctx, const Json& body);
// What a racing duplicate staff code becomes, for the transaction around insertStaff.
const std::vector<UniqueRule>& staffUniqueRules();

}  // namespace fleet::api
