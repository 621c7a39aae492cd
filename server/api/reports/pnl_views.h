#pragma once

#include <string>

#include <soci/soci.h>

#include "common/iso_week.h"
#include "server/http/json.h"
#include "server/http/reply.h"

// What the P&L shows beside a week's statement: its week list, the month of a fleet's saved
// weeks and the CSV of one week. Reads only; the statement and its writes are pnl_api.cpp.
namespace fleet::api::reports::pnl {

// The kind the P&L's saved documents are stored under.
inline constexpr const char* kPnlKind = "pnl";

// "F&V", "KT" for a section key.
std::string sectionLabel(const std::string& section);
// "No P&L report saved for week 11, 2026 (F&V)"
std::string noReportMessage(brenmoor::common::IsoWeek week, const std::string& section);

Json pnlWeeks(soci::session& sql);
Json pnlMonthly(soci::session& sql, int year, int month, const std::string& section);
http::Reply pnlExport(soci::session& sql, brenmoor::common::IsoWeek week,
                      const std::string& section);

}  // namespace fleet::api::reports::pnl
