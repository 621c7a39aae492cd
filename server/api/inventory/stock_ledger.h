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

// A movement as it was written, with the item it moved: what the caller answers, without reading
// the row back.
struct WrittenMovement {
    std::int64_t id = 0;
    std::int64_t itemId = 0;
    std::string type;
    brenmoor::common::Decimal quantity;
    brenmoor::common::Decimal before;
    brenmoor::common::Decimal after;
    std::optional<brenmoor::common::Money> unitCost;
    std::optional<brenmoor::common::Money> value;
    Particulars particulars;
    Recorded recorded;
    std::string itemName;
    std::optional<std::string> itemSku;
    std::string itemUnit;
};

// Adds stock at `unitCost` (the item's own cost when none is given) and re-averages the item's
// cost. Throws RecordNotFound for a missing or deleted item.
WrittenMovement receiveStock(soci::session& sql, std::int64_t itemId,
                             brenmoor::common::Decimal quantity,
                             std::optional<brenmoor::common::Money> unitCost,
                             const Particulars& particulars, const Recorded& recorded);

// Takes stock out at the item's average cost; refuses (422 on `quantity`) more than is on hand.
WrittenMovement issueStock(soci::session& sql, std::int64_t itemId,
                           brenmoor::common::Decimal quantity, const Particulars& particulars,
                           const Recorded& recorded);

// The opening stock of a new item, recorded as an adjustment from nothing.
WrittenMovement recordOpeningStock(soci::session& sql, std::int64_t itemId,
                                   brenmoor::common::Decimal quantity, const Recorded& recorded);

}  // namespace fleet::api::inventory
