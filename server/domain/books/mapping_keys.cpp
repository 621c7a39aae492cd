/*
 * Holds the fixed table of mapping keys, each row giving a label, an optional nature and a default
 * ledger code, and looks rows up in it. The table is built once and lives until the program ends.
 * findMappingKey scans it and returns a pointer into it, so that pointer stays valid after the
 * call. categoryOf does not touch the table and works on the text of the key alone.
 */
#include "server/domain/books/mapping_keys.h"

namespace fleet::domain::books {

// Each default code is also a code in standardLedgers(), and where a row sets a nature, that
// ledger's group has the same one. Keep both true when adding a row: "income.freight_kt" asks for
// Income and defaults to 4002, which sits in the Income group income.operating.
const std::vector<MappingKey>& mappingKeys() {
    // Sets no required nature. The system rows alone use it; invoice.accounts_payable shares
    // default ledger 2101 with system.accounts_payable but does require Liability.
    constexpr auto kAny = std::nullopt;
    constexpr auto kIncome = Nature::Income;
    constexpr auto kExpense = Nature::Expense;
    constexpr auto kLiability = Nature::Liability;
    // Built on the first call and shared by later ones, which is why callers can keep references
    // and pointers to its rows.
    static const std::vector<MappingKey> kKeys = {
        {"system.cash", "Cash at hand \u2014 operations fund (credited by retirement)", kAny,
         "1101"},
        {"system.accounts_receivable", "Accounts receivable \u2014 freight due from customers",
         kAny, "1201"},
        {"system.accounts_payable", "Accounts payable \u2014 repairs billed by workshops", kAny,
         "2101"},
        {"system.paye_payable", "PAYE tax withheld from pay", kAny, "2201"},
        {"system.net_salary_payable", "Net pay owed to workers", kAny, "2301"},
        {"system.breakage_payable", "Breakage and shortage charges owed to customers", kAny,
         "2401"},
        {"system.salary_advances", "Salary advances recovered from pay", kAny, "1301"},
        {"system.staff_loans", "Staff loan repayments deducted from pay", kAny, "1302"},
        {"system.other_deductions_payable", "Other deductions from drivers' pay", kAny, "2302"},
        {"system.accrued_expenses", "Accrued charges (MD/ED salary, lease rental)", kAny, "2501"},
        {"system.invoice_expense", "Expense of finalized invoices", kAny, "5709"},
        {"income.freight_fnv", "Freight income \u2014 F&V sections", kIncome, "4001"},
        {"income.freight_kt", "Freight income \u2014 KT sections", kIncome, "4002"},
        {"retirement.minor_repair", "Retirement \u2014 minor repair", kExpense, "5402"},
        {"retirement.tripage", "Retirement \u2014 tripage", kExpense, "5301"},
        {"retirement.ticket", "Retirement \u2014 ticket", kExpense, "5302"},
        {"retirement.rescue", "Retirement \u2014 rescue", kExpense, "5303"},
        {"retirement.transloading", "Retirement \u2014 transloading", kExpense, "5304"},
        {"retirement.general_expenses", "Retirement \u2014 general expenses", kExpense, "5701"},
        {"retirement.fine_and_charges", "Retirement \u2014 fine & charges", kExpense, "5305"},
        {"retirement.diesel", "Retirement \u2014 fuel", kExpense, "5201"},
        {"retirement.other_expenses", "Retirement \u2014 other expenses", kExpense, "5702"},
        {"retirement.loading_target", "Retirement \u2014 loading target", kExpense, "5306"},
        {"retirement.extra_budget", "Retirement \u2014 extra budget", kExpense, "5703"},
        {"retirement.major_costs", "Retirement \u2014 major costs", kExpense, "5704"},
        {"retirement.minor_costs", "Retirement \u2014 minor costs", kExpense, "5705"},
        {"pnl.brewery_fuel", "P&L \u2014 brewery fuel set off against freight", kExpense, "5202"},
        {"pnl.md_ed_salary", "P&L \u2014 MD/ED salary share", kExpense, "5801"},
        {"pnl.lease_rental", "P&L \u2014 lease rental", kExpense, "5802"},
        {"salary.driver_wages", "Driver payslips \u2014 gross pay", kExpense, "5101"},
        {"salary.staff_wages", "Staff payslips \u2014 total earnings", kExpense, "5102"},
        {"salary.tmate_wages", "T-Mate payslips \u2014 total earnings", kExpense, "5103"},
        {"salary.others_wages", "Others payslips \u2014 total earnings", kExpense, "5104"},
        {"invoice.accounts_payable", "Invoices \u2014 amount owed to the recipient", kLiability,
         "2101"},
        {"maintenance.repairs", "Repairs (P&L repair lines of every other category)", kExpense,
         "5401"},
        {"maintenance.tyres", "Tyres (P&L repair lines of category Tyres)", kExpense, "5403"},
        {"maintenance.servicing", "Servicing (P&L repair lines of category Servicing)", kExpense,
         "5404"},
        {"breakage.charges", "Breakage and shortage charges of the week", kExpense, "5601"},
        {"breakage.driver_recoveries", "Breakages deducted from drivers' pay", kExpense, "5602"},
    };
    return kKeys;
}

// Compares the whole key, case included, row by row. An unknown key gives null, so test the result
// before use, as mappingProblems does.
const MappingKey* findMappingKey(std::string_view key) {
    for (const MappingKey& k : mappingKeys()) {
        if (k.key == key) {
            return &k;
        }
    }
    return nullptr;
}

std::string_view categoryOf(std::string_view key) {
    // For "salary.driver_wages" the dot is at index 6, giving "salary". Without a dot, find
    // returns npos and substr yields the whole key. The view points into the caller's text and
    // must not outlive it.
    return key.substr(0, key.find('.'));
}

}  // namespace fleet::domain::books
