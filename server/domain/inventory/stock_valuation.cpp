/*
 * Keeps stock at a moving average cost. Receipts blend their cost into the average, and issues
 * leave at the current average without changing it. Both return a new level for the caller to keep
 * and throw when the quantity is not above zero.
 */
#include "server/domain/inventory/stock_valuation.h"

#include <limits>
#include <stdexcept>

namespace fleet::domain::inventory {

using brenmoor::common::Decimal;
using brenmoor::common::Money;

StockLevel receive(StockLevel before, Decimal quantity, Money unitCost) {
    if (quantity <= Decimal{}) {
        throw std::invalid_argument("a receipt adds stock");
    }
    const Decimal after = before.quantity + quantity;
    // With nothing on hand the old cost carries no weight, so the receipt sets it. This also keeps
    // the divisor below positive.
    if (before.quantity <= Decimal{}) {
        return {after, unitCost};
    }
    // (q_before × cost_before + q × cost_in) ÷ (q_before + q): the products are exact in
    // thousandth-kobo (128 bits, so a large store cannot overflow them); the quotient is the only
    // rounding, half away from zero.
    const __int128 value =
        static_cast<__int128>(before.quantity.thousandths()) * before.unitCost.kobo() +
        static_cast<__int128>(quantity.thousandths()) * unitCost.kobo();
    const __int128 divisor = after.thousandths();
    const __int128 half = divisor / 2;
    // Integer division cuts toward zero, so half is added or subtracted by sign. 1 unit at 100
    // kobo plus 1 at 101 gives (201000 + 1000) ÷ 2000 = 101.
    const __int128 average = value >= 0 ? (value + half) / divisor : (value - half) / divisor;
    if (average > std::numeric_limits<std::int64_t>::max() ||
        average < std::numeric_limits<std::int64_t>::min()) {
        throw std::overflow_error("average unit cost out of range");
    }
    return {after, Money::from_kobo(static_cast<std::int64_t>(average))};
}

std::optional<Issue> issue(StockLevel before, Decimal quantity) {
    if (quantity <= Decimal{}) {
        throw std::invalid_argument("an issue takes stock");
    }
    // A shortage is an ordinary outcome and returns nothing, unlike the exception above; taking
    // the whole stock is allowed.
    if (quantity > before.quantity) {
        return std::nullopt;
    }
    return Issue{{before.quantity - quantity, before.unitCost},
                 brenmoor::common::money_product(quantity, before.unitCost)};
}

std::string onlyInStockMessage(Decimal onHand, const std::string& unit) {
    return "Only " + onHand.to_string() + " " + unit + " in stock";
}

}  // namespace fleet::domain::inventory
