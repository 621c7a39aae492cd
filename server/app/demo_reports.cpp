/*
 * Fills up to three closed income weeks with made-up management figures by calling the same store
 * and finalize functions the reports API exposes. The weeks come from finalized income sections,
 * so without any the loader writes nothing. Two helpers build the retirement and budget figures
 * from the week's position n, while each P&L starts from the API's own proposal and has a few
 * fields overwritten. Every write shares one user and one instant.
 */
#include "server/app/demo_reports.h"

#include <iterator>
#include <set>

#include "server/api/reports/management_reports.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"

namespace fleet::app {

namespace rules = fleet::domain::reports;
using brenmoor::common::IsoWeek;
using brenmoor::common::Money;

namespace {

// n is the week's place in the run, 0 for the oldest, and varies the amounts slightly: brake pads
// cost 30000, 32000, then 34000.
rules::RetirementFigures retirementOf(int n) {
    rules::RetirementFigures f;
    f.fundRelease = Money::from_naira(500000);
    f.costs = {{rules::CostKind::Major, "Gearbox repair", Money::from_naira(120000), {}},
               {rules::CostKind::Minor, "Brake pads", {}, Money::from_naira(30000 + 2000 * n)}};
    for (const auto& category : rules::retirementCategories()) {
        f.standard.push_back({category.key, {}, {}});
    }
    // Amounts go only onto lines already built from retirementCategories(), so a key absent there
    // is skipped silently and the other categories keep their default amounts.
    for (auto& line : f.standard) {
        if (line.category == "fuel") {
            line.kt = Money::from_naira(100000);
            line.fnv = Money::from_naira(80000);
        } else if (line.category == "ticket") {
            line.fnv = Money::from_naira(5000 + 500 * n);
        } else if (line.category == "rescue") {
            line.kt = Money::from_naira(7000);
        }
    }
    return f;
}

// The second amount of each pair falls by 1000 per week: the last pair is 5000/5000 at n = 0 and
// 5000/3000 at n = 2. Past n = 5 it would go negative.
rules::BudgetFigures budgetOf(int n) {
    rules::BudgetFigures f;
    const std::int64_t expected[] = {200000, 150000, 50000, 30000, 20000,
                                     10000,  40000,  35000, 5000};
    for (const std::int64_t amount : expected) {
        f.pairs.push_back(
            {Money::from_naira(amount), Money::from_naira(amount - std::int64_t{1000} * n)});
    }
    f.extraItems = {{"Generator servicing", {Money::from_naira(15000), Money::from_naira(18000)}}};
    return f;
}

}  // namespace

void loadDemoReports(soci::session& sql, const domain::Clock& clock) {
    // The weeks whose income the sample office has closed.
    std::set<IsoWeek> closed;
    api::SqlQuery weeks(
        "SELECT DISTINCT year, week FROM income_sections WHERE status = 'finalized'");
    weeks.each(sql, [&](const soci::row& row) {
        // The set keeps the weeks sorted, so the query needs no ORDER BY; picking the latest ones
        // below relies on that order.
        closed.insert({int(api::rows::toInt(row, "year")), int(api::rows::toInt(row, "week"))});
    });
    // Saved by the first superadmin; a service started without one (no FLEET_ADMIN_*) has only
    // the sample admins, and the first of them saves them instead.
    api::SqlQuery owner(
        "SELECT id FROM users WHERE deleted_at IS NULL"
        " ORDER BY CASE role WHEN 'superadmin' THEN 0 ELSE 1 END, id LIMIT 1");
    const api::books::Recorded recorded{owner.scalar(sql), domain::instantText(clock())};
    // The latest three: the two older finalized, the newest a draft.
    auto from = closed.size() > 3 ? std::prev(closed.end(), 3) : closed.begin();
    int n = 0;
    // With five closed weeks this visits the third to fifth as n = 0, 1, 2. A single closed week
    // is also the newest, so it stays a draft.
    for (auto week = from; week != closed.end(); ++week, ++n) {
        const bool finalize = std::next(week) != closed.end();
        rules::RetirementFigures retirement = retirementOf(n);
        if (n > 0) {
            retirement.balBf = Money::from_naira(20000);
        }
        // Stored first, because the finalize call receives only the week and not the figures.
        api::reports::storeRetirement(sql, *week, retirement, recorded);
        if (finalize) {
            api::reports::finalizeRetirementWeek(sql, *week, recorded);
        }
        for (const auto fleet : {rules::PnlSection::Fnv, rules::PnlSection::Kt}) {
            rules::PnlFigures pnl = api::reports::proposedPnl(sql, *week, fleet);
            pnl.repairs = {{fleet == rules::PnlSection::Kt ? "Gearbox & Clutch" : "Brakes",
                            Money::from_naira(30000), "maintenance.repairs"}};
            pnl.mdEdSalary = Money::from_naira(25000);
            pnl.leaseRental = Money::from_naira(15000);
            // The layout is derived from the figures, so it is built after the overrides above.
            const api::reports::PnlLayout layout = api::reports::defaultLayout(pnl);
            api::reports::storePnl(sql, *week, fleet, pnl, layout, finalize, true, recorded);
        }
        api::reports::storeBudget(sql, *week, budgetOf(n), {3, 2}, true, recorded);
        if (finalize) {
            api::reports::finalizeBudgetWeek(sql, *week, recorded);
        }
    }
}

}  // namespace fleet::app
