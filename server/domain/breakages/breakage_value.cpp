/*
 * Prices one product row of breakage. Counts are checked first, crates are turned into units
 * through the quantity per crate, and then a can row or a bottle row is worked out by its own
 * formula. Both share the same unit pricing, and the debt payment is added to either.
 */
#include "server/domain/breakages/breakage_value.h"

#include <algorithm>
#include <stdexcept>

#include "common/fixed_point.h"

namespace fleet::domain::breakages {

using brenmoor::common::Decimal;
using brenmoor::common::Money;

namespace {

// units × (P ÷ q), rounded once: the unit price itself is never rounded first.
Money unitsAtUnitPrice(Decimal units, const ProductPrices& prices) {
    // A product without a crate quantity has no unit price, so its units are worth nothing instead
    // of dividing by zero.
    if (prices.quantityPerCrate.is_zero()) {
        return Money{};
    }
    // Both thousandths scales cancel, leaving kobo. 5 units at 1000 kobo per crate of 12 give 5000
    // × 1000 ÷ 12000 = 417, where a unit price rounded to 83 first would give 415.
    return Money::from_kobo(brenmoor::common::fixed_point::mul_div_round(
        units.thousandths(), prices.productPrice.kobo(), prices.quantityPerCrate.thousandths()));
}

Decimal times(Decimal a, Decimal b) {
    return brenmoor::common::product(a, b);
}

}  // namespace

bool BreakageCounts::isEmpty() const {
    return customerReject.is_zero() && fullBottleReturn.is_zero() && allowance.is_zero() &&
           cratesShortage.is_zero() && emptiesBottleShortage.is_zero() &&
           driverDebtPayment.kobo() == 0;
}

BreakageValue breakageValue(const ProductPrices& prices, const BreakageCounts& counts) {
    const Decimal zero;
    for (Decimal count : {counts.customerReject, counts.fullBottleReturn, counts.allowance,
                          counts.cratesShortage, counts.emptiesBottleShortage}) {
        if (count < zero) {
            throw std::invalid_argument("breakage counts are never negative");
        }
    }
    if (counts.driverDebtPayment.kobo() < 0) {
        throw std::invalid_argument("breakage counts are never negative");
    }

    const Decimal q = prices.quantityPerCrate;
    const Decimal rejected = times(counts.customerReject, q);
    const Decimal excused = times(counts.allowance, q);
    BreakageValue value;
    value.driverDebtValue = counts.driverDebtPayment;

    if (prices.isCan()) {
        // With 24 per case, 2 cases rejected, 40 units whole and 3 damaged, 48 - 43 leaves 5
        // missing, so 8 units are lost before the allowance. The floor keeps a surplus of returns
        // from offsetting the damaged units.
        const Decimal missing =
            std::max(zero, rejected - (counts.fullBottleReturn + counts.cratesShortage));
        const Decimal lost = counts.cratesShortage + missing - excused;
        value.returnValue = unitsAtUnitPrice(lost, prices);
        value.units = std::max(zero, lost);
        value.missingUnits = missing;
    } else {
        // Not floored, so a surplus becomes a credit: 12 rejected and 15 returned whole price -3
        // units, while the units figure below stays at 0.
        const Decimal lost = rejected - counts.fullBottleReturn - excused;
        value.returnValue = unitsAtUnitPrice(lost, prices);
        value.cratesValue =
            brenmoor::common::money_product(counts.cratesShortage, prices.cratePrice);
        // The dereference relies on isCan() being false, which means a bottle price is present.
        value.emptiesValue =
            brenmoor::common::money_product(counts.emptiesBottleShortage, *prices.bottlePrice);
        value.units = std::max(zero, lost);
    }
    value.total =
        value.returnValue + value.cratesValue + value.emptiesValue + value.driverDebtValue;
    return value;
}

}  // namespace fleet::domain::breakages
