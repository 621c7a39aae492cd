#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What a payslip or an invoice allows by its stored status: a draft may be edited, finalized
// and deleted; a finalized one is posted to the books and kept as it is.
namespace fleet::domain::payroll {

enum class DraftAction { Edit, Finalize, Delete };

// Throws ConflictingState unless `status` allows `action`. `kind` is "payslip" or "invoice",
// `number` the document's own ("PS-2026-0001").
void checkDraftAction(std::string_view kind, const std::string& number, const std::string& status,
                      DraftAction action);

// The person and month a payslip was made for, as stored or as sent.
struct PayslipPeriod {
    std::int64_t personId = 0;
    int year = 0;
    int month = 0;
};

// A draft keeps its person and period: another one is another payslip. Throws InvalidInput on
// `personField` ("staff_id", "driver_id").
void checkPeriodKept(const PayslipPeriod& stored, const PayslipPeriod& sent,
                     const std::string& personField);

}  // namespace fleet::domain::payroll
