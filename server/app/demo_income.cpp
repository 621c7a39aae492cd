/*
 * Closes the income sections of the older demo weeks and leaves the two latest weeks with trips
 * open. It gathers the ISO weeks from the stored trips, loads each week's report and finalizes the
 * sections whose lines all have a freight.
 */
#include "server/app/demo_income.h"

#include <set>

#include "server/api/reports/income_sections_store.h"
#include "server/api/reports/income_week.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"

namespace fleet::app {

using brenmoor::common::IsoWeek;

void loadDemoIncome(soci::session& sql, const domain::Clock& clock) {
    // The set drops repeats and sorts the weeks, so counting from begin() closes the oldest first.
    std::set<IsoWeek> weeks;
    api::SqlQuery days("SELECT DISTINCT trip_date FROM trips WHERE deleted_at IS NULL");
    days.each(sql, [&](const soci::row& row) {
        if (const auto day = brenmoor::common::Date::parse(api::rows::text(row, "trip_date"))) {
            weeks.insert(brenmoor::common::iso_week_of(*day));
        }
    });
    // Six weeks close four. The test guards the unsigned subtraction, which would wrap for a
    // single week.
    const std::size_t closed = weeks.size() > 2 ? weeks.size() - 2 : 0;
    const api::books::Recorded recorded{std::nullopt, domain::instantText(clock())};
    auto week = weeks.begin();
    for (std::size_t i = 0; i < closed; ++i, ++week) {
        const auto report = api::reports::IncomeWeek::load(sql, *week);
        for (const auto& section : report.sections()) {
            // A section without lines stays priced and is finalized too.
            bool priced = true;
            for (const auto& line : section.lines) {
                priced = priced && line.freight.has_value();
            }
            if (!priced) {
                continue;  // a hand-priced fleet waiting for its freight stays open
            }
            const std::int64_t row = api::reports::lockSectionRow(
                sql, *week, section.section.key, section.section.label, recorded.at);
            api::reports::finalizeSection(sql, *week, row, section, recorded);
        }
    }
}

}  // namespace fleet::app
