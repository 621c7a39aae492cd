#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <soci/soci.h>

#include "common/iso_week.h"
#include "server/api/books/posting.h"
#include "server/api/reports/income_week.h"

// The stored side of income sections: the row a section gets once it is adjusted or finalized,
// finalizing (snapshot, membership, voucher) and reopening. Every function runs inside the
// caller's transaction.
namespace fleet::api::reports {

// Locks the week's live trips (PostgreSQL), so a finalize and a trip change take trip rows
// before section rows, in one order.
void lockWeekTrips(soci::session& sql, brenmoor::common::IsoWeek week);

// The section's row, made when missing, locked until the transaction ends.
std::int64_t lockSectionRow(soci::session& sql, brenmoor::common::IsoWeek week,
                            const std::string& key, const std::string& label,
                            const std::string& now);

// Stores `section` as finalized with its snapshot and trips, and posts its sales voucher.
void finalizeSection(soci::session& sql, brenmoor::common::IsoWeek week, std::int64_t rowId,
                     const IncomeSection& section, const books::Recorded& recorded);

// Reverses the section's live voucher (narrated with `why`) and opens it again, dropping its
// snapshot, so its trips are partitioned afresh.
void reopenSection(soci::session& sql, std::int64_t rowId, const std::string& why,
                   const books::Recorded& recorded);

}  // namespace fleet::api::reports
