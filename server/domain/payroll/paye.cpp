/*
 * Reads a progressive tax table from text and applies it to a month's earnings. `parseTaxBands`
 * accepts only a table whose last band is open, and `monthlyPaye` takes the bands in that order,
 * using up the income as it goes. Without an open band, income above the listed widths would go
 * untaxed.
 */
#include "server/domain/payroll/paye.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace fleet::domain::payroll {

using brenmoor::common::Decimal;
using brenmoor::common::Money;

std::optional<std::vector<TaxBand>> parseTaxBands(std::string_view text) {
    std::vector<TaxBand> bands;
    bool open = false;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view band = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const auto colon = band.find(':');
        if (open || colon == std::string_view::npos) {
            return std::nullopt;  // a band after the open one, or no rate
        }
        const auto percent = Decimal::parse(band.substr(colon + 1));
        if (!percent || *percent < Decimal{} || *percent > Decimal::from_integer(100)) {
            return std::nullopt;
        }
        const std::string_view width = band.substr(0, colon);
        if (width == "*") {
            open = true;
            bands.push_back({std::nullopt, *percent});
            continue;
        }
        const auto amount = Money::parse(width);
        if (!amount || amount->kobo() <= 0) {
            return std::nullopt;
        }
        bands.push_back({amount, *percent});
    }
    if (!open) {
        return std::nullopt;
    }
    return bands;
}

Money monthlyPaye(Money monthlyTaxable, const std::vector<TaxBand>& bands, Decimal reliefPercent) {
    // Everything is kept exact in 128 bits: kobo × 100,000 (the relief's scale) for incomes, and
    // that × 100,000 again (the rate's scale) for tax.
    constexpr __int128 kReliefScale = 100'000;
    const __int128 kept = kReliefScale - static_cast<__int128>(reliefPercent.thousandths());
    // Negative earnings are raised to 0 here, so they bear no tax.
    __int128 remaining =
        std::max<__int128>(0, static_cast<__int128>(monthlyTaxable.kobo()) * 12 * kept);
    __int128 tax = 0;
    for (const TaxBand& band : bands) {
        if (remaining <= 0) {
            break;
        }
        const __int128 inBand =
            band.width
                ? std::min(remaining, static_cast<__int128>(band.width->kobo()) * kReliefScale)
                : remaining;
        // At 20 percent relief, 125,000 naira a month becomes 1,200,000 a year. With bands
        // `800000:0,2200000:15,*:25` the first 800,000 bears nothing and the other 400,000 bears
        // 60,000, which is 5,000 a month.
        tax += inBand * band.percent.thousandths();
        remaining -= inBand;
    }
    const __int128 divisor = static_cast<__int128>(12) * kReliefScale * kReliefScale;
    // Adding half the divisor rounds halves up, which holds because the tax is not negative.
    // Rounding each band instead could shift the total by a kobo.
    const __int128 monthly = (tax + divisor / 2) / divisor;
    if (monthly > std::numeric_limits<std::int64_t>::max()) {
        throw std::overflow_error("tax out of range");
    }
    return Money::from_kobo(static_cast<std::int64_t>(monthly));
}

}  // namespace fleet::domain::payroll
