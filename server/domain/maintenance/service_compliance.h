#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/decimal.h"

// Whether a truck is due for service, from whole kilometres.
namespace fleet::domain::maintenance {

enum class ComplianceStatus { Compliant, Due, Overdue };

const char* complianceStatusName(ComplianceStatus status);  // "COMPLIANT", "DUE", "OVERDUE"

struct ServicePosition {
    std::int64_t interval = 0;                // km between services
    std::int64_t lastServiceOdometer = 0;     // km
    std::int64_t currentOdometer = 0;         // km
    std::optional<std::int64_t> nextDueAtKm;  // a schedule typed on the truck, shown only
};

struct Compliance {
    std::int64_t kmSinceLastService = 0;
    std::int64_t nextServiceDueAt = 0;
    std::int64_t remaining = 0;  // negative once overdue
    std::int64_t overdueKm = 0;  // what the truck adds to the fleet's overdue total
    ComplianceStatus status = ComplianceStatus::Compliant;
};

// `duePercent` of the interval is the band before the service falls due ("DUE").
Compliance compliance(const ServicePosition& position, brenmoor::common::Decimal duePercent);

// The odometer to count from when no service has been recorded yet: a typed next-due schedule
// less one interval (never below 0), else the truck's first reading.
std::int64_t assumedLastServiceOdometer(std::optional<std::int64_t> nextDueAtKm,
                                        std::int64_t interval, std::int64_t firstReading);

}  // namespace fleet::domain::maintenance
