/*
 * Reads payslips back as JSON, singly or as a filtered, paged list. find and list both extend the
 * one SELECT from payslipSelect and pass each row to json, which picks the members by the row's
 * class; load is find with a missing payslip turned into an error. Values are bound by position,
 * so the order of the clauses and the order of the binds must change together.
 */
#include "server/api/payroll/payslip_records.h"

#include <string>
#include <vector>

#include "server/api/shared/paging.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/domain/errors.h"
#include "server/http/page.h"

namespace fleet::api::payroll {

namespace rules = fleet::domain::payroll;
using rules::PayslipClass;

namespace {

constexpr std::int64_t kPayslipsPerPage = 50;

// Every member of a payslip, in the order both engines read them; the classes share one table.
const std::string& payslipSelect() {
    // Ends inside its WHERE clause so that callers can append further AND conditions, and :class
    // is its first placeholder, so the class key must be bound first. The staff join does not test
    // deleted_at, so a payslip still shows after its person is deleted. The left join keeps
    // payslips that nobody has finalized. The subquery matches source kinds such as driver_payslip
    // and leaves out vouchers that reverse another.
    static const std::string select =
        "SELECT p.id, p.payslip_class, p.payslip_number, p.staff_id, p.year, p.month, p.status,"
        " p.basic_salary, p.tripage, p.tripage_auto, p.tax, p.salary_advance, p.breakages_bf,"
        " p.current_breakages, p.breakages_deducted, p.other_deductions, p.gross_pay,"
        " p.total_breakages, p.salary_payable, p.basic, p.kpi_incentive, p.others_earning,"
        " p.paye, p.advance, p.loan, p.total_earnings, p.net_pay, p.total_deductions, p.notes,"
        " p.created_at, p.updated_at, p.finalized_at, s.name AS person_name,"
        " s.role AS person_role, f.name AS finalized_by_name,"
        " (SELECT MAX(v.voucher_number) FROM vouchers v WHERE v.source_kind ="
        "  p.payslip_class || '_payslip' AND v.source_id = p.id AND v.reverses_id IS NULL"
        "  AND v.deleted_at IS NULL) AS voucher_number"
        " FROM payslips p JOIN staff s ON s.id = p.staff_id"
        " LEFT JOIN users f ON f.id = p.finalized_by"
        " WHERE p.deleted_at IS NULL AND p.payslip_class = :class";
    return select;
}

Json money(const soci::row& row, const std::string& column) {
    return moneyJson(rows::toInt(row, column));
}

}  // namespace

Json PayslipRecords::json(const soci::row& row) {
    // An unrecognised class key is shaped like a staff payslip, while payslip_class in the answer
    // still carries the stored text.
    const auto payslipClass =
        rules::classFromKey(rows::text(row, "payslip_class")).value_or(PayslipClass::Staff);
    const bool driver = payslipClass == PayslipClass::Driver;
    const std::int64_t personId = rows::toInt(row, "staff_id");
    Json out = {{"id", rows::toInt(row, "id")},
                {"payslip_number", rows::text(row, "payslip_number")},
                {"payslip_class", rows::text(row, "payslip_class")}};
    // Drivers get driver_id and driver; every other class shares staff_id and staff, with the role
    // added.
    if (driver) {
        out["driver_id"] = personId;
        out["driver"] = {{"id", personId}, {"name", rows::text(row, "person_name")}};
    } else {
        out["staff_id"] = personId;
        out["staff"] = {{"id", personId},
                        {"name", rows::text(row, "person_name")},
                        {"role", rows::textOrNull(row, "person_role")}};
    }
    out["year"] = rows::toInt(row, "year");
    out["month"] = rows::toInt(row, "month");
    out["status"] = rows::text(row, "status");
    // Each name serves as both the column read and the JSON key written, so renaming a column in
    // payslipSelect also means changing these lists, and with them the answer.
    const char* const driverMembers[] = {
        "basic_salary",     "tripage",      "tripage_auto",      "tax",
        "salary_advance",   "breakages_bf", "current_breakages", "breakages_deducted",
        "other_deductions", "gross_pay",    "total_breakages",   "total_deductions",
        "salary_payable"};
    const char* const otherMembers[] = {"basic",          "kpi_incentive",    "others_earning",
                                        "paye",           "advance",          "loan",
                                        "total_earnings", "total_deductions", "net_pay"};
    if (driver) {
        for (const char* member : driverMembers) {
            out[member] = money(row, member);
        }
    } else {
        for (const char* member : otherMembers) {
            out[member] = money(row, member);
        }
    }
    out["notes"] = rows::textOrNull(row, "notes");
    out["voucher_number"] = rows::textOrNull(row, "voucher_number");
    out["finalized_at"] = rows::textOrNull(row, "finalized_at");
    out["finalized_by"] = rows::textOrNull(row, "finalized_by_name");
    out["created_at"] = rows::text(row, "created_at");
    out["updated_at"] = rows::text(row, "updated_at");
    return out;
}

std::optional<Json> PayslipRecords::find(soci::session& sql, PayslipClass payslipClass,
                                         std::int64_t id) {
    // The class stays in the condition, so an id that belongs to a payslip of another class finds
    // nothing.
    SqlQuery query(payslipSelect() + " AND p.id = :id");
    query.bind(std::string(rules::classInfo(payslipClass).key)).bind(id);
    std::optional<Json> found;
    query.each(sql, [&](const soci::row& row) { found = json(row); });
    return found;
}

Json PayslipRecords::load(soci::session& sql, PayslipClass payslipClass, std::int64_t id) {
    auto found = find(sql, payslipClass, id);
    if (!found) {
        throw domain::RecordNotFound("Payslip not found.");
    }
    return *found;
}

http::Reply PayslipRecords::list(http::RequestContext& ctx, PayslipClass payslipClass) {
    auto& sql = ctx.db();
    const auto page = readPage(ctx, kPayslipsPerPage);
    std::string where;
    // Holds the numeric filters in the order their clauses are added, year before month, because
    // they are bound by position later.
    std::vector<long long> numbers;
    std::optional<std::string> status = ctx.query("status");
    if (const auto year = ctx.queryInt("year")) {
        where += " AND p.year = :y";
        numbers.push_back(*year);
    }
    if (const auto month = ctx.queryInt("month")) {
        // A month or status outside the known values is refused, whereas a year with no payslips
        // just gives an empty list.
        if (*month < 1 || *month > 12) {
            throw domain::InvalidInput("month", "The month must be between 1 and 12");
        }
        where += " AND p.month = :m";
        numbers.push_back(*month);
    }
    if (status) {
        if (*status != "draft" && *status != "finalized") {
            throw domain::InvalidInput("status", "The status must be draft or finalized");
        }
        where += " AND p.status = :st";
    }
    const std::string classKey(rules::classInfo(payslipClass).key);
    // Shares the filters with the page query but has no limit, so the total covers all pages.
    SqlQuery count(
        "SELECT COUNT(*) FROM payslips p WHERE p.deleted_at IS NULL"
        " AND p.payslip_class = :class" +
        where);
    // The id comes last as a tie-break, so that rows equal in the other columns keep a fixed order
    // from page to page.
    SqlQuery query(payslipSelect() + where +
                   " ORDER BY p.year DESC, p.month DESC, p.payslip_number, p.id"
                   " LIMIT :limit OFFSET :offset");
    // Both statements need the same values in placeholder order. For year 2024, month 5 and status
    // draft, each gets the class key, 2024, 5 and draft; the limit and offset are then bound to
    // the page query alone.
    for (SqlQuery* q : {&count, &query}) {
        q->bind(classKey);
        for (const long long n : numbers) {
            q->bind(n);
        }
        if (status) {
            q->bind(*status);
        }
    }
    query.bind(page.perPage).bind(page.offset());
    Json payslips = Json::array();
    query.each(sql, [&](const soci::row& row) { payslips.push_back(json(row)); });
    return http::Reply::ok(http::pageObject(std::move(payslips), count.scalar(sql), page));
}

}  // namespace fleet::api::payroll
