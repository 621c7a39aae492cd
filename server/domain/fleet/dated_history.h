#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/date.h"

namespace fleet::domain {

// One dated value: in force from `from` through `until` (inclusive), or ongoing.
template <typename Value>
struct DatedEntry {
    std::int64_t id = 0;
    brenmoor::common::Date from;
    std::optional<brenmoor::common::Date> until;
    Value value{};

    bool covers(brenmoor::common::Date day) const {
        return from <= day && (!until || day <= *until);
    }
};

// The history of one setting or one rate override. Entries never overlap (corrections are
// refused when they would), so a look-up is one binary search over the start dates.
template <typename Value>
class DatedHistory {
public:
    using Entry = DatedEntry<Value>;

    DatedHistory() = default;
    explicit DatedHistory(std::vector<Entry> entries) : entries_(std::move(entries)) {
        std::sort(entries_.begin(), entries_.end(),
                  [](const Entry& a, const Entry& b) { return a.from < b.from; });
    }

    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

    // The latest entry that began on or before `day`, if any.
    const Entry* startedBy(brenmoor::common::Date day) const {
        auto it =
            std::upper_bound(entries_.begin(), entries_.end(), day,
                             [](brenmoor::common::Date d, const Entry& e) { return d < e.from; });
        return it == entries_.begin() ? nullptr : &*std::prev(it);
    }

    // The entry whose period holds `day`; none in a gap, before the first or after a closed last.
    const Entry* covering(brenmoor::common::Date day) const {
        const Entry* entry = startedBy(day);
        return entry && entry->covers(day) ? entry : nullptr;
    }

    // What a setting means on `day`: the covering entry; in a gap or after a closed last entry
    // the latest that began before (a value stays until replaced); before every entry the
    // earliest. Null only for an empty history.
    const Entry* settingEntry(brenmoor::common::Date day) const {
        if (const Entry* entry = startedBy(day)) {
            return entry;
        }
        return entries_.empty() ? nullptr : &entries_.front();
    }

    // The entry that would overlap [from, until] other than the entry `self`.
    const Entry* overlapping(std::int64_t self, brenmoor::common::Date from,
                             std::optional<brenmoor::common::Date> until) const {
        for (const auto& entry : entries_) {
            if (entry.id == self) {
                continue;
            }
            const bool startsBeforeOurEnd = !until || entry.from <= *until;
            const bool endsAfterOurStart = !entry.until || from <= *entry.until;
            if (startsBeforeOurEnd && endsAfterOurStart) {
                return &entry;
            }
        }
        return nullptr;
    }

private:
    std::vector<Entry> entries_;
};

// What changing a dated value "from today" does to its history.
struct DatedChange {
    enum class Kind { Nothing, ReplaceValue, CloseAndAdd };
    Kind kind = Kind::Nothing;
    std::int64_t entryId = 0;  // replaced, or closed yesterday (0: nothing to close)
    brenmoor::common::Date newFrom;
    std::optional<brenmoor::common::Date> newUntil;
};

// `current` is the value the change is compared with (the value in force now, as its reader
// defines it). The entry in force today ends yesterday and a new one starts today; an entry
// that already starts today has its value replaced; the same value records nothing. The new
// entry ends where the next later entry begins, so nothing overlaps.
template <typename Value>
DatedChange planChange(const DatedHistory<Value>& history, brenmoor::common::Date today,
                       const std::optional<Value>& current, const Value& newValue) {
    DatedChange change;
    if (current && *current == newValue) {
        return change;
    }
    change.newFrom = today;
    const auto* inForce = history.covering(today);
    if (inForce && inForce->from == today) {
        change.kind = DatedChange::Kind::ReplaceValue;
        change.entryId = inForce->id;
        return change;
    }
    change.kind = DatedChange::Kind::CloseAndAdd;
    if (inForce) {
        change.entryId = inForce->id;
        change.newUntil = inForce->until;
        return change;
    }
    for (const auto& entry : history.entries()) {
        if (entry.from > today) {
            change.newUntil = entry.from.add_days(-1);
            break;
        }
    }
    return change;
}

}  // namespace fleet::domain
