#include <string>

#include "server/api/books/books_resources.h"
#include "server/api/books/ledger_balances.h"
#include "server/api/shared/query_date.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/domain/books/chart_rules.h"

namespace fleet::api::books {

namespace rules = fleet::domain::books;
using brenmoor::common::Date;

namespace {

// Σ of every other ledger's signed opening: the opening-balance difference ledger carries its
// negation.
std::int64_t otherOpenings(soci::session& sql) {
    SqlQuery query(
        "SELECT CAST(COALESCE(SUM(CASE WHEN opening_balance_type = 'Cr' THEN -opening_balance"
        " ELSE opening_balance END), 0) AS BIGINT) FROM ledger_accounts WHERE deleted_at IS NULL"
        " AND NOT (is_system = 1 AND code = '3901')");
    return query.scalar(sql);
}

}  // namespace

std::int64_t signedOpening(soci::session& sql, std::int64_t ledgerId) {
    SqlQuery query(
        "SELECT code, is_system, opening_balance, opening_balance_type FROM ledger_accounts"
        " WHERE id = :id");
    query.bind(":id", ledgerId);
    std::int64_t opening = 0;
    bool difference = false;
    query.each(sql, [&](const soci::row& row) {
        difference =
            rules::isOpeningDifference(rows::optText(row, "code"), rows::flag(row, "is_system"));
        opening = rows::toInt(row, "opening_balance");
        if (rows::text(row, "opening_balance_type") == "Cr") {
            opening = -opening;
        }
    });
    return difference ? -otherOpenings(sql) : opening;
}

std::int64_t balanceAt(soci::session& sql, std::int64_t ledgerId, Date day) {
    // The next day is passed because the bound itself is left out: for a balance at 31 March the
    // movement before 1 April is added, which takes in the lines of 31 March.
    return signedOpening(sql, ledgerId) + keptMovementBefore(sql, ledgerId, day.add_days(1));
}

Date dateOr(const http::RequestContext& ctx, const std::string& name, Date fallback) {
    return queryDate(ctx, name).value_or(fallback);
}

void registerChartRoutes(http::ApiRouter& router) {
    registerGroupRoutes(router);
    registerLedgerRoutes(router);
}

}  // namespace fleet::api::books
