/*
 * Provides integer arithmetic, parsing and formatting for numbers stored as a count of 10^-scale
 * units. mul_div_round multiplies in 128 bits and rounds half away from zero, and format uses it
 * to shed surplus decimals. parse collects the digits as text and rounds on the first one dropped,
 * so no floating point is involved. Unreadable or oversized text gives an empty result, while bad
 * arguments to the arithmetic and to format throw.
 */
#include "common/fixed_point.h"

#include <algorithm>
#include <stdexcept>

namespace brenmoor::common::fixed_point {

namespace {

using Wide = __int128;

constexpr std::int64_t kMax = INT64_MAX;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Narrows the view without copying, so the result lives as long as the caller's text.
std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::int64_t power_of_ten(int exponent) {
    // 10^18 is the largest power of ten that fits in a signed 64-bit integer.
    if (exponent < 0 || exponent > 18) {
        throw std::out_of_range("power of ten out of range");
    }
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= 10;
    }
    return result;
}

std::int64_t mul_div_round(std::int64_t a, std::int64_t b, std::int64_t c) {
    if (c == 0) {
        throw std::domain_error("division by zero");
    }
    // One factor is widened before multiplying, so the product of two 64-bit values cannot
    // overflow.
    Wide numerator = static_cast<Wide>(a) * b;
    Wide denominator = c;
    const bool negative = (numerator < 0) != (denominator < 0);
    // Working on magnitudes makes rounding symmetric. The values are already wide here, so even
    // INT64_MIN can be negated.
    if (numerator < 0) {
        numerator = -numerator;
    }
    if (denominator < 0) {
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator;
    const Wide remainder = numerator % denominator;
    // An exact half goes up in magnitude: 7 / 2 leaves remainder 1 and gives 4, and -7 / 2 gives
    // -4.
    if (remainder * 2 >= denominator) {
        ++quotient;
    }
    // The limit is on the magnitude, so results run from -INT64_MAX to INT64_MAX.
    if (quotient > static_cast<Wide>(kMax)) {
        throw std::overflow_error("fixed-point result out of range");
    }
    return negative ? -static_cast<std::int64_t>(quotient) : static_cast<std::int64_t>(quotient);
}

std::optional<std::int64_t> parse(std::string_view text, int scale) {
    if (scale < 0 || scale > kMaxScale) {
        return std::nullopt;
    }
    text = trim(text);
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    // Significant digits in order, and where the decimal point sits among them.
    std::string digits;
    std::size_t integer_digits = 0;
    while (pos < text.size() && is_digit(text[pos])) {
        digits.push_back(text[pos++]);
    }
    // Records where the point sits: 2 for "12.5", 0 for ".5".
    integer_digits = digits.size();
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && is_digit(text[pos])) {
            digits.push_back(text[pos++]);
        }
    }
    // Refuses empty text, a lone sign and a lone point, while "12." and ".5" both pass.
    if (digits.empty()) {
        return std::nullopt;
    }

    std::int64_t exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool exponent_negative = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            exponent_negative = text[pos] == '-';
            ++pos;
        }
        // An exponent mark needs at least one digit after it, so "5e" is refused.
        if (pos >= text.size() || !is_digit(text[pos])) {
            return std::nullopt;
        }
        while (pos < text.size() && is_digit(text[pos])) {
            exponent = exponent * 10 + (text[pos++] - '0');
            // Clamping after each digit keeps a long exponent from overflowing the multiplication
            // by ten.
            if (exponent > 1000) {
                exponent = 1000;  // far beyond any representable value either way
            }
        }
        if (exponent_negative) {
            exponent = -exponent;
        }
    }
    // Anything unread makes the text invalid, such as the comma in "1,500" or a unit after the
    // number.
    if (pos != text.size()) {
        return std::nullopt;
    }

    // The digits kept are those before the point once it has moved by exponent + scale places;
    // the first dropped digit alone decides rounding half away from zero.
    const std::int64_t kept = static_cast<std::int64_t>(integer_digits) + exponent + scale;
    // At scale 3, "1.2345" keeps 4 digits, giving 1234 and then 1235 since the dropped digit is 5.
    // "1.5e2" keeps 6, giving 150000.
    Wide value = 0;
    bool round_up = false;
    const auto digit_count = static_cast<std::int64_t>(digits.size());
    for (std::int64_t i = 0; i < kept; ++i) {
        // Places beyond the written digits count as zeros. A negative kept skips the loop and
        // leaves 0.
        const int digit = i < digit_count ? digits[static_cast<std::size_t>(i)] - '0' : 0;
        value = value * 10 + digit;
        // Testing at each step stops long input early and keeps value far below the 128-bit limit.
        if (value > static_cast<Wide>(kMax)) {
            return std::nullopt;
        }
    }
    // With kept below zero the first dropped place is an implied zero, so nothing rounds up: at
    // scale 3 "5e-4" becomes 1 but "5e-5" becomes 0.
    if (kept >= 0 && kept < digit_count) {
        round_up = digits[static_cast<std::size_t>(kept)] >= '5';
    }
    if (round_up) {
        ++value;
        // Rounding can push a value that just fitted over the limit, so it is tested again.
        if (value > static_cast<Wide>(kMax)) {
            return std::nullopt;
        }
    }
    const auto result = static_cast<std::int64_t>(value);
    return negative ? -result : result;
}

std::string format(std::int64_t units, int scale, int min_decimals, int max_decimals,
                   bool grouped) {
    if (scale < 0 || scale > kMaxScale || min_decimals < 0 || max_decimals < min_decimals) {
        throw std::invalid_argument("bad decimal format");
    }
    // Drop digits beyond max_decimals first, then work with the value at that precision.
    int decimals = scale;
    std::int64_t value = units;
    // 1005 at scale 3 with at most two decimals becomes 101 at scale 2, shown as "1.01".
    if (max_decimals < scale) {
        value = mul_div_round(units, 1, power_of_ten(scale - max_decimals));
        decimals = max_decimals;
    }
    // The sign is read after rounding, so -4 thousandths at two decimals shows "0.00" without a
    // minus.
    const bool negative = value < 0;
    // Magnitude as unsigned so that INT64_MIN is written correctly.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(value)
                 : static_cast<std::uint64_t>(value);
    const auto unit = static_cast<std::uint64_t>(power_of_ten(decimals));
    std::string whole = std::to_string(magnitude / unit);
    std::string fraction;
    if (decimals > 0) {
        fraction = std::to_string(magnitude % unit);
        // Restores leading zeros lost as a number: 1005 at scale 3 has remainder 5, which must
        // read "005" or 1.005 would show as 1.5.
        fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    }
    // Trailing zeros go until min_decimals is reached: "500" becomes "5" with a minimum of 0 and
    // "50" with 2.
    while (static_cast<int>(fraction.size()) > min_decimals && !fraction.empty() &&
           fraction.back() == '0') {
        fraction.pop_back();
    }
    // Has an effect when min_decimals exceeds the digits available: 5 at scale 0 with a minimum of
    // 2 shows "5.00".
    fraction.append(static_cast<std::size_t>(std::max(0, min_decimals - decimals)), '0');

    if (grouped) {
        // Commas go in from the right, so positions still to come do not shift: 1234567 becomes
        // "1234,567", then "1,234,567". The index is signed because it may drop below zero, and
        // stopping at 0 avoids a leading comma.
        for (auto i = static_cast<std::ptrdiff_t>(whole.size()) - 3; i > 0; i -= 3) {
            whole.insert(static_cast<std::size_t>(i), 1, ',');
        }
    }
    std::string out;
    if (negative) {
        out.push_back('-');
    }
    out += whole;
    if (!fraction.empty()) {
        out.push_back('.');
        out += fraction;
    }
    return out;
}

}  // namespace brenmoor::common::fixed_point
