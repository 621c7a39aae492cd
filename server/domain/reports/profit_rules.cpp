/*
 * Spreads a section's diesel value over its trips and derives each trip's profit and margin.
 * sectionProfits drives the rest: it obtains the section's diesel value from sectionSummary,
 * splits it with dieselShares, and hands each share to tripProfit. Lines, draws and shares are
 * matched by index alone, so their order must stay the same throughout.
 */
#include "server/domain/reports/profit_rules.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace fleet::domain::reports {

using brenmoor::common::Decimal;
using brenmoor::common::Money;

namespace {
using Wide = __int128;
}  // namespace

std::vector<Money> dieselShares(const std::vector<FuelDraw>& draws, Money sectionDieselValue) {
    std::vector<Money> shares(draws.size());
    // Weights in millionths of a naira; a draw of no litres (or at no price) takes no share.
    std::vector<Wide> weights(draws.size());
    Wide total = 0;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const Wide weight =
            Wide(draws[i].litres.thousandths()) * Wide(draws[i].pricePerLitre.thousandths());
        // A negative weight would produce a share of the opposite sign and distort the total, so
        // it counts as zero.
        weights[i] = weight > 0 ? weight : 0;
        total += weights[i];
    }
    const Wide value = sectionDieselValue.kobo();
    if (draws.empty() || value == 0) {
        return shares;
    }
    if (total == 0) {
        // No draw carries weight (no litres priced): the value goes to the first trip, so it is
        // never lost from the sum.
        shares.front() = sectionDieselValue;
        return shares;
    }
    // The split works on the absolute value so that quotients and remainders are never negative;
    // the sign is put back on each share.
    const Wide magnitude = value < 0 ? -value : value;
    std::vector<Wide> remainders(draws.size());
    Wide given = 0;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const Wide exact = magnitude * weights[i];
        // Rounding down means the shares can fall short of the value but never exceed it. With 100
        // kobo and weights 1 and 2, the shares are 33 and 66 with remainders 1 and 2.
        const Wide whole = exact / total;
        remainders[i] = exact % total;
        given += whole;
        shares[i] = Money::from_kobo(static_cast<std::int64_t>(value < 0 ? -whole : whole));
    }
    std::vector<std::size_t> order(draws.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stability keeps equal remainders in trip order, which makes the result repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return remainders[a] > remainders[b]; });
    const Money unit = Money::from_kobo(value < 0 ? -1 : 1);
    // Each remainder is below the total weight, so fewer kobo are left than there are trips with a
    // remainder, and a trip of zero weight gets none. In the example the one kobo left goes to the
    // second trip, giving 33 and 67.
    for (std::size_t k = 0; given < magnitude; ++k, ++given) {
        shares[order[k % order.size()]] += unit;
    }
    return shares;
}

std::optional<Decimal> marginPct(Money profit, Money freight) {
    if (freight.kobo() == 0) {
        return std::nullopt;
    }
    const Decimal percent =
        brenmoor::common::product(Decimal::from_money(profit), Decimal::from_integer(100));
    return brenmoor::common::quotient(percent, Decimal::from_money(freight), 2);
}

TripProfit tripProfit(const ProfitLine& line, Money dieselValue) {
    TripProfit out;
    // An unpriced trip counts as zero freight, so its profit is minus its costs and its margin is
    // empty.
    out.freight = line.freight.value_or(Money());
    out.dieselValue = dieselValue;
    out.feeding = line.driverFeeding + line.tmateFeeding;
    out.breakages = line.breakages;
    out.profit = out.freight - out.dieselValue - out.feeding - out.breakages;
    out.marginPct = marginPct(out.profit, out.freight);
    return out;
}

std::vector<TripProfit> sectionProfits(const std::vector<ProfitLine>& lines,
                                       Decimal sectionFuelPrice) {
    std::vector<SummaryLine> summaryLines;
    std::vector<FuelDraw> draws;
    summaryLines.reserve(lines.size());
    draws.reserve(lines.size());
    for (const auto& line : lines) {
        // Capacity is left at its default because only the summary's diesel value is used here.
        summaryLines.push_back(
            {line.freight, line.litres, Decimal(), line.driverFeeding, line.tmateFeeding});
        draws.push_back({line.litres, line.pricePerLitre});
    }
    const SectionSummary summary = sectionSummary(summaryLines, sectionFuelPrice);
    const std::vector<Money> shares = dieselShares(draws, summary.dieselValue);
    std::vector<TripProfit> out;
    out.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out.push_back(tripProfit(lines[i], shares[i]));
    }
    return out;
}

}  // namespace fleet::domain::reports
