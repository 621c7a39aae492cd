/*
 * Works out the money figures of one income section in fixed-point numbers, so no binary floating
 * point enters a total. Fuel draws are reduced to one weighted price, and the summary applies such
 * a price to the section's total litres, not line by line. The functions share no state and depend
 * only on their arguments.
 */
#include "server/domain/reports/income_summary.h"

#include <stdexcept>

namespace fleet::domain::reports {

using brenmoor::common::Decimal;
using brenmoor::common::Money;

namespace {
// Thousandths × thousandths gives millionths; 128 bits hold any sum of them a week can have.
using Wide = __int128;

// Integer division truncates toward zero, so half the divisor is first added in the direction of
// the sign: 5 / 2 becomes (5 + 1) / 2 = 3, and -5 / 2 becomes -3.
Wide roundedQuotient(Wide numerator, Wide denominator) {
    // Half away from zero; the denominator is positive here.
    const Wide half = denominator / 2;
    return numerator >= 0 ? (numerator + half) / denominator : (numerator - half) / denominator;
}
}  // namespace

Decimal weightedFuelPrice(const std::vector<FuelDraw>& draws, Decimal fallback) {
    Wide litres = 0;
    Wide value = 0;  // litres × price, in millionths of a naira
    for (const auto& draw : draws) {
        litres += draw.litres.thousandths();
        // For 10 L at 1000 and 30 L at 1100 the sums are 43,000,000,000 millionths and 40,000
        // thousandths of a litre, which divide to 1,075,000, a price of 1075.000.
        value += Wide(draw.litres.thousandths()) * draw.pricePerLitre.thousandths();
    }
    // This also guarantees the positive divisor that roundedQuotient relies on.
    if (litres <= 0) {
        return fallback;
    }
    // value ÷ litres is in thousandths of a naira: the price to 0.001 ₦.
    const Wide price = roundedQuotient(value, litres);
    // The quotient is still 128 bits wide; narrowing it unchecked could silently change the price.
    if (price > INT64_MAX || price < INT64_MIN) {
        throw std::overflow_error("fuel price out of range");
    }
    return Decimal::from_thousandths(static_cast<std::int64_t>(price));
}

SectionSummary sectionSummary(const std::vector<SummaryLine>& lines, Decimal fuelPrice,
                              std::optional<Money> adjustedIncome) {
    SectionSummary summary;
    for (const auto& line : lines) {
        if (line.freight) {
            summary.computedLoadingIncome += *line.freight;
        }
        summary.dieselQuantity += line.litres;
        summary.totalCapacity += line.capacity;
        summary.tripage += line.driverFeeding;
        summary.tripage += line.tmateFeeding;
    }
    summary.isAdjusted = adjustedIncome.has_value();
    summary.loadingIncome = adjustedIncome.value_or(summary.computedLoadingIncome);
    summary.dieselValue = brenmoor::common::money_product(summary.dieselQuantity, fuelPrice);
    summary.netIncome = summary.loadingIncome - summary.dieselValue;
    // With zero or negative income the percentage keeps its default value, which also avoids
    // dividing by zero.
    if (summary.loadingIncome.kobo() > 0) {
        // Multiplying by 100 before dividing leaves the two-decimal rounding to the last step.
        const Decimal percent = brenmoor::common::product(Decimal::from_money(summary.dieselValue),
                                                          Decimal::from_integer(100));
        summary.dieselIncomePct =
            brenmoor::common::quotient(percent, Decimal::from_money(summary.loadingIncome), 2);
    }
    return summary;
}

Money allowanceMoney(Decimal allowance) {
    return brenmoor::common::money_product(allowance, Decimal::from_integer(1));
}

std::string missingFreightMessage(const std::vector<std::string>& shipments) {
    if (shipments.empty()) {
        return {};
    }
    std::string list;
    for (const auto& shipment : shipments) {
        if (!list.empty()) {
            list += ", ";
        }
        list += shipment;
    }
    const char* noun = shipments.size() == 1 ? "shipment " : "shipments ";
    return "Enter the freight of every trip before finalizing (" + std::string(noun) + list + ")";
}

}  // namespace fleet::domain::reports
