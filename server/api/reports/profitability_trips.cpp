/*
 * Works out trip profits one ISO week at a time. weekTripProfits loads the week's income sections
 * and its breakage charges, matches them by trip id and gives each section to the profit rules as
 * a whole. weeksBetween turns a span of days into the set of weeks to ask for.
 */
#include "server/api/reports/profitability_trips.h"

#include "server/api/reports/income_week.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"

namespace fleet::api::reports {

namespace rules = fleet::domain::reports;
using brenmoor::common::Date;
using brenmoor::common::IsoWeek;
using brenmoor::common::Money;

namespace {

// The breakage value charged on each trip of the week, counted as the P&L counts it.
std::map<std::int64_t, Money> breakagesOfWeek(soci::session& sql, IsoWeek week) {
    std::map<std::int64_t, Money> charged;
    // Trips without a matching breakage entry get no row here, and the caller reads that as zero.
    // The cast makes the sum a 64-bit integer for toInt.
    SqlQuery query(
        "SELECT e.trip_id, CAST(COALESCE(SUM(e.total_value), 0) AS BIGINT) AS value"
        " FROM breakage_entries e JOIN trips t ON t.id = e.trip_id"
        " WHERE e.has_data = 1 AND t.deleted_at IS NULL AND t.trip_date BETWEEN :f AND :t"
        " GROUP BY e.trip_id");
    query.bind(brenmoor::common::iso_week_monday(week).to_string())
        .bind(brenmoor::common::iso_week_sunday(week).to_string())
        .each(sql, [&](const soci::row& row) {
            charged[rows::toInt(row, "trip_id")] = Money::from_kobo(rows::toInt(row, "value"));
        });
    return charged;
}

}  // namespace

TripProfitMap weekTripProfits(soci::session& sql, const std::set<IsoWeek>& weeks) {
    TripProfitMap out;
    for (const IsoWeek& week : weeks) {
        const IncomeWeek income = IncomeWeek::load(sql, week);
        const auto breakages = breakagesOfWeek(sql, week);
        for (const IncomeSection& section : income.sections()) {
            // Must keep the order of section.lines, because the profits are matched back to their
            // trips by position.
            std::vector<rules::ProfitLine> lines;
            lines.reserve(section.lines.size());
            for (const IncomeLine& line : section.lines) {
                const auto charged = breakages.find(line.tripId);
                lines.push_back({line.freight, line.fuelLiters, line.fuelPrice, line.driverFeeding,
                                 line.tmateFeeding,
                                 charged == breakages.end() ? Money() : charged->second});
            }
            const auto profits = rules::sectionProfits(lines, section.fuelPrice);
            for (std::size_t i = 0; i < profits.size(); ++i) {
                out[section.lines[i].tripId] = profits[i];
            }
        }
    }
    return out;
}

std::set<IsoWeek> weeksBetween(Date from, Date until) {
    std::set<IsoWeek> weeks;
    // Steps of seven days can stop short of the last week: from Friday 6 to Monday 16 March 2026
    // they reach weeks 10 and 11, and the insert after the loop adds week 12.
    for (Date day = from; day <= until; day = day.add_days(7)) {
        weeks.insert(brenmoor::common::iso_week_of(day));
    }
    if (from <= until) {
        weeks.insert(brenmoor::common::iso_week_of(until));
    }
    return weeks;
}

}  // namespace fleet::api::reports
