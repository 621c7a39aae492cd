#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <soci/soci.h>

#include "common/iso_week.h"
#include "server/api/books/posting.h"
#include "server/domain/reports/budget_rules.h"
#include "server/domain/reports/pnl_rules.h"
#include "server/domain/reports/retirement_rules.h"

// The weekly management documents as their calls save and finalize them, each inside the
// caller's transaction; the sample office prepares its weeks through the same functions.
namespace fleet::api::reports {

// The P&L the service proposes for a week and fleet (the preview's figures and lines).
domain::reports::PnlFigures proposedPnl(soci::session& sql, brenmoor::common::IsoWeek week,
                                        domain::reports::PnlSection fleet);

// What is saved beside the figures: the order and origin of each line, the category chosen for
// each repair line (none: matched by name, or made).
struct PnlLayout {
    std::vector<int> lineOrder;
    std::vector<bool> lineAuto;
    std::vector<std::optional<std::int64_t>> repairIds;
};
PnlLayout defaultLayout(const domain::reports::PnlFigures& figures);

// Saves the draft (409 once finalized), or with `finalize` stores it as the final report, locks
// it and posts its journal, reversing the one a correction replaces. Without `mayRemoveLines`
// a save that leaves out a stored expense or repair line is refused (403).
void storePnl(soci::session& sql, brenmoor::common::IsoWeek week, domain::reports::PnlSection fleet,
              domain::reports::PnlFigures figures, PnlLayout layout, bool finalize,
              bool mayRemoveLines, const books::Recorded& recorded);

void storeRetirement(soci::session& sql, brenmoor::common::IsoWeek week,
                     const domain::reports::RetirementFigures& figures,
                     const books::Recorded& recorded);
// Locks the saved retirement and posts its journal (again, after reversing the live one, when
// it is finalized already). 422 when nothing is saved.
void finalizeRetirementWeek(soci::session& sql, brenmoor::common::IsoWeek week,
                            const books::Recorded& recorded);

struct BudgetTrucks {
    std::int64_t fnv = 0;
    std::int64_t kt = 0;
};
// Without `mayRemoveLines` a save that leaves out a stored extra item is refused (403).
void storeBudget(soci::session& sql, brenmoor::common::IsoWeek week,
                 const domain::reports::BudgetFigures& figures, BudgetTrucks trucks,
                 bool mayRemoveLines, const books::Recorded& recorded);
// Locks the saved budget; 422 when nothing is saved, 409 when finalized already.
void finalizeBudgetWeek(soci::session& sql, brenmoor::common::IsoWeek week,
                        const books::Recorded& recorded);

}  // namespace fleet::api::reports
