#include "server/api/breakages/driver_breakage_account.h"

#include <mutex>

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
    const std::lock_guard lock(sourceMutex());
    installed() = std::move(source);
}

std::vector<breakages::Charge> DriverBreakageAccount::charges(soci::session& sql,
                                                              std::int64_t driverId, int year,
                                                              int month) {
    const Date next =
        month == 12 ? *Date::from_ymd(year + 1, 1, 1) : *Date::from_ymd(year, month + 1, 1);
    SqlQuery query(
        "SELECT t.trip_date, CAST(SUM(e.total_value) AS BIGINT) AS charged"
        " FROM breakage_entries e JOIN trips t ON t.id = e.trip_id"
        " WHERE e.has_data = 1 AND t.deleted_at IS NULL AND t.driver_id = :driver"
        " AND t.trip_date < :next GROUP BY t.trip_date ORDER BY t.trip_date");
    query.bind(static_cast<long long>(driverId)).bind(next.to_string());
    std::vector<breakages::Charge> found;
    query.each(sql, [&](const soci::row& row) {
        const auto day = Date::parse(rows::text(row, "trip_date").substr(0, 10));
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
        const std::lock_guard lock(sourceMutex());
        source = installed();
    }
    return breakages::positionFor(charges(sql, driverId, year, month), source(sql, driverId), year,
                                  month);
}

}  // namespace fleet::api
