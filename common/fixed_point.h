#pragma once

// Scaled-integer arithmetic under Money and Decimal. Every amount is an integer count of
// minor units; values are only ever rounded here, half away from zero, so that a figure
// derived from a product or quotient is rounded exactly once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brenmoor::common::fixed_point {

// Largest scale (digits after the point) the helpers accept.
inline constexpr int kMaxScale = 6;

// 10^exponent for 0 <= exponent <= 18.
std::int64_t power_of_ten(int exponent);

// a × b ÷ c rounded half away from zero, computed without intermediate overflow.
// Throws std::domain_error when c is 0 and std::overflow_error when the result does not fit.
std::int64_t mul_div_round(std::int64_t a, std::int64_t b, std::int64_t c);

// Reads a decimal number as a count of 10^-scale units. Accepts what JSON numbers and numeric
// strings carry: optional sign, digits with an optional fraction, optional exponent, surrounding
// blanks. Extra fraction digits are rounded half away from zero. Anything else (empty text,
// thousands separators, "NaN", hex, a value out of range) gives nothing.
std::optional<std::int64_t> parse(std::string_view text, int scale);

// Writes a count of 10^-scale units as plain decimal text: "-" for negatives, '.' as the point,
// at least min_decimals and at most max_decimals fraction digits (rounded half away from zero
// when digits must go), and "," between thousands when grouped.
std::string format(std::int64_t units, int scale, int min_decimals, int max_decimals,
                   bool grouped = false);

}  // namespace brenmoor::common::fixed_point
