#pragma once

#include <cstdint>
#include <string>

#include <soci/soci.h>

#include "common/decimal.h"
#include "server/domain/fleet/dated_history.h"
#include "server/domain/fleet/rate_book.h"

namespace fleet::api {

// Reads the dated values the rate and settings rules work on; the rules themselves stay pure
// in domain/fleet/rate_book.h.
domain::RateBook loadRateBook(soci::session& sql);
domain::SettingsBook loadSettingsBook(soci::session& sql);
// The stored history rows (yyyy-mm-dd texts) of one setting key, or of one override.
domain::DatedHistory<std::string> loadSettingHistory(soci::session& sql, const std::string& key);
domain::DatedHistory<brenmoor::common::Decimal> loadOverrideHistory(soci::session& sql,
                                                                    std::int64_t overrideId);

}  // namespace fleet::api
