// Rate look-ups as a week's recalculation or a report makes them: 100,000 trips over a year and
// a half, 40 brands, a quarter of them with overrides that change monthly. Target: the whole
// batch within 100 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <vector>

#include "server/domain/fleet/rate_book.h"

using brenmoor::common::Date;
using brenmoor::common::Decimal;
using fleet::domain::DatedEntry;
using fleet::domain::DatedHistory;
using fleet::domain::RateBook;

namespace {

// Builds ranges that join without gaps: eight general ones of 91 days cover days 0 to 727, and 18
// per override of 30 days cover days 0 to 539. The trips are dated within those first 540 days, so
// the two spans must change together.
RateBook makeBook() {
    const Date start = *Date::parse("2025-01-01");
    std::vector<DatedEntry<Decimal>> global;
    for (int quarter = 0; quarter < 8; ++quarter) {
        const Date from = start.add_days(quarter * 91);
        global.push_back(
            {quarter + 1, from, from.add_days(90), Decimal::from_integer(1100 + quarter * 25)});
    }
    std::map<std::int64_t, DatedHistory<Decimal>> overrides;
    std::map<std::int64_t, std::int64_t> brandOverride;
    // Starts above the general entries' ids, 1 to 8, so the two sets share none.
    std::int64_t entryId = 100;
    for (std::int64_t overrideId = 1; overrideId <= 10; ++overrideId) {
        std::vector<DatedEntry<Decimal>> entries;
        for (int month = 0; month < 18; ++month) {
            const Date from = start.add_days(month * 30);
            entries.push_back({entryId++, from, from.add_days(29),
                               Decimal::from_integer(1300 + overrideId * 10 + month)});
        }
        overrides.emplace(overrideId, DatedHistory<Decimal>(std::move(entries)));
        // Brands 4, 8 and so on to 40 get an override. Brand 8 has override 2, whose first month
        // is 1300 + 2 * 10 + 0 = 1320.
        brandOverride[overrideId * 4] = overrideId;
    }
    return RateBook(DatedHistory<Decimal>(std::move(global)), std::move(overrides),
                    std::move(brandOverride));
}

void BM_RateLookups100k(benchmark::State& state) {
    const RateBook book = makeBook();
    const Date start = *Date::parse("2025-01-01");
    std::vector<std::pair<std::int64_t, Date>> trips;
    trips.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        // 7 has no factor in common with 40, nor 13 with 540, so the trips reach all brands and
        // days in scattered order: trip 1 is brand 8 on day 13.
        trips.emplace_back(1 + (i * 7) % 40, start.add_days((i * 13) % 540));
    }
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const auto& [brand, date] : trips) {
            sum += book.rateFor(brand, date).perKm.thousandths();
        }
        // Keeps the compiler from dropping look-ups whose sum is otherwise unused.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RateLookups100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
