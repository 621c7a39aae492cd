/*
 * Works out a row's figures from its entry values and the product's prices, with no state of its
 * own. bottle and can each turn rejected cases into units, set returns and allowance against them,
 * and value the result through atUnitPrice. isCanRow tells a caller which of the two applies, and
 * missingUnits supplies the empties shortage of a can row.
 */
#include "screens/breakages/breakage_figures.h"

#include "common/fixed_point.h"

#include <algorithm>

namespace brenmoor::screens {

namespace {

using common::Decimal;
using common::Money;

// units × (P ÷ q), rounded once: the unit price is never rounded first.
Money atUnitPrice(Decimal units, const BreakageFigures::Prices& p) {
    // A product without a quantity per crate would otherwise mean a division by zero; its units
    // are valued at nothing.
    if (p.quantityPerCrate.is_zero()) {
        return Money{};
    }
    // Both counts are in thousandths, so the scale cancels and kobo remain. 5 units at ₦1,000.00
    // for 24: 5000 × 100000 ÷ 24000 = 20833 kobo, whereas a unit price first rounded to 4167 would
    // give 20835.
    return Money::from_kobo(common::fixed_point::mul_div_round(
        units.thousandths(), p.productPrice.kobo(), p.quantityPerCrate.thousandths()));
}

Decimal times(Decimal a, Decimal b) {
    return common::product(a, b);
}

}  // namespace

bool BreakageFigures::isCanRow(const std::optional<Prices>& prices) {
    return !prices || prices->bottlePrice.is_zero();
}

BreakageFigures::Bottle BreakageFigures::bottle(const std::optional<Prices>& prices,
                                                const Values& v) {
    Bottle b;
    if (!prices) {
        return b;
    }
    const Prices& p = *prices;
    b.qtyPerCrate = p.quantityPerCrate;
    b.qtyRejected = times(v.customerReject, p.quantityPerCrate);
    // Neither this nor shortPerCrate stops at 0. With q 12, 1 crate rejected, 10 full bottles and
    // 1 crate allowed, 12 − 10 − 12 = −10 units, valued as a credit.
    b.shortage = b.qtyRejected - v.fullBottleReturn;
    b.totalAllowance = times(v.allowance, p.quantityPerCrate);
    b.shortPerCrate = b.shortage - b.totalAllowance;
    if (!p.quantityPerCrate.is_zero()) {
        b.pricePerQty = common::quotient(Decimal::from_money(p.productPrice), p.quantityPerCrate);
    }
    b.contentNet = atUnitPrice(b.shortPerCrate, p);
    b.allowancePrice = atUnitPrice(b.totalAllowance, p);
    b.cratesValue = common::money_product(v.cratesShortage, p.cratePrice);
    b.emptiesValue = common::money_product(v.emptiesBottleShortage, p.bottlePrice);
    b.totalBreakages = b.contentNet + b.cratesValue + b.emptiesValue + v.driverDebt;
    return b;
}

BreakageFigures::Can BreakageFigures::can(const std::optional<Prices>& prices, const Values& v) {
    Can c;
    if (!prices) {
        return c;
    }
    const Prices& p = *prices;
    const Decimal excused = times(v.allowance, p.quantityPerCrate);
    c.qtyRejected = times(v.customerReject, p.quantityPerCrate);
    c.driversReturn = v.fullBottleReturn + v.cratesShortage;
    // With q 24, 2 cases rejected, 20 good, 10 damaged and half a case allowed, 48 − 30 = 18 are
    // missing; driversBreakages values 18 − 12 = 6 units and totalDriverBreakages 10 + 18 − 12 =
    // 16.
    c.missing = std::max(Decimal{}, c.qtyRejected - c.driversReturn);
    c.shortageDebited = atUnitPrice(v.cratesShortage, p);
    c.prices = p.productPrice;
    c.unitPrice = atUnitPrice(Decimal::from_integer(1), p);
    c.driversBreakages = atUnitPrice(c.missing - excused, p);
    c.totalBreakages = atUnitPrice(v.cratesShortage + c.missing, p);
    c.allowanceNaira = atUnitPrice(excused, p);
    // Worked from the units, not as G − W, so that it is the service's figure to the kobo.
    c.totalDriverBreakages = atUnitPrice(v.cratesShortage + c.missing - excused, p);
    c.totalNetDebt = c.totalDriverBreakages + v.driverDebt;
    return c;
}

Decimal BreakageFigures::missingUnits(const std::optional<Prices>& prices, const Values& v) {
    const Decimal q = prices ? prices->quantityPerCrate : Decimal::from_integer(24);
    return std::max(Decimal{}, times(v.customerReject, q) - v.fullBottleReturn - v.cratesShortage);
}

}  // namespace brenmoor::screens
