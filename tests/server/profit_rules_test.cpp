// Trip profit: freight less diesel, feeding and breakages, with the diesel of a section shared
// among its trips so that the trips add up to the section's figure to the kobo.
#include <gtest/gtest.h>

#include <random>

#include "server/domain/reports/profit_rules.h"
#include "tests/server/support/literals.h"

namespace fleet::domain::reports {
namespace {

using brenmoor::common::Decimal;
using brenmoor::common::Money;

using test::dec;
using test::naira;

struct Expected {
    const char* profit;
    const char* margin;  // nullptr: no margin
    const char* diesel;
};

struct ProfitCase {
    const char* name;
    std::vector<ProfitLine> lines;
    std::vector<Expected> expected;
};

ProfitLine trip(std::optional<const char*> freight, const char* litres, const char* price,
                const char* breakages = "0") {
    return {freight ? std::optional<Money>(naira(*freight)) : std::nullopt,
            dec(litres),
            dec(price),
            naira("2000"),
            naira("1000"),
            naira(breakages)};
}

class ProfitRulesTest : public ::testing::TestWithParam<ProfitCase> {};

TEST_P(ProfitRulesTest, TripsOfASectionEarnTheirProfit) {
    const ProfitCase& c = GetParam();
    std::vector<FuelDraw> draws;
    for (const auto& line : c.lines) {
        draws.push_back({line.litres, line.pricePerLitre});
    }
    const auto profits = sectionProfits(c.lines, weightedFuelPrice(draws, dec("1000")));
    ASSERT_EQ(profits.size(), c.expected.size());
    for (std::size_t i = 0; i < profits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(profits[i].profit, naira(c.expected[i].profit));
        EXPECT_EQ(profits[i].dieselValue, naira(c.expected[i].diesel));
        if (c.expected[i].margin == nullptr) {
            EXPECT_FALSE(profits[i].marginPct.has_value());
        } else {
            ASSERT_TRUE(profits[i].marginPct.has_value());
            EXPECT_EQ(profits[i].marginPct->to_string(2), c.expected[i].margin);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfitRulesTest,
    ::testing::Values(
        // A manual-freight trip not priced yet still costs its diesel and feeding.
        ProfitCase{
            "MissingFreight", {trip(std::nullopt, "50", "1000")}, {{"-53000", nullptr, "50000"}}},
        ProfitCase{"ZeroFreight", {trip("0", "50", "1000")}, {{"-53000", nullptr, "50000"}}},
        ProfitCase{"NoBreakages", {trip("100000", "40", "1000")}, {{"57000", "57.00", "40000"}}},
        ProfitCase{
            "Breakages", {trip("100000", "40", "1000", "7000")}, {{"50000", "50.00", "40000"}}},
        // The price moved on Thursday: each trip pays its own day's price, not the week's.
        ProfitCase{"PriceChangeMidWeek",
                   {trip("300000", "100", "1000"), trip("300000", "100", "1100")},
                   {{"197000", "65.67", "100000"}, {"187000", "62.33", "110000"}}},
        // The weighted price is rounded to 0.001 ₦; the section's diesel value is shared out,
        // the odd kobo to the largest fraction.
        ProfitCase{"RoundedWeightedPrice",
                   {trip("1000", "1", "1000.001"), trip("1000", "2", "1000.002")},
                   {{"-3000", "-300.00", "1000"}, {"-4000.01", "-400.00", "2000.01"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DieselSharesTest, SharesAddUpToTheSectionAndFollowEachTripsOwnPrice) {
    std::mt19937_64 random(36);
    for (int round = 0; round < 500; ++round) {
        std::uniform_int_distribution<int> count(1, 12);
        std::uniform_int_distribution<std::int64_t> litres(0, 900'000);  // up to 900 L
        std::uniform_int_distribution<std::int64_t> price(800'000, 1'300'999);
        std::vector<FuelDraw> draws;
        const int trips = count(random);
        for (int i = 0; i < trips; ++i) {
            draws.push_back({Decimal::from_thousandths(litres(random)),
                             Decimal::from_thousandths(price(random))});
        }
        Decimal total;
        for (const auto& d : draws) {
            total += d.litres;
        }
        const Money section =
            brenmoor::common::money_product(total, weightedFuelPrice(draws, dec("1000")));
        const auto shares = dieselShares(draws, section);
        Money sum;
        for (std::size_t i = 0; i < shares.size(); ++i) {
            sum += shares[i];
            // Off by the kobo of rounding and the trip's part of the weighted price's rounding
            // (at most half a thousandth of a naira per litre).
            const Money own =
                brenmoor::common::money_product(draws[i].litres, draws[i].pricePerLitre);
            const std::int64_t slack = 2 + total.thousandths() / 20'000;
            EXPECT_LE(std::llabs(shares[i].kobo() - own.kobo()), slack);
        }
        EXPECT_EQ(sum, section);
    }
    EXPECT_EQ(dieselShares({}, naira("10")).size(), 0u);
    const auto unpriced =
        dieselShares({{dec("0"), dec("1000")}, {dec("0"), dec("900")}}, naira("0.01"));
    EXPECT_EQ(unpriced[0] + unpriced[1], naira("0.01"));
}

}  // namespace
}  // namespace fleet::domain::reports
