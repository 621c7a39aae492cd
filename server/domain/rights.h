#pragma once

#include <string>

#include "server/domain/user.h"

namespace fleet::domain {

// What a route needs. The table in rights.cpp says who holds each right, so that finer
// department rights can later be added there without touching any handler.
enum class Right {
    Read,          // lists, previews, reports, statements, exports
    Everyday,      // creating and editing the office's records
    ManageAdmins,  // admin users and invitations
    Archive,       // the archive of deleted records
    Settings,      // settings, their history, rate overrides
    Delete,        // every delete of a business record
    RecalculateRates,
    ChartOfAccounts,
    LedgerMappings,
    FinalizeReports,  // income, P&L, budget and retirement finalize; re-finalize
    SeeProfit,        // trip profit and margin, the profitability analysis
    PeriodLock,       // the books' lock date and its exceptions
};

bool holds(const User& user, Right right);
// The message of the 403 answer when `right` is refused.
std::string refusalMessage(Right right);

}  // namespace fleet::domain
