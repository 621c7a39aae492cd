/*
 * Answers rate and setting look-ups from histories held in memory. Overrides must cover the day
 * exactly, while the global rate and the settings carry over gaps.
 */
#include "server/domain/fleet/rate_book.h"

namespace fleet::domain {

using brenmoor::common::Date;
using brenmoor::common::Decimal;

RateBook::RateBook(DatedHistory<Decimal> globalRate,
                   std::map<std::int64_t, DatedHistory<Decimal>> overrides,
                   std::map<std::int64_t, std::int64_t> brandOverride)
    : globalRate_(std::move(globalRate)),
      overrides_(std::move(overrides)),
      brandOverride_(std::move(brandOverride)) {}

RateBook::Rate RateBook::rateFor(std::int64_t brandId, Date day) const {
    // A miss at any step, whether no link, no history for the linked id or no entry covering the
    // day, falls through to the global rate. A closed override therefore stops applying after its
    // last day.
    if (auto link = brandOverride_.find(brandId); link != brandOverride_.end()) {
        if (auto history = overrides_.find(link->second); history != overrides_.end()) {
            if (const auto* entry = history->second.covering(day)) {
                return {entry->value, link->second};
            }
        }
    }
    // The default Decimal is used only when the global history is empty.
    const auto* entry = globalRate_.settingEntry(day);
    return {entry ? entry->value : Decimal(), std::nullopt};
}

std::optional<std::string> SettingsBook::valueOn(const std::string& key, Date day) const {
    const auto* found = history(key);
    if (!found) {
        return std::nullopt;
    }
    const auto* entry = found->settingEntry(day);
    return entry ? std::optional<std::string>(entry->value) : std::nullopt;
}

// The pointer looks into histories_, so it must not outlive this book.
const DatedHistory<std::string>* SettingsBook::history(const std::string& key) const {
    auto it = histories_.find(key);
    return it == histories_.end() ? nullptr : &it->second;
}

}  // namespace fleet::domain
