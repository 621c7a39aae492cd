/*
 * Supplies the seed chart of accounts as two constant tables, groups and ledgers, and converts
 * natures to and from their text. The tables are joined by text keys: a ledger names its group
 * through groupKey, and a group names its parent through parentKey. A ledger row has no nature of
 * its own; it comes from the group it names. Both tables are built on first use and returned by
 * reference, so repeated calls cost nothing and the rows stay in place. Nothing here checks the
 * links between rows, so a mistyped key would surface only where the tables are used.
 */
#include "server/domain/books/standard_chart.h"

#include <array>

namespace fleet::domain::books {

namespace {

// The position of a name is the numeric value of its Nature, so the order must follow the enum:
// Income is 3 and element 3 is "income". Reordering one without the other would give natures the
// wrong text in both directions. When adding a nature, raise the size and add its name too; a slot
// left without a name would hold an empty view, which parseNature would then match for empty text.
constexpr std::array<std::string_view, 5> kNatureNames = {"asset", "liability", "equity", "income",
                                                          "expense"};

}  // namespace

std::string_view natureName(Nature nature) {
    // The bounds-checked at() makes a value outside the enum, such as one cast from a bad number,
    // throw std::out_of_range instead of reading past the array. The returned view refers to a
    // string literal and stays valid for the whole run.
    return kNatureNames.at(static_cast<std::size_t>(nature));
}

// Reverses natureName by searching the same array, so the two cannot disagree. The match is exact:
// "equity" is found at index 2 and becomes Nature::Equity, while "Equity" fails. On failure out
// keeps its previous value, so read it only after a true result.
bool parseNature(std::string_view text, Nature& out) {
    for (std::size_t i = 0; i < kNatureNames.size(); ++i) {
        if (kNatureNames[i] == text) {
            out = static_cast<Nature>(i);
            return true;
        }
    }
    return false;
}

// Rules to keep when adding a group: its key is the parent's key plus a dot and one more part, its
// nature equals the parent's, and it stands somewhere below the parent's row. The last number is
// its place among groups with the same parent, starting again at 1 under each:
// "expenses.operating" is 1 and "expenses.overheads" is 2 under "expenses", and
// "expenses.overheads.insurance" is 1 again. The five groups without a parent are numbered 1 to 5
// in the order of the Nature enum.
const std::vector<ChartGroup>& standardGroups() {
    using N = Nature;
    // A key is what child groups and ledgers refer to, so changing one means changing each row
    // that names it. The display name takes no part in these links and can change alone.
    static const std::vector<ChartGroup> kGroups = {
        {"assets", "Assets", N::Asset, "", 1},
        {"assets.current", "Current Assets", N::Asset, "assets", 1},
        {"assets.current.cash_bank", "Cash & Bank", N::Asset, "assets.current", 1},
        {"assets.current.receivables", "Receivables", N::Asset, "assets.current", 2},
        {"assets.current.staff", "Staff Advances & Loans", N::Asset, "assets.current", 3},
        {"assets.current.inventories", "Inventories", N::Asset, "assets.current", 4},
        {"assets.current.prepayments", "Prepayments", N::Asset, "assets.current", 5},
        {"assets.noncurrent", "Non-Current Assets", N::Asset, "assets", 2},
        {"assets.noncurrent.ppe", "Property, Plant & Equipment", N::Asset, "assets.noncurrent", 1},
        {"assets.noncurrent.depreciation", "Accumulated Depreciation", N::Asset,
         "assets.noncurrent", 2},
        {"liabilities", "Liabilities", N::Liability, "", 2},
        {"liabilities.current", "Current Liabilities", N::Liability, "liabilities", 1},
        {"liabilities.current.trade", "Trade Payables", N::Liability, "liabilities.current", 1},
        {"liabilities.current.taxes", "Taxes Payable", N::Liability, "liabilities.current", 2},
        {"liabilities.current.payroll", "Payroll Liabilities", N::Liability, "liabilities.current",
         3},
        {"liabilities.current.customers", "Customer Balances", N::Liability, "liabilities.current",
         4},
        {"liabilities.current.accruals", "Accruals", N::Liability, "liabilities.current", 5},
        {"liabilities.noncurrent", "Non-Current Liabilities", N::Liability, "liabilities", 2},
        {"liabilities.noncurrent.borrowings", "Borrowings", N::Liability, "liabilities.noncurrent",
         1},
        {"equity", "Equity", N::Equity, "", 3},
        {"equity.capital", "Capital & Reserves", N::Equity, "equity", 1},
        {"income", "Income", N::Income, "", 4},
        {"income.operating", "Operating Revenue", N::Income, "income", 1},
        {"income.other", "Other Income", N::Income, "income", 2},
        {"expenses", "Expenses", N::Expense, "", 5},
        {"expenses.operating", "Operating Costs", N::Expense, "expenses", 1},
        {"expenses.operating.staff", "Staff Costs", N::Expense, "expenses.operating", 1},
        {"expenses.operating.fuel", "Fuel", N::Expense, "expenses.operating", 2},
        {"expenses.operating.trip", "Trip Expenses", N::Expense, "expenses.operating", 3},
        {"expenses.operating.repairs", "Repairs & Maintenance", N::Expense, "expenses.operating",
         4},
        {"expenses.operating.breakages", "Breakages", N::Expense, "expenses.operating", 5},
        {"expenses.overheads", "Overheads", N::Expense, "expenses", 2},
        {"expenses.overheads.insurance", "Insurance & Licences", N::Expense, "expenses.overheads",
         1},
        {"expenses.overheads.admin", "Administrative Expenses", N::Expense, "expenses.overheads",
         2},
        {"expenses.overheads.directors", "Directors & Leases", N::Expense, "expenses.overheads", 3},
        {"expenses.overheads.depreciation", "Depreciation", N::Expense, "expenses.overheads", 4},
    };
    return kGroups;
}

// Codes are unique and ascending, and the first digit follows the nature: 1 asset, 2 liability, 3
// equity, 4 income, 5 expense. Each ledger sits in a group that has no sub-groups. To find a
// nature, follow the group: 5201 names "expenses.operating.fuel", whose row says Expense. Code
// order is not group order, since 5501 under overheads comes before 5601 under operating costs.
const std::vector<ChartLedger>& standardLedgers() {
    // Codes are also written out elsewhere: mappingKeys() uses them as defaults and
    // kOpeningBalanceDifferenceCode holds 3901. Removing or renumbering a row here means updating
    // those as well, or they would name a ledger that the seed does not contain.
    static const std::vector<ChartLedger> kLedgers = {
        {"1101", "Cash at Hand", "assets.current.cash_bank"},
        {"1102", "Cash at Bank", "assets.current.cash_bank"},
        {"1201", "Accounts Receivable", "assets.current.receivables"},
        {"1301", "Staff Salary Advances", "assets.current.staff"},
        {"1302", "Staff Loans", "assets.current.staff"},
        {"1401", "Diesel Stock \u2014 Yard Tank", "assets.current.inventories"},
        {"1402", "Spare Parts & Tyres Stock", "assets.current.inventories"},
        {"1501", "Prepaid Expenses", "assets.current.prepayments"},
        {"1601", "Trucks & Trailers", "assets.noncurrent.ppe"},
        {"1602", "Workshop Tools & Equipment", "assets.noncurrent.ppe"},
        {"1603", "Office Furniture & Equipment", "assets.noncurrent.ppe"},
        {"1701", "Acc. Depreciation \u2014 Trucks & Trailers", "assets.noncurrent.depreciation"},
        {"1702", "Acc. Depreciation \u2014 Other Assets", "assets.noncurrent.depreciation"},
        {"2101", "Accounts Payable", "liabilities.current.trade"},
        {"2201", "PAYE Tax Payable", "liabilities.current.taxes"},
        {"2202", "VAT Payable", "liabilities.current.taxes"},
        {"2301", "Net Salary Payable", "liabilities.current.payroll"},
        {"2302", "Other Payroll Deductions Payable", "liabilities.current.payroll"},
        {"2401", "Breakages Payable", "liabilities.current.customers"},
        {"2501", "Accrued Expenses", "liabilities.current.accruals"},
        {"2601", "Bank Loans", "liabilities.noncurrent.borrowings"},
        {"2602", "Truck Lease & Hire Purchase", "liabilities.noncurrent.borrowings"},
        {"3001", "Share Capital", "equity.capital"},
        {"3101", "Retained Earnings", "equity.capital"},
        {"3901", "Opening Balance Difference", "equity.capital"},
        {"4001", "Freight Income", "income.operating"},
        {"4002", "Freight Income \u2014 KT", "income.operating"},
        {"4101", "Other Income", "income.other"},
        {"5101", "Driver Wages", "expenses.operating.staff"},
        {"5102", "Staff Salaries & Wages", "expenses.operating.staff"},
        {"5103", "T-Mate Wages", "expenses.operating.staff"},
        {"5104", "Other Staff Wages", "expenses.operating.staff"},
        {"5201", "Diesel & Fuel Expense", "expenses.operating.fuel"},
        {"5202", "Brewery Fuel (Set-off)", "expenses.operating.fuel"},
        {"5301", "Tripage & Feeding Allowances", "expenses.operating.trip"},
        {"5302", "Tickets, Tolls & Levies", "expenses.operating.trip"},
        {"5303", "Rescue & Towing", "expenses.operating.trip"},
        {"5304", "Transloading", "expenses.operating.trip"},
        {"5305", "Fines & Charges", "expenses.operating.trip"},
        {"5306", "Loading Target Incentives", "expenses.operating.trip"},
        {"5401", "Vehicle Maintenance & Repairs", "expenses.operating.repairs"},
        {"5402", "Minor Repairs", "expenses.operating.repairs"},
        {"5403", "Tyres & Tubes", "expenses.operating.repairs"},
        {"5404", "Servicing \u2014 Oil & Filters", "expenses.operating.repairs"},
        {"5501", "Vehicle Insurance", "expenses.overheads.insurance"},
        {"5502", "Vehicle Licences & Permits", "expenses.overheads.insurance"},
        {"5601", "Breakages & Shortages", "expenses.operating.breakages"},
        {"5602", "Breakage Recoveries from Drivers", "expenses.operating.breakages"},
        {"5701", "General Expenses", "expenses.overheads.admin"},
        {"5702", "Other Operating Expenses", "expenses.overheads.admin"},
        {"5703", "Extra Budget Expenses", "expenses.overheads.admin"},
        {"5704", "Major Operating Costs", "expenses.overheads.admin"},
        {"5705", "Minor Operating Costs", "expenses.overheads.admin"},
        {"5706", "Office Rent", "expenses.overheads.admin"},
        {"5707", "Utilities & Telephone", "expenses.overheads.admin"},
        {"5708", "Bank Charges", "expenses.overheads.admin"},
        {"5709", "Invoice Expenses", "expenses.overheads.admin"},
        {"5801", "MD/ED Salary Share", "expenses.overheads.directors"},
        {"5802", "Lease Rental", "expenses.overheads.directors"},
        {"5901", "Depreciation \u2014 Trucks & Trailers", "expenses.overheads.depreciation"},
        {"5902", "Depreciation \u2014 Other Assets", "expenses.overheads.depreciation"},
    };
    return kLedgers;
}

}  // namespace fleet::domain::books
