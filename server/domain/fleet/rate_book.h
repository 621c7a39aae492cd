#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "common/decimal.h"
#include "server/domain/fleet/dated_history.h"

namespace fleet::domain {

// The rate per kilometre of a truck brand on a date: the override attached to the brand when
// one of its entries covers the date, else the global `rate_per_km` in force then. Loaded once,
// then answered from memory, so a week's recalculation costs no query per trip.
class RateBook {
public:
    struct Rate {
        brenmoor::common::Decimal perKm;
        std::optional<std::int64_t> overrideId;  // none: the global rate
    };

    RateBook(DatedHistory<brenmoor::common::Decimal> globalRate,
             std::map<std::int64_t, DatedHistory<brenmoor::common::Decimal>> overrides,
             std::map<std::int64_t, std::int64_t> brandOverride);

    Rate rateFor(std::int64_t brandId, brenmoor::common::Date day) const;

private:
    DatedHistory<brenmoor::common::Decimal> globalRate_;
    std::map<std::int64_t, DatedHistory<brenmoor::common::Decimal>> overrides_;
    std::map<std::int64_t, std::int64_t> brandOverride_;
};

// Every setting's history, loaded once.
class SettingsBook {
public:
    explicit SettingsBook(std::map<std::string, DatedHistory<std::string>> histories)
        : histories_(std::move(histories)) {}

    // The value in force on `day`; nothing for a key without history.
    std::optional<std::string> valueOn(const std::string& key, brenmoor::common::Date day) const;
    const DatedHistory<std::string>* history(const std::string& key) const;

private:
    std::map<std::string, DatedHistory<std::string>> histories_;
};

}  // namespace fleet::domain
