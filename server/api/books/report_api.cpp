/*
 * Answers three read-only accounting reports as JSON: one ledger's statement with a running
 * balance, the trial balance of a date range, and a month overview split into weeks. Amounts are
 * signed integers, debit positive and credit negative, until they are split into two sides for the
 * answer. Openings and totals come from the kept sums; voucher lines themselves are read just for
 * a statement's entries. The routes check their parameters first, then hand a builder to `kept`,
 * which passes it on together with a shared cache.
 */
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/date_format.h"
#include "server/api/books/books_resources.h"
#include "server/api/books/ledger_balances.h"
#include "server/api/shared/kept_read.h"
#include "server/api/shared/paging.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/domain/errors.h"

namespace fleet::api::books {

using brenmoor::common::Date;

namespace {

// The page size handed to readPage. A statement asked for without `page` or `per_page` is not cut
// at all.
constexpr std::int64_t kStatementPerPage = 100;

// The order here sets the order of the trial balance, by way of natureRank. The overview walks the
// same list, so a nature missing from it would still count in the totals but get no `by_nature`
// entry.
const std::array<const char*, 5> kNatures = {"asset", "liability", "equity", "income", "expense"};

// The position in kNatures: "asset" gives 0 and "expense" 4. An unknown nature gives 5, so its
// ledgers sort after the known ones instead of failing the report.
int natureRank(const std::string& nature) {
    for (std::size_t i = 0; i < kNatures.size(); ++i) {
        if (nature == kNatures[i]) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(kNatures.size());
}

// A ledger together with the fields of its group that the reports sort and label by.
struct LedgerRow {
    std::int64_t id = 0;
    std::optional<std::string> code;
    std::string name;
    std::string groupName;
    std::string nature;
    // The group's display_order; it ranks groups within one nature.
    std::int64_t groupOrder = 0;
    // Debit positive: a stored balance of 5000 marked "Cr" is held here as -5000.
    std::int64_t opening = 0;  // signed, at go-live
};

// Every ledger with its signed go-live opening (the difference ledger's computed).
std::vector<LedgerRow> allLedgers(soci::session& sql) {
    std::vector<LedgerRow> ledgers;
    // The signed openings of all ledgers but the difference ledger, added up.
    std::int64_t others = 0;
    // An index rather than a pointer, because a later push_back may move the rows in memory. It
    // stays empty when no such ledger is found.
    std::optional<std::size_t> difference;
    // Unlike the query in statement(), this one does not filter on deleted_at, so a deleted
    // ledger's opening still takes part in the sums.
    SqlQuery query(
        "SELECT a.id, a.code, a.name, a.is_system, a.opening_balance, a.opening_balance_type,"
        " g.name AS group_name, g.nature, g.display_order FROM ledger_accounts a JOIN"
        " account_groups g ON g.id = a.account_group_id");
    query.each(sql, [&](const soci::row& row) {
        LedgerRow l;
        l.id = rows::toInt(row, "id");
        l.code = rows::optText(row, "code");
        l.name = rows::text(row, "name");
        l.groupName = rows::text(row, "group_name");
        l.nature = rows::text(row, "nature");
        l.groupOrder = rows::toInt(row, "display_order");
        l.opening = rows::toInt(row, "opening_balance");
        if (rows::text(row, "opening_balance_type") == "Cr") {
            l.opening = -l.opening;
        }
        // Both the system flag and the code are needed: an ordinary ledger that happens to carry
        // code 3901 is summed like the others.
        if (rows::flag(row, "is_system") && l.code == std::optional<std::string>("3901")) {
            difference = ledgers.size();
        } else {
            others += l.opening;
        }
        ledgers.push_back(l);
    });
    if (difference) {
        // Makes all openings add up to 0. Openings of 700 and -500 give `others` = 200, so the
        // difference ledger gets -200, whatever its stored opening said. This has to wait until
        // the last row is read.
        ledgers[*difference].opening = -others;
    }
    return ledgers;
}

using Sums = PostedSums;

// The screens open on the year so far.
Date yearStart(Date today) {
    return *Date::from_ymd(today.year(), 1, 1);
}

// Refuses a range that runs backwards. Equal dates pass and mean one day, since both ends are
// inclusive.
void checkRange(Date from, Date to) {
    if (to.days_since(from) < 0) {
        throw domain::InvalidInput("to", "The end date must not be before the start date");
    }
}

// The lines of a statement page: which days it spans, how many lines of its first day belong
// to the page before, and the balance brought to its first day.
struct PageWindow {
    // Both days are inclusive and are bound as text in the statement's line query.
    std::string first;
    std::string last;
    std::int64_t skip = 0;
    // How many lines to show after the skipped ones. It is 0 in the unpaged window, where no LIMIT
    // is appended.
    std::int64_t take = 0;
    // Taken before any line of `first`, so the skipped lines are not yet in it.
    std::int64_t balance = 0;
};

// Finds the page's lines from the kept day counts, so a late page of a busy ledger reads its
// own few days of lines instead of every line before it.
std::optional<PageWindow> pageWindow(const std::vector<DaySums>& days, std::int64_t opening,
                                     std::int64_t offset, std::int64_t perPage) {
    // Lines on the days already passed; a day covers the line positions from `seen` up to `seen`
    // plus its own count.
    std::int64_t seen = 0;
    std::int64_t balance = opening;
    std::optional<PageWindow> window;
    for (const DaySums& day : days) {
        // The page starts on the first day that ends beyond the offset. With days of 3, 5 and 4
        // lines, offset 4 and 5 per page, the first day ends at 3 and is passed; the second ends
        // at 8, so the window opens there with skip 4 - 3 = 1. As 8 is short of 4 + 5 = 9, the
        // third day becomes `last`.
        if (!window && seen + day.sums.lines > offset) {
            window = PageWindow{day.day, day.day, offset - seen, perPage, balance};
        }
        if (window) {
            window->last = day.day;
            if (seen + day.sums.lines >= offset + perPage) {
                break;
            }
        }
        seen += day.sums.lines;
        // Added after the window is opened, so the window keeps the balance from before its first
        // day.
        balance += day.sums.debit - day.sums.credit;
    }
    // Empty when the offset lies at or past the last line.
    return window;
}

// The page's window: the ledger's months locate it, then the days of those months only.
std::optional<PageWindow> statementPage(soci::session& sql, std::int64_t ledgerId, Date from,
                                        Date to, std::int64_t opening,
                                        const http::PageRequest& page) {
    // The `day` of each of these rows is read as the first of its month, both in the comparison
    // below and where the day range is worked out.
    std::vector<DaySums> months = keptMonths(sql, ledgerId, from, to);
    const Date fromMonth = *Date::from_ymd(from.year(), from.month(), 1);
    // With `from` on 10 March, the March row also covers 1 to 9 March, which are taken off here.
    // If the first row is a later month, the month of `from` has no lines and there is nothing to
    // take off.
    if (!months.empty() && months.front().day == fromMonth.to_string() && from.day() != 1) {
        // The first month's lines before `from` are not on the statement.
        const Sums early = keptSums(sql, fromMonth, from.add_days(-1), ledgerId)[ledgerId];
        // These lines are already part of `opening`. Left in, they would count twice in the
        // balance and push the page's offset off by their number.
        months.front().sums.debit -= early.debit;
        months.front().sums.credit -= early.credit;
        months.front().sums.lines -= early.lines;
    }
    const std::int64_t offset = page.offset();
    std::int64_t seen = 0;
    std::int64_t balance = opening;
    std::size_t first = 0;
    // Passes whole months that end at or before the offset. With months of 40, 70 and 30 lines and
    // offset 100, the first is passed (40), and the second ends at 110, so the page starts in it.
    while (first < months.size() && seen + months[first].sums.lines <= offset) {
        seen += months[first].sums.lines;
        balance += months[first].sums.debit - months[first].sums.credit;
        ++first;
    }
    if (first == months.size()) {
        return std::nullopt;  // past the last page
    }
    // Adds months until the page is full or none are left. In the same example with 50 per page,
    // 110 is short of 150, so the third month is taken too.
    std::size_t last = first;
    for (std::int64_t upTo = seen + months[first].sums.lines;
         upTo < offset + page.perPage && last + 1 < months.size();) {
        ++last;
        upTo += months[last].sums.lines;
    }
    const Date firstDay = *Date::parse(months[first].day);
    // The row holds the month's first day, so its last day is found by adding the month's length
    // less one: 1 February 2024 plus 28 is 29 February.
    const Date lastMonth = *Date::parse(months[last].day);
    const Date lastDay =
        lastMonth.add_days(Date::days_in_month(lastMonth.year(), lastMonth.month()) - 1);
    // The first month may begin before `from` and the last may end after `to`, so the days are cut
    // to the statement's own range.
    const std::vector<DaySums> days =
        keptDays(sql, ledgerId, firstDay.days_since(from) > 0 ? firstDay : from,
                 lastDay.days_since(to) < 0 ? lastDay : to);
    // The offset now counts from the first month read, and the balance is the one brought to that
    // month, so both agree with `days`.
    return pageWindow(days, balance, offset - seen, page.perPage);
}

// Puts together the ledger's head, its opening, the entries with the balance after each, and the
// closing. With a page, statementPage first narrows which days are read; without one, the whole
// range is read in one go.
Json statement(soci::session& sql, std::int64_t ledgerId, Date from, Date to,
               const std::optional<http::PageRequest>& page) {
    SqlQuery ledger(
        "SELECT a.id, a.code, a.name, g.id AS group_id, g.name AS group_name, g.nature FROM"
        " ledger_accounts a JOIN account_groups g ON g.id = a.account_group_id WHERE a.id = :id"
        " AND a.deleted_at IS NULL");
    ledger.bind(":id", ledgerId);
    Json head;
    ledger.each(sql, [&](const soci::row& row) {
        head = {{"id", rows::toInt(row, "id")},
                {"code", rows::textOrNull(row, "code")},
                {"name", rows::text(row, "name")},
                {"account_group",
                 {{"id", rows::toInt(row, "group_id")},
                  {"name", rows::text(row, "group_name")},
                  {"nature", rows::text(row, "nature")}}}};
    });
    // `head` is still null when the query gave no row, which covers an unknown id and a deleted
    // ledger alike.
    if (head.is_null()) {
        throw domain::RecordNotFound("Ledger not found.");
    }
    // The go-live opening plus what moved before `from`, so the statement carries on where the day
    // before ended.
    const std::int64_t opening =
        signedOpening(sql, ledgerId) + keptMovementBefore(sql, ledgerId, from);
    const Sums range = keptSums(sql, from, to, ledgerId)[ledgerId];
    // The kept sums carry a line count, so the page numbers need no COUNT query.
    const std::int64_t total = range.lines;
    const std::int64_t closing = opening + range.debit - range.credit;
    // Without a page, one window spans the whole range with nothing to skip.
    std::optional<PageWindow> window = PageWindow{from.to_string(), to.to_string(), 0, 0, opening};
    if (page) {
        // Past the last page this is empty: no lines are read, and the answer has no entries but
        // still gives the opening and closing balances.
        window = statementPage(sql, ledgerId, from, to, opening, *page);
    }
    Json entries = Json::array();
    std::int64_t balance = opening;
    if (window) {
        // The order has to be complete down to line_no. Each page is cut by position, so lines
        // that could swap places between requests might show twice or not at all, and running
        // balances would differ.
        SqlQuery lines(
            "SELECT v.id AS voucher_id, v.voucher_date, v.voucher_number, v.voucher_type,"
            " v.narration, l.line_narration, l.debit_amount, l.credit_amount FROM voucher_lines l"
            " JOIN vouchers v ON v.id = l.voucher_id WHERE l.ledger_account_id = :id AND"
            " l.voucher_date >= :f AND l.voucher_date <= :t AND v.status = 'posted'"
            " ORDER BY l.voucher_date, v.created_at, v.id, l.line_no");
        lines.bind(":id", ledgerId).bind(":f", window->first).bind(":t", window->last);
        if (page) {
            // The skipped lines must be read too, as their amounts are needed: skip 1 and take 5
            // read 6 lines. An SQL OFFSET would lose those amounts.
            lines.append(" LIMIT :limit").bind(window->skip + window->take);
        }
        // On a page, the lines of its first day that belong to the page before still move the
        // balance it starts from.
        balance = window->balance;
        std::int64_t skip = window->skip;
        lines.each(sql, [&](const soci::row& row) {
            const std::int64_t debit = rows::toInt(row, "debit_amount");
            const std::int64_t credit = rows::toInt(row, "credit_amount");
            balance += debit - credit;
            if (skip > 0) {
                --skip;
                return;
            }
            // The voucher's and the line's narration are joined when both exist; one alone stands
            // by itself, and with neither the answer is null.
            std::optional<std::string> narration = rows::optText(row, "narration");
            if (const auto line = rows::optText(row, "line_narration")) {
                narration = narration ? *narration + " \u2014 " + *line : *line;
            }
            entries.push_back({{"date", rows::text(row, "voucher_date")},
                               {"voucher_id", rows::toInt(row, "voucher_id")},
                               {"voucher_number", rows::text(row, "voucher_number")},
                               {"voucher_type", rows::text(row, "voucher_type")},
                               {"narration", narration ? Json(*narration) : Json(nullptr)},
                               {"debit", moneyJson(debit)},
                               {"credit", moneyJson(credit)},
                               {"balance", moneyJson(balance)}});
        });
    }
    Json out = {{"ledger", head},
                {"from", from.to_string()},
                {"to", to.to_string()},
                {"opening_balance", moneyJson(opening)},
                {"entries", std::move(entries)},
                // The whole statement's closing; unpaged it is also where the entries end.
                {"closing_balance", moneyJson(page ? closing : balance)}};
    if (page) {
        out["current_page"] = page->page;
        out["per_page"] = page->perPage;
        out["total"] = total;
        // Rounds up: 101 lines at 100 per page give (101 + 99) / 100 = 2. An empty statement would
        // give 0, so it is raised to one page.
        out["last_page"] = std::max<std::int64_t>(1, (total + page->perPage - 1) / page->perPage);
    }
    return out;
}

// Opening and closing are netted to one side per ledger, while the period shows its debits and
// credits in full.
Json trialBalance(soci::session& sql, Date from, Date to) {
    std::vector<LedgerRow> ledgers = allLedgers(sql);
    // No start date means everything up to the day before `from`. A ledger missing from either map
    // counts as having no movement.
    const auto before = keptSums(sql, std::nullopt, from.add_days(-1));
    const auto period = keptSums(sql, from, to);
    std::sort(ledgers.begin(), ledgers.end(), [](const LedgerRow& a, const LedgerRow& b) {
        // Nature first, then group order, then ledgers with a code before those without (false
        // sorts before true). Codes compare as text, so "1000" comes before "200". The id settles
        // what is left, as std::sort keeps no order between equal keys.
        const auto key = [](const LedgerRow& l) {
            return std::make_tuple(natureRank(l.nature), l.groupOrder, !l.code.has_value(),
                                   l.code.value_or(""), l.name, l.id);
        };
        return key(a) < key(b);
    });
    std::array<std::int64_t, 6> totals{};
    Json rowsJson = Json::array();
    for (const LedgerRow& l : ledgers) {
        const auto b = before.find(l.id);
        const auto p = period.find(l.id);
        const std::int64_t opening =
            l.opening + (b == before.end() ? 0 : b->second.debit - b->second.credit);
        const Sums moved = p == period.end() ? Sums{} : p->second;
        // A ledger whose debits and credits cancel out still has lines, so it is shown; one with
        // no opening and no lines is left out.
        if (opening == 0 && moved.lines == 0) {
            continue;
        }
        const std::int64_t closing = opening + moved.debit - moved.credit;
        // An opening of -300 with 500 debited and 100 credited closes at 100 and gives 0, 300,
        // 500, 100, 100, 0. `totals` and the JSON fields below use the same order by index.
        const std::array<std::int64_t, 6> figures = {
            opening > 0 ? opening : 0, opening < 0 ? -opening : 0, moved.debit, moved.credit,
            closing > 0 ? closing : 0, closing < 0 ? -closing : 0};
        for (std::size_t i = 0; i < figures.size(); ++i) {
            totals[i] += figures[i];
        }
        rowsJson.push_back({{"ledger_id", l.id},
                            {"ledger_code", l.code ? Json(*l.code) : Json(nullptr)},
                            {"ledger_name", l.name},
                            {"group_name", l.groupName},
                            {"group_nature", l.nature},
                            {"opening_dr", moneyJson(figures[0])},
                            {"opening_cr", moneyJson(figures[1])},
                            {"period_dr", moneyJson(figures[2])},
                            {"period_cr", moneyJson(figures[3])},
                            {"closing_dr", moneyJson(figures[4])},
                            {"closing_cr", moneyJson(figures[5])}});
    }
    // `balanced` compares the two closing totals, not the opening or period ones.
    return {{"from", from.to_string()},
            {"to", to.to_string()},
            {"rows", std::move(rowsJson)},
            {"totals",
             {{"opening_dr", moneyJson(totals[0])},
              {"opening_cr", moneyJson(totals[1])},
              {"period_dr", moneyJson(totals[2])},
              {"period_cr", moneyJson(totals[3])},
              {"closing_dr", moneyJson(totals[4])},
              {"closing_cr", moneyJson(totals[5])},
              {"balanced", totals[4] == totals[5]}}}};
}

// An ISO week belongs to the year of its Thursday. For Monday 30 December 2024 the Thursday is 2
// January 2025, one day into the year, so 1 / 7 + 1 gives week 1.
int isoWeekOfMonday(Date monday) {
    const Date thursday = monday.add_days(3);
    const Date first = *Date::from_ymd(thursday.year(), 1, 1);
    return static_cast<int>(thursday.days_since(first) / 7 + 1);
}

// Gives the balances brought forward into the year, then the movement of each week of the month up
// to the week holding `today`. `month` must be from 1 to 12, because the dates built from it are
// dereferenced unchecked.
Json liveOverview(soci::session& sql, int year, int month, Date today) {
    const std::vector<LedgerRow> ledgers = allLedgers(sql);
    // keptSums answers by ledger id alone, so the weeks need this map to group their sums by
    // nature.
    std::map<std::int64_t, std::string> natureOf;
    for (const LedgerRow& l : ledgers) {
        natureOf[l.id] = l.nature;
    }
    const auto before = keptSums(sql, std::nullopt, Date::from_ymd(year, 1, 1)->add_days(-1));
    std::int64_t totalDr = 0;
    std::int64_t totalCr = 0;
    // Debit and credit totals per nature. Ledgers are netted one by one, so a debit ledger and a
    // credit ledger of the same nature do not cancel each other.
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> byNature;
    for (const LedgerRow& l : ledgers) {
        const auto b = before.find(l.id);
        const std::int64_t balance =
            l.opening + (b == before.end() ? 0 : b->second.debit - b->second.credit);
        if (balance > 0) {
            totalDr += balance;
            byNature[l.nature].first += balance;
        } else if (balance < 0) {
            // The balance is negative here, so subtracting it adds its size to the credit side.
            totalCr -= balance;
            byNature[l.nature].second -= balance;
        }
    }
    Json bbfNatures = Json::object();
    for (const char* nature : kNatures) {
        const auto n = byNature.find(nature);
        if (n != byNature.end() && (n->second.first != 0 || n->second.second != 0)) {
            bbfNatures[nature] = {{"dr", moneyJson(n->second.first)},
                                  {"cr", moneyJson(n->second.second)}};
        }
    }
    const Date first = *Date::from_ymd(year, month, 1);
    const Date last = *Date::from_ymd(year, month, Date::days_in_month(year, month));
    Json weeks = Json::array();
    // Starts on the Monday on or before the 1st. 1 May 2024 is a Wednesday (3), so 1 - 3 goes back
    // to 29 April. Weeks that begin after `today` are left out.
    for (Date monday = first.add_days(1 - first.iso_weekday());
         monday.days_since(last) <= 0 && today.days_since(monday) >= 0;
         monday = monday.add_days(7)) {
        // The week is cut to the month: the one starting 29 April 2024 covers 1 to 5 May. Days of
        // a neighbouring month are therefore not counted here.
        const Date from = monday.days_since(first) < 0 ? first : monday;
        const Date sunday = monday.add_days(6);
        const Date to = sunday.days_since(last) > 0 ? last : sunday;
        std::int64_t dr = 0;
        std::int64_t cr = 0;
        std::map<std::string, std::pair<std::int64_t, std::int64_t>> moved;
        for (const auto& [ledger, sums] : keptSums(sql, from, to)) {
            dr += sums.debit;
            cr += sums.credit;
            auto& n = moved[natureOf[ledger]];
            n.first += sums.debit;
            n.second += sums.credit;
        }
        Json natures = Json::object();
        for (const char* nature : kNatures) {
            const auto n = moved.find(nature);
            if (n != moved.end() && (n->second.first != 0 || n->second.second != 0)) {
                natures[nature] = {{"period_dr", moneyJson(n->second.first)},
                                   {"period_cr", moneyJson(n->second.second)}};
            }
        }
        // Numbered from the real Monday, not the cut start, so a week shared by two months has the
        // same number in both.
        const int week = isoWeekOfMonday(monday);
        std::string label =
            "Week " + std::to_string(week) + " \u00B7 " + std::to_string(from.day());
        // A week cut down to a single day, such as a month that starts on a Sunday, is labelled
        // with that one day.
        if (to.day() != from.day()) {
            label += "\u2013" + std::to_string(to.day());
        }
        label += " " + std::string(brenmoor::common::month_abbreviation(month));
        weeks.push_back({{"week_number", week},
                         {"label", label},
                         {"from", from.to_string()},
                         {"to", to.to_string()},
                         {"is_current", today.days_since(from) >= 0 && to.days_since(today) >= 0},
                         {"period_dr", moneyJson(dr)},
                         {"period_cr", moneyJson(cr)},
                         {"balanced", dr == cr},
                         {"by_nature", std::move(natures)}});
    }
    return {{"month", month},
            {"month_name", std::string(brenmoor::common::month_name(month))},
            {"year", year},
            {"year_bbf",
             {{"total_dr", moneyJson(totalDr)},
              {"total_cr", moneyJson(totalCr)},
              {"balanced", totalDr == totalCr},
              {"by_nature", std::move(bbfNatures)}}},
            {"weeks", std::move(weeks)}};
}

// The reports as written, for as long as the books register stands: every change to groups,
// ledgers, vouchers or lines bumps it. On two cores a burst of the same statement page or trial
// balance is otherwise a queue of identical computations.
http::ResultCache& reportAnswers() {
    // Built once, on the first call, and shared by the three reports, so the name given to `kept`
    // has to tell them apart.
    static http::ResultCache cache(512, std::size_t{64} * 1024 * 1024);
    return cache;
}

// `build` captures the handler's variables by reference, so it must run before the handler returns
// and must not be stored.
http::Reply kept(http::RequestContext& ctx, const std::string& what,
                 const std::function<Json()>& build) {
    return keptRead(ctx, reportAnswers(), "books", what, build);
}

}  // namespace

void registerReportRoutes(http::ApiRouter& router) {
    router.get("/accounting/ledger-statement/:id", domain::Right::Read,
               [](http::RequestContext& ctx) {
                   const std::int64_t id = ctx.idParam();
                   // Each end has its own default, so a `from` after today without a `to` is
                   // refused by checkRange.
                   const Date from = dateOr(ctx, "from", yearStart(ctx.today()));
                   const Date to = dateOr(ctx, "to", ctx.today());
                   checkRange(from, to);
                   // Paged only when asked: the screen shows the whole range at once.
                   std::optional<http::PageRequest> page;
                   if (ctx.query("page") || ctx.query("per_page")) {
                       page = readPage(ctx, kStatementPerPage);
                   }
                   // The id is part of the name, so that one ledger's statement cannot answer for
                   // another's.
                   return kept(ctx, "statement|" + std::to_string(id),
                               [&] { return statement(ctx.db(), id, from, to, page); });
               });
    router.get("/accounting/trial-balance", domain::Right::Read, [](http::RequestContext& ctx) {
        const Date from = dateOr(ctx, "from", yearStart(ctx.today()));
        const Date to = dateOr(ctx, "to", ctx.today());
        checkRange(from, to);
        return kept(ctx, "trial-balance", [&] { return trialBalance(ctx.db(), from, to); });
    });
    router.get("/accounting/trial-balance/live-overview", domain::Right::Read,
               [](http::RequestContext& ctx) {
                   const Date today = ctx.today();
                   // Month and year fall back separately: a month given alone is taken in the
                   // current year.
                   const auto month = ctx.queryInt("month").value_or(today.month());
                   const auto year = ctx.queryInt("year").value_or(today.year());
                   // These limits must hold before liveOverview runs, which dereferences dates
                   // built from them. They also make the casts to int lossless.
                   if (month < 1 || month > 12) {
                       throw domain::InvalidInput("month", "The month must be from 1 to 12.");
                   }
                   if (year < 1900 || year > 2100) {
                       throw domain::InvalidInput("year", "The year must be from 1900 to 2100.");
                   }
                   return kept(ctx, "live-overview", [&] {
                       return liveOverview(ctx.db(), static_cast<int>(year),
                                           static_cast<int>(month), today);
                   });
               });
}

}  // namespace fleet::api::books
