// Breakages, off-road time, service compliance, stores and payroll: the worked examples of the
// rules as tables on the domain code.
#include <gtest/gtest.h>

#include "server/domain/breakages/breakage_account.h"
#include "server/domain/breakages/breakage_value.h"
#include "server/domain/inventory/stock_valuation.h"
#include "server/domain/maintenance/off_road_time.h"
#include "server/domain/maintenance/service_compliance.h"
#include "server/domain/payroll/pay_period.h"
#include "server/domain/payroll/paye.h"
#include "tests/server/support/literals.h"

namespace fleet::domain {
namespace {

using brenmoor::common::Date;
using brenmoor::common::Decimal;
using brenmoor::common::Money;

using test::day;
using test::dec;
using test::naira;

// --- Breakage value ------------------------------------------------------------------------

const breakages::ProductPrices kStarLager{dec("12"), naira("9600"), naira("1500"), naira("60")};
// The last value decides how a row is treated. With no price for empties, as here, the missing
// units are worked out; with one, as for the lager above, missingUnits stays unset.
const breakages::ProductPrices kMaltaCan{dec("24"), naira("7200"), naira("0"), std::nullopt};

// A bottle costs 9,600 ÷ 12 = 800. Three cases are 36 bottles; less 20 loose ones and one case of
// 12, 4 remain, worth 3,200. Two crates at 1,500 add 3,000, ten empties at 60 add 600, and the
// driver's debt adds 500, which makes 7,300.
TEST(BreakageValue, BottleRowAddsContentCratesEmptiesAndDriverDebt) {
    const auto v = breakages::breakageValue(
        kStarLager, {dec("3"), dec("20"), dec("1"), dec("2"), dec("10"), naira("500")});
    EXPECT_EQ(v.returnValue, naira("3200"));
    EXPECT_EQ(v.cratesValue, naira("3000"));
    EXPECT_EQ(v.emptiesValue, naira("600"));
    EXPECT_EQ(v.driverDebtValue, naira("500"));
    EXPECT_EQ(v.total, naira("7300"));
    EXPECT_EQ(v.units, dec("4"));
    EXPECT_FALSE(v.missingUnits);
}

// A can costs 7,200 ÷ 24 = 300. Two cases are 48 cans, and 48 − 10 − 5 = 33 are missing. The
// charge covers 48 − 10 − 12 = 26 cans, the 12 being half a case, so 26 × 300 = 7,800.
TEST(BreakageValue, CanRowWorksOutTheMissingUnitsItself) {
    const auto v = breakages::breakageValue(
        kMaltaCan, {dec("2"), dec("10"), dec("0.5"), dec("5"), dec("999"), Money{}});
    EXPECT_EQ(v.missingUnits, dec("33"));
    EXPECT_EQ(v.returnValue, naira("7800"));
    EXPECT_EQ(v.cratesValue, Money{});
    EXPECT_EQ(v.emptiesValue, Money{});  // the sent empties figure is not the can's
    EXPECT_EQ(v.total, naira("7800"));
    EXPECT_EQ(v.units, dec("26"));
}

// One case of 12 against 14 returned leaves −2 bottles, and −2 × 800 = −1,600. The value keeps its
// sign so that it can lower a debt, while the unit count stops at zero.
TEST(BreakageValue, MoreReturnedThanRejectedIsACreditButNoNegativeUnits) {
    const auto v = breakages::breakageValue(
        kStarLager, {dec("1"), dec("14"), dec("0"), dec("0"), dec("0"), Money{}});
    EXPECT_EQ(v.returnValue, naira("-1600"));
    EXPECT_EQ(v.units, Decimal{});
}

TEST(BreakageValue, UnitPriceIsNotRoundedBeforeMultiplying) {
    // 1,000 a case of 24: 41.666… a unit; 7 units are 291.67, not 7 × 41.67 = 291.69.
    const breakages::ProductPrices odd{dec("24"), naira("1000"), naira("0"), std::nullopt};
    const auto v =
        breakages::breakageValue(odd, {dec("0"), dec("0"), dec("0"), dec("7"), dec("0"), Money{}});
    EXPECT_EQ(v.returnValue, naira("291.67"));
}

// A negative count throws instead of being turned into a credit. A row counts as empty only while
// the driver's debt is zero too: 0.01 is enough to make it a real row.
TEST(BreakageValue, RefusesNegativeCountsAndKnowsAnEmptyRow) {
    EXPECT_THROW(breakages::breakageValue(
                     kStarLager, {dec("-1"), dec("0"), dec("0"), dec("0"), dec("0"), Money{}}),
                 std::invalid_argument);
    // The extra parentheses keep the macro from splitting a braced list at its commas.
    EXPECT_TRUE((breakages::BreakageCounts{}.isEmpty()));
    EXPECT_FALSE((breakages::BreakageCounts{{}, {}, {}, {}, {}, naira("0.01")}.isEmpty()));
}

// --- A driver's breakage account -----------------------------------------------------------

TEST(BreakageAccount, MarchOfMusaBello) {
    // The dates sit on both sides of the month's edges: 27 February belongs to the balance brought
    // forward, while 31 March still counts as March.
    const std::vector<breakages::Charge> charges = {{day("2026-01-20"), naira("15000")},
                                                    {day("2026-02-27"), naira("10000")},
                                                    {day("2026-03-10"), naira("7300")},
                                                    {day("2026-03-31"), naira("7800")}};
    std::vector<breakages::Deduction> deductions = {{2026, 1, naira("10000")},
                                                    {2026, 2, naira("5000")}};
    // Brought forward is everything charged before March less everything deducted: 25,000 − 15,000
    // = 10,000. March itself adds 7,300 + 7,800 = 15,100.
    const auto march = breakages::positionFor(charges, deductions, 2026, 3);
    EXPECT_EQ(march.broughtForward, naira("10000"));
    EXPECT_EQ(march.current, naira("15100"));
    EXPECT_EQ(march.total(), naira("25100"));

    const Money proposal =
        breakages::proposedDeduction(march.total(), dec("33"), naira("186000"), naira("168100"));
    EXPECT_EQ(proposal, naira("25100"));

    // Once March's deduction is recorded, April starts from 40,100 charged less 40,100 deducted,
    // which is nothing.
    deductions.push_back({2026, 3, proposal});
    const auto april = breakages::positionFor(charges, deductions, 2026, 4);
    EXPECT_EQ(april.broughtForward, Money{});
}

// Amounts are kept as text and turned into money inside the test, so a failing case can be named
// by its label.
struct DeductionCase {
    const char* label;
    const char* debt;
    const char* gross;
    const char* payLeft;
    const char* expected;
};

class BreakageDeduction : public ::testing::TestWithParam<DeductionCase> {};

TEST_P(BreakageDeduction, IsTheDebtWithinTheCapAndThePayLeft) {
    const auto& c = GetParam();
    EXPECT_EQ(
        breakages::proposedDeduction(naira(c.debt), dec("33"), naira(c.gross), naira(c.payLeft)),
        naira(c.expected))
        << c.label;
}

// The result is the smallest of the debt, 33% of gross (0.33 × 186,000 = 61,380) and the pay left,
// and never less than zero. A credit or negative pay left therefore gives 0 and not a payment to
// the driver.
INSTANTIATE_TEST_SUITE_P(
    Caps, BreakageDeduction,
    ::testing::Values(DeductionCase{"whole debt", "25100", "186000", "168100", "25100"},
                      DeductionCase{"capped at 33% of gross", "90000", "186000", "168100", "61380"},
                      DeductionCase{"no more than the pay left", "90000", "186000", "20000",
                                    "20000"},
                      DeductionCase{"credit deducts nothing", "-500", "186000", "168100", "0"},
                      DeductionCase{"nothing left", "900", "186000", "-10", "0"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// --- Off-road time -------------------------------------------------------------------------

std::chrono::sys_seconds at(int dayOfMarch, int hour, int minute) {
    return std::chrono::sys_days{std::chrono::year{2026} / 3 / dayOfMarch} +
           std::chrono::hours{hour} + std::chrono::minutes{minute};
}

// Hours are whole numbers in hundredths: from 10 March 08:00 to 12 March 14:30 is 54.5 hours, or
// 5450. Once the record is closed, the later clock passed to downtimeHours no longer matters.
TEST(OffRoadTime, TurnAroundAndDowntimeOfAClosedRecord) {
    const maintenance::OffRoadSpell spell{at(10, 8, 0), at(12, 14, 30)};
    EXPECT_EQ(maintenance::turnAroundHours(spell), 5450);
    EXPECT_EQ(maintenance::downtimeHours(spell, at(20, 0, 0)), 5450);
}

// With no end there is no turnaround yet, so it is 0, while downtime runs up to the clock passed
// in: 60 hours are 6000. Days use hundredths too, so 6000 ÷ 24 = 250 means 2.5 days.
TEST(OffRoadTime, AnOpenRecordsDowntimeGrowsWithTheClock) {
    const maintenance::OffRoadSpell open{at(13, 9, 0), std::nullopt};
    EXPECT_EQ(maintenance::turnAroundHours(open), 0);
    EXPECT_EQ(maintenance::downtimeHours(open, at(14, 9, 0)), 2400);
    EXPECT_EQ(maintenance::downtimeHours(open, at(15, 21, 0)), 6000);
    EXPECT_EQ(maintenance::downtimeDays(6000), 250);
    EXPECT_EQ(maintenance::downtimeHours(open, at(13, 8, 0)), 0);  // a clock behind the log
}

// --- Service compliance ---------------------------------------------------------------------

struct ComplianceCase {
    const char* label;
    maintenance::ServicePosition position;
    maintenance::ComplianceStatus status;
    std::int64_t remaining;
    std::int64_t overdueKm;
};

class ServiceCompliance : public ::testing::TestWithParam<ComplianceCase> {};

// The warning band is 10% of the service interval, so its width differs by truck: 1,500 km for an
// interval of 15,000 and 1,000 km for one of 10,000.
TEST_P(ServiceCompliance, BandsTheRemainingKilometres) {
    const auto& c = GetParam();
    const auto result = maintenance::compliance(c.position, dec("10"));
    EXPECT_EQ(result.status, c.status) << c.label;
    EXPECT_EQ(result.remaining, c.remaining) << c.label;
    EXPECT_EQ(result.overdueKm, c.overdueKm) << c.label;
}

using maintenance::ComplianceStatus;
// Remaining is last service plus interval less the current reading: 82,400 + 15,000 − 95,800 =
// 1,600, just outside the band of 1,500. The edge itself already counts as due, and exactly 0 is
// still due; only a negative remainder is overdue. In the last case the typed 62,000 would leave
// 1,000 km and mean due, yet the result stays at 9,000.
INSTANTIATE_TEST_SUITE_P(
    Trucks, ServiceCompliance,
    ::testing::Values(
        ComplianceCase{"ABC-123", {15000, 82400, 95800, {}}, ComplianceStatus::Compliant, 1600, 0},
        ComplianceCase{
            "ABC-123 150 km on", {15000, 82400, 95950, {}}, ComplianceStatus::Due, 1450, 0},
        ComplianceCase{"band edge", {15000, 82400, 95900, {}}, ComplianceStatus::Due, 1500, 0},
        ComplianceCase{"exactly due", {10000, 60000, 70000, {}}, ComplianceStatus::Due, 0, 0},
        ComplianceCase{
            "XYZ-789", {10000, 60000, 71250, {}}, ComplianceStatus::Overdue, -1250, 1250},
        ComplianceCase{"a typed schedule never moves the status",
                       {10000, 60000, 61000, 62000},
                       ComplianceStatus::Compliant,
                       9000,
                       0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// With a schedule, the last service is taken to be one interval earlier: 70,000 − 10,000 = 60,000.
// For 4,000 that would be negative, so it stops at 0. Without a schedule the first reading, 1,000,
// is used.
TEST(ServiceCompliance, FirstServiceCountsFromTheScheduleOrTheFirstReading) {
    EXPECT_EQ(maintenance::assumedLastServiceOdometer(70000, 10000, 1000), 60000);
    EXPECT_EQ(maintenance::assumedLastServiceOdometer(4000, 10000, 1000), 0);
    EXPECT_EQ(maintenance::assumedLastServiceOdometer(std::nullopt, 10000, 1000), 1000);
    EXPECT_STREQ(maintenance::complianceStatusName(ComplianceStatus::Overdue), "OVERDUE");
}

// --- Stores ---------------------------------------------------------------------------------

TEST(StockValuation, BrakePadsAtWeightedAverageCost) {
    // The average weighs each cost by its quantity: (4 × 25,000 + 6 × 28,000) ÷ 10 = 26,800.
    inventory::StockLevel pads{dec("4"), naira("25000")};
    pads = inventory::receive(pads, dec("6"), naira("28000"));
    EXPECT_EQ(pads.quantity, dec("10"));
    EXPECT_EQ(pads.unitCost, naira("26800"));

    // Goods leave at the average cost, 3 × 26,800 = 80,400. Asking for more than the shelf holds
    // gives no result at all, not a partial issue, so the caller has to test it before use.
    const auto out = inventory::issue(pads, dec("3"));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->value, naira("80400"));
    EXPECT_EQ(out->after.quantity, dec("7"));
    EXPECT_FALSE(inventory::issue(out->after, dec("8")));
    EXPECT_EQ(inventory::onlyInStockMessage(out->after.quantity, "sets"), "Only 7 sets in stock");
}

TEST(StockValuation, ThousandthsAndEmptyShelves) {
    // Nothing on hand: the received cost stands alone.
    EXPECT_EQ(inventory::receive({Decimal{}, naira("99")}, dec("2"), naira("10")).unitCost,
              naira("10"));
    // 0.5 l at 100 and 0.25 l at 130: 83.333… ÷ 0.75 = 110.00.
    const auto oil = inventory::receive({dec("0.5"), naira("100")}, dec("0.25"), naira("130"));
    EXPECT_EQ(oil.unitCost, naira("110"));
    // Rounded once, half away from zero: (1 × 0.01 + 2 × 0.02) ÷ 3 = 0.01666… → 0.02.
    EXPECT_EQ(inventory::receive({dec("1"), naira("0.01")}, dec("2"), naira("0.02")).unitCost,
              naira("0.02"));
    // The last unit can go, not one more.
    EXPECT_TRUE(inventory::issue({dec("0.001"), naira("5")}, dec("0.001")));
    // Quantities count down to a thousandth, so an excess of 0.001 is enough for a refusal.
    EXPECT_FALSE(inventory::issue({dec("0.001"), naira("5")}, dec("0.002")));
    // A large store does not overflow the average.
    const auto bulk =
        inventory::receive({dec("9000000"), naira("90000000")}, dec("1000000"), naira("100000000"));
    // The total value is 8.1 × 10^14 + 1 × 10^14 naira over 10,000,000 units. Counted in
    // thousandths of a unit and hundredths of a naira it would be 9.1 × 10^19, more than a signed
    // 64-bit integer can hold.
    EXPECT_EQ(bulk.unitCost, naira("91000000"));
}

// --- Payroll --------------------------------------------------------------------------------

const char* kSeedBands = "800000:0,2200000:15,9000000:18,13000000:21,25000000:23,*:25";

struct PayeCase {
    const char* label;
    const char* monthlyTaxable;
    const char* relief;
    const char* expected;
};

class Paye : public ::testing::TestWithParam<PayeCase> {};

// The amounts in the table are band widths, not upper limits: the first 800,000 of a year is free,
// the next 2,200,000 is taxed at 15%, and the star takes the rest. For 186,000 a month the year is
// 2,232,000; 15% of the 1,432,000 above the free band is 214,800, or 17,900 a month.
TEST_P(Paye, AnnualisesTaxesByBandAndRoundsTheMonthOnce) {
    const auto& c = GetParam();
    const auto bands = payroll::parseTaxBands(kSeedBands);
    ASSERT_TRUE(bands);
    EXPECT_EQ(payroll::monthlyPaye(naira(c.monthlyTaxable), *bands, dec(c.relief)),
              naira(c.expected))
        << c.label;
}

// Relief comes off the year before the bands: 8% of 3,000,000 leaves 2,760,000, and 15% of
// 1,960,000 is 294,000, or 24,500 a month. The pro-rated case shows the single rounding at the
// end: 126,774.186 ÷ 12 = 10,564.5155, which becomes 10,564.52.
INSTANTIATE_TEST_SUITE_P(Seed, Paye,
                         ::testing::Values(PayeCase{"driver gross", "186000", "0", "17900"},
                                           PayeCase{"staff", "250000", "0", "27500"},
                                           PayeCase{"pro-rated", "137096.77", "0", "10564.52"},
                                           PayeCase{"minimum wage", "70000", "0", "500"},
                                           PayeCase{"below the free band", "60000", "0", "0"},
                                           PayeCase{"negative earnings pay nothing", "-1000", "0",
                                                    "0"},
                                           PayeCase{"relief of 8%", "250000", "8", "24500"},
                                           PayeCase{"every band", "5000000", "0", "1077500"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A star band alone is enough for a valid table. It has to be there, once and in last place, or
// income above the listed bands would have no rate.
TEST(Paye, BandTablesThatCannotBeRead) {
    EXPECT_TRUE(payroll::parseTaxBands("*:10"));
    // The other refusals cover a band of zero width, a rate outside 0 to 100, a width that is not
    // a number and a band with no rate.
    for (const char* bad : {"", "800000:0", "*:10,800000:0", "0:5,*:10", "800000:101,*:10",
                            "800000:-1,*:10", "abc:5,*:10", "800000,*:10", "*:10,*:10"}) {
        EXPECT_FALSE(payroll::parseTaxBands(bad)) << bad;
    }
}

TEST(PayPeriod, ProRatesByActiveDaysFromTheStatusHistory) {
    // The starting day itself is paid: 15 to 31 March is 17 days. The next check uses that count,
    // 250,000 × 17 ÷ 31 = 137,096.77.
    EXPECT_EQ(payroll::payableDays(2026, 3, day("2026-03-15"), {}), 17);
    EXPECT_EQ(payroll::proRatedBasic(naira("250000"), 17, 31), naira("137096.77"));
    EXPECT_EQ(payroll::payableDays(2026, 3, day("2025-01-01"), {}), 31);
    // Suspended from 11 Mar, back on 21 Mar: 10 + 11 days.
    EXPECT_EQ(
        payroll::payableDays(2026, 3, day("2025-01-01"),
                             {{day("2026-03-21"), "active"}, {day("2026-03-11"), "suspended"}}),
        21);
    // Suspended since February: no day of March is payable.
    EXPECT_EQ(payroll::payableDays(2026, 3, day("2025-01-01"), {{day("2026-02-02"), "suspended"}}),
              0);
    // Someone who starts after the month has ended gets 0 days, not a negative number.
    EXPECT_EQ(payroll::payableDays(2026, 3, day("2026-04-01"), {}), 0);
    // February of a leap year has to give 29 days.
    EXPECT_EQ(payroll::payableDays(2024, 2, day("2020-01-01"), {}), 29);
}

}  // namespace
}  // namespace fleet::domain
