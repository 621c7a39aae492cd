#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <soci/soci.h>

#include "server/domain/breakages/breakage_account.h"

namespace fleet::api {

// A driver's breakage debt read from the records: charges are the values of the breakage
// entries on the driver's live trips, dated by trip; deductions are what finalized driver
// payslips took. Payroll reads `breakages_bf` and `current_breakages` of a month from here.
class DriverBreakageAccount {
public:
    // Where the deductions come from: the `breakages_deducted` of the driver's finalized
    // payslips. Until payroll installs its source at start, there are none.
    using DeductionSource = std::function<std::vector<domain::breakages::Deduction>(
        soci::session&, std::int64_t driverId)>;
    static void installDeductionSource(DeductionSource source);

    // The month's position, read inside the caller's transaction.
    static domain::breakages::MonthPosition position(soci::session& sql, std::int64_t driverId,
                                                     int year, int month);

    // The charges up to and including the month, one per month (dated its first day).
    static std::vector<domain::breakages::Charge> charges(soci::session& sql, std::int64_t driverId,
                                                          int year, int month);
};

}  // namespace fleet::api
