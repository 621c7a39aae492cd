#pragma once

// The ways amounts are written on screen and in printouts. Separators are fixed (',' between
// thousands, '.' before decimals), as in the en-NG and en-US number formats the office uses.

#include <string>
#include <string_view>

#include "common/decimal.h"
#include "common/money.h"

namespace brenmoor::common {

// The naira sign (U+20A6) in UTF-8.
inline constexpr std::string_view kNairaSign = "\xE2\x82\xA6";

// Grouped number without a sign: at least min_decimals and at most max_decimals (0..3) decimals,
// rounded half away from zero when digits must go. Negatives lead with "-".
std::string format_grouped(Decimal value, int min_decimals, int max_decimals);
std::string format_grouped(Money value, int min_decimals, int max_decimals);

// "grouped": "₦" then the grouped amount with the decimals it has, at most three
// (₦1,350.5, ₦450,000, ₦-2,000).
std::string format_naira_grouped(Decimal value);
std::string format_naira_grouped(Money value);

// "two decimals": "₦" then the grouped amount with at least two decimals (₦1,234.50, ₦-3.00;
// a rate keeps its third decimal: ₦1,122.222).
std::string format_naira_two_decimals(Decimal value);
std::string format_naira_two_decimals(Money value);

// "currency": the NGN currency form, sign first then "₦", exactly two decimals (-₦1,234.50).
std::string format_naira_currency(Money value);

}  // namespace brenmoor::common
