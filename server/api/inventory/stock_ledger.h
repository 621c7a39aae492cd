#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <soci/soci.h>

#include "common/decimal.h"
#include "common/money.h"

// The one writer of stock levels. Each call runs inside the caller's transaction: it takes the
// item's row first (FOR UPDATE on PostgreSQL; SQLite writers already queue at BEGIN), so the
// level it reads is the level it writes over, and two issues of the last unit cannot both pass.
namespace fleet::api::inventory {

// What the storekeeper noted with a movement, as typed.
struct Particulars {
    std::optional<std::string> vendor;
    std::optional<std::string> receiptNumber;
    std::optional<std::string> vehicleNumber;
    std::optional<std::string> receivedBy;
    std::optional<std::string> issuedTo;
    std::optional<std::string> reference;
    std::optional<std::string> notes;
};

// Who recorded a movement and when (the stored instant text).
struct Recorded {
    std::optional<std::int64_t> by;
    std::string at;
};

// Adds stock at `unitCost` (the item's own cost when none is given) and re-averages the item's
// cost. Returns the movement's id; throws RecordNotFound for a missing or deleted item.
std::int64_t receiveStock(soci::session& sql, std::int64_t itemId,
                          brenmoor::common::Decimal quantity,
                          std::optional<brenmoor::common::Money> unitCost,
                          const Particulars& particulars, const Recorded& recorded);

// Takes stock out at the item's average cost; refuses (422 on `quantity`) more than is on hand.
std::int64_t issueStock(soci::session& sql, std::int64_t itemId, brenmoor::common::Decimal quantity,
                        const Particulars& particulars, const Recorded& recorded);

// The opening stock of a new item, recorded as an adjustment from nothing.
std::int64_t recordOpeningStock(soci::session& sql, std::int64_t itemId,
                                brenmoor::common::Decimal quantity, const Recorded& recorded);

}  // namespace fleet::api::inventory
