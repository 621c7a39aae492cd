/*
 * Translates between JSON and the figures' number types, in both directions. Stored fields are
 * first turned into text and then go through typedCount or typedAmount, the same readers that take
 * what is typed, so both are read by one rule. fromEntry also needs the product's prices, because
 * they decide whether the empties shortage is read or worked out. Nothing is kept between calls.
 */
#include "screens/breakages/breakage_entry_values.h"

#include "frame/format/exact_number.h"

namespace brenmoor::screens {

namespace {

using common::Decimal;
using common::Money;

// A stored number as the service wrote it, read back through its text.
QString numberText(const QJsonValue& value) {
    if (value.isString()) {
        return value.toString();
    }
    // Three decimals match the thousandths that Decimal counts in, so 2.5 is read from "2.500".
    if (value.isDouble()) {
        return QString::number(value.toDouble(), 'f', 3);
    }
    return {};
}

Decimal countOf(const QJsonObject& o, const char* key) {
    return BreakageEntryValues::typedCount(numberText(o.value(QLatin1String(key))));
}

}  // namespace

Decimal BreakageEntryValues::typedCount(const QString& text) {
    return Decimal::parse(text.trimmed().toStdString()).value_or(Decimal{});
}

Money BreakageEntryValues::typedAmount(const QString& text) {
    return Money::parse(text.trimmed().toStdString()).value_or(Money{});
}

BreakageFigures::Values BreakageEntryValues::fromEntry(
    const QJsonObject& breakage, const std::optional<BreakageFigures::Prices>& prices) {
    BreakageFigures::Values v;
    v.customerReject = countOf(breakage, "customer_reject");
    v.fullBottleReturn = countOf(breakage, "full_bottle_return");
    v.allowance = countOf(breakage, "allowance");
    v.cratesShortage = countOf(breakage, "crates_shortage");
    v.emptiesBottleShortage = countOf(breakage, "empties_bottle_shortage");
    v.driverDebt = typedAmount(numberText(breakage.value(QLatin1String("driver_debt_payment"))));
    // This must follow the reads above, since missingUnits works from those counts; the stored
    // empties figure is then replaced.
    if (BreakageFigures::isCanRow(prices)) {
        v.emptiesBottleShortage = BreakageFigures::missingUnits(prices, v);
    }
    return v;
}

std::optional<BreakageFigures::Prices> BreakageEntryValues::pricesOf(const QJsonObject& product) {
    // An empty record means no product, not one with zero prices: missingUnits takes 24 to a case
    // for the first, but a quantity of 0 for the second.
    if (product.isEmpty()) {
        return std::nullopt;
    }
    BreakageFigures::Prices p;
    p.quantityPerCrate = countOf(product, "quantity_per_crate");
    p.productPrice = typedAmount(numberText(product.value(QLatin1String("product_price"))));
    p.cratePrice = typedAmount(numberText(product.value(QLatin1String("crate_price"))));
    p.bottlePrice = typedAmount(numberText(product.value(QLatin1String("bottle_price"))));
    return p;
}

QJsonObject BreakageEntryValues::saveBody(qint64 productId, const BreakageFigures::Values& v) {
    // One generic lambda serves both Decimal and Money; a value that has no exact number goes out
    // as 0.
    const auto exact = [](auto value) {
        return frame::ExactNumber::of(value).value_or(QJsonValue(0));
    };
    return {{QStringLiteral("product_id"), productId},
            {QStringLiteral("customer_reject"), exact(v.customerReject)},
            {QStringLiteral("crates_shortage"), exact(v.cratesShortage)},
            {QStringLiteral("full_bottle_return"), exact(v.fullBottleReturn)},
            {QStringLiteral("empties_bottle_shortage"), exact(v.emptiesBottleShortage)},
            {QStringLiteral("allowance"), exact(v.allowance)},
            {QStringLiteral("driver_debt_payment"), exact(v.driverDebt)}};
}

}  // namespace brenmoor::screens
