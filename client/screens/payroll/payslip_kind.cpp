/*
 * Defines the four payslip classes as data: texts, service path, record keys, amount groups and
 * print settings. The driver class is written out in full, while the other three start from
 * staffClass() and change what differs. Each is built once, on first use, and handed out by
 * reference, so callers may hold on to it. The keys in the groups tie together the form's fields,
 * the totals and the JSON records, so a key changed here changes in all of them.
 */
#include "screens/payroll/payslip_kind.h"

namespace brenmoor::screens {

namespace {

// Fills in what the three staff-like classes share. The caller still has to set heading, subline,
// the two panel titles and numberPrefix, which stay empty here.
PayslipKind staffClass(const QString& name, const QString& path) {
    PayslipKind k;
    k.name = name;
    k.layout = PayslipKind::Layout::Staff;
    k.servicePath = path;
    // Built from the name, so the name "tmate" gives "payroll-tmate-payslips". The screen also
    // marks this key stale after a change, so it must differ between classes.
    k.resource = QStringLiteral("payroll-") + name + QStringLiteral("-payslips");
    k.personKey = QStringLiteral("staff_id");
    k.personObject = QStringLiteral("staff");
    k.personLabel = QStringLiteral("Staff Member");
    k.personPlaceholder = QStringLiteral("Select staff...");
    k.personColumn = QStringLiteral("Staff");
    // The role is added to each name because these lists can mix several roles; a class with a
    // single role turns it off.
    k.roleInEntry = true;
    k.formLine = QStringLiteral("Fill earnings and deductions, then save");
    k.saveSuccess = QStringLiteral("Payslip saved successfully");
    k.saveFallback = QStringLiteral("Failed to save payslip");
    k.boxText = QStringLiteral("PAY SLIP");
    k.printWidth = 600;
    // The order matters: the form lays out groups and fields in it, and amountKeys() returns it.
    // Three amounts in a group make one row of two fields and one row of a single field.
    k.groups = {{QStringLiteral("Earnings"),
                 {{QStringLiteral("basic"), QStringLiteral("Basic Salary")},
                  {QStringLiteral("kpi_incentive"), QStringLiteral("KPI / Incentive")},
                  {QStringLiteral("others_earning"), QStringLiteral("Others Earning")}},
                 QStringLiteral("total_earnings"),
                 QStringLiteral("Total Earnings")},
                {QStringLiteral("Deductions"),
                 {{QStringLiteral("paye"), QStringLiteral("PAYE")},
                  {QStringLiteral("advance"), QStringLiteral("Salary Advance")},
                  {QStringLiteral("loan"), QStringLiteral("Loan")}},
                 QStringLiteral("total_deductions"),
                 QStringLiteral("Total Deductions")}};
    // Names the final sum, which the form shows under all groups and files among its totals beside
    // the group totals.
    k.payableKey = QStringLiteral("net_pay");
    k.payableLabel = QStringLiteral("Net Pay");
    k.listAmounts = {{QStringLiteral("net_pay"), QStringLiteral("Net Pay")}};
    return k;
}

// Built without staffClass(), since the record keys, the groups and the payable amount all differ
// from the staff layout.
PayslipKind makeDriver() {
    PayslipKind k;
    k.name = QStringLiteral("driver");
    k.layout = PayslipKind::Layout::Driver;
    k.servicePath = QStringLiteral("/payroll/driver-payslips");
    k.resource = QStringLiteral("payroll-driver-payslips");
    k.personKey = QStringLiteral("driver_id");
    k.personObject = QStringLiteral("driver");
    k.heading = QStringLiteral("Driver Payslips");
    k.subline = QStringLiteral("Auto-calculated tripage and breakages with manual overrides");
    k.personLabel = QStringLiteral("Driver");
    k.personPlaceholder = QStringLiteral("Select driver...");
    k.personColumn = QStringLiteral("Driver");
    // One role is asked for, so excludedRoles can stay empty and the entries need no role after
    // the name.
    k.staffRole = QStringLiteral("driver");
    k.createTitle = QStringLiteral("Create Driver Payslip");
    k.editTitle = QStringLiteral("Edit Driver Payslip");
    k.formLine = QStringLiteral("Auto-populated from trip data. All fields are overridable.");
    k.saveSuccess = QStringLiteral("Driver payslip saved");
    k.saveFallback = QStringLiteral("Failed to save");
    k.numberPrefix = QStringLiteral("PS-DRV-");
    k.boxText = QStringLiteral("PAY SLIP");
    k.printWidth = 500;
    // The form looks for the key "tripage" to place its marker label; under another key the field
    // would still appear, but without the marker. Breakages form a group with a total of their
    // own, while the part deducted is typed as an item of the deductions.
    k.groups = {{QStringLiteral("Earnings"),
                 {{QStringLiteral("basic_salary"), QStringLiteral("Basic Salary")},
                  {QStringLiteral("tripage"), QStringLiteral("Tripage")}},
                 QStringLiteral("gross_pay"),
                 QStringLiteral("Gross Pay")},
                {QStringLiteral("Breakages"),
                 {{QStringLiteral("breakages_bf"), QStringLiteral("Breakages B/F")},
                  {QStringLiteral("current_breakages"), QStringLiteral("Current Breakages")}},
                 QStringLiteral("total_breakages"),
                 QStringLiteral("Total Breakages")},
                {QStringLiteral("Deductions"),
                 {{QStringLiteral("tax"), QStringLiteral("Tax")},
                  {QStringLiteral("salary_advance"), QStringLiteral("Salary Advance")},
                  {QStringLiteral("breakages_deducted"), QStringLiteral("Breakages Deducted")},
                  {QStringLiteral("other_deductions"), QStringLiteral("Other Deductions")}},
                 QStringLiteral("total_deductions"),
                 QStringLiteral("Total Deductions")}};
    k.payableKey = QStringLiteral("salary_payable");
    k.payableLabel = QStringLiteral("Salary Payable");
    // Two amount columns instead of the one that the staff layout has, so the driver list is one
    // column wider.
    k.listAmounts = {{QStringLiteral("gross_pay"), QStringLiteral("Gross Pay")},
                     {QStringLiteral("salary_payable"), QStringLiteral("Salary Payable")}};
    return k;
}

PayslipKind makeStaff() {
    PayslipKind k = staffClass(QStringLiteral("staff"), QStringLiteral("/payroll/staff-payslips"));
    k.heading = QStringLiteral("Staff Payslips");
    k.subline = QStringLiteral("Generate and manage payslips for general staff");
    // staffRole stays empty, so everyone is asked for and drivers are dropped when the form fills
    // its list. T-Mates remain on offer here.
    k.excludedRoles = {QStringLiteral("driver")};
    k.createTitle = QStringLiteral("Create Staff Payslip");
    k.editTitle = QStringLiteral("Edit Staff Payslip");
    k.numberPrefix = QStringLiteral("PS-STAFF-");
    return k;
}

// Keeps the staff amounts and totals but replaces the texts that name the person, and narrows the
// people by role in the request instead of by exclusion.
PayslipKind makeTmate() {
    PayslipKind k = staffClass(QStringLiteral("tmate"), QStringLiteral("/payroll/tmate-payslips"));
    k.heading = QStringLiteral("T-Mate Payslips");
    k.subline = QStringLiteral("Generate and manage payslips for T-Mates");
    k.personLabel = QStringLiteral("T-Mate");
    k.personPlaceholder = QStringLiteral("Select T-Mate...");
    k.personColumn = QStringLiteral("T-Mate");
    k.staffRole = QStringLiteral("tmate");
    // Everyone offered has the same role, so repeating it after each name would tell the user
    // nothing.
    k.roleInEntry = false;
    k.createTitle = QStringLiteral("Create T-Mate Payslip");
    k.editTitle = QStringLiteral("Edit T-Mate Payslip");
    k.numberPrefix = QStringLiteral("PS-TMATE-");
    k.boxText = QStringLiteral("T-MATE PAY SLIP");
    // Fixed for print, so it does not depend on the role in the person's record.
    k.designation = QStringLiteral("T-Mate");
    return k;
}

PayslipKind makeOthers() {
    PayslipKind k =
        staffClass(QStringLiteral("others"), QStringLiteral("/payroll/others-payslips"));
    k.heading = QStringLiteral("Others Payslips");
    k.subline = QStringLiteral("Generate and manage payslips for other staff");
    // Excludes one role more than the staff class: a record with the role "tmate" is offered there
    // but not here.
    k.excludedRoles = {QStringLiteral("driver"), QStringLiteral("tmate")};
    k.createTitle = QStringLiteral("Create Others Payslip");
    k.editTitle = QStringLiteral("Edit Others Payslip");
    k.numberPrefix = QStringLiteral("PS-OTHER-");
    return k;
}

}  // namespace

// Flattens the groups into one list, first group first. The driver class gives 2 + 2 + 4 = 8 keys
// from "basic_salary" to "other_deductions", the staff layout 3 + 3 = 6. Totals and the payable
// amount are left out, as they are not typed.
QStringList PayslipKind::amountKeys() const {
    QStringList keys;
    for (const PayslipGroup& group : groups) {
        for (const PayslipAmount& amount : group.amounts)
            keys.append(amount.key);
    }
    return keys;
}

// A function-local static is built at the first call, even with several threads, and lives until
// the program ends. The form, the screen and the list's lambdas keep references to it, so
// returning a copy would leave them dangling.
const PayslipKind& PayslipKind::driver() {
    static const PayslipKind kind = makeDriver();
    return kind;
}
const PayslipKind& PayslipKind::staff() {
    static const PayslipKind kind = makeStaff();
    return kind;
}
const PayslipKind& PayslipKind::tmate() {
    static const PayslipKind kind = makeTmate();
    return kind;
}
const PayslipKind& PayslipKind::others() {
    static const PayslipKind kind = makeOthers();
    return kind;
}

}  // namespace brenmoor::screens
