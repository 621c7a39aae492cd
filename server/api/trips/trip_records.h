#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "server/api/shared/resource.h"
#include "server/domain/trips/trip_change_guard.h"
#include "server/http/json.h"

namespace fleet::api {

// How trips are read: the list declaration (select, filters, search), the answer's shape with
// the truck, driver and products embedded, and the stored facts a change is judged on.
class TripRecords {
public:
    // The stored state of one trip, in stored units.
    struct Stored {
        domain::trips::TripFacts facts;
        std::int64_t driverId = 0;
        std::int64_t brandId = 0;
        std::optional<std::string> modelSlug;
        std::optional<std::int64_t> rateMilli;
        std::optional<std::int64_t> overrideId;
        std::optional<std::int64_t> manualFreight;
        std::string createdAt;
    };

    // The declaration the list, the export and one-trip reads share.
    static std::shared_ptr<const Resource> resource();

    // The list order: by day when a range is asked (the week screens), else newest recorded first.
    static std::string orderFor(const http::RequestContext& ctx);

    // Adds `trip_products` to each trip of `trips` (one query for the whole page).
    static void embedProducts(soci::session& sql, Json& trips);

    // One trip as answered, products included; throws RecordNotFound.
    static Json load(soci::session& sql, std::int64_t id);

    // The stored state for a change; locks the row on PostgreSQL. Throws RecordNotFound.
    // `deleted`: the trip is sought among the deleted ones (its restore).
    static Stored stored(soci::session& sql, std::int64_t id, bool deleted = false);

    // Date-times as written out: ISO 8601 with the office offset.
    static Json instantJson(const std::optional<std::string>& stored);
};

}  // namespace fleet::api
