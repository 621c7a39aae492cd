#pragma once

#include "server/http/api_router.h"

namespace fleet::api {

// /payroll: payslips of the four classes (previews, drafts, finalize with their posting,
// deletes), invoices, and the year's overview. Also gives the drivers' breakage account its
// deductions: the finalized driver payslips.
void registerPayrollRoutes(http::ApiRouter& router);

}  // namespace fleet::api
