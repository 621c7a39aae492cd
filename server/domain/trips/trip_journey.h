#pragma once

#include <cstdint>
#include <optional>

#include "common/date.h"
#include "common/decimal.h"
#include "common/money.h"

// Distance and freight of one trip. A trip's money is derived here and only here, rounding once
// at the moment each figure is first derived, so every report that adds trips adds exact kobo.
namespace fleet::domain::trips {

// The inputs that decide where a truck went and so what it earned.
struct Journey {
    brenmoor::common::Date date;
    std::int64_t truckId = 0;
    std::optional<brenmoor::common::Decimal> kilometer;  // one leg
    int tripLeg = 2;
};

// Kilometres over all legs, to 0.01 km; 0 while the leg distance is unknown.
brenmoor::common::Decimal singleLegKm(int tripLeg,
                                      std::optional<brenmoor::common::Decimal> kilometer);

// Freight earned by a distance at a rate, rounded once to the kobo.
brenmoor::common::Money computedFreight(brenmoor::common::Decimal singleLegKm,
                                        brenmoor::common::Decimal ratePerKm);

enum class FreightSource { Computed, Manual };

struct Freight {
    std::optional<brenmoor::common::Money> amount;  // none: a manual-freight trip not yet priced
    FreightSource source = FreightSource::Computed;
};

// What every report and posting reads as the trip's freight: a typed amount wins; otherwise the
// computed amount, which manual-freight fleets do not have.
Freight effectiveFreight(std::optional<brenmoor::common::Money> computed,
                         std::optional<brenmoor::common::Money> manual);

// The rate is resolved again only when its own inputs (the day and the truck's brand) may have
// changed; any other edit keeps the rate the trip was priced at.
bool rateInputsChanged(const Journey& before, const Journey& after);

// A typed freight on a computed fleet belonged to the old journey: any change of day, truck or
// distance drops it. On a manual-freight fleet the typed amount is the delivery's price and stays.
bool keepsManualFreight(bool manualFreightFleet, const Journey& before, const Journey& after);

// The distance a tracking save reports ("km covered", all legs). Counts only when it differs from
// the distance on record, because the tracking form resends what it was shown on every save.
struct TrackedDistance {
    std::optional<brenmoor::common::Decimal> kilometer;  // per leg, 0.001 km
    brenmoor::common::Decimal singleLegKm;               // all legs, 0.01 km
};
std::optional<TrackedDistance> distanceFromTracking(
    std::optional<brenmoor::common::Decimal> kmCovered, int tripLeg,
    brenmoor::common::Decimal recordedSingleLegKm);

}  // namespace fleet::domain::trips
