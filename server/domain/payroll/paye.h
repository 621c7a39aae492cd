#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/decimal.h"
#include "common/money.h"

// Pay-as-you-earn tax from a progressive band table kept as a dated setting, so a change in the
// law is a dated change of the table, not a change of the program.
namespace fleet::domain::payroll {

struct TaxBand {
    std::optional<brenmoor::common::Money> width;  // none: everything above the earlier bands
    brenmoor::common::Decimal percent;
};

// Reads "800000:0,2200000:15,…,*:25": annual widths in naira with their rates, the last one open
// ("*"). Nothing unless every width is above 0, every rate within 0–100 and exactly the last band
// is open.
std::optional<std::vector<TaxBand>> parseTaxBands(std::string_view text);

// The month's tax on a month's taxable earnings: annualised (×12, less the relief percentage),
// taxed band by band, divided by 12 and rounded to the kobo once, at the end.
brenmoor::common::Money monthlyPaye(brenmoor::common::Money monthlyTaxable,
                                    const std::vector<TaxBand>& bands,
                                    brenmoor::common::Decimal reliefPercent);

}  // namespace fleet::domain::payroll
