#pragma once

#include <soci/soci.h>

namespace fleet::bench {

// Posted, balanced vouchers with `lines` lines in all, spread evenly over the three years up to
// today, numbered per type as the service numbers them (the counters are left at the last number
// given), with the kept day balances the service keeps. One ledger, Cash at Bank, is on two in
// five vouchers; the other lines fall on the rest of the chart unevenly, as real books do.
void generateBooks(soci::session& sql, long long lines);

}  // namespace fleet::bench
