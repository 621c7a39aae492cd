/*
 * Works out where a driver's breakage debt stands in a given month. Charges come from a table of
 * monthly sums, deductions from a replaceable function shared by the whole process behind a mutex.
 * Both are read through the caller's session and handed to breakages::positionFor, which does the
 * arithmetic.
 */
#include "server/api/breakages/driver_breakage_account.h"

#include <mutex>
#include <string>

#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"

namespace fleet::api {

namespace {

using brenmoor::common::Date;
namespace breakages = domain::breakages;

std::mutex& sourceMutex() {
    static std::mutex mutex;
    return mutex;
}

DriverBreakageAccount::DeductionSource& installed() {
    // No payslips are finalized before payroll exists: the account is its charges alone.
    static DriverBreakageAccount::DeductionSource source = [](soci::session&, std::int64_t) {
        return std::vector<breakages::Deduction>{};
    };
    return source;
}

}  // namespace

void DriverBreakageAccount::installDeductionSource(DeductionSource source) {
    // The source must hold a callable, since an empty std::function would throw when position
    // calls it.
    const std::lock_guard lock(sourceMutex());
    installed() = std::move(source);
}

std::vector<breakages::Charge> DriverBreakageAccount::charges(soci::session& sql,
                                                              std::int64_t driverId, int year,
                                                              int month) {
    // Charges are kept per driver and month (see the breakage migrations); a month is all the
    // account needs, so each stands as its first day.
    const Date next =
        month == 12 ? *Date::from_ymd(year + 1, 1, 1) : *Date::from_ymd(year, month + 1, 1);
    SqlQuery query(
        "SELECT period, charged FROM driver_breakage_months"
        " WHERE driver_id = :driver AND period < :next AND charged <> 0 ORDER BY period");
    // Periods are compared as year-month text. For December 2024 the bound is "2025-01", so
    // "2024-12" is included and "2025-01" is not.
    query.bind(":driver", driverId).bind(":next", next.to_string().substr(0, 7));
    std::vector<breakages::Charge> found;
    query.each(sql, [&](const soci::row& row) {
        const auto day = Date::parse(rows::text(row, "period") + "-01");
        // A period that doesn't parse as a month is skipped and adds no charge.
        if (day) {
            found.push_back(
                {*day, brenmoor::common::Money::from_kobo(rows::toInt(row, "charged"))});
        }
    });
    return found;
}

breakages::MonthPosition DriverBreakageAccount::position(soci::session& sql, std::int64_t driverId,
                                                         int year, int month) {
    DeductionSource source;
    {
        // The lock covers only the copy, so the source's own database reads don't block others,
        // and a new installation can't replace the function during a call.
        const std::lock_guard lock(sourceMutex());
        source = installed();
    }
    // C++ doesn't fix which of the two arguments is evaluated first, so neither read may depend on
    // the other.
    return breakages::positionFor(charges(sql, driverId, year, month), source(sql, driverId), year,
                                  month);
}

}  // namespace fleet::api
