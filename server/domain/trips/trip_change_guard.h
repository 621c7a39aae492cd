#pragma once

#include <cstdint>
#include <optional>

#include "common/date.h"
#include "common/decimal.h"

// The one question every trip write asks before it goes ahead: "may this change be made?". The
// handlers ask it inside the transaction that makes the change, with the trip as it was and as it
// will be, so a lock that depends on other records (a finalized income section) is read in the
// same state the write sees. Nothing is locked today; the lock of finalized income sections plugs
// in here by installing its own guard.
namespace fleet::domain::trips {

// The facts of a trip a lock on its money can depend on.
struct TripFacts {
    std::int64_t id = 0;  // 0 before a create
    brenmoor::common::Date date;
    std::int64_t truckId = 0;
    std::optional<brenmoor::common::Decimal> kilometer;
    int tripLeg = 2;
    brenmoor::common::Decimal diesel;
    brenmoor::common::Decimal singleLegKm;
};

enum class TripAction { Create, Update, Delete, Restore, Tracking, CodStatus, DeliveryStatus };

struct TripChange {
    TripAction action = TripAction::Update;
    std::optional<TripFacts> before;  // none on create
    std::optional<TripFacts> after;   // none on delete
    bool bySuperadmin = false;
    std::optional<std::int64_t> userId;  // who asks, recorded on what the change reverses

    // Whether the change touches what the books were posted from: the day, truck, distance or
    // diesel, or the trip's existence.
    bool movesMoney() const;
};

class TripChangeGuard {
public:
    virtual ~TripChangeGuard() = default;
    // Throws a domain error (ConflictingState, NotAllowed) to refuse the change.
    virtual void check(const TripChange& change) = 0;
    // Whether a trip's money is locked, so that rate recalculation leaves it alone and counts it.
    virtual bool locksMoney(const TripFacts& trip) = 0;
};

// Allows every change and locks nothing: the state until finalized income sections exist.
class AllowEveryTripChange final : public TripChangeGuard {
public:
    void check(const TripChange&) override {}
    bool locksMoney(const TripFacts&) override { return false; }
};

}  // namespace fleet::domain::trips
