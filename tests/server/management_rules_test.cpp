// The arithmetic of the weekly management reports and the vouchers they post: the worked
// examples of the P&L (net 145,000; JV-0012 of 180,000), the retirement (JV-0011 of 330,000),
// the budget, the diesel split and the monthly Thursday rule.
#include <gtest/gtest.h>

#include "server/domain/books/posting_plan.h"
#include "server/domain/reports/budget_rules.h"
#include "server/domain/reports/pnl_rules.h"
#include "server/domain/reports/retirement_rules.h"

namespace fleet::test::management_rules {
namespace {

using brenmoor::common::Decimal;
using brenmoor::common::IsoWeek;
using brenmoor::common::Money;
namespace rules = fleet::domain::reports;
namespace books = fleet::domain::books;

// Takes whole naira; amounts with kobo in this file go through Money::from_kobo instead.
Money naira(std::int64_t n) {
    return Money::from_naira(n);
}

// Expects a well-formed decimal literal, because the parse result is dereferenced directly.
Decimal dec(const char* text) {
    return *Decimal::parse(text);
}

// "5202 Dr 100000.00" per planned line, keys standing for their ledgers.
std::vector<std::string> linesOf(const books::PostingPlan& plan) {
    std::vector<std::string> out;
    for (const auto& l : plan.lines()) {
        // A line counts as a debit when its debit is non-zero, otherwise its credit is printed. A
        // line with neither would therefore show as "Cr" with a zero amount.
        const bool debit = !l.debit.is_zero();
        out.push_back(l.key + (debit ? " Dr " : " Cr ") + (debit ? l.debit : l.credit).to_string() +
                      (l.narration.empty() ? "" : " " + l.narration));
    }
    return out;
}

// The input week behind the 145,000 net. The four lines add up to 185,000 and the repair brings
// expenses to 215,000. MD/ED salary (25,000) and lease (15,000) stay outside that total and are
// taken off separately: 400,000 - 215,000 - 25,000 - 15,000 = 145,000.
rules::PnlFigures weekElevenPnl() {
    rules::PnlFigures f;
    f.loadingIncome = naira(400000);
    f.breweryFuel = naira(100000);
    f.yardDiesel = naira(50000);
    f.tripage = naira(20000);
    // The diesel line repeats breweryFuel plus yardDiesel (100,000 + 50,000), and the tripage and
    // breakages lines repeat their own fields. Keep them in step when changing a figure.
    f.lines = {{"diesel", "Diesel", naira(150000)},
               {"tripage", "Tripage", naira(20000)},
               {"ticket", "Ticket", naira(5000)},
               {"breakages", "Breakages", naira(10000)}};
    f.repairs = {{"Brake overhaul", naira(30000), "maintenance.repairs"}};
    f.breakages = naira(10000);
    f.mdEdSalary = naira(25000);
    f.leaseRental = naira(15000);
    return f;
}

TEST(PnlRules, WeekElevenStatementAndItsVoucher) {
    const rules::PnlFigures f = weekElevenPnl();
    const rules::PnlTotals t = rules::pnlTotals(f);
    EXPECT_EQ(t.totalDiesel, naira(150000));
    // Only the ticket line is left once diesel, tripage and breakages are recognised by their
    // keys.
    EXPECT_EQ(t.otherExpenses, naira(5000));  // the fixed lines never count twice
    EXPECT_EQ(t.totalRepairs, naira(30000));
    EXPECT_EQ(t.totalExpenses, naira(215000));
    EXPECT_EQ(t.netProfitLoss, naira(145000));

    // The amounts are positional: brewery fuel, repairs, breakages, salary, lease. Repairs start
    // empty because each one must carry its own mapping key into the plan, which the loop below
    // copies over.
    books::PnlAmounts amounts{f.breweryFuel, {}, f.breakages, f.mdEdSalary, f.leaseRental};
    for (const auto& r : f.repairs) {
        amounts.repairs.push_back({r.label, r.mappingKey, r.amount});
    }
    // JV-0012: only what the P&L owns; the yard diesel, tripage and ticket are posted elsewhere.
    EXPECT_EQ(linesOf(books::pnlPlan(amounts, "Auto: P&L Wk11 2026 \u2014 F&V")),
              (std::vector<std::string>{
                  "pnl.brewery_fuel Dr 100000.00", "system.accounts_receivable Cr 100000.00",
                  "maintenance.repairs Dr 30000.00 Brake overhaul",
                  "system.accounts_payable Cr 30000.00", "breakage.charges Dr 10000.00",
                  "system.breakage_payable Cr 10000.00", "pnl.md_ed_salary Dr 25000.00",
                  "pnl.lease_rental Dr 15000.00", "system.accrued_expenses Cr 40000.00"}));
    // The correction of JV-0017/JV-0018: lease 18,000 makes 183,000 a side.
    amounts.leaseRental = naira(18000);
    Money debit;
    // Only the debit side is summed: 100,000 + 30,000 + 10,000 + 25,000 + 18,000 = 183,000.
    for (const auto& l : books::pnlPlan(amounts, "x").lines()) {
        debit += l.debit;
    }
    EXPECT_EQ(debit, naira(183000));
    // Nothing to post: finalized without a voucher.
    EXPECT_TRUE(books::pnlPlan({}, "x").empty());
}

// The net may go below zero: 1,000.00 of income less 2,234.50 of salary gives -1,234.50. A
// negative amount in the voucher swaps sides instead of being posted with a minus sign, so a -500
// repair credits the expense and debits the payable by 500.00.
TEST(PnlRules, NegativeNetAndNegativeAmountsStayBalanced) {
    rules::PnlFigures f;
    f.loadingIncome = Money::from_kobo(100000);
    f.mdEdSalary = Money::from_kobo(223450);
    EXPECT_EQ(rules::pnlTotals(f).netProfitLoss, Money::from_kobo(-123450));  // -₦1,234.50
    books::PnlAmounts amounts;
    amounts.repairs = {{"Refund", "maintenance.repairs", naira(-500)}};
    EXPECT_EQ(linesOf(books::pnlPlan(amounts, "x")),
              (std::vector<std::string>{"maintenance.repairs Cr 500.00 Refund",
                                        "system.accounts_payable Dr 500.00"}));
}

// One split to check: the sections going in, then the brewery, yard and Sino amounts expected out.
// Each section lists its diesel value, the Sino litres, the price per litre and the fuel source
// that keeps the remainder.
struct DieselCase {
    const char* name;
    std::vector<rules::SectionDiesel> sections;
    Money brewery, yard, sino;
};

class DieselSplit : public ::testing::TestWithParam<DieselCase> {};

// Besides the three expected parts, the test checks that they add up to the sections' diesel
// values, so rounding the Sino share can neither lose nor create a kobo.
TEST_P(DieselSplit, AddsUpToTheSectionsDieselValue) {
    const DieselCase& c = GetParam();
    const rules::PnlDiesel d = rules::splitDiesel(c.sections);
    EXPECT_EQ(d.breweryFuel, c.brewery);
    EXPECT_EQ(d.yardDiesel, c.yard);
    EXPECT_EQ(d.newSinoFuel, c.sino);
    Money total;
    for (const auto& s : c.sections) {
        total += s.dieselValue;
    }
    EXPECT_EQ(d.breweryFuel + d.yardDiesel + d.newSinoFuel, total);
}

// The Sino share is litres times price, and the section's own source gets what is left. In the
// second case 50 x 1,100 = 55,000 goes to Sino and 352,000 - 55,000 = 297,000 stays with the
// brewery. In the third the yard keeps 100,000.00 - 36,677.40 = 63,322.60. Because the remainder
// is subtracted and not rounded by itself, the parts still match the total.
INSTANTIATE_TEST_SUITE_P(
    Cases, DieselSplit,
    ::testing::Values(
        DieselCase{"brewery_only",
                   {{naira(297000), dec("0"), dec("1100"), rules::FuelSource::Brewery}},
                   naira(297000),
                   {},
                   {}},
        DieselCase{"sino_share_of_a_brewery_section",
                   {{naira(352000), dec("50"), dec("1100"), rules::FuelSource::Brewery}},
                   naira(297000),
                   {},
                   naira(55000)},
        // 33.333 L at 1,100.333 = 36,677.40 (to the kobo); the rest stays with the yard.
        DieselCase{"rounded_sino_share_and_a_yard_section",
                   {{naira(100000), dec("33.333"), dec("1100.333"), rules::FuelSource::Yard},
                    {naira(20000), dec("0"), dec("1000"), rules::FuelSource::Brewery}},
                   naira(20000),
                   Money::from_kobo(10000000 - 3667740),
                   Money::from_kobo(3667740)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PnlRules, MonthlyViewTakesTheWeeksWhoseThursdayIsInTheMonth) {
    struct Case {
        IsoWeek week;
        int year, month;
        bool in;
    };
    // The weeks that straddle two months are asked about from both sides, so a week claimed twice
    // or by neither month fails. The last pair does the same across the turn of the year, where
    // ISO week 1 of 2026 starts in December 2025.
    const Case cases[] = {
        {{2026, 9}, 2026, 3, false},   // 23 Feb – 1 Mar: Thursday 26 Feb
        {{2026, 9}, 2026, 2, true},    //
        {{2026, 10}, 2026, 3, true},   // Thursday 5 March
        {{2026, 14}, 2026, 3, false},  // 30 Mar – 5 Apr: Thursday 2 April
        {{2026, 14}, 2026, 4, true},   //
        {{2026, 1}, 2026, 1, true},    // 29 Dec 2025 – 4 Jan 2026: Thursday 1 January
        {{2026, 1}, 2025, 12, false},  //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rules::weekInMonth(c.week, c.year, c.month), c.in)
            << "week " << c.week.week << " of " << c.week.year << " in " << c.month << "/"
            << c.year;
    }
}

TEST(RetirementRules, WeekElevenTotalsAndItsVoucher) {
    rules::RetirementFigures f;
    f.fundRelease = naira(500000);
    f.balBf = naira(20000);
    // The third value of a cost is its KT amount and the fourth its F&V amount; each of these two
    // costs fills just one of them.
    f.costs = {{rules::CostKind::Major, "Gearbox repair", naira(120000), {}},
               {rules::CostKind::Minor, "Brake pads", {}, naira(30000)}};
    // Every standard category gets a row with zero amounts first, so the totals run over a
    // complete sheet.
    for (const auto& c : rules::retirementCategories()) {
        f.standard.push_back({c.key, {}, {}});
    }
    // Replaces the whole row at index 7, key included, which makes fuel the only standard cost
    // with money in it. KT is then 120,000 + 100,000 = 220,000 and F&V is 30,000 + 80,000 =
    // 110,000.
    f.standard[7] = {"fuel", naira(100000), naira(80000)};
    const rules::RetirementTotals t = rules::retirementTotals(f);
    EXPECT_EQ(t.totalKt, naira(220000));
    EXPECT_EQ(t.totalFnv, naira(110000));
    EXPECT_EQ(t.grandTotal, naira(330000));
    // Release plus balance brought forward less all spending: 500,000 + 20,000 - 330,000 =
    // 190,000.
    EXPECT_EQ(t.closingBalance, naira(190000));

    ASSERT_EQ(rules::retirementCategories().size(), 11U);
    EXPECT_STREQ(rules::findRetirementCategory("fuel")->mappingKey, "retirement.diesel");
    // Each non-zero amount becomes its own debit, even when two share a ledger as the fuel lines
    // do, and a single cash credit covers their sum. The ticket has no amount and so leaves no
    // line.
    EXPECT_EQ(linesOf(books::retirementPlan(
                  {{"retirement.major_costs", "Gearbox repair \u2014 KT", naira(120000)},
                   {"retirement.minor_costs", "Brake pads \u2014 F&V", naira(30000)},
                   {"retirement.diesel", "Fuel \u2014 KT", naira(100000)},
                   {"retirement.diesel", "Fuel \u2014 F&V", naira(80000)},
                   {"retirement.ticket", "Ticket \u2014 KT", {}}},
                  "Auto: retirement Wk11 2026")),
              (std::vector<std::string>{
                  "retirement.major_costs Dr 120000.00 Gearbox repair \u2014 KT",
                  "retirement.minor_costs Dr 30000.00 Brake pads \u2014 F&V",
                  "retirement.diesel Dr 100000.00 Fuel \u2014 KT",
                  "retirement.diesel Dr 80000.00 Fuel \u2014 F&V", "system.cash Cr 330000.00"}));

    // The result is empty when a cost sits on one fleet and holds a value when both amounts are
    // filled.
    EXPECT_FALSE(rules::costOnBothFleets(f.costs[0]));
    EXPECT_TRUE(
        rules::costOnBothFleets({rules::CostKind::Minor, "Tyre", naira(1), naira(1)}).has_value());
}

TEST(BudgetRules, TotalsAndVariance) {
    rules::BudgetFigures f;
    const std::int64_t expected[] = {200000, 150000, 50000, 30000, 20000,
                                     10000,  40000,  35000, 5000};
    // Actual starts equal to expected in all nine pairs, so the variance comes only from what is
    // changed afterwards.
    for (const std::int64_t e : expected) {
        f.pairs.push_back({naira(e), naira(e)});
    }
    f.pairs[0].actual = naira(220000);  // 20,000 over on F&V repairs
    rules::BudgetTotals t = rules::budgetTotals(f);
    // The first five pairs make up operations: 200,000 + 150,000 + 50,000 + 30,000 + 20,000 =
    // 450,000. The other four add 90,000 to reach the 540,000 total.
    EXPECT_EQ(t.operationsSubtotal.expected, naira(450000));
    EXPECT_EQ(t.totalBudget.expected, naira(540000));
    EXPECT_EQ(t.grandTotal.actual, naira(560000));
    // Variance is actual less expected, so overspending is positive: 560,000 - 540,000 = 20,000.
    EXPECT_EQ(t.variance, naira(20000));  // over budget
    f.extraItems = {{"Generator", {naira(10000), naira(4000)}}};
    t = rules::budgetTotals(f);
    EXPECT_EQ(t.extraTotal.expected, naira(10000));
    EXPECT_EQ(t.grandTotal.expected, naira(550000));
    // The extra item was 6,000 under its budget, which offsets part of the overrun: 564,000 -
    // 550,000 = 14,000.
    EXPECT_EQ(t.variance, naira(14000));
}

}  // namespace
}  // namespace fleet::test::management_rules
