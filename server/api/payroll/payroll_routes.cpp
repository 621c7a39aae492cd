/*
 * Puts the payroll routes together and holds the helpers its parts share: yearly numbering,
 * reading money from a body, and the driver deductions handed to the breakage account. The helpers
 * that use the database run on the caller's session and start no transaction themselves.
 */
#include "server/api/payroll/payroll_routes.h"

#include "server/api/breakages/driver_breakage_account.h"
#include "server/api/payroll/payroll_resources.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"

namespace fleet::api {

namespace payroll {

// Drafts and deleted payslips are left out, so a deduction starts to count when its payslip is
// finalized. The rows come in no set order.
std::vector<domain::breakages::Deduction> finalizedDeductions(soci::session& sql,
                                                              std::int64_t driverId) {
    SqlQuery query(
        "SELECT year, month, breakages_deducted FROM payslips WHERE staff_id = :s"
        " AND payslip_class = 'driver' AND status = 'finalized' AND deleted_at IS NULL");
    query.bind(static_cast<long long>(driverId));
    std::vector<domain::breakages::Deduction> found;
    query.each(sql, [&](const soci::row& row) {
        found.push_back(
            {static_cast<int>(rows::toInt(row, "year")),
             static_cast<int>(rows::toInt(row, "month")),
             brenmoor::common::Money::from_kobo(rows::toInt(row, "breakages_deducted"))});
    });
    return found;
}

// A new counter is created at 0 and raised at once, so its first number is 1. Reading after the
// update, under the same lock, returns this caller's own value.
std::int64_t takeNextNumber(soci::session& sql, const std::string& sequence) {
    SqlQuery create(
        "INSERT INTO number_sequences (name, last_value) VALUES (:n, 0)"
        " ON CONFLICT (name) DO NOTHING");
    create.bind(sequence).run(sql);
    // The update takes the row's lock: a competing creator waits here for this transaction.
    SqlQuery bump("UPDATE number_sequences SET last_value = last_value + 1 WHERE name = :n");
    bump.bind(sequence).run(sql);
    SqlQuery read("SELECT last_value FROM number_sequences WHERE name = :n");
    read.bind(sequence);
    return read.scalar(sql);
}

std::int64_t moneyMember(const Json& body, const std::string& field,
                         std::vector<std::pair<std::string, std::vector<std::string>>>& problems) {
    auto it = body.find(field);
    if (it == body.end() || it->is_null()) {
        return 0;
    }
    std::optional<std::string> text;
    if (it->is_number()) {
        text = numberText(*it);
    } else if (it->is_string()) {
        text = it->get<std::string>();
    }
    // Stays empty for a boolean, list or object, and for text over 20 characters; all of them end
    // in the same message. The bounds are in kobo and stand for 1,000,000,000,000.00 either way,
    // limits included.
    std::optional<brenmoor::common::Money> amount;
    // Far beyond any wage or invoice, and short enough that the kobo fit comfortably.
    if (text && text->size() <= 20) {
        amount = brenmoor::common::Money::parse(*text);
    }
    if (!amount || amount->kobo() > 1'000'000'000'000'00LL ||
        amount->kobo() < -1'000'000'000'000'00LL) {
        problems.push_back({field, {"This amount must be a number"}});
        // Zero is a filler that lets the caller go on reading other fields; check problems before
        // using any amount.
        return 0;
    }
    return amount->kobo();
}

}  // namespace payroll

void registerPayrollRoutes(http::ApiRouter& router) {
    // Passes the function itself, so the account can ask for current deductions whenever it needs
    // them.
    DriverBreakageAccount::installDeductionSource(payroll::finalizedDeductions);
    payroll::registerPayslipRoutes(router);
    payroll::registerInvoiceRoutes(router);
    payroll::registerSummaryRoutes(router);
}

}  // namespace fleet::api
