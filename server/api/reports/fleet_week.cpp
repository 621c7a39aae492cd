/*
 * Splits a week's trips, breakages and tripage between the KT fleet and F&V. The SQL reads share
 * one join from trip to truck, brand and model and one pair of week bounds, while tripage is
 * summed from income sections already loaded. Whatever is not marked kt counts as F&V, including
 * trucks without a model.
 */
#include "server/api/reports/fleet_week.h"

#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/domain/breakages/breakage_group.h"

namespace fleet::api::reports {

using brenmoor::common::IsoWeek;
using brenmoor::common::Money;
using domain::reports::PnlSection;

namespace {
// Expects trips under the alias t. The LEFT JOIN keeps trips whose brand has no live model; their
// slug is then null.
const char* const kTruckModel =
    " JOIN trucks tr ON tr.id = t.truck_id JOIN truck_brands b ON b.id = tr.brand_id"
    " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL";

// Binds Monday, then Sunday, so :f must come before :t in the query; BETWEEN includes both days.
SqlQuery& bindWeek(SqlQuery& query, IsoWeek week) {
    return query.bind(brenmoor::common::iso_week_monday(week).to_string())
        .bind(brenmoor::common::iso_week_sunday(week).to_string());
}
}  // namespace

FleetTrips fleetTrips(soci::session& sql, IsoWeek week) {
    SqlQuery query(std::string("SELECT m.slug AS slug, COUNT(*) AS trips FROM trips t") +
                   kTruckModel +
                   " WHERE t.deleted_at IS NULL AND t.trip_date BETWEEN :f AND :t GROUP BY m.slug");
    FleetTrips counts;
    // Adds up because several slugs fall under F&V: null with 3 trips and sino with 4 give 7.
    bindWeek(query, week).each(sql, [&](const soci::row& row) {
        (rows::optText(row, "slug") == "kt" ? counts.kt : counts.fnv) += rows::toInt(row, "trips");
    });
    return counts;
}

PnlSection fleetOfSection(const IncomeSection& section) {
    return section.section.group == "kt" ? PnlSection::Kt : PnlSection::Fnv;
}

// The null test is needed because NULL <> 'kt' is not true in SQL, which would drop trucks without
// a model.
Money fleetBreakages(soci::session& sql, IsoWeek week, PnlSection fleet) {
    SqlQuery query(
        std::string("SELECT CAST(COALESCE(SUM(e.total_value), 0) AS BIGINT) FROM breakage_entries"
                    " e JOIN trips t ON t.id = e.trip_id") +
        kTruckModel +
        " WHERE e.has_data = 1 AND t.deleted_at IS NULL AND t.trip_date BETWEEN :f AND :t" +
        (fleet == PnlSection::Kt ? " AND m.slug = 'kt'"
                                 : " AND (m.slug IS NULL OR m.slug <> 'kt')"));
    return Money::from_kobo(bindWeek(query, week).scalar(sql));
}

std::set<std::int64_t> sinoTrips(soci::session& sql, IsoWeek week) {
    SqlQuery query(std::string("SELECT t.id, m.slug AS slug, b.name AS brand FROM trips t") +
                   kTruckModel + " WHERE t.deleted_at IS NULL AND t.trip_date BETWEEN :f AND :t");
    std::set<std::int64_t> ids;
    // The group depends on slug and brand name together, so the domain rule decides it row by row.
    bindWeek(query, week).each(sql, [&](const soci::row& row) {
        if (domain::breakages::breakageGroupOf(rows::optText(row, "slug"),
                                               rows::text(row, "brand")) ==
            domain::breakages::BreakageGroup::Sino) {
            ids.insert(rows::toInt(row, "id"));
        }
    });
    return ids;
}

// Reads no database; a fleet without sections gives a default Money.
Money fleetTripage(const IncomeWeek& income, PnlSection fleet) {
    Money tripage;
    for (const IncomeSection& section : income.sections()) {
        if (fleetOfSection(section) == fleet) {
            tripage += section.summary.tripage;
        }
    }
    return tripage;
}

}  // namespace fleet::api::reports
