#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <soci/soci.h>

#include "common/date.h"
#include "server/api/shared/resource.h"
#include "server/http/api_router.h"
#include "server/http/json.h"

// The parts of the books' routes, and what they share.
namespace fleet::api::books {

void registerChartRoutes(http::ApiRouter& router);
void registerGroupRoutes(http::ApiRouter& router);
void registerLedgerRoutes(http::ApiRouter& router);
void registerVoucherRoutes(http::ApiRouter& router);
void registerMappingRoutes(http::ApiRouter& router);
void registerReportRoutes(http::ApiRouter& router);
void registerLockRoutes(http::ApiRouter& router);

// The chart of accounts: groups (answered as a tree) and their ledgers.
std::shared_ptr<const Resource> accountGroups();
std::shared_ptr<const Resource> ledgers();
// A ledger row of `ledgers()->select` as answered; with its group's name and nature when asked.
Json ledgerJson(const soci::row& row, bool withGroup);

// A ledger's opening balance signed (Dr +, Cr −), with the opening-balance-difference ledger's
// computed from every other ledger's.
std::int64_t signedOpening(soci::session& sql, std::int64_t ledgerId);
// Its signed balance at the end of `day`: opening plus every posted line up to that day.
std::int64_t balanceAt(soci::session& sql, std::int64_t ledgerId, brenmoor::common::Date day);

// A date query parameter, `fallback` when it is left out (422 naming it when it is no date).
brenmoor::common::Date dateOr(const http::RequestContext& ctx, const std::string& name,
                              brenmoor::common::Date fallback);

}  // namespace fleet::api::books
