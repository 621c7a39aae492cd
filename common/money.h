#pragma once

// An amount of naira held as whole kobo. Stored, posted and summed amounts are always Money so
// that totals equal the sum of their parts and balances compare with ==.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brenmoor::common {

class Money {
public:
    constexpr Money() = default;

    static constexpr Money from_kobo(std::int64_t kobo) { return Money(kobo); }
    // Throws std::overflow_error when naira × 100 does not fit.
    static Money from_naira(std::int64_t naira);
    // Reads decimal text (a JSON number or a numeric string); more than two decimals are
    // rounded to kobo half away from zero. Gives nothing for anything that is not a number.
    static std::optional<Money> parse(std::string_view text);

    constexpr std::int64_t kobo() const { return kobo_; }
    constexpr bool is_zero() const { return kobo_ == 0; }

    // The amount as a JSON number text with exactly two decimals: "450162.17", "-0.50".
    std::string to_string() const;

    // This amount × numerator ÷ denominator, rounded once to kobo (pro-rata days, a twelfth of an
    // annual figure). Throws std::domain_error for a zero denominator.
    Money scaled(std::int64_t numerator, std::int64_t denominator) const;

    // Arithmetic throws std::overflow_error instead of wrapping.
    Money operator-() const;
    Money& operator+=(Money other);
    Money& operator-=(Money other);
    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    friend constexpr bool operator==(Money, Money) = default;
    friend constexpr auto operator<=>(Money, Money) = default;

private:
    constexpr explicit Money(std::int64_t kobo) : kobo_(kobo) {}

    std::int64_t kobo_ = 0;
};

}  // namespace brenmoor::common
