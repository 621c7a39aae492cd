#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/money.h"
#include "server/domain/books/voucher_rules.h"

// The voucher a finalized document posts, first in terms of mapping keys (what the document
// means) and only then in ledgers (where this installation keeps it). A document owns its
// amounts: it posts them and nothing else does.
namespace fleet::domain::books {

struct PlannedLine {
    std::string key;
    brenmoor::common::Money debit;
    brenmoor::common::Money credit;
    std::string narration;
};

class PostingPlan {
public:
    PostingPlan(VoucherType type, std::string narration)
        : type_(type), narration_(std::move(narration)) {}

    // A zero amount is left out; a negative amount goes to the other side (a negative net pay
    // debits Net Salary Payable), so the plan balances whatever the signs.
    void debit(const std::string& key, brenmoor::common::Money amount, std::string narration = {});
    void credit(const std::string& key, brenmoor::common::Money amount, std::string narration = {});

    VoucherType type() const { return type_; }
    const std::string& narration() const { return narration_; }
    const std::vector<PlannedLine>& lines() const { return lines_; }
    // No line left: the document is finalized without a voucher.
    bool empty() const { return lines_.empty(); }
    // The keys the plan needs, each once, in the order first used.
    std::vector<std::string> keys() const;

private:
    VoucherType type_;
    std::string narration_;
    std::vector<PlannedLine> lines_;
};

// Where a mapping key points today.
struct MappedLedger {
    std::optional<std::int64_t> ledgerId;  // none: unassigned
    std::string code;
    bool active = true;
    bool deleted = false;
};
using MappingLookup = std::function<MappedLedger(const std::string& key)>;

// Every unusable mapping of the plan, in one message ("Cannot post this payslip: ledger mapping
// salary.driver_wages (Driver payslips — gross pay) has no ledger; … Assign them on the Ledger
// Mappings screen."), or nothing when all are usable. `what` names the document ("this
// payslip").
std::optional<std::string> mappingProblems(const PostingPlan& plan, const MappingLookup& lookup,
                                           std::string_view what);

// The plan in ledgers. Throws InvalidInput (no field) with the message above when a mapping is
// unusable, so nothing is written and no number is used.
std::vector<VoucherLine> resolve(const PostingPlan& plan, const MappingLookup& lookup,
                                 std::string_view what);

// The documents' vouchers.
struct DriverPayslipAmounts {
    brenmoor::common::Money grossPay;
    brenmoor::common::Money tax;
    brenmoor::common::Money salaryAdvance;
    brenmoor::common::Money breakagesDeducted;
    brenmoor::common::Money otherDeductions;
    brenmoor::common::Money salaryPayable;
};
PostingPlan driverPayslipPlan(const DriverPayslipAmounts& amounts, std::string narration);

enum class PayslipClass { Staff, Tmate, Others };
struct PayslipAmounts {
    brenmoor::common::Money totalEarnings;
    brenmoor::common::Money paye;
    brenmoor::common::Money advance;
    brenmoor::common::Money loan;
    brenmoor::common::Money netPay;
};
PostingPlan payslipPlan(PayslipClass payslipClass, const PayslipAmounts& amounts,
                        std::string narration);

struct InvoiceLineAmount {
    std::string description;
    brenmoor::common::Money amount;
};
PostingPlan invoicePlan(const std::vector<InvoiceLineAmount>& lines, std::string narration);

enum class IncomeFleet { Fnv, Kt };
PostingPlan incomeSectionPlan(IncomeFleet fleet, brenmoor::common::Money loadingIncome,
                              std::string narration);

// The P&L posts only the amounts it owns: brewery fuel set off against freight, workshop repairs,
// the week's breakage charges and the two accrued charges. Its income, tripage and retired
// lines are posted by the income report and the retirement.
struct PnlRepairAmount {
    std::string label;
    std::string mappingKey;  // maintenance.*
    brenmoor::common::Money amount;
};
struct PnlAmounts {
    brenmoor::common::Money breweryFuel;
    std::vector<PnlRepairAmount> repairs;
    brenmoor::common::Money breakages;
    brenmoor::common::Money mdEdSalary;
    brenmoor::common::Money leaseRental;
};
PostingPlan pnlPlan(const PnlAmounts& amounts, std::string narration);

// The retirement posts the fund's spending against the cash it came from.
struct RetirementPostingLine {
    std::string key;        // retirement.*
    std::string narration;  // "Fuel — KT", "Gearbox repair — KT"
    brenmoor::common::Money amount;
};
PostingPlan retirementPlan(const std::vector<RetirementPostingLine>& lines, std::string narration);

}  // namespace fleet::domain::books
