/*
 * Checks Money as an exact count of kobo: reading text, writing it back, adding, subtracting,
 * negating and scaling by a fraction. Text that cannot be read or does not fit gives an empty
 * optional, while arithmetic that leaves the 64-bit range throws. Half a kobo rounds away from
 * zero both when parsing and when scaling. The limits INT64_MAX and INT64_MIN recur because
 * overflow has to be caught, not wrapped.
 */
#include "common/money.h"

#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>

namespace brenmoor::common {
namespace {

struct ParseCase {
    const char* text;
    // Empty marks text that has to be refused, as opposed to text that reads as 0.
    std::optional<std::int64_t> kobo;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class MoneyParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MoneyParseTest, ReadsKoboOrRefuses) {
    const auto money = Money::parse(GetParam().text);
    // Stops the case here on a mismatch, so the expected value is only dereferenced when both
    // sides hold one.
    ASSERT_EQ(money.has_value(), GetParam().kobo.has_value()) << GetParam().text;
    if (money) {
        EXPECT_EQ(money->kobo(), *GetParam().kobo) << GetParam().text;
    }
}

// Exponents move the decimal point before rounding: 12345e-5 is 0.12345 naira, or 12.345 kobo,
// which gives 12.
INSTANTIATE_TEST_SUITE_P(Numbers, MoneyParseTest,
                         ::testing::Values(ParseCase{"450162.17", 45016217}, ParseCase{"0", 0},
                                           ParseCase{"12", 1200}, ParseCase{"12.5", 1250},
                                           ParseCase{".5", 50}, ParseCase{"5.", 500},
                                           ParseCase{"-3", -300}, ParseCase{"+3", 300},
                                           ParseCase{"007.10", 710}, ParseCase{" 42.10 ", 4210},
                                           ParseCase{"1e3", 100000}, ParseCase{"1.5E2", 15000},
                                           ParseCase{"12345e-5", 12},
                                           ParseCase{"92233720368547758.07", INT64_MAX}));

// The whole value decides: 0.015 is 1.5 kobo and gives 2, 0.0049999 is 0.49999 kobo and gives 0.
// Rounding digit by digit would first lift the latter to 0.005 and then to 1.
INSTANTIATE_TEST_SUITE_P(
    HalfKoboRoundsAwayFromZero, MoneyParseTest,
    ::testing::Values(ParseCase{"0.005", 1}, ParseCase{"-0.005", -1}, ParseCase{"0.015", 2},
                      ParseCase{"-0.015", -2}, ParseCase{"1.125", 113}, ParseCase{"-1.125", -113},
                      // 2.675 is 2.67499… as a binary double; the text is exact here.
                      ParseCase{"2.675", 268}, ParseCase{"-2.675", -268}, ParseCase{"0.0049999", 0},
                      ParseCase{"-0.0049999", 0}, ParseCase{"0.0051", 1}, ParseCase{"5e-3", 1},
                      ParseCase{"-5e-3", -1}, ParseCase{"99.995", 10000},
                      ParseCase{"0.00000000000000000000005", 0}));

// 92233720368547758.08 is one kobo above INT64_MAX and is refused, not clamped. The currency sign
// and 100 are separate literals because the hex escape would otherwise take in the digits.
INSTANTIATE_TEST_SUITE_P(
    Garbage, MoneyParseTest,
    ::testing::Values(ParseCase{"", std::nullopt}, ParseCase{" ", std::nullopt},
                      ParseCase{"abc", std::nullopt}, ParseCase{"1,000", std::nullopt},
                      ParseCase{"1.2.3", std::nullopt}, ParseCase{"NaN", std::nullopt},
                      ParseCase{"Infinity", std::nullopt}, ParseCase{"0x10", std::nullopt},
                      ParseCase{"--1", std::nullopt}, ParseCase{"1e", std::nullopt},
                      ParseCase{"1e+", std::nullopt},
                      ParseCase{"\xE2\x82\xA6"
                                "100",
                                std::nullopt},
                      ParseCase{"12a", std::nullopt}, ParseCase{"-", std::nullopt},
                      ParseCase{".", std::nullopt}, ParseCase{"1 000", std::nullopt},
                      ParseCase{"92233720368547758.08", std::nullopt},
                      ParseCase{"1e400", std::nullopt}));

struct WriteCase {
    std::int64_t kobo;
    const char* text;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.kobo << " kobo";
}

class MoneyWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(MoneyWriteTest, WritesExactlyTwoDecimalsAndReadsBack) {
    const Money money = Money::from_kobo(GetParam().kobo);
    EXPECT_EQ(money.to_string(), GetParam().text);
    EXPECT_EQ(Money::parse(money.to_string()), money);
}

// -50 kobo has 0 whole naira, so the minus cannot come from the whole part alone.
INSTANTIATE_TEST_SUITE_P(Amounts, MoneyWriteTest,
                         ::testing::Values(WriteCase{45016217, "450162.17"}, WriteCase{0, "0.00"},
                                           WriteCase{5, "0.05"}, WriteCase{-50, "-0.50"},
                                           WriteCase{-123456, "-1234.56"},
                                           WriteCase{100000000, "1000000.00"},
                                           WriteCase{INT64_MAX, "92233720368547758.07"}));

TEST(MoneyTest, SumsExactlyAndRefusesToWrap) {
    Money total;
    // In binary doubles ten times 0.1 sums to just under 1; whole kobo give exactly 100.
    for (int i = 0; i < 10; ++i) {
        total += *Money::parse("0.1");
    }
    EXPECT_EQ(total, Money::from_naira(1));
    EXPECT_EQ(Money::from_kobo(150) - Money::from_kobo(200), Money::from_kobo(-50));
    EXPECT_EQ(-Money::from_kobo(7), Money::from_kobo(-7));
    EXPECT_LT(Money::from_kobo(-1), Money());
    EXPECT_THROW(Money::from_kobo(INT64_MAX) + Money::from_kobo(1), std::overflow_error);
    EXPECT_THROW(Money::from_kobo(INT64_MIN) - Money::from_kobo(1), std::overflow_error);
    EXPECT_THROW(-Money::from_kobo(INT64_MIN), std::overflow_error);
    // Naira are multiplied by 100, so a tenth of INT64_MAX is already ten times too large.
    EXPECT_THROW(Money::from_naira(INT64_MAX / 10), std::overflow_error);
    // A refused += has to leave its target as it was, so a caller that catches the error still
    // holds a valid sum.
    Money unchanged = Money::from_kobo(INT64_MAX);
    EXPECT_THROW(unchanged += Money::from_kobo(1), std::overflow_error);
    EXPECT_EQ(unchanged.kobo(), INT64_MAX);
}

struct ScaleCase {
    std::int64_t kobo;
    std::int64_t numerator;
    std::int64_t denominator;
    std::int64_t expected;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.kobo << " x " << c.numerator << "/" << c.denominator;
}

class MoneyScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(MoneyScaleTest, RoundsOnceHalfAwayFromZero) {
    const auto& c = GetParam();
    EXPECT_EQ(Money::from_kobo(c.kobo).scaled(c.numerator, c.denominator).kobo(), c.expected);
}

// 15000000 x 17 / 31 is 8225806.45 and gives 8225806; dividing and rounding first would give
// 483871 x 17 = 8225807. In the last row the product passes 64 bits although the result fits.
INSTANTIATE_TEST_SUITE_P(Fractions, MoneyScaleTest,
                         ::testing::Values(ScaleCase{100000, 1, 12, 8333}, ScaleCase{5, 1, 2, 3},
                                           ScaleCase{-5, 1, 2, -3}, ScaleCase{5, -1, 2, -3},
                                           ScaleCase{7, 1, 3, 2}, ScaleCase{-7, 1, 3, -2},
                                           ScaleCase{15000000, 17, 31, 8225806},
                                           ScaleCase{INT64_MAX, 3, 3, INT64_MAX}));

TEST(MoneyTest, ScalingByZeroDenominatorOrBeyondRangeThrows) {
    EXPECT_THROW(Money::from_kobo(1).scaled(1, 0), std::domain_error);
    EXPECT_THROW(Money::from_kobo(INT64_MAX).scaled(2, 1), std::overflow_error);
}

}  // namespace
}  // namespace brenmoor::common
