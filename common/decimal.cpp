/*
 * Does arithmetic on quantities held as whole thousandths and throws instead of wrapping when a
 * result does not fit. Products and quotients go through fixed_point::mul_div_round, with a
 * divisor that turns the operands' combined scale into the wanted one, so each result is rounded
 * once. Where fewer decimals are asked for, the rounded units are scaled back to thousandths by
 * from_units.
 */
#include "common/decimal.h"

#include <stdexcept>

#include "common/fixed_point.h"

namespace brenmoor::common {

namespace {

void check_decimals(int decimals) {
    // Also keeps the exponents handed to power_of_ten from going negative. The 3 in the message is
    // a literal and must follow kScale.
    if (decimals < 0 || decimals > Decimal::kScale) {
        throw std::invalid_argument("decimals must be between 0 and 3");
    }
}

// Units of 10^-decimals expressed back in thousandths.
Decimal from_units(std::int64_t units, int decimals) {
    // 15 units at one decimal are multiplied by 100 to give 1500 thousandths, or 1.5.
    const std::int64_t factor = fixed_point::power_of_ten(Decimal::kScale - decimals);
    std::int64_t thousandths = 0;
    if (__builtin_mul_overflow(units, factor, &thousandths)) {
        throw std::overflow_error("decimal out of range");
    }
    return Decimal::from_thousandths(thousandths);
}

}  // namespace

Decimal Decimal::from_integer(std::int64_t value) {
    return from_units(value, 0);
}

Decimal Decimal::from_money(Money amount) {
    std::int64_t thousandths = 0;
    if (__builtin_mul_overflow(amount.kobo(), 10, &thousandths)) {
        throw std::overflow_error("decimal out of range");
    }
    return Decimal(thousandths);
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    const auto value = fixed_point::parse(text, kScale);
    if (!value) {
        return std::nullopt;
    }
    return Decimal(*value);
}

std::string Decimal::to_string() const {
    // No minimum and at most three decimals, so trailing zeros fall away; the 3 must follow
    // kScale.
    return fixed_point::format(thousandths_, kScale, 0, 3);
}

std::string Decimal::to_string(int decimals) const {
    check_decimals(decimals);
    return fixed_point::format(thousandths_, kScale, decimals, decimals);
}

Decimal Decimal::rounded(int decimals) const {
    check_decimals(decimals);
    // 1.235 to two places: 1235 / 10 rounds to 124 units, which from_units turns into 1240
    // thousandths.
    const std::int64_t units =
        fixed_point::mul_div_round(thousandths_, 1, fixed_point::power_of_ten(kScale - decimals));
    return from_units(units, decimals);
}

Decimal Decimal::operator-() const {
    // The lowest value has no positive counterpart in 64 bits, so negating it would overflow.
    if (thousandths_ == INT64_MIN) {
        throw std::overflow_error("decimal out of range");
    }
    return Decimal(-thousandths_);
}

Decimal& Decimal::operator+=(Decimal other) {
    // The sum goes to a local first, so the object keeps its old value when this throws.
    std::int64_t result = 0;
    if (__builtin_add_overflow(thousandths_, other.thousandths_, &result)) {
        throw std::overflow_error("decimal out of range");
    }
    thousandths_ = result;
    return *this;
}

Decimal& Decimal::operator-=(Decimal other) {
    std::int64_t result = 0;
    if (__builtin_sub_overflow(thousandths_, other.thousandths_, &result)) {
        throw std::overflow_error("decimal out of range");
    }
    thousandths_ = result;
    return *this;
}

// 12.5 × 85.25 is 12500 × 85250 / 10000 = 106562.5, rounded to 106563 kobo.
Money money_product(Decimal a, Decimal b) {
    // thousandths × thousandths are millionths of a naira; a kobo is 10^4 of them.
    return Money::from_kobo(fixed_point::mul_div_round(a.thousandths(), b.thousandths(), 10'000));
}

Money money_product(Decimal quantity, Money unit_price) {
    // Just the quantity carries a scale, so the divisor is 1000: 2.5 × 199 kobo is 497.5, rounded
    // to 498.
    return Money::from_kobo(
        fixed_point::mul_div_round(quantity.thousandths(), unit_price.kobo(), 1'000));
}

// The divisor joins 1000 for the thousandths and 100 for the percent: 7.5 % of 1010 kobo is 75.75,
// rounded to 76.
Money percent_of(Decimal percent, Money amount) {
    return Money::from_kobo(
        fixed_point::mul_div_round(percent.thousandths(), amount.kobo(), 100'000));
}

// 3 × 12.345 to two places is 3000 × 12345 / 10^4 = 3703.5, rounded to 3704 units, or 37.04.
Decimal product(Decimal a, Decimal b, int decimals) {
    check_decimals(decimals);
    // The exact product has six decimals; divide down to the wanted places in one step.
    const std::int64_t units =
        fixed_point::mul_div_round(a.thousandths(), b.thousandths(),
                                   fixed_point::power_of_ten(2 * Decimal::kScale - decimals));
    return from_units(units, decimals);
}

Decimal quotient(Decimal a, Decimal b, int decimals) {
    check_decimals(decimals);
    // The scales of a and b cancel, so a is multiplied by 10^decimals alone: 10 ÷ 3 to two places
    // is 10000 × 100 / 3000, or 333 units. A zero b is caught inside mul_div_round.
    const std::int64_t units = fixed_point::mul_div_round(
        a.thousandths(), fixed_point::power_of_ten(decimals), b.thousandths());
    return from_units(units, decimals);
}

}  // namespace brenmoor::common
