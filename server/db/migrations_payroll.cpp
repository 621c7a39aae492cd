#include "server/db/area_migrations.h"

namespace fleet::db {

// Payslips of all four classes share one table, so the rule "one payslip per person and month,
// whatever the class" is a single unique index the database keeps even when two clerks create
// at once. Deleted payslips stay (marked) so their numbers are never given again. Amounts are
// kobo; a driver payslip fills the driver columns, the other classes the staff columns.
// Numbers come from the books' counter table, one row per class and year, locked by the
// creating transaction.
std::vector<Migration> payrollMigrations() {
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    return {{70,
             "payroll: payslips of four classes, invoices and their lines",
             {
                 "CREATE TABLE payslips ("
                 " id {id},"
                 " payslip_class TEXT NOT NULL,"
                 " payslip_number TEXT NOT NULL UNIQUE,"
                 " staff_id BIGINT NOT NULL REFERENCES staff (id),"
                 " year INTEGER NOT NULL,"
                 " month INTEGER NOT NULL,"
                 " status TEXT NOT NULL DEFAULT 'draft',"
                 " basic_salary BIGINT NOT NULL DEFAULT 0,"
                 " tripage BIGINT NOT NULL DEFAULT 0,"
                 " tripage_auto BIGINT NOT NULL DEFAULT 0,"
                 " tax BIGINT NOT NULL DEFAULT 0,"
                 " salary_advance BIGINT NOT NULL DEFAULT 0,"
                 " breakages_bf BIGINT NOT NULL DEFAULT 0,"
                 " current_breakages BIGINT NOT NULL DEFAULT 0,"
                 " breakages_deducted BIGINT NOT NULL DEFAULT 0,"
                 " other_deductions BIGINT NOT NULL DEFAULT 0,"
                 " gross_pay BIGINT NOT NULL DEFAULT 0,"
                 " total_breakages BIGINT NOT NULL DEFAULT 0,"
                 " salary_payable BIGINT NOT NULL DEFAULT 0,"
                 " basic BIGINT NOT NULL DEFAULT 0,"
                 " kpi_incentive BIGINT NOT NULL DEFAULT 0,"
                 " others_earning BIGINT NOT NULL DEFAULT 0,"
                 " paye BIGINT NOT NULL DEFAULT 0,"
                 " advance BIGINT NOT NULL DEFAULT 0,"
                 " loan BIGINT NOT NULL DEFAULT 0,"
                 " total_earnings BIGINT NOT NULL DEFAULT 0,"
                 " net_pay BIGINT NOT NULL DEFAULT 0,"
                 " total_deductions BIGINT NOT NULL DEFAULT 0,"
                 " notes TEXT,"
                 " created_by BIGINT REFERENCES users (id),"
                 " created_at TEXT NOT NULL,"
                 " updated_at TEXT NOT NULL,"
                 " finalized_by BIGINT REFERENCES users (id),"
                 " finalized_at TEXT,"
                 " deleted_at TEXT,"
                 " deleted_by BIGINT REFERENCES users (id))",
                 "CREATE UNIQUE INDEX payslips_person_month ON payslips (staff_id, year, month)"
                 " WHERE deleted_at IS NULL",
                 "CREATE INDEX payslips_class_period ON payslips (payslip_class, year, month)",
                 "CREATE TABLE invoices ("
                 " id {id},"
                 " invoice_number TEXT NOT NULL UNIQUE,"
                 " invoice_date TEXT NOT NULL,"
                 " title TEXT NOT NULL,"
                 " recipient_name TEXT,"
                 " recipient_address TEXT,"
                 " notes TEXT,"
                 " status TEXT NOT NULL DEFAULT 'draft',"
                 " total_amount BIGINT NOT NULL DEFAULT 0,"
                 " created_by BIGINT REFERENCES users (id),"
                 " created_at TEXT NOT NULL,"
                 " updated_at TEXT NOT NULL,"
                 " finalized_by BIGINT REFERENCES users (id),"
                 " finalized_at TEXT,"
                 " deleted_at TEXT,"
                 " deleted_by BIGINT REFERENCES users (id))",
                 "CREATE INDEX invoices_date ON invoices (invoice_date, invoice_number)",
                 "CREATE TABLE invoice_lines ("
                 " id {id},"
                 " invoice_id BIGINT NOT NULL REFERENCES invoices (id),"
                 " line_no INTEGER NOT NULL,"
                 " quantity_milli BIGINT NOT NULL,"
                 " description TEXT NOT NULL,"
                 " unit_price BIGINT NOT NULL,"
                 " amount BIGINT NOT NULL)",
                 "CREATE INDEX invoice_lines_invoice ON invoice_lines (invoice_id, line_no)",
             }}};
    // NOLINTEND(bugprone-suspicious-missing-comma)
}

}  // namespace fleet::db
