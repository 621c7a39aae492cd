/*
 * Turns the amounts of finalized documents into balanced voucher lines. Each plan function lists
 * debits and credits under mapping keys, without knowing any ledger. resolve then checks through
 * the lookup that every key used has a live, active ledger, swaps keys for ledger ids and refuses
 * a plan whose two sides differ. Signs are settled in debit, which credit also goes through, so
 * the plan functions can pass amounts as they come.
 */
#include "server/domain/books/posting_plan.h"

#include <algorithm>
#include <stdexcept>

#include "server/domain/books/mapping_keys.h"
#include "server/domain/errors.h"

namespace fleet::domain::books {

using brenmoor::common::Money;

// A line carries an amount on one side only and never a negative one: a debit of -200 becomes a
// credit of 200. Zero adds no line, so a key whose amount is zero needs no mapping for the
// document to post.
void PostingPlan::debit(const std::string& key, Money amount, std::string narration) {
    if (amount.is_zero()) {
        return;
    }
    if (amount < Money()) {
        lines_.push_back({key, Money(), -amount, std::move(narration)});
        return;
    }
    lines_.push_back({key, amount, Money(), std::move(narration)});
}

// Negating the amount leaves the side to debit: a credit of 500 arrives there as -500 and is
// stored as a credit of 500, while a credit of -200 ends as a debit of 200.
void PostingPlan::credit(const std::string& key, Money amount, std::string narration) {
    debit(key, -amount, std::move(narration));
}

// Each key appears once, in order of first use, so a key shared by several lines is reported once
// in the problem message.
std::vector<std::string> PostingPlan::keys() const {
    std::vector<std::string> keys;
    for (const PlannedLine& line : lines_) {
        if (std::find(keys.begin(), keys.end(), line.key) == keys.end()) {
            keys.push_back(line.key);
        }
    }
    return keys;
}

std::optional<std::string> mappingProblems(const PostingPlan& plan, const MappingLookup& lookup,
                                           std::string_view what) {
    std::vector<std::string> problems;
    for (const std::string& key : plan.keys()) {
        const MappedLedger mapped = lookup(key);
        // A deleted ledger still has its id, which is how the text below tells it from a key that
        // was never assigned. The label is added only for keys found in the mapping list.
        if (!mapped.ledgerId || mapped.deleted) {
            const MappingKey* known = findMappingKey(key);
            std::string text = "ledger mapping " + key;
            if (known != nullptr) {
                text += " (" + known->label + ")";
            }
            text += mapped.ledgerId ? " points to a deleted ledger" : " has no ledger";
            problems.push_back(std::move(text));
        } else if (!mapped.active) {
            problems.push_back(key + " points to inactive ledger " + mapped.code);
        }
    }
    if (problems.empty()) {
        return std::nullopt;
    }
    std::string message = "Cannot post " + std::string(what) + ": ";
    // All problems are joined into one message, so the user can mend every mapping before trying
    // again.
    for (std::size_t i = 0; i < problems.size(); ++i) {
        message += (i == 0 ? "" : "; ") + problems[i];
    }
    message += ". Assign them on the Ledger Mappings screen.";
    return message;
}

std::vector<VoucherLine> resolve(const PostingPlan& plan, const MappingLookup& lookup,
                                 std::string_view what) {
    // This must run before the ids are read below: the loop dereferences ledgerId without a test,
    // relying on the lookup giving the same answer for a key both times.
    if (auto problem = mappingProblems(plan, lookup, what)) {
        throw InvalidInput(InvalidInput::FieldMessages{}, *problem);
    }
    std::vector<VoucherLine> lines;
    lines.reserve(plan.lines().size());
    for (const PlannedLine& line : plan.lines()) {
        lines.push_back({*lookup(line.key).ledgerId, line.debit, line.credit, line.narration});
    }
    // The documents' parts add up to their totals by their own rules: a plan that does not
    // balance is a fault of the document's figures, never something to post.
    const Totals totals = totalsOf(lines);
    if (totals.debit != totals.credit) {
        throw std::logic_error("posting plan \"" + plan.narration() + "\" does not balance");
    }
    return lines;
}

// The plan balances only if gross pay equals the sum of the five credits: 100 gross with 10 tax,
// 20 advance and nothing else withheld needs 70 payable.
PostingPlan driverPayslipPlan(const DriverPayslipAmounts& a, std::string narration) {
    PostingPlan plan(VoucherType::Journal, std::move(narration));
    plan.debit("salary.driver_wages", a.grossPay);
    plan.credit("system.paye_payable", a.tax);
    plan.credit("system.salary_advances", a.salaryAdvance);
    plan.credit("breakage.driver_recoveries", a.breakagesDeducted);
    plan.credit("system.other_deductions_payable", a.otherDeductions);
    plan.credit("system.net_salary_payable", a.salaryPayable);
    return plan;
}

PostingPlan payslipPlan(PayslipClass payslipClass, const PayslipAmounts& a, std::string narration) {
    PostingPlan plan(VoucherType::Journal, std::move(narration));
    // Any class other than Staff and Tmate falls to the last key.
    const char* wages = payslipClass == PayslipClass::Staff   ? "salary.staff_wages"
                        : payslipClass == PayslipClass::Tmate ? "salary.tmate_wages"
                                                              : "salary.others_wages";
    plan.debit(wages, a.totalEarnings);
    plan.credit("system.paye_payable", a.paye);
    plan.credit("system.salary_advances", a.advance);
    plan.credit("system.staff_loans", a.loan);
    plan.credit("system.net_salary_payable", a.netPay);
    return plan;
}

PostingPlan invoicePlan(const std::vector<InvoiceLineAmount>& lines, std::string narration) {
    PostingPlan plan(VoucherType::Purchase, std::move(narration));
    // The payable is summed from the same lines that are debited, so the plan balances even with a
    // negative line: 500 and -100 give a debit of 500, a credit of 100 and a payable of 400.
    Money total;
    for (const InvoiceLineAmount& line : lines) {
        plan.debit("system.invoice_expense", line.amount, line.description);
        total += line.amount;
    }
    plan.credit("invoice.accounts_payable", total);
    return plan;
}

PostingPlan incomeSectionPlan(IncomeFleet fleet, Money loadingIncome, std::string narration) {
    PostingPlan plan(VoucherType::Sales, std::move(narration));
    plan.debit("system.accounts_receivable", loadingIncome);
    plan.credit(fleet == IncomeFleet::Kt ? "income.freight_kt" : "income.freight_fnv",
                loadingIncome);
    return plan;
}

PostingPlan pnlPlan(const PnlAmounts& a, std::string narration) {
    PostingPlan plan(VoucherType::Journal, std::move(narration));
    plan.debit("pnl.brewery_fuel", a.breweryFuel);
    plan.credit("system.accounts_receivable", a.breweryFuel);
    // Repairs are debited one by one under their own keys but credited as one sum; a repair added
    // without adding to this sum would leave the plan unbalanced.
    Money repairs;
    for (const PnlRepairAmount& repair : a.repairs) {
        plan.debit(repair.mappingKey, repair.amount, repair.label);
        repairs += repair.amount;
    }
    plan.credit("system.accounts_payable", repairs);
    plan.debit("breakage.charges", a.breakages);
    plan.credit("system.breakage_payable", a.breakages);
    plan.debit("pnl.md_ed_salary", a.mdEdSalary);
    plan.debit("pnl.lease_rental", a.leaseRental);
    // One credit covers the two debits above, so both amounts must stay in the sum.
    plan.credit("system.accrued_expenses", a.mdEdSalary + a.leaseRental);
    return plan;
}

PostingPlan retirementPlan(const std::vector<RetirementPostingLine>& lines, std::string narration) {
    PostingPlan plan(VoucherType::Journal, std::move(narration));
    Money total;
    for (const RetirementPostingLine& line : lines) {
        plan.debit(line.key, line.amount, line.narration);
        total += line.amount;
    }
    // The credit is the sum of the lines; with no lines it is zero and the plan stays empty.
    plan.credit("system.cash", total);
    return plan;
}

}  // namespace fleet::domain::books
