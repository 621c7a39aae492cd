/*
 * Answers three read-only questions about saved P&L documents, taking its amounts from the figures
 * and lines stored with each document instead of working them out again from trips. Amounts stay
 * in kobo as Money until the last step, where moneyJson or csvMoney formats them. The section key
 * picks the documents, and sectionLabel turns it into the text people read in the error message
 * and the CSV heading.
 */
#include "server/api/reports/pnl_views.h"

#include <map>

#include "common/csv_writer.h"
#include "server/api/reports/management_reports.h"
#include "server/api/reports/weekly_document.h"
#include "server/api/reports/weekly_report.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/errors.h"
#include "server/domain/reports/pnl_rules.h"

namespace fleet::api::reports::pnl {

namespace rules = fleet::domain::reports;
using brenmoor::common::Date;
using brenmoor::common::IsoWeek;
using brenmoor::common::Money;

std::string sectionLabel(const std::string& section) {
    // The section must be a key that pnlSectionNamed knows, since its result is dereferenced here.
    return rules::pnlSectionLabel(*rules::pnlSectionNamed(section));
}

std::string noReportMessage(IsoWeek week, const std::string& section) {
    return "No P&L report saved for week " + std::to_string(week.week) + ", " +
           std::to_string(week.year) + " (" + sectionLabel(section) + ")";
}

Json pnlWeeks(soci::session& sql) {
    // The pair holds the F&V status first and the KT status second; a side with no saved document
    // stays null.
    std::map<IsoWeek, std::pair<Json, Json>> weeks;
    for (const StoredDocument& doc : documentsOf(sql, kPnlKind)) {
        // try_emplace leaves an existing entry alone, so the second fleet's document for a week
        // fills its own half and keeps the first.
        auto& statuses = weeks.try_emplace(doc.week, Json(nullptr), Json(nullptr)).first->second;
        (doc.section == "kt" ? statuses.second : statuses.first) = doc.status;
    }
    Json list = Json::array();
    // Walks the map backwards so that the latest week comes first.
    for (auto it = weeks.rbegin(); it != weeks.rend(); ++it) {
        list.push_back({{"year", it->first.year},
                        {"week_number", it->first.week},
                        {"fnv_status", it->second.first},
                        {"kt_status", it->second.second}});
    }
    return list;
}

Json pnlMonthly(soci::session& sql, int year, int month, const std::string& section) {
    // The weeks whose Thursday falls in the month belong to the ISO year of that Thursday.
    int from = 54;
    // 54 and 0 lie outside the ISO week numbers 1 to 53, so the first matching week replaces both.
    int to = 0;
    const int days = Date::days_in_month(year, month);
    for (int day = 1; day <= days; ++day) {
        // For March 2026 the 1st falls in week 9 and the 30th in week 14, but their Thursdays lie
        // in February and April, so the range becomes 10 to 13. Without the test January 2027
        // would stretch to 53, because its first days belong to week 53 of 2026.
        const IsoWeek week = brenmoor::common::iso_week_of(Date(*Date::from_ymd(year, month, day)));
        if (rules::weekInMonth(week, year, month)) {
            from = std::min(from, week.week);
            to = std::max(to, week.week);
        }
    }
    static const char* const kColumns[] = {"loading_income", "total_diesel",   "tripage",
                                           "breakages",      "total_expenses", "md_ed_salary",
                                           "lease_rental",   "net_profit_loss"};
    Json weeks = Json::array();
    std::map<std::string, Money> totals;
    for (const StoredDocument& doc : documentsBetween(sql, kPnlKind, section, year, from, to)) {
        Json row = {{"id", doc.id}, {"week", doc.week.week}};
        for (const char* name : kColumns) {
            const Money value = storedMoney(doc.figures, name);
            row[name] = moneyJson(value.kobo());
            totals[name] += value;
        }
        row["status"] = doc.status;
        weeks.push_back(std::move(row));
    }
    Json sums = Json::object();
    // Goes through kColumns and not the map, so a month without saved weeks still lists each
    // column with a zero total.
    for (const char* name : kColumns) {
        sums[name] = moneyJson(totals[name].kobo());
    }
    return {
        {"month", month}, {"year", year}, {"section", section}, {"weeks", weeks}, {"totals", sums}};
}

http::Reply pnlExport(soci::session& sql, IsoWeek week, const std::string& section) {
    std::optional<StoredDocument> doc;
    std::vector<DocumentLine> lines;
    // The document and its lines are read in one transaction because the CSV mixes figures from
    // the one with rows from the other.
    inTransaction(sql, [&] {
        doc = findDocument(sql, {kPnlKind, week, section});
        if (doc) {
            lines = documentLines(sql, doc->id);
        }
    });
    if (!doc) {
        throw domain::RecordNotFound(noReportMessage(week, section));
    }
    const auto figure = [&](const char* name) {
        return csvMoney(storedMoney(doc->figures, name).kobo());
    };
    brenmoor::common::CsvWriter csv;
    csv.add_row({"Profit & Loss", sectionLabel(section), weekTitle(week),
                 doc->finalized() ? "Finalized" : "Draft"});
    csv.add_row({"Item", "Amount"});
    csv.add_row({"Loading Income", figure("loading_income")});
    csv.add_row({"Brewery Fuel", figure("brewery_fuel")});
    csv.add_row({"Yard Diesel", figure("yard_diesel")});
    csv.add_row({"New Sino Truck", figure("new_sino_fuel")});
    csv.add_row({"Total Diesel", figure("total_diesel")});
    csv.add_row({"Tripage", figure("tripage")});
    for (const DocumentLine& line : lines) {
        // Fixed items get their rows from the stored figures, so only the other lines are added
        // here.
        if (line.lineKind == "line" && !rules::isFixedPnlLine(line.category)) {
            csv.add_row({line.name, csvMoney(line.amount)});
        }
    }
    // A second pass over the same lines keeps the repairs together, directly above their total.
    for (const DocumentLine& line : lines) {
        if (line.lineKind == "repair") {
            csv.add_row({"Repair: " + line.name, csvMoney(line.amount)});
        }
    }
    csv.add_row({"Total Repairs", figure("total_repairs")});
    csv.add_row({"Breakages", figure("breakages")});
    csv.add_row({"Total Expenses", figure("total_expenses")});
    csv.add_row({"MD/ED Salary", figure("md_ed_salary")});
    csv.add_row({"Lease Rental", figure("lease_rental")});
    csv.add_row({"Net Profit / (Loss)", figure("net_profit_loss")});
    return http::Reply::csv("pnl-" + section + "-week-" + std::to_string(week.week) + "-" +
                                std::to_string(week.year) + ".csv",
                            csv.bytes());
}

}  // namespace fleet::api::reports::pnl
