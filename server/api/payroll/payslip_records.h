#pragma once

#include <cstdint>
#include <optional>

#include <soci/soci.h>

#include "server/domain/payroll/payslip_class.h"
#include "server/http/json.h"
#include "server/http/reply.h"
#include "server/http/request_context.h"

namespace fleet::api::payroll {

// How payslips are read: the answer's shape (both classes share one table), one payslip of a
// class, and the class's list with its year, month and status filters.
class PayslipRecords {
public:
    static Json json(const soci::row& row);
    static std::optional<Json> find(soci::session& sql, domain::payroll::PayslipClass payslipClass,
                                    std::int64_t id);
    // Throws RecordNotFound.
    static Json load(soci::session& sql, domain::payroll::PayslipClass payslipClass,
                     std::int64_t id);
    static http::Reply list(http::RequestContext& ctx, domain::payroll::PayslipClass payslipClass);
};

}  // namespace fleet::api::payroll
