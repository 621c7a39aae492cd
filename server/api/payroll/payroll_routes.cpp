/*
 * Wires up the payroll routes and holds the helpers their handlers share: document counters, the
 * finalized mark and form amounts. Registration first hands the breakage account a function that
 * reads deductions from finalized driver payslips, then adds the three groups of routes. The
 * helpers that write open no transaction of their own, so number, voucher and mark stand or fall
 * with the caller's.
 */
#include "server/api/payroll/payroll_routes.h"

#include "server/api/breakages/driver_breakage_account.h"
#include "server/api/payroll/payroll_resources.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"

namespace fleet::api {

namespace payroll {

std::vector<domain::breakages::Deduction> finalizedDeductions(soci::session& sql,
                                                              std::int64_t driverId) {
    // Drafts and deleted payslips are left out, so a deduction counts only once its payslip is
    // finalized. The rows come in no set order.
    SqlQuery query(
        "SELECT year, month, breakages_deducted FROM payslips WHERE staff_id = :s"
        " AND payslip_class = 'driver' AND status = 'finalized' AND deleted_at IS NULL");
    query.bind(":s", driverId);
    std::vector<domain::breakages::Deduction> found;
    query.each(sql, [&](const soci::row& row) {
        found.push_back(
            {static_cast<int>(rows::toInt(row, "year")),
             static_cast<int>(rows::toInt(row, "month")),
             brenmoor::common::Money::from_kobo(rows::toInt(row, "breakages_deducted"))});
    });
    return found;
}

// A missing counter is inserted at 0, bumped to 1 and read back as 1; the next call returns 2.
// Reading after the update, under its lock, keeps two callers from getting the same number.
std::int64_t takeNextNumber(soci::session& sql, const std::string& sequence) {
    SqlQuery create(
        "INSERT INTO number_sequences (name, last_value) VALUES (:n, 0)"
        " ON CONFLICT (name) DO NOTHING");
    create.bind(":n", sequence).run(sql);
    // The update takes the row's lock: a competing creator waits here for this transaction.
    SqlQuery bump("UPDATE number_sequences SET last_value = last_value + 1 WHERE name = :n");
    bump.bind(":n", sequence).run(sql);
    SqlQuery read("SELECT last_value FROM number_sequences WHERE name = :n");
    read.bind(":n", sequence);
    return read.scalar(sql);
}

void markFinalized(soci::session& sql, const std::string& table, std::int64_t id,
                   const fleet::api::books::Recorded& recorded) {
    SqlQuery mark("UPDATE " + table +
                  " SET status = 'finalized', finalized_by = :by, finalized_at = :at,"
                  " updated_at = :at WHERE id = :id");
    mark.bind(":by", recorded.by).bind(":at", recorded.at).bind(":id", id).run(sql);
}

brenmoor::common::Money moneyMember(FormReader& form, const std::string& field) {
    auto it = form.body().find(field);
    if (it == form.body().end() || it->is_null()) {
        return {};
    }
    // A refused value also comes back as zero, with its message left in the form, so callers must
    // run throwIfInvalid before they store the amount.
    return form.roundedMoney(field, "This amount must be a number")
        .value_or(brenmoor::common::Money{});
}

}  // namespace payroll

void registerPayrollRoutes(http::ApiRouter& router) {
    DriverBreakageAccount::installDeductionSource(payroll::finalizedDeductions);
    payroll::registerPayslipRoutes(router);
    payroll::registerInvoiceRoutes(router);
    payroll::registerSummaryRoutes(router);
}

}  // namespace fleet::api
