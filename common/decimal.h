#pragma once

// A non-money quantity with three decimals (rates in naira, kilometres, litres, quantities,
// percentages) held as whole thousandths. Money is derived from Decimals only through the
// functions below, which round once, half away from zero.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/money.h"

namespace brenmoor::common {

class Decimal {
public:
    static constexpr int kScale = 3;

    constexpr Decimal() = default;

    static constexpr Decimal from_thousandths(std::int64_t thousandths) {
        return Decimal(thousandths);
    }
    // Throws std::overflow_error when the value does not fit.
    static Decimal from_integer(std::int64_t value);
    // Exact: one kobo is ten thousandths of a naira.
    static Decimal from_money(Money amount);
    // Reads decimal text; more than three decimals are rounded half away from zero.
    static std::optional<Decimal> parse(std::string_view text);

    constexpr std::int64_t thousandths() const { return thousandths_; }
    constexpr bool is_zero() const { return thousandths_ == 0; }

    // Shortest text with at most three decimals: "1350.5", "150", "166.667".
    std::string to_string() const;
    // Text with exactly `decimals` (0..3) decimals, rounded half away from zero.
    std::string to_string(int decimals) const;

    // The value rounded half away from zero to `decimals` (0..3) places, e.g. 0.01 km.
    Decimal rounded(int decimals) const;

    Decimal operator-() const;
    Decimal& operator+=(Decimal other);
    Decimal& operator-=(Decimal other);
    friend Decimal operator+(Decimal a, Decimal b) { return a += b; }
    friend Decimal operator-(Decimal a, Decimal b) { return a -= b; }
    friend constexpr bool operator==(Decimal, Decimal) = default;
    friend constexpr auto operator<=>(Decimal, Decimal) = default;

private:
    constexpr explicit Decimal(std::int64_t thousandths) : thousandths_(thousandths) {}

    std::int64_t thousandths_ = 0;
};

// a × b in naira rounded to kobo: km × rate per km, litres × price per litre.
Money money_product(Decimal a, Decimal b);
// quantity × unit price rounded to kobo.
Money money_product(Decimal quantity, Money unit_price);
// percent % of amount rounded to kobo (7.5 → 7.5 %).
Money percent_of(Decimal percent, Money amount);

// a × b rounded once to `decimals` (0..3) places, e.g. legs × km to 0.01 km.
Decimal product(Decimal a, Decimal b, int decimals = Decimal::kScale);
// a ÷ b rounded once to `decimals` (0..3) places. Throws std::domain_error when b is zero.
Decimal quotient(Decimal a, Decimal b, int decimals = Decimal::kScale);

}  // namespace brenmoor::common
