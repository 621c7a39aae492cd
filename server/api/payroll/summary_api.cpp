/*
 * Answers the yearly payroll summary: payslips and invoices are totalled per month and then for
 * the year. Two grouped queries fill an array of twelve MonthFigures, and one pass over it writes
 * the month entries and adds up the year. Amounts stay whole kobo until moneyJson writes them.
 * Grand totals cover staff, drivers and invoices; the other two class slots appear only as yearly
 * figures of their own.
 */
#include <array>
#include <string>

#include "server/api/payroll/payroll_resources.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/domain/errors.h"

namespace fleet::api::payroll {

namespace {

// One month's documents, in kobo; drafts and finalized alike, the finalized part kept apart.
struct MonthFigures {
    // The slots are numbered by classIndex, and the fixed indexes used below depend on that order.
    std::array<long long, 4> count{};   // driver, staff, tmate, others
    std::array<long long, 4> amount{};  // salary payable for drivers, net pay for the rest
    long long invoiceCount = 0;
    long long invoiceTotal = 0;
    long long finalized = 0;  // staff net + driver payable + invoices, finalized only

    // Leaves out slots 2 and 3: drivers 300, staff 500, tmate 100 and invoices 200 give 1000, not
    // 1100.
    long long grandTotal() const { return amount[1] + amount[0] + invoiceTotal; }
};

// Any key other than the three named lands in slot 3, so no payslip is dropped for its class.
std::size_t classIndex(const std::string& key) {
    return key == "driver" ? 0 : key == "staff" ? 1 : key == "tmate" ? 2 : 3;
}

Json summaryOf(soci::session& sql, int year) {
    std::array<MonthFigures, 12> months{};
    // Grouping by status can return several rows for one month and class, which is why the figures
    // below are added and not assigned. The cast keeps the sum a 64-bit integer where an engine
    // would widen it.
    SqlQuery payslips(
        "SELECT month, payslip_class, status, COUNT(*) AS n,"
        " CAST(SUM(CASE WHEN payslip_class = 'driver' THEN salary_payable ELSE net_pay END)"
        " AS BIGINT) AS amount FROM payslips WHERE deleted_at IS NULL AND year = :y"
        " GROUP BY month, payslip_class, status");
    payslips.bind(":y", year);
    payslips.each(sql, [&](const soci::row& row) {
        const auto month = rows::toInt(row, "month");
        // Skips a month that has no slot; at() would otherwise throw and fail the whole summary.
        if (month < 1 || month > 12) {
            return;
        }
        MonthFigures& m = months.at(static_cast<std::size_t>(month - 1));
        const std::size_t c = classIndex(rows::text(row, "payslip_class"));
        // SUM is NULL when every amount in the group is NULL; the payslips still count, with an
        // amount of zero.
        const long long amount = rows::optInt(row, "amount").value_or(0);
        m.count.at(c) += rows::toInt(row, "n");
        m.amount.at(c) += amount;
        // Limited to drivers and staff so that the finalized total covers the same classes as
        // grandTotal.
        if (rows::text(row, "status") == "finalized" && c <= 1) {
            m.finalized += amount;
        }
    });
    // SUBSTR counts from 1, so characters 6 and 7 of 2024-05-17 give 05, which is cast to 5. The
    // date range runs from 1 January up to, but not including, the next 1 January.
    SqlQuery invoices(
        "SELECT CAST(SUBSTR(invoice_date, 6, 2) AS INTEGER) AS month, status, COUNT(*) AS n,"
        " CAST(SUM(total_amount) AS BIGINT) AS amount FROM invoices WHERE deleted_at IS NULL"
        " AND invoice_date >= :from AND invoice_date < :to"
        " GROUP BY CAST(SUBSTR(invoice_date, 6, 2) AS INTEGER), status");
    invoices.bind(":from", std::to_string(year) + "-01-01")
        .bind(":to", std::to_string(year + 1) + "-01-01");
    invoices.each(sql, [&](const soci::row& row) {
        const auto month = rows::toInt(row, "month");
        if (month < 1 || month > 12) {
            return;
        }
        MonthFigures& m = months.at(static_cast<std::size_t>(month - 1));
        const long long amount = rows::optInt(row, "amount").value_or(0);
        m.invoiceCount += rows::toInt(row, "n");
        m.invoiceTotal += amount;
        if (rows::text(row, "status") == "finalized") {
            m.finalized += amount;
        }
    });
    Json entries = Json::array();
    MonthFigures year_{};
    long long grand = 0;
    // Runs over all twelve months, so a month without documents still gets an entry, with zeros.
    for (std::size_t i = 0; i < months.size(); ++i) {
        const MonthFigures& m = months.at(i);
        entries.push_back(
            {{"month", static_cast<int>(i + 1)},
             {"staff_payslips", {{"count", m.count[1]}, {"total_net_pay", moneyJson(m.amount[1])}}},
             {"driver_payslips",
              {{"count", m.count[0]}, {"total_salary_payable", moneyJson(m.amount[0])}}},
             {"invoices", {{"count", m.invoiceCount}, {"total_amount", moneyJson(m.invoiceTotal)}}},
             {"grand_total", moneyJson(m.grandTotal())}});
        for (std::size_t c = 0; c < 4; ++c) {
            year_.count.at(c) += m.count.at(c);
            year_.amount.at(c) += m.amount.at(c);
        }
        year_.invoiceCount += m.invoiceCount;
        year_.invoiceTotal += m.invoiceTotal;
        year_.finalized += m.finalized;
        // Comes to the same sum as year_.grandTotal(), since both add the same three amounts.
        grand += m.grandTotal();
    }
    return {{"year", year},
            {"months", entries},
            {"totals",
             {{"staff_count", year_.count[1]},
              {"staff_net_pay", moneyJson(year_.amount[1])},
              {"driver_count", year_.count[0]},
              {"driver_salary_payable", moneyJson(year_.amount[0])},
              {"tmate_count", year_.count[2]},
              {"others_count", year_.count[3]},
              {"invoices_count", year_.invoiceCount},
              {"invoices_total", moneyJson(year_.invoiceTotal)},
              {"grand_total", moneyJson(grand)},
              {"tmate_net_pay", moneyJson(year_.amount[2])},
              {"others_net_pay", moneyJson(year_.amount[3])},
              {"finalized_grand_total", moneyJson(year_.finalized)}}}};
}

}  // namespace

void registerSummaryRoutes(http::ApiRouter& router) {
    router.get("/payroll/summary", domain::Right::Read, [](http::RequestContext& ctx) {
        const auto year = ctx.queryInt("year").value_or(ctx.today().year());
        // Checked before the cast to int. The bounds also keep the year at four digits, which the
        // invoice query needs for its date texts to be well formed.
        if (year < 1900 || year > 2100) {
            throw domain::InvalidInput("year", "The year must be between 1900 and 2100");
        }
        return http::Reply::ok(summaryOf(ctx.db(), static_cast<int>(year)));
    });
}

}  // namespace fleet::api::payroll
