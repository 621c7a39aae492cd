/*
 * Guards changes to payslips and invoices by throwing, so a caller that gets past a check may go
 * on. One check looks at the stored status and the action, the other compares the stored person
 * and month with those sent.
 */
#include "server/domain/payroll/draft_rules.h"

#include "server/domain/errors.h"

namespace fleet::domain::payroll {

void checkDraftAction(std::string_view kind, const std::string& number, const std::string& status,
                      DraftAction action) {
    // Only the exact text "finalized" blocks; with any other status all three actions pass.
    if (status != "finalized") {
        return;
    }
    switch (action) {
        case DraftAction::Edit:
            throw ConflictingState(number + " is finalized");
        case DraftAction::Finalize:
            throw ConflictingState("Already finalized");
        case DraftAction::Delete:
            throw ConflictingState(number + " is finalized; a finalized " + std::string(kind) +
                                   " cannot be deleted");
    }
}

void checkPeriodKept(const PayslipPeriod& stored, const PayslipPeriod& sent,
                     const std::string& personField) {
    // One differing field is enough: moving a draft from March to April of the same year is
    // refused, even for the same person.
    if (stored.personId != sent.personId || stored.year != sent.year ||
        stored.month != sent.month) {
        throw InvalidInput(personField,
                           "The person and period of a payslip cannot change. Delete the draft and"
                           " create a new one");
    }
}

}  // namespace fleet::domain::payroll
