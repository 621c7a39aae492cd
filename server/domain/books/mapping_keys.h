#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/domain/books/standard_chart.h"

// The keys through which finalized documents find the ledgers they post to. Each is seeded
// assigned to a ledger of the standard chart, so a new installation posts correctly before the
// accountant has reviewed them.
namespace fleet::domain::books {

struct MappingKey {
    std::string key;               // "salary.driver_wages"
    std::string label;             // "Driver payslips — gross pay"
    std::optional<Nature> nature;  // the nature a ledger must have; none for system keys
    std::string defaultLedgerCode;
};

// In the order the mapping screen lists them.
const std::vector<MappingKey>& mappingKeys();
const MappingKey* findMappingKey(std::string_view key);
// The text before the first dot: "system", "income", "retirement", …
std::string_view categoryOf(std::string_view key);

}  // namespace fleet::domain::books
