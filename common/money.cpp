/*
 * Carries out checked arithmetic on whole kobo. Text and ratios go through fixed_point, which does
 * the rounding, while sums use the compiler's overflow builtins and throw rather than wrap.
 */
#include "common/money.h"

#include <stdexcept>

#include "common/fixed_point.h"

namespace brenmoor::common {

namespace {

constexpr int kScale = 2;

}  // namespace

Money Money::from_naira(std::int64_t naira) {
    std::int64_t kobo = 0;
    if (__builtin_mul_overflow(naira, 100, &kobo)) {
        throw std::overflow_error("money out of range");
    }
    return Money(kobo);
}

std::optional<Money> Money::parse(std::string_view text) {
    const auto kobo = fixed_point::parse(text, kScale);
    if (!kobo) {
        return std::nullopt;
    }
    return Money(*kobo);
}

std::string Money::to_string() const {
    return fixed_point::format(kobo_, kScale, 2, 2);
}

Money Money::scaled(std::int64_t numerator, std::int64_t denominator) const {
    return Money(fixed_point::mul_div_round(kobo_, numerator, denominator));
}

Money Money::operator-() const {
    // INT64_MIN has no positive counterpart in 64 bits, so negating it would overflow.
    if (kobo_ == INT64_MIN) {
        throw std::overflow_error("money out of range");
    }
    return Money(-kobo_);
}

// The sum goes to a local first, so an amount that would overflow keeps its old value when the
// exception leaves.
Money& Money::operator+=(Money other) {
    std::int64_t result = 0;
    if (__builtin_add_overflow(kobo_, other.kobo_, &result)) {
        throw std::overflow_error("money out of range");
    }
    kobo_ = result;
    return *this;
}

Money& Money::operator-=(Money other) {
    std::int64_t result = 0;
    if (__builtin_sub_overflow(kobo_, other.kobo_, &result)) {
        throw std::overflow_error("money out of range");
    }
    kobo_ = result;
    return *this;
}

}  // namespace brenmoor::common
