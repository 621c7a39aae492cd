#include "server/api/books/ledger_balances.h"

#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"

namespace fleet::api::books {

using brenmoor::common::Date;

void BalanceChange::add(const std::string& day,
                        const std::vector<domain::books::VoucherLine>& lines) {
    change(day, lines, 1);
}

void BalanceChange::remove(const std::string& day,
                           const std::vector<domain::books::VoucherLine>& lines) {
    change(day, lines, -1);
}

void BalanceChange::change(const std::string& day,
                           const std::vector<domain::books::VoucherLine>& lines,
                           std::int64_t sign) {
    for (const auto& line : lines) {
        PostedSums& sums = changes_[{line.ledgerId, day}];
        sums.debit += sign * line.debit.kobo();
        sums.credit += sign * line.credit.kobo();
        sums.lines += sign;
    }
}

void BalanceChange::apply(soci::session& sql) const {
    // One statement for every row, so a post holds the rows' locks for as short a time as it
    // can. The keys are distinct (netted above), which an upsert of several rows requires.
    SqlQuery upsert(
        "INSERT INTO ledger_day_balances (ledger_account_id, balance_date, debit_amount,"
        " credit_amount, line_count) VALUES ");
    bool any = false;
    bool emptied = false;
    std::size_t index = 0;
    for (const auto& [key, sums] : changes_) {
        if (sums.debit == 0 && sums.credit == 0 && sums.lines == 0) {
            continue;
        }
        // Placeholders are numbered: SQLite takes two of the same name for one value.
        const std::string n = std::to_string(index);
        upsert.append(std::string(any ? ", " : "") + "(:l" + n + ", :d" + n + ", :dr" + n +
                      ", :cr" + n + ", :n" + n + ")");
        upsert.bind(static_cast<long long>(key.first))
            .bind(key.second)
            .bind(static_cast<long long>(sums.debit))
            .bind(static_cast<long long>(sums.credit))
            .bind(static_cast<long long>(sums.lines));
        any = true;
        ++index;
        emptied = emptied || sums.lines < 0;
    }
    if (!any) {
        return;
    }
    upsert.append(
        " ON CONFLICT (ledger_account_id, balance_date) DO UPDATE SET debit_amount ="
        " ledger_day_balances.debit_amount + excluded.debit_amount, credit_amount ="
        " ledger_day_balances.credit_amount + excluded.credit_amount, line_count ="
        " ledger_day_balances.line_count + excluded.line_count");
    upsert.run(sql);
    if (emptied) {
        // A day left without lines leaves the table, so what is kept is exactly what the lines
        // add up to.
        for (const auto& [key, sums] : changes_) {
            if (sums.lines < 0) {
                SqlQuery drop(
                    "DELETE FROM ledger_day_balances WHERE ledger_account_id = :l AND"
                    " balance_date = :d AND line_count = 0");
                drop.bind(static_cast<long long>(key.first)).bind(key.second).run(sql);
            }
        }
    }
}

std::map<std::int64_t, PostedSums> keptSums(soci::session& sql, const std::optional<Date>& from,
                                            const std::optional<Date>& to) {
    SqlQuery query(
        "SELECT ledger_account_id, CAST(SUM(debit_amount) AS BIGINT) AS dr,"
        " CAST(SUM(credit_amount) AS BIGINT) AS cr, CAST(SUM(line_count) AS BIGINT) AS n FROM"
        " ledger_day_balances WHERE 1 = 1");
    if (from) {
        query.append(" AND balance_date >= :f").bind(from->to_string());
    }
    if (to) {
        query.append(" AND balance_date <= :t").bind(to->to_string());
    }
    query.append(" GROUP BY ledger_account_id");
    std::map<std::int64_t, PostedSums> sums;
    query.each(sql, [&](const soci::row& row) {
        sums[rows::toInt(row, "ledger_account_id")] = {
            rows::toInt(row, "dr"), rows::toInt(row, "cr"), rows::toInt(row, "n")};
    });
    return sums;
}

std::vector<DaySums> keptDays(soci::session& sql, std::int64_t ledgerId, Date from, Date to) {
    SqlQuery query(
        "SELECT balance_date, debit_amount, credit_amount, line_count FROM ledger_day_balances"
        " WHERE ledger_account_id = :l AND balance_date >= :f AND balance_date <= :t ORDER BY"
        " balance_date");
    query.bind(static_cast<long long>(ledgerId)).bind(from.to_string()).bind(to.to_string());
    std::vector<DaySums> days;
    query.each(sql, [&](const soci::row& row) {
        days.push_back({rows::text(row, "balance_date"),
                        {rows::toInt(row, "debit_amount"), rows::toInt(row, "credit_amount"),
                         rows::toInt(row, "line_count")}});
    });
    return days;
}

std::int64_t keptMovementBefore(soci::session& sql, std::int64_t ledgerId, Date day) {
    SqlQuery query(
        "SELECT CAST(COALESCE(SUM(debit_amount - credit_amount), 0) AS BIGINT) FROM"
        " ledger_day_balances WHERE ledger_account_id = :l AND balance_date < :d");
    query.bind(static_cast<long long>(ledgerId)).bind(day.to_string());
    return query.scalar(sql);
}

}  // namespace fleet::api::books
