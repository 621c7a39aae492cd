/*
 * Writes amounts for display by passing their integer units and scale, thousandths for Decimal and
 * kobo for Money, to fixed_point::format with grouping on. The naira forms put the currency sign
 * in front of that text.
 */
#include "common/money_format.h"

#include "common/fixed_point.h"

namespace brenmoor::common {

std::string format_grouped(Decimal value, int min_decimals, int max_decimals) {
    return fixed_point::format(value.thousandths(), Decimal::kScale, min_decimals, max_decimals,
                               true);
}

std::string format_grouped(Money value, int min_decimals, int max_decimals) {
    return fixed_point::format(value.kobo(), 2, min_decimals, max_decimals, true);
}

std::string format_naira_grouped(Decimal value) {
    return std::string(kNairaSign) + format_grouped(value, 0, 3);
}

std::string format_naira_grouped(Money value) {
    return std::string(kNairaSign) + format_grouped(value, 0, 2);
}

std::string format_naira_two_decimals(Decimal value) {
    return std::string(kNairaSign) + format_grouped(value, 2, 3);
}

std::string format_naira_two_decimals(Money value) {
    return std::string(kNairaSign) + format_grouped(value, 2, 2);
}

std::string format_naira_currency(Money value) {
    const std::string digits = format_grouped(value, 2, 2);
    // A negative amount's digits start with "-"; dropping it and writing it before the naira sign
    // turns "-1,234.50" into "-₦1,234.50".
    if (value.kobo() < 0) {
        return "-" + std::string(kNairaSign) + digits.substr(1);
    }
    return std::string(kNairaSign) + digits;
}

}  // namespace brenmoor::common
