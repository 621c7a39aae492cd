/*
 * Places a truck's distance since its last service against the service interval and derives its
 * status from what remains.
 */
#include "server/domain/maintenance/service_compliance.h"

#include <algorithm>

#include "common/fixed_point.h"

namespace fleet::domain::maintenance {

const char* complianceStatusName(ComplianceStatus status) {
    switch (status) {
        case ComplianceStatus::Due:
            return "DUE";
        case ComplianceStatus::Overdue:
            return "OVERDUE";
        case ComplianceStatus::Compliant:
            break;
    }
    return "COMPLIANT";
}

Compliance compliance(const ServicePosition& position, brenmoor::common::Decimal duePercent) {
    Compliance result;
    result.kmSinceLastService = position.currentOdometer - position.lastServiceOdometer;
    // A typed schedule changes only this figure; the remaining distance and the status are worked
    // out from the interval.
    result.nextServiceDueAt =
        position.nextDueAtKm.value_or(position.lastServiceOdometer + position.interval);
    result.remaining = position.interval - result.kmSinceLastService;
    // The band in thousandths of a km, so a fractional percentage is not rounded away.
    const std::int64_t bandThousandths = brenmoor::common::fixed_point::mul_div_round(
        position.interval * 1000, duePercent.thousandths(), 100'000);
    // With an interval of 10,000 km and 7.5 percent, the band is 750,000 thousandths, so the truck
    // is due from 750 km remaining. At exactly 0 it is not yet overdue; that starts at -1.
    if (result.remaining < 0) {
        result.status = ComplianceStatus::Overdue;
        result.overdueKm = -result.remaining;
    } else if (result.remaining * 1000 <= bandThousandths) {
        result.status = ComplianceStatus::Due;
    }
    return result;
}

std::int64_t assumedLastServiceOdometer(std::optional<std::int64_t> nextDueAtKm,
                                        std::int64_t interval, std::int64_t firstReading) {
    if (nextDueAtKm) {
        // A schedule of 15,000 km with a 10,000 km interval gives 5,000; one of 8,000 km would
        // give -2,000 and is raised to 0.
        return std::max<std::int64_t>(0, *nextDueAtKm - interval);
    }
    return firstReading;
}

}  // namespace fleet::domain::maintenance
