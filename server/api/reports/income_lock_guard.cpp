/*
 * Keeps finalized income sections in step with trip changes that move money. For each change the
 * guard looks up the finalized section holding the trip's old state and the one its new state
 * would fall into, lets the domain rules choose which must reopen, and passes those rows to
 * reopenSection. The lookups, the locks they take and the reopening share one session, so they
 * belong in the transaction that writes the trip.
 */
#include "server/api/reports/income_lock_guard.h"

#include "server/api/fleet/rate_store.h"
#include "server/api/reports/income_sections_store.h"
#include "server/api/reports/income_week.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/api/trips/trip_guards.h"
#include "server/domain/reports/income_lock.h"

namespace fleet::api::reports {

namespace rules = fleet::domain::reports;
namespace trips = fleet::domain::trips;

namespace {

// Pairs the row id, which reopening needs, with the week, key and label that the domain rules
// compare.
struct Locked {
    std::int64_t rowId = 0;
    rules::LockedSection section;
};

class IncomeLockGuard final : public trips::TripChangeGuard {
public:
    IncomeLockGuard(soci::session& sql, domain::Clock clock)
        : sql_(sql), clock_(std::move(clock)) {}

    void check(const trips::TripChange& change) override {
        // Returning before the lookups means a change that moves no money takes no section locks.
        if (!change.movesMoney()) {
            return;
        }
        // Both lookups run before anything is reopened, because reopening deletes the membership
        // rows that sectionHolding reads.
        const auto before = change.before ? sectionHolding(change.before->id) : std::nullopt;
        const auto after = change.after ? sectionReceiving(*change.after) : std::nullopt;
        const auto reopen =
            rules::sectionsToReopen(change, before ? std::optional(before->section) : std::nullopt,
                                    after ? std::optional(after->section) : std::nullopt);
        // One clock reading serves the whole change, so two sections reopened together carry the
        // same time.
        const books::Recorded recorded{change.userId, domain::instantText(clock_())};
        for (const auto& section : reopen) {
            // The rules return sections without row ids, so the id is recovered by comparison. If
            // the trip stays within one section, both lookups found the same row and before is
            // used.
            const Locked& which = before && before->section == section ? *before : *after;
            reopenSection(sql_, which.rowId, "reopened by a trip change", recorded);
        }
    }

    // A yes also leaves the section row locked, since the answer comes from sectionHolding.
    bool locksMoney(const trips::TripFacts& trip) override {
        return trip.id != 0 && sectionHolding(trip.id).has_value();
    }

private:
    // The finalized section whose snapshot holds the trip, locked.
    std::optional<Locked> sectionHolding(std::int64_t tripId) {
        if (tripId == 0) {
            return std::nullopt;
        }
        std::optional<Locked> found;
        // Membership recorded at finalizing decides here, not the trip's present truck or date, so
        // a trip is still found after its truck has been reconfigured.
        SqlQuery query(
            "SELECT s.id, s.year, s.week, s.section_key, s.label FROM income_section_trips m"
            " JOIN income_sections s ON s.id = m.section_id"
            " WHERE m.trip_id = :t AND s.status = 'finalized'" +
            lockForUpdate(sql_));
        query.bind(tripId).each(sql_, [&](const soci::row& row) { found = read(row); });
        return found;
    }

    // The finalized section a trip with these facts would fall into, locked.
    std::optional<Locked> sectionReceiving(const trips::TripFacts& trip) {
        std::optional<rules::Section> section;
        SqlQuery truck(
            "SELECT k.brand_id, k.fuel_source AS truck_fuel, b.fuel_source AS brand_fuel,"
            " m.slug AS model_slug, m.name AS model_name, m.default_fuel_source AS model_fuel"
            " FROM trucks k JOIN truck_brands b ON b.id = k.brand_id"
            " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
            " WHERE k.id = :id");
        // Classifies with the same function as IncomeWeek::load, but takes the override from the
        // rate book for the trip's date, where load reads the override id stored with the trip.
        truck.bind(trip.truckId).each(sql_, [&](const soci::row& row) {
            const auto rate = loadRateBook(sql_).rateFor(rows::toInt(row, "brand_id"), trip.date);
            std::string overrideName;
            if (rate.overrideId) {
                SqlQuery name("SELECT name FROM rate_overrides WHERE id = :id");
                name.bind(*rate.overrideId).each(sql_, [&](const soci::row& r) {
                    overrideName = rows::text(r, "name");
                });
            }
            section = classify(loadSettingsBook(sql_), trip.date, rows::optText(row, "model_slug"),
                               rows::optText(row, "model_name").value_or(""),
                               rows::optText(row, "model_fuel"), rows::optText(row, "brand_fuel"),
                               rows::optText(row, "truck_fuel"), rate.overrideId, overrideName);
        });
        // Without a truck row there is nothing to classify, so no section receives the trip.
        if (!section) {
            return std::nullopt;
        }
        // The ISO year can differ from the calendar year: 2024-12-30 belongs to week 1 of 2025,
        // and the row is stored under that year.
        const auto week = brenmoor::common::iso_week_of(trip.date);
        std::optional<Locked> found;
        SqlQuery query(
            "SELECT id, year, week, section_key, label FROM income_sections"
            " WHERE year = :y AND week = :w AND section_key = :k AND status = 'finalized'" +
            lockForUpdate(sql_));
        query.bind(week.year)
            .bind(week.week)
            .bind(section->key)
            .each(sql_, [&](const soci::row& row) { found = read(row); });
        return found;
    }

    static Locked read(const soci::row& row) {
        return {rows::toInt(row, "id"),
                {{int(rows::toInt(row, "year")), int(rows::toInt(row, "week"))},
                 rows::text(row, "section_key"),
                 rows::text(row, "label")}};
    }

    soci::session& sql_;
    domain::Clock clock_;
};

}  // namespace

// The factory captures its own copy of the clock, so guards built later do not depend on the
// caller's object.
void installIncomeLock(const domain::Clock& clock) {
    installTripChangeGuard(
        [clock](soci::session& sql) { return std::make_unique<IncomeLockGuard>(sql, clock); });
}

}  // namespace fleet::api::reports
