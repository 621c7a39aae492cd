/*
 * Writes sample breakage entries for every third product line of trips dated before the given day.
 * It first reads all such lines with their product's prices, then works out counts from the
 * position in that list, has breakageValue price them, and inserts counts, prices and values
 * together. No random numbers are used, so the same rows in the same order give the same entries.
 * It writes on the caller's session and commits nothing.
 */
#include "server/app/demo_breakages.h"

#include <vector>

#include "server/domain/breakages/breakage_value.h"

namespace fleet::app {

namespace {

using brenmoor::common::Decimal;
using brenmoor::common::Money;
namespace breakages = domain::breakages;

// One trip product with the prices its product has now, held in memory between the read and the
// inserts.
struct Line {
    long long tripProductId = 0;
    long long tripId = 0;
    long long productId = 0;
    breakages::ProductPrices prices;
};

}  // namespace

void loadDemoBreakages(soci::session& sql, brenmoor::common::Date today, const std::string& now) {
    std::vector<Line> lines;
    {
        // The statement is bound to these variables, so each fetch overwrites them; this block
        // also ends the statement before the session is used for inserts.
        Line line;
        long long q = 0, price = 0, crate = 0, bottle = 0;
        const std::string before = today.to_string();
        soci::statement st =
            (sql.prepare << "SELECT tp.id, tp.trip_id, tp.product_id, p.quantity_per_crate,"
                            " p.product_price, p.crate_price, p.bottle_price"
                            " FROM trip_products tp JOIN trips t ON t.id = tp.trip_id"
                            " JOIN products p ON p.id = tp.product_id"
                            " WHERE t.deleted_at IS NULL AND t.trip_date < :today ORDER BY tp.id",
             soci::use(before), soci::into(line.tripProductId), soci::into(line.tripId),
             soci::into(line.productId), soci::into(q), soci::into(price), soci::into(crate),
             soci::into(bottle));
        st.execute();
        // execute() ran without fetching, so the first row arrives here and an empty result skips
        // the loop.
        while (st.fetch()) {
            // The raw columns hold thousandths and kobo: a quantity of 12000 becomes 12. push_back
            // then copies the line before the next fetch changes it.
            line.prices = {Decimal::from_thousandths(q), Money::from_kobo(price),
                           Money::from_kobo(crate), Money::from_kobo(bottle)};
            lines.push_back(line);
        }
    }
    // Seven lines give entries for positions 0, 3 and 6, with n being 0, 1 and 2. The query's
    // ORDER BY keeps this choice repeatable.
    for (std::size_t i = 0; i < lines.size(); i += 3) {
        const Line& line = lines[i];
        const auto n = static_cast<std::int64_t>(i / 3);
        // The remainders vary the entries: n = 4 gives 2, 4, 0, 0 and 8, plus 500 naira. The first
        // count runs from 1 to 3, so no entry is all zeros.
        breakages::BreakageCounts counts{
            Decimal::from_integer(1 + n % 3),   Decimal::from_integer(n % 5),
            Decimal::from_integer(n % 2),       Decimal::from_integer(n % 4),
            Decimal::from_integer(2 * (n % 6)), Money::from_naira(n % 4 == 0 ? 500 : 0)};
        const auto value = breakages::breakageValue(line.prices, counts);
        // When the valuation reports missing units, they replace the made-up shortage. This has to
        // come before the counts are turned into columns, or the row would hold a count that its
        // values don't match.
        if (value.missingUnits) {
            counts.emptiesBottleShortage = *value.missingUnits;
        }
        long long cr = counts.customerReject.thousandths();
        long long fb = counts.fullBottleReturn.thousandths();
        long long al = counts.allowance.thousandths();
        long long cs = counts.cratesShortage.thousandths();
        long long es = counts.emptiesBottleShortage.thousandths();
        long long dd = counts.driverDebtPayment.kobo();
        long long q = line.prices.quantityPerCrate.thousandths();
        long long pp = line.prices.productPrice.kobo();
        long long cp = line.prices.cratePrice.kobo();
        // The bottle price can be absent in the type, but every line read above was given one, so
        // it is dereferenced without a test.
        long long bp = line.prices.bottlePrice->kobo();
        int can = line.prices.isCan() ? 1 : 0;
        long long rv = value.returnValue.kobo();
        long long cv = value.cratesValue.kobo();
        long long ev = value.emptiesValue.kobo();
        long long dv = value.driverDebtValue.kobo();
        long long tv = value.total.kobo();
        long long units = value.units.thousandths();
        int hasData = counts.isEmpty() ? 0 : 1;
        // The prices are copied into the entry, so a later change in `products` leaves these
        // columns alone. Counts are stored in thousandths and money in kobo: 2 is written as 2000,
        // and 500 naira as 50000.
        sql << "INSERT INTO breakage_entries (trip_product_id, trip_id, product_id,"
               " customer_reject_milli, full_bottle_return_milli, allowance_milli,"
               " crates_shortage_milli, empties_bottle_shortage_milli, driver_debt_payment,"
               " quantity_per_crate_milli, product_price, crate_price, bottle_price, is_can,"
               " return_value, crates_value, empties_value, driver_debt_value, total_value,"
               " units_milli, has_data, created_at, updated_at) VALUES (:tp, :t, :p, :cr, :fb,"
               " :al, :cs, :es, :dd, :q, :pp, :cp, :bp, :can, :rv, :cv, :ev, :dv, :tv, :u, :hd,"
               " :ca, :ua)",
            soci::use(line.tripProductId), soci::use(line.tripId), soci::use(line.productId),
            soci::use(cr), soci::use(fb), soci::use(al), soci::use(cs), soci::use(es),
            soci::use(dd), soci::use(q), soci::use(pp), soci::use(cp), soci::use(bp),
            soci::use(can), soci::use(rv), soci::use(cv), soci::use(ev), soci::use(dv),
            soci::use(tv), soci::use(units), soci::use(hasData), soci::use(now), soci::use(now);
    }
}

}  // namespace fleet::app
