#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/date.h"
#include "common/decimal.h"
#include "server/http/json.h"

namespace fleet::api {

// A trip save as sent by the form, read and checked without the database: every problem of
// the body is answered at once, each under its field. Stored units: thousandths, instants.
struct TripForm {
    struct ProductLine {
        std::int64_t productId = 0;
        std::optional<std::int64_t> quantityMilli;
    };

    brenmoor::common::Date date;
    std::string waybillNumber;
    std::int64_t truckId = 0;
    std::int64_t driverId = 0;
    std::vector<ProductLine> products;
    std::optional<brenmoor::common::Decimal> kilometer;
    brenmoor::common::Decimal diesel;
    std::optional<std::int64_t> capacityMilli;  // 0 is kept as none, as the form means it
    std::string customer;
    std::string location;
    std::optional<std::string> loadingLocation;
    std::optional<std::string> notes;
    std::string codStatus = "pending";
    std::optional<std::string> loadedAt;  // a stored instant
    int tripLeg = 2;

    // Throws InvalidInput (422) with every message of the body.
    static TripForm read(const Json& body, brenmoor::common::Date today);
};

// A date-time as sent (office-local without a zone, or any ISO 8601 instant) as it is stored:
// the UTC instant truncated to the minute. Nothing when the text is not a date-time.
std::optional<std::string> storedInstantText(const std::string& text);

}  // namespace fleet::api
