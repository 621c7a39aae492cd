/*
 * Maintains debit, credit and line-count sums per ledger in a day table and a month table, and
 * answers range questions from them. Changes are netted in memory first; apply then checks the
 * capacity and writes the day rows and the month rows folded from them, so both tables move
 * together only inside the caller's transaction. Reading takes whole months from the month rows
 * and the ragged ends from the day rows. Days are yyyy-mm-dd text and a month is named by its
 * first day, so text order is date order.
 */
#include "server/api/books/ledger_balances.h"

#include <stdexcept>

#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"

namespace fleet::api::books {

using brenmoor::common::Date;

// Only gathers in memory; nothing reaches the database before apply.
void BalanceChange::add(const std::string& day,
                        const std::vector<domain::books::VoucherLine>& lines) {
    change(day, lines, 1);
}

void BalanceChange::remove(const std::string& day,
                           const std::vector<domain::books::VoucherLine>& lines) {
    change(day, lines, -1);
}

namespace {
// Sums of kobo are checked, so a total is refused rather than wrapped.
void addTo(std::int64_t& into, std::int64_t value) {
    // The builtin stores the wrapped result even when it reports overflow, so a sum that threw
    // here must not be used afterwards.
    if (__builtin_add_overflow(into, value, &into)) {
        throw std::overflow_error("posted sum out of range");
    }
}

void addTo(PostedSums& into, const PostedSums& part) {
    addTo(into.debit, part.debit);
    addTo(into.credit, part.credit);
    addTo(into.lines, part.lines);
}
}  // namespace

void BalanceChange::change(const std::string& day,
                           const std::vector<domain::books::VoucherLine>& lines,
                           std::int64_t sign) {
    for (const auto& line : lines) {
        // The map sorts by ledger and then day, which gives upsert its fixed row order. Several
        // lines of one ledger on a day share an entry, which starts at zero.
        PostedSums& sums = changes_[{line.ledgerId, day}];
        addTo(sums, PostedSums{sign * line.debit.kobo(), sign * line.credit.kobo(), sign});
    }
}

// Debits and credits both count in full, so a voucher of 100 against 100 takes up 200. Openings
// are summed over all ledger rows, deleted ones included. An amount of zero or less adds nothing
// and costs no query.
void checkBooksCapacity(soci::session& sql, std::int64_t kobo) {
    if (kobo <= 0) {
        return;
    }
    // Each part is at most the capacity, so neither engine's SUM can pass 64 bits here.
    SqlQuery held(
        "SELECT CAST(COALESCE(SUM(debit_amount), 0) AS BIGINT) AS dr,"
        " CAST(COALESCE(SUM(credit_amount), 0) AS BIGINT) AS cr,"
        " (SELECT CAST(COALESCE(SUM(opening_balance), 0) AS BIGINT) FROM ledger_accounts) AS o"
        " FROM ledger_month_balances");
    // With kobo and the three parts each at the capacity, the total is 8 x 10^18, still below the
    // 64-bit limit of about 9.22 x 10^18; a larger kobo is caught by addTo.
    std::int64_t total = kobo;
    held.each(sql, [&](const soci::row& row) {
        for (const char* part : {"dr", "cr", "o"}) {
            addTo(total, rows::toInt(row, part));
        }
    });
    // Reaching the capacity exactly is allowed.
    if (total > kBooksCapacityKobo) {
        throw std::overflow_error("the books would pass their capacity");
    }
}

namespace {

using Changes = std::map<std::pair<std::int64_t, std::string>, PostedSums>;

// Adds the changes to one table of kept sums: (table, key column) is one of two fixed pairs.
// One statement for every row, so a post holds the rows' locks for as short a time as it can;
// the keys are distinct (netted by the caller), which an upsert of several rows requires.
void upsert(soci::session& sql, const Changes& changes, const std::string& table,
            const std::string& keyColumn) {
    // Table and column names cannot be bound as parameters, so they are joined into the text.
    auto query = SqlQuery::kept("INSERT INTO " + table + " (ledger_account_id, " + keyColumn +
                                ", debit_amount, credit_amount, line_count) VALUES ");
    std::size_t index = 0;
    bool emptied = false;
    for (const auto& [key, sums] : changes) {
        // Such an entry arises when a line is removed and added back unchanged. Writing it could
        // insert an all-zero row, which the clean-up below would miss because it looks only at
        // negative line counts.
        if (sums.debit == 0 && sums.credit == 0 && sums.lines == 0) {
            continue;
        }
        // Placeholders are numbered: SQLite takes two of the same name for one value.
        std::string values = index == 0 ? "(" : ", (";
        for (const char* name : {":l", ", :d", ", :dr", ", :cr", ", :n"}) {
            values += name;
            values += std::to_string(index);
        }
        values += ")";
        query.append(values);
        // Bound by position, so this order must match the placeholders: ledger, day or month,
        // debit, credit, lines.
        query.bind(key.first).bind(key.second).bind(sums.debit).bind(sums.credit).bind(sums.lines);
        ++index;
        emptied = emptied || sums.lines < 0;
    }
    // Everything netted to zero, and an INSERT without any row of values would not parse.
    if (index == 0) {
        return;
    }
    // The excluded row holds the change, not a new total: a kept debit of 1000 over 3 lines
    // meeting -400 and -1 becomes 600 over 2.
    query.append(" ON CONFLICT (ledger_account_id, " + keyColumn +
                 ") DO UPDATE SET debit_amount = " + table +
                 ".debit_amount + excluded.debit_amount, credit_amount = " + table +
                 ".credit_amount + excluded.credit_amount, line_count = " + table +
                 ".line_count + excluded.line_count");
    query.run(sql);
    if (!emptied) {
        return;
    }
    // A day or month left without lines leaves the table, so what is kept is exactly what the
    // lines add up to.
    for (const auto& [key, sums] : changes) {
        // A negative change only means the row may now be empty; the line_count = 0 condition
        // spares rows that still have lines.
        if (sums.lines < 0) {
            std::string text = "DELETE FROM ";
            text += table;
            text += " WHERE ledger_account_id = :l AND ";
            text += keyColumn;
            text += " = :d AND line_count = 0";
            auto drop = SqlQuery::kept(text);
            drop.bind(key.first).bind(key.second).run(sql);
        }
    }
}

// Keeps the year, the month and both dashes: 2024-03-17 becomes 2024-03-01.
std::string monthOf(const std::string& day) {
    return day.substr(0, 8) + "01";
}

// The first exists in every month, so the optional can be dereferenced.
Date firstOfMonth(Date day) {
    return *Date::from_ymd(day.year(), day.month(), 1);
}

// Stepping by the month's length also crosses the year: 1 December plus 31 days is 1 January.
Date firstOfNextMonth(Date day) {
    return firstOfMonth(day).add_days(Date::days_in_month(day.year(), day.month()));
}

// The query must end in its WHERE clause, as the grouping is appended here, and must name its sums
// dr, cr and n.
void addSums(std::map<std::int64_t, PostedSums>& into, SqlQuery& query, soci::session& sql) {
    query.append(" GROUP BY ledger_account_id");
    query.each(sql, [&](const soci::row& row) {
        addTo(into[rows::toInt(row, "ledger_account_id")],
              PostedSums{rows::toInt(row, "dr"), rows::toInt(row, "cr"), rows::toInt(row, "n")});
    });
}

// Both ends are included here, unlike the month query in keptSums, whose upper end is exclusive.
std::map<std::int64_t, PostedSums> daySums(soci::session& sql, const std::optional<Date>& from,
                                           const std::optional<Date>& to,
                                           const std::optional<std::int64_t>& ledgerId) {
    SqlQuery query(
        "SELECT ledger_account_id, CAST(SUM(debit_amount) AS BIGINT) AS dr,"
        " CAST(SUM(credit_amount) AS BIGINT) AS cr, CAST(SUM(line_count) AS BIGINT) AS n FROM"
        " ledger_day_balances WHERE 1 = 1");
    if (ledgerId) {
        query.append(" AND ledger_account_id = :l").bind(*ledgerId);
    }
    if (from) {
        query.append(" AND balance_date >= :f").bind(from->to_string());
    }
    if (to) {
        query.append(" AND balance_date <= :t").bind(to->to_string());
    }
    std::map<std::int64_t, PostedSums> sums;
    addSums(sums, query, sql);
    return sums;
}

}  // namespace

// Must run once per set of changes: they are not cleared, so a second call would add them again.
void BalanceChange::apply(soci::session& sql) const {
    // Days before months, each in key order: every writer locks the rows in the same order.
    Changes months;
    std::int64_t adding = 0;
    for (const auto& [key, sums] : changes_) {
        // A line moved between two days of one month changes two day rows but nets to zero in the
        // month.
        addTo(months[{key.first, monthOf(key.second)}], sums);
        // Decreases are not set off: moving a debit of 500 to another day counts as 500 added, so
        // the check errs on the high side.
        addTo(adding, std::max<std::int64_t>(sums.debit, 0));
        addTo(adding, std::max<std::int64_t>(sums.credit, 0));
    }
    // Comes before the writes, while the month table does not yet hold this change; afterwards it
    // would be counted twice.
    checkBooksCapacity(sql, adding);
    upsert(sql, changes_, "ledger_day_balances", "balance_date");
    upsert(sql, months, "ledger_month_balances", "balance_month");
}

// From 15 January to 10 March, February comes from its month row, and 15 to 31 January and 1 to 10
// March from day rows.
std::map<std::int64_t, PostedSums> keptSums(soci::session& sql, const std::optional<Date>& from,
                                            const std::optional<Date>& to,
                                            const std::optional<std::int64_t>& ledgerId) {
    // The whole months of the range come from the month rows, the days before and after them
    // from the day rows.
    const std::optional<Date> firstMonth =
        from ? std::optional<Date>(from->day() == 1 ? *from : firstOfNextMonth(*from))
             : std::nullopt;
    // The first day after the whole months: 1 April for an end of 31 March, 1 March for an end of
    // 10 March.
    const std::optional<Date> pastMonths =
        to ? std::optional<Date>(to->add_days(1).day() == 1 ? to->add_days(1) : firstOfMonth(*to))
           : std::nullopt;
    // Needed for correctness too: for 10 to 20 January the ends below would be 10 to 31 and 1 to
    // 20 January, which overlap.
    if (firstMonth && pastMonths && pastMonths->days_since(*firstMonth) <= 0) {
        return daySums(sql, from, to, ledgerId);  // no whole month inside
    }
    SqlQuery query(
        "SELECT ledger_account_id, CAST(SUM(debit_amount) AS BIGINT) AS dr,"
        " CAST(SUM(credit_amount) AS BIGINT) AS cr, CAST(SUM(line_count) AS BIGINT) AS n FROM"
        " ledger_month_balances WHERE 1 = 1");
    if (ledgerId) {
        query.append(" AND ledger_account_id = :l").bind(*ledgerId);
    }
    if (firstMonth) {
        query.append(" AND balance_month >= :f").bind(firstMonth->to_string());
    }
    if (pastMonths) {
        query.append(" AND balance_month < :t").bind(pastMonths->to_string());
    }
    std::map<std::int64_t, PostedSums> sums;
    addSums(sums, query, sql);
    const auto merge = [&](const std::map<std::int64_t, PostedSums>& days) {
        for (const auto& [ledger, part] : days) {
            addTo(sums[ledger], part);
        }
    };
    if (from && firstMonth->days_since(*from) > 0) {
        merge(daySums(sql, from, firstMonth->add_days(-1), ledgerId));
    }
    // When the range ends on a month's last day, pastMonths is the day after it and no trailing
    // days remain.
    if (to && to->days_since(*pastMonths) >= 0) {
        merge(daySums(sql, pastMonths, to, ledgerId));
    }
    return sums;
}

// Days without a row are absent from the result, not returned as zeros.
std::vector<DaySums> keptDays(soci::session& sql, std::int64_t ledgerId, Date from, Date to) {
    SqlQuery query(
        "SELECT balance_date, debit_amount, credit_amount, line_count FROM ledger_day_balances"
        " WHERE ledger_account_id = :l AND balance_date >= :f AND balance_date <= :t ORDER BY"
        " balance_date");
    query.bind(":l", ledgerId).bind(":f", from.to_string()).bind(":t", to.to_string());
    std::vector<DaySums> days;
    query.each(sql, [&](const soci::row& row) {
        days.push_back({rows::text(row, "balance_date"),
                        {rows::toInt(row, "debit_amount"), rows::toInt(row, "credit_amount"),
                         rows::toInt(row, "line_count")}});
    });
    return days;
}

// The opening balance is not included. A ledger with nothing posted before the day has no entry
// and gives 0; a positive result is a net debit.
std::int64_t keptMovementBefore(soci::session& sql, std::int64_t ledgerId, Date day) {
    const auto sums = keptSums(sql, std::nullopt, day.add_days(-1), ledgerId);
    const auto found = sums.find(ledgerId);
    return found == sums.end() ? 0 : found->second.debit - found->second.credit;
}

std::vector<DaySums> keptMonths(soci::session& sql, std::int64_t ledgerId, Date from, Date to) {
    SqlQuery query(
        "SELECT balance_month, debit_amount, credit_amount, line_count FROM"
        " ledger_month_balances WHERE ledger_account_id = :l AND balance_month >= :f AND"
        " balance_month <= :t ORDER BY balance_month");
    // The start is pulled back to its month's first day, because 15 January would miss the row
    // named 1 January. The end needs no such step: 10 March already takes in the row named 1
    // March.
    query.bind(":l", ledgerId)
        .bind(":f", firstOfMonth(from).to_string())
        .bind(":t", to.to_string());
    std::vector<DaySums> months;
    query.each(sql, [&](const soci::row& row) {
        months.push_back({rows::text(row, "balance_month"),
                          {rows::toInt(row, "debit_amount"), rows::toInt(row, "credit_amount"),
                           rows::toInt(row, "line_count")}});
    });
    return months;
}

}  // namespace fleet::api::books
