#pragma once

#include "server/http/api_router.h"

namespace fleet::api {

// The books: chart of accounts, vouchers, ledger mappings, statement and trial balance.
void registerBooksRoutes(http::ApiRouter& router);

}  // namespace fleet::api
