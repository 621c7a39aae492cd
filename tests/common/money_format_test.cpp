/*
 * Checks how amounts are written as text: grouped with commas, with or without the naira sign,
 * from whole kobo and from decimals. The table holds one amount against three forms at once, which
 * shows where they differ: in trailing zeros and in the place of the minus sign. Bare numbers take
 * a lowest and a highest count of decimals instead.
 */
#include "common/money_format.h"

#include <gtest/gtest.h>

#include <ostream>

namespace brenmoor::common {
namespace {

// A macro, so that it joins the literals beside it. Keeping it a literal of its own also ends the
// last hex escape, which would otherwise take in a following digit, as in NAIRA "0".
#define NAIRA "\xE2\x82\xA6"

struct MoneyFormCase {
    std::int64_t kobo;
    const char* grouped;
    const char* two_decimals;
    const char* currency;
};

void PrintTo(const MoneyFormCase& c, std::ostream* os) {
    *os << c.kobo << " kobo";
}

class MoneyFormTest : public ::testing::TestWithParam<MoneyFormCase> {};

TEST_P(MoneyFormTest, WritesAllThreeForms) {
    const auto& c = GetParam();
    const Money money = Money::from_kobo(c.kobo);
    EXPECT_EQ(format_naira_grouped(money), c.grouped);
    EXPECT_EQ(format_naira_two_decimals(money), c.two_decimals);
    EXPECT_EQ(format_naira_currency(money), c.currency);
}

// 123450 kobo is 1234.5 naira: the grouped form drops the trailing zero, the others pad to two
// places. For negative amounts only the currency form puts the minus before the naira sign.
INSTANTIATE_TEST_SUITE_P(
    Amounts, MoneyFormTest,
    ::testing::Values(
        MoneyFormCase{0, NAIRA "0", NAIRA "0.00", NAIRA "0.00"},
        MoneyFormCase{5, NAIRA "0.05", NAIRA "0.05", NAIRA "0.05"},
        MoneyFormCase{99999, NAIRA "999.99", NAIRA "999.99", NAIRA "999.99"},
        MoneyFormCase{100000, NAIRA "1,000", NAIRA "1,000.00", NAIRA "1,000.00"},
        MoneyFormCase{123450, NAIRA "1,234.5", NAIRA "1,234.50", NAIRA "1,234.50"},
        MoneyFormCase{45000000, NAIRA "450,000", NAIRA "450,000.00", NAIRA "450,000.00"},
        MoneyFormCase{123456789, NAIRA "1,234,567.89", NAIRA "1,234,567.89", NAIRA "1,234,567.89"},
        MoneyFormCase{-200000, NAIRA "-2,000", NAIRA "-2,000.00", "-" NAIRA "2,000.00"},
        MoneyFormCase{-5, NAIRA "-0.05", NAIRA "-0.05", "-" NAIRA "0.05"},
        MoneyFormCase{-123456789, NAIRA "-1,234,567.89", NAIRA "-1,234,567.89",
                      "-" NAIRA "1,234,567.89"}));

TEST(MoneyFormatTest, DecimalsKeepUpToThreePlaces) {
    EXPECT_EQ(format_naira_grouped(*Decimal::parse("1350.5")), NAIRA "1,350.5");
    EXPECT_EQ(format_naira_two_decimals(*Decimal::parse("1350.5")), NAIRA "1,350.50");
    EXPECT_EQ(format_naira_grouped(*Decimal::parse("1122.222")), NAIRA "1,122.222");
    EXPECT_EQ(format_naira_two_decimals(*Decimal::parse("1122.222")), NAIRA "1,122.222");
    EXPECT_EQ(format_naira_grouped(*Decimal::parse("-0.001")), NAIRA "-0.001");
}

TEST(MoneyFormatTest, PlainGroupedNumbers) {
    EXPECT_EQ(format_grouped(*Decimal::parse("1234567.891"), 0, 0), "1,234,568");
    EXPECT_EQ(format_grouped(*Decimal::parse("2.5"), 0, 0), "3");
    EXPECT_EQ(format_grouped(*Decimal::parse("-2.5"), 0, 0), "-3");
    // Rounding to zero drops the minus sign, so no "-0" appears.
    EXPECT_EQ(format_grouped(*Decimal::parse("-0.4"), 0, 0), "0");
    EXPECT_EQ(format_grouped(*Decimal::parse("123"), 0, 3), "123");
    EXPECT_EQ(format_grouped(*Decimal::parse("123456"), 0, 3), "123,456");
    EXPECT_EQ(format_grouped(Money::from_kobo(123456789), 2, 2), "1,234,567.89");
    // INT64_MIN has no positive counterpart in 64 signed bits, so this breaks if the sign is taken
    // off by plain negation.
    EXPECT_EQ(format_grouped(Money::from_kobo(INT64_MIN), 2, 2), "-92,233,720,368,547,758.08");
}

}  // namespace
}  // namespace brenmoor::common
