#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "common/date.h"
#include "server/domain/maintenance/service_compliance.h"
#include "server/http/json.h"
#include "server/http/request_context.h"

namespace fleet::api {

// Every live truck's position against its service interval, with its year-to-date income and
// maintenance cost. One query reads the kept odometers and the kept yearly figures (migration
// "kept yearly income and maintenance cost per truck"); the status rule itself is
// domain::maintenance::compliance.
class ComplianceReport {
public:
    struct Row {
        std::int64_t id = 0;
        std::string truckNo, make, model;
        std::optional<std::string> driverName;
        std::int64_t currentOdometer = 0, lastServiceOdometer = 0, interval = 0;
        std::optional<std::string> lastServiceDate;
        domain::maintenance::Compliance figures;
        std::int64_t incomeKobo = 0, maintenanceKobo = 0;

        Json json() const;
    };

    // The filters of the list and the export, read and checked (a 422 names a bad one).
    struct Filters {
        std::optional<std::string> make, truckNo, status;
        std::optional<std::int64_t> minKm, maxKm;
        std::optional<brenmoor::common::Date> serviceFrom, serviceTo;

        static Filters from(const http::RequestContext& ctx);
        bool admits(const Row& row) const;
    };

    ComplianceReport(soci::session& sql, brenmoor::common::Date today) : sql_(sql), today_(today) {}

    // Most urgent first (remaining km ascending), then by plate. `truckId` limits it to one.
    std::vector<Row> rows(std::optional<std::int64_t> truckId = std::nullopt);
    // The interval that applies to a truck: its brand's, else the setting in force today.
    std::int64_t intervalOf(std::int64_t truckId);

private:
    soci::session& sql_;
    brenmoor::common::Date today_;
};

}  // namespace fleet::api
