#pragma once

#include "common/decimal.h"
#include "common/money.h"

#include <optional>

namespace brenmoor::screens {

// The figures the weekly breakage grid computes as the office types, row by row. Amounts are
// worked out once from the counts and the product's prices and rounded to the kobo, as the
// fleet service values the entry when it is saved, so the grid's totals are the reports' totals.
class BreakageFigures {
public:
    // The product's prices as the product list gives them.
    struct Prices {
        common::Decimal quantityPerCrate;  // q
        common::Money productPrice;        // P, a full crate or case
        common::Money cratePrice;          // C
        common::Money bottlePrice;         // B; 0 makes the product a can product
    };
    // The working values of one row: the six entry fields.
    struct Values {
        common::Decimal customerReject;
        common::Decimal fullBottleReturn;
        common::Decimal allowance;
        common::Decimal cratesShortage;
        common::Decimal emptiesBottleShortage;
        common::Money driverDebt;
    };
    struct Bottle {
        common::Decimal qtyPerCrate;     // q
        common::Decimal qtyRejected;     // R = reject × q
        common::Decimal shortage;        // S = R − full bottles
        common::Decimal totalAllowance;  // A = allowance × q
        common::Decimal shortPerCrate;   // N = S − A
        common::Decimal pricePerQty;     // U = P ÷ q, a count column
        common::Money contentNet;        // N × U
        common::Money allowancePrice;    // A × U
        common::Money cratesValue;       // crates short × C
        common::Money emptiesValue;      // empties short × B
        common::Money totalBreakages;
    };
    struct Can {
        common::Decimal qtyRejected;         // R = reject × q
        common::Decimal driversReturn;       // D = good return + damaged
        common::Money shortageDebited;       // damaged × U
        common::Decimal missing;             // M = R − D, never below 0
        common::Money prices;                // P
        common::Money unitPrice;             // U = P ÷ q
        common::Money driversBreakages;      // (M − allowance × q) × U
        common::Money totalBreakages;        // G = (damaged + M) × U
        common::Money allowanceNaira;        // W = allowance × q × U
        common::Money totalDriverBreakages;  // T, the content the driver answers for
        common::Money totalNetDebt;          // T + driver debt
    };

    // A row is a can row when its product is unknown or has no bottle price.
    static bool isCanRow(const std::optional<Prices>& prices);

    // Every figure is zero when the product is not among the fetched products.
    static Bottle bottle(const std::optional<Prices>& prices, const Values& v);
    static Can can(const std::optional<Prices>& prices, const Values& v);

    // A can row's empties shortage: the units rejected that came back neither good nor
    // damaged, never below 0; 24 to a case when the product is unknown.
    static common::Decimal missingUnits(const std::optional<Prices>& prices, const Values& v);
};

}  // namespace brenmoor::screens
