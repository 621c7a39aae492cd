/*
 * Loads dated rates and settings from the database into the domain's history and book objects. The
 * book loaders read whole tables, group the rows by owner in memory and then wrap each group in a
 * DatedHistory; the two single-owner loaders filter in SQL instead. All of them turn stored date
 * texts into dates the same way, with a missing end meaning an open entry. Nothing is written or
 * locked here, so a caller that plans a change from a history has to take its lock first.
 */
#include "server/api/fleet/rate_store.h"

#include <stdexcept>
#include <type_traits>
#include <vector>

namespace fleet::api {

using brenmoor::common::Date;
using brenmoor::common::Decimal;
using domain::DatedEntry;
using domain::DatedHistory;
using domain::RateBook;
using domain::SettingsBook;

namespace {
// Only the first ten characters count, so "2024-03-01 08:30:00" reads as 2024-03-01. Unreadable
// text throws: a history with a guessed or dropped date would give wrong rates without anyone
// noticing.
Date storedDate(const std::string& text) {
    auto date = Date::parse(text.substr(0, 10));
    if (!date) {
        throw std::runtime_error("stored date is unreadable: " + text);
    }
    return *date;
}

// Null and empty text both mean the entry has no end. The indicator is tested first, because the
// text buffer says nothing about a null column.
std::optional<Date> storedUntil(const std::string& text, soci::indicator ind) {
    if (ind != soci::i_ok || text.empty()) {
        return std::nullopt;
    }
    return storedDate(text);
}

// Rows of (owner, id, value, from, until) for one table, read in one pass.
template <typename Owner, typename OnRow>
void readHistoryRows(soci::session& sql, const std::string& select, OnRow onRow) {
    // SOCI writes each fetched row into these same variables, so onRow must copy whatever it wants
    // to keep.
    Owner owner{};
    long long id = 0;
    std::string from;
    std::string until;
    soci::indicator untilInd = soci::i_ok;
    // The owner type also settles the value type: text owners (setting keys) carry text values,
    // numeric owners carry integers. The branch not taken is discarded at compile time, so a
    // callback need only accept its own kind of value.
    if constexpr (std::is_same_v<Owner, std::string>) {
        std::string value;
        soci::statement st = (sql.prepare << select, soci::into(owner), soci::into(id),
                              soci::into(value), soci::into(from), soci::into(until, untilInd));
        // Execute fetches nothing by itself here; the first fetch brings the first row, so none is
        // skipped.
        st.execute();
        while (st.fetch()) {
            onRow(owner, id, value, storedDate(from), storedUntil(until, untilInd));
        }
    } else {
        long long value = 0;
        soci::statement st = (sql.prepare << select, soci::into(owner), soci::into(id),
                              soci::into(value), soci::into(from), soci::into(until, untilInd));
        st.execute();
        while (st.fetch()) {
            onRow(owner, id, value, storedDate(from), storedUntil(until, untilInd));
        }
    }
}
}  // namespace

// Gathers three things for the rate rules: the general rate's history, each override's history,
// and which brand follows which override.
RateBook loadRateBook(soci::session& sql) {
    std::vector<DatedEntry<Decimal>> global;
    // The general rate is an ordinary setting kept as text, so it has to be parsed, whereas
    // override rates are already stored as integer thousandths.
    const auto settingHistory = loadSettingHistory(sql, "rate_per_km");
    for (const auto& entry : settingHistory.entries()) {
        global.push_back(
            {entry.id, entry.from, entry.until, Decimal::parse(entry.value).value_or(Decimal())});
    }
    std::map<std::int64_t, std::vector<DatedEntry<Decimal>>> byOverride;
    readHistoryRows<long long>(
        sql,
        "SELECT override_id, id, value, effective_from, effective_until FROM rate_override_history",
        [&](long long owner, long long id, long long value, Date from, std::optional<Date> until) {
            byOverride[owner].push_back({id, from, until, Decimal::from_thousandths(value)});
        });
    std::map<std::int64_t, DatedHistory<Decimal>> overrides;
    // The groups must be complete before this point, since a DatedHistory is built from its full
    // list of entries. Moving them out is fine because byOverride is not used again.
    for (auto& [id, entries] : byOverride) {
        overrides.emplace(id, DatedHistory<Decimal>(std::move(entries)));
    }
    // Brands that are deleted or follow no override get no entry in this map. The null filter in
    // the query is also what allows overrideId to be read without an indicator.
    std::map<std::int64_t, std::int64_t> brandOverride;
    {
        long long brand = 0;
        long long overrideId = 0;
        soci::statement st =
            (sql.prepare << "SELECT id, rate_override_id FROM truck_brands"
                            " WHERE rate_override_id IS NOT NULL AND deleted_at IS NULL",
             soci::into(brand), soci::into(overrideId));
        st.execute();
        while (st.fetch()) {
            brandOverride[brand] = overrideId;
        }
    }
    return RateBook(DatedHistory<Decimal>(std::move(global)), std::move(overrides),
                    std::move(brandOverride));
}

// Reads every key in one query, which suits the settings list; loadSettingHistory is the narrower
// read for a single key.
SettingsBook loadSettingsBook(soci::session& sql) {
    std::map<std::string, std::vector<DatedEntry<std::string>>> byKey;
    readHistoryRows<std::string>(
        sql, "SELECT setting_key, id, value, effective_from, effective_until FROM setting_history",
        [&](const std::string& key, long long id, const std::string& value, Date from,
            std::optional<Date> until) {
            byKey[key].push_back({id, from, until, value});
        });
    std::map<std::string, DatedHistory<std::string>> histories;
    for (auto& [key, entries] : byKey) {
        histories.emplace(key, DatedHistory<std::string>(std::move(entries)));
    }
    return SettingsBook(std::move(histories));
}

// A key without rows gives an empty history, not an error.
DatedHistory<std::string> loadSettingHistory(soci::session& sql, const std::string& key) {
    std::vector<DatedEntry<std::string>> entries;
    long long id = 0;
    std::string value;
    std::string from;
    std::string until;
    soci::indicator untilInd = soci::i_ok;
    soci::statement st =
        (sql.prepare << "SELECT id, value, effective_from, effective_until FROM setting_history"
                        " WHERE setting_key = :k",
         soci::use(key), soci::into(id), soci::into(value), soci::into(from),
         soci::into(until, untilInd));
    st.execute();
    while (st.fetch()) {
        entries.push_back({id, storedDate(from), storedUntil(until, untilInd), value});
    }
    return DatedHistory<std::string>(std::move(entries));
}

DatedHistory<Decimal> loadOverrideHistory(soci::session& sql, std::int64_t overrideId) {
    std::vector<DatedEntry<Decimal>> entries;
    // A named long long is bound because soci::use keeps a reference to its variable until the
    // statement runs.
    const long long owner = overrideId;
    long long id = 0;
    long long value = 0;
    std::string from;
    std::string until;
    soci::indicator untilInd = soci::i_ok;
    soci::statement st = (sql.prepare << "SELECT id, value, effective_from, effective_until FROM"
                                         " rate_override_history WHERE override_id = :o",
                          soci::use(owner), soci::into(id), soci::into(value), soci::into(from),
                          soci::into(until, untilInd));
    st.execute();
    while (st.fetch()) {
        entries.push_back(
            {id, storedDate(from), storedUntil(until, untilInd), Decimal::from_thousandths(value)});
    }
    return DatedHistory<Decimal>(std::move(entries));
}

}  // namespace fleet::api
