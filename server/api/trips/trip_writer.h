#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "common/date.h"
#include "common/decimal.h"
#include "server/api/shared/form_reader.h"
#include "server/api/trips/trip_form.h"
#include "server/domain/trips/trip_change_guard.h"
#include "server/http/request_context.h"

namespace fleet::api {

// Every change of a trip, each meant to run inside the caller's one transaction: the checks
// that need stored rows (truck, driver, products, shipment number), the rate and freight, the
// guard's consent, the write, and the odometer of every truck whose distance sum it moves.
// Pricing a whole range again is TripRateRecalculation's.
class TripWriter {
public:
    // The members a tracking save sent: an absent member stays, a null one clears.
    struct Tracking {
        std::map<std::string, std::optional<std::string>> times;  // column → stored instant
        bool hasKmCovered = false;
        std::optional<brenmoor::common::Decimal> kmCovered;

        static Tracking read(const Json& body);  // throws InvalidInput
    };

    TripWriter(http::RequestContext& ctx, domain::trips::TripChangeGuard& guard)
        : ctx_(ctx), guard_(guard) {}

    std::int64_t create(const TripForm& form);
    void update(std::int64_t id, const TripForm& form);
    void remove(std::int64_t id);
    // Brings a deleted trip back with the breakage entries its delete took; refused while its
    // shipment number is taken or its truck or driver is deleted.
    void restore(std::int64_t id);
    void setCodStatus(std::int64_t id, const std::string& value);
    void setDeliveryStatus(std::int64_t id, const std::string& value);
    void track(std::int64_t id, const Tracking& tracking);

private:
    struct Truck {
        std::string plate;
        std::string status;
        std::int64_t brandId = 0;
        std::optional<std::string> modelSlug;
    };
    Truck checkedTruck(FormReader& form, std::int64_t truckId, bool truckChanged);
    void checkDriver(FormReader& form, std::int64_t driverId, bool unchanged);
    void checkProducts(FormReader& form, const TripForm& trip, std::int64_t tripId);
    void checkShipment(FormReader& form, const std::string& number, std::int64_t tripId);
    bool manualFreightFleet(const std::optional<std::string>& modelSlug,
                            brenmoor::common::Date day);
    void writeProducts(std::int64_t tripId, const TripForm& trip);
    void askGuard(domain::trips::TripAction action,
                  const std::optional<domain::trips::TripFacts>& before,
                  const std::optional<domain::trips::TripFacts>& after);

    http::RequestContext& ctx_;
    domain::trips::TripChangeGuard& guard_;
};

}  // namespace fleet::api
