#pragma once

#include "server/http/api_router.h"

namespace fleet::api {

// /imports/staff, /imports/trucks and /imports/trips: spreadsheet rows checked by the create
// rules of each kind (a dry run answers every row's problems) and written all or none.
void registerImportRoutes(http::ApiRouter& router);

}  // namespace fleet::api
