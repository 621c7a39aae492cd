/*
 * Tests decimal numbers held as whole thousandths and the money amounts computed from them.
 * Parsing and writing come first, then rounding, then products, percentages and quotients. Two
 * rules run through the expected values: halves round away from zero, equally for negative
 * numbers, and a result is rounded once from its exact value, not through an intermediate step.
 */
#include "common/decimal.h"

#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>

namespace brenmoor::common {
namespace {

// Shorthand for literals in the tests. A mistyped literal throws and fails the test with the text
// in the message, where dereferencing an empty optional would be undefined.
Decimal dec(const char* text) {
    const auto value = Decimal::parse(text);
    if (!value) {
        throw std::invalid_argument(text);
    }
    return *value;
}

struct TextCase {
    const char* input;
    // Empty means that parsing must refuse the input; the written text is then not looked at.
    std::optional<std::int64_t> thousandths;
    const char* written;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << '"' << c.input << '"';
}

class DecimalTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DecimalTextTest, ParsesAndWritesShortest) {
    const auto& c = GetParam();
    const auto value = Decimal::parse(c.input);
    // Compares presence first, so an input wrongly accepted fails just like one wrongly refused.
    ASSERT_EQ(value.has_value(), c.thousandths.has_value()) << c.input;
    if (value) {
        EXPECT_EQ(value->thousandths(), *c.thousandths);
        EXPECT_EQ(value->to_string(), c.written);
    }
}

// A fourth decimal is rounded, not refused: 1122.2225 becomes 1122223 thousandths. -0.0004 rounds
// to zero and is written without a minus sign. Exponents are read, but units and decimal commas
// are refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalTextTest,
    ::testing::Values(TextCase{"1350.5", 1350500, "1350.5"}, TextCase{"150", 150000, "150"},
                      TextCase{"166.667", 166667, "166.667"}, TextCase{"2.50", 2500, "2.5"},
                      TextCase{"1122.2225", 1122223, "1122.223"},
                      TextCase{"-1122.2225", -1122223, "-1122.223"}, TextCase{"0.0005", 1, "0.001"},
                      TextCase{"-0.0004", 0, "0"}, TextCase{"1e-3", 1, "0.001"},
                      TextCase{"-0.25", -250, "-0.25"}, TextCase{"", std::nullopt, ""},
                      TextCase{"1.5km", std::nullopt, ""}, TextCase{"1,5", std::nullopt, ""}));

TEST(DecimalTest, FixedDecimalsAndRounding) {
    EXPECT_EQ(dec("333.335").to_string(2), "333.34");
    EXPECT_EQ(dec("-333.335").to_string(2), "-333.34");
    EXPECT_EQ(dec("150").to_string(2), "150.00");
    EXPECT_EQ(dec("166.665").rounded(2), dec("166.67"));
    EXPECT_EQ(dec("-166.665").rounded(2), dec("-166.67"));
    EXPECT_EQ(dec("2.5").rounded(0), dec("3"));
    EXPECT_EQ(dec("-2.5").rounded(0), dec("-3"));
    // Rounding goes straight to the target place. Passing through 2.45 first would give 2.5.
    EXPECT_EQ(dec("2.449").rounded(1), dec("2.4"));
    // Three places are the most the type can hold. dec("1") itself parses, so the exception can
    // only come from rounded.
    EXPECT_THROW(dec("1").rounded(4), std::invalid_argument);
    // Kobo are hundredths, so each one is ten thousandths of a Decimal and the conversion loses
    // nothing.
    EXPECT_EQ(Decimal::from_money(Money::from_kobo(-12345)), dec("-123.45"));
    EXPECT_EQ(Decimal::from_integer(2) + dec("0.5") - dec("1"), dec("1.5"));
}

struct MoneyProductCase {
    const char* a;
    const char* b;
    const char* money;
};

void PrintTo(const MoneyProductCase& c, std::ostream* os) {
    *os << c.a << " x " << c.b;
}

class MoneyProductTest : public ::testing::TestWithParam<MoneyProductCase> {};

// Both orders of the factors are tried, as the result must not depend on which is the distance and
// which the rate. 166.667 x 1350.5 is 225083.7835, giving 225083.78. 0.001 x 4.999 is 0.004999 and
// must give 0.00; rounding to thousandths on the way would make it 0.005 and then 0.01.
TEST_P(MoneyProductTest, RoundsOnceToKobo) {
    const auto& c = GetParam();
    EXPECT_EQ(money_product(dec(c.a), dec(c.b)).to_string(), c.money);
    EXPECT_EQ(money_product(dec(c.b), dec(c.a)).to_string(), c.money);
}

INSTANTIATE_TEST_SUITE_P(KmTimesRate, MoneyProductTest,
                         ::testing::Values(MoneyProductCase{"166.667", "1350.5", "225083.78"},
                                           MoneyProductCase{"333.33", "450", "149998.50"},
                                           MoneyProductCase{"0.005", "1", "0.01"},
                                           MoneyProductCase{"-0.005", "1", "-0.01"},
                                           MoneyProductCase{"0.015", "1", "0.02"},
                                           MoneyProductCase{"-0.015", "1", "-0.02"},
                                           MoneyProductCase{"1.005", "1", "1.01"},
                                           MoneyProductCase{"2.5", "0.003", "0.01"},
                                           MoneyProductCase{"-2.5", "0.003", "-0.01"},
                                           MoneyProductCase{"0.001", "4.999", "0.00"},
                                           MoneyProductCase{"0", "1350.5", "0.00"}));

TEST(DecimalTest, QuantityAndPercentOfMoney) {
    // The exact product is 2500.025, a half kobo, so it goes up to 2500.03; the negative one
    // mirrors it.
    EXPECT_EQ(money_product(dec("2.5"), *Money::parse("1000.01")).to_string(), "2500.03");
    EXPECT_EQ(money_product(dec("-2.5"), *Money::parse("1000.01")).to_string(), "-2500.03");
    EXPECT_EQ(money_product(dec("3"), *Money::parse("0.33")).to_string(), "0.99");
    // 7.5 percent of 1000.10 is 75.0075, which rounds to 75.01.
    EXPECT_EQ(percent_of(dec("7.5"), *Money::parse("1000.10")).to_string(), "75.01");
    EXPECT_EQ(percent_of(dec("50"), Money::from_kobo(1)).to_string(), "0.01");
    EXPECT_EQ(percent_of(dec("50"), Money::from_kobo(-1)).to_string(), "-0.01");
}

TEST(DecimalTest, ProductAndQuotientRoundOnce) {
    // 1.5 × 0.823 = 1.2345: rounding via three places first would give 1.24.
    EXPECT_EQ(product(dec("1.5"), dec("0.823"), 2), dec("1.23"));
    EXPECT_EQ(product(dec("-1.5"), dec("0.823"), 2), dec("-1.23"));
    // Without a third argument the result keeps three places, so -1.2345 becomes -1.235.
    EXPECT_EQ(product(dec("-1.5"), dec("0.823")), dec("-1.235"));
    EXPECT_EQ(product(dec("2"), dec("166.667"), 2), dec("333.33"));
    EXPECT_EQ(quotient(dec("500"), dec("3")), dec("166.667"));
    EXPECT_EQ(quotient(dec("-500"), dec("3")), dec("-166.667"));
    // 1 / 8 is exactly 0.125, so this tests the half case in division, while 500 / 3 tests an
    // endless fraction.
    EXPECT_EQ(quotient(dec("1"), dec("8"), 2), dec("0.13"));
    EXPECT_EQ(quotient(dec("-1"), dec("8"), 2), dec("-0.13"));
    // Division by zero raises a domain_error, a different type from the invalid_argument for too
    // many places.
    EXPECT_THROW(quotient(dec("1"), dec("0")), std::domain_error);
}

}  // namespace
}  // namespace brenmoor::common
