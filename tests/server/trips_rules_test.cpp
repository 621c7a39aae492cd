// Trip figures: the rate a trip is priced at, its distance and freight, its repricing, and its
// time on the road. The worked examples of the rules are the fixtures.
#include <gtest/gtest.h>

#include "server/domain/trips/rate_recalculation.h"
#include "server/domain/trips/trip_durations.h"
#include "server/domain/trips/trip_journey.h"
#include "server/domain/trips/trip_rules.h"
#include "tests/server/support/literals.h"

namespace fleet::domain::trips {
namespace {

using brenmoor::common::Date;
using brenmoor::common::Decimal;
using brenmoor::common::Money;

using test::day;
using test::dec;
using test::naira;

// The first two are brand ids and the third is an override id. All three are plain std::int64_t,
// so passing one where the other belongs still compiles.
constexpr std::int64_t kHino = 1;
constexpr std::int64_t kSinoHowo = 2;
constexpr std::int64_t kNewSinoRate = 3;

// rate_per_km 1,150 until 8 Mar 2026 and 1,200 from Mon 9 Mar; override "New Sino Rate" (3),
// attached to Sino Howo, 1,350.5 from `overrideFrom`.
RateBook week11Rates(const char* overrideFrom) {
    // The end date is the last day of a period and std::nullopt leaves it open. The first period
    // ends the day before the second starts, so a date from 1 Jan 2026 onwards falls in exactly
    // one of them.
    DatedHistory<Decimal> global({{1, day("2026-01-01"), day("2026-03-08"), dec("1150")},
                                  {2, day("2026-03-09"), std::nullopt, dec("1200")}});
    std::map<std::int64_t, DatedHistory<Decimal>> overrides;
    // The override has no period before `overrideFrom`. An earlier date for Sino Howo therefore
    // falls back to the global rate, as T2 on 10 Mar does with a start of 11 Mar.
    overrides.emplace(kNewSinoRate,
                      DatedHistory<Decimal>({{9, day(overrideFrom), std::nullopt, dec("1350.5")}}));
    // The last argument links a brand to its override. Hino has no entry, so it is priced at the
    // global rate on every date.
    return RateBook(std::move(global), std::move(overrides), {{kSinoHowo, kNewSinoRate}});
}

// One trip with its expected figures. `kilometer` is the distance of one leg and `singleLegKm` the
// distance over both legs, so 187.5 becomes 375. Amounts stay text until dec or naira reads them,
// which keeps binary floating point out of the expected values.
struct PricingCase {
    const char* trip;
    const char* date;
    std::int64_t brand;
    const char* kilometer;
    const char* singleLegKm;
    const char* rate;
    // Empty when the global rate applies. It is checked apart from the rate because recalculation
    // looks at the source as well as the amount.
    std::optional<std::int64_t> source;
    const char* freight;
};

class TripPricing : public ::testing::TestWithParam<PricingCase> {};

TEST_P(TripPricing, PricesTheWeek11ExampleToTheKobo) {
    const auto& c = GetParam();
    const RateBook rates = week11Rates("2026-03-11");
    const auto rate = rates.rateFor(c.brand, day(c.date));
    // The rounded distance is what gets priced. In T3, 2 x 166.667 = 333.334 becomes 333.33, and
    // 333.33 x 1350.5 = 450162.165 rounds up to 450162.17. Pricing the unrounded distance would
    // give 450167.57.
    const Decimal distance = singleLegKm(2, dec(c.kilometer));
    EXPECT_EQ(distance, dec(c.singleLegKm)) << c.trip;
    EXPECT_EQ(rate.perKm, dec(c.rate)) << c.trip;
    EXPECT_EQ(rate.overrideId, c.source) << c.trip;
    EXPECT_EQ(computedFreight(distance, rate.perKm), naira(c.freight)) << c.trip;
}

// Test names may hold only letters, digits and underscores, so the index names the case and the
// readable label is streamed into the failure message instead.
INSTANTIATE_TEST_SUITE_P(
    Week11, TripPricing,
    ::testing::Values(PricingCase{"T1", "2026-03-10", kHino, "187.5", "375", "1200", std::nullopt,
                                  "450000"},
                      PricingCase{"T2 before the override starts", "2026-03-10", kSinoHowo,
                                  "210.25", "420.5", "1200", std::nullopt, "504600"},
                      PricingCase{"T3 distance rounded before pricing", "2026-03-12", kSinoHowo,
                                  "166.667", "333.33", "1350.5", kNewSinoRate, "450162.17"},
                      PricingCase{"before the rate change", "2026-03-06", kHino, "100", "200",
                                  "1150", std::nullopt, "230000"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TripDistance, IsNothingWhileTheLegDistanceIsUnknown) {
    EXPECT_EQ(singleLegKm(2, std::nullopt), Decimal{});
    // The legs are multiplied before rounding: 3 x 0.005 = 0.015 gives 0.02. Rounding the leg up
    // to 0.01 first would give 0.03.
    EXPECT_EQ(singleLegKm(3, dec("0.005")), dec("0.02"));
}

TEST(RateRecalculation, RepricesOnlyTripsWhoseRateOrSourceChanged) {
    // On 16 Mar the override is corrected to start 9 Mar and week 11 is recalculated.
    const RateBook corrected = week11Rates("2026-03-09");
    // The last two flags are manual freight and locked, in that order. Trip 1 has no override and
    // trip 3 already carries rate 1350.5 from override 3, so neither changes. Trip 2 was priced at
    // the global 1200, and the earlier start now brings it under the override.
    const std::vector<PricedTrip> week = {
        {1, day("2026-03-10"), kHino, dec("1200"), std::nullopt, dec("375"), false, false},
        {2, day("2026-03-10"), kSinoHowo, dec("1200"), std::nullopt, dec("420.5"), false, false},
        {3, day("2026-03-12"), kSinoHowo, dec("1350.5"), kNewSinoRate, dec("333.33"), false, false},
    };
    const RecalculationPlan plan = planRecalculation(week, corrected);
    // ASSERT rather than EXPECT, because the lines below index changes[0] and must not run on an
    // empty plan.
    ASSERT_EQ(plan.changes.size(), 1U);
    EXPECT_EQ(plan.changes[0].tripId, 2);
    EXPECT_EQ(plan.changes[0].ratePerKm, dec("1350.5"));
    EXPECT_EQ(plan.changes[0].overrideId, kNewSinoRate);
    // 420.5 x 1350.5 = 567885.25, using the distance stored on the trip.
    EXPECT_EQ(plan.changes[0].computedFreight, naira("567885.25"));
    // Unchanged trips are left out of the plan without being counted as skipped; the counter is
    // for locked trips.
    EXPECT_EQ(plan.skippedLocked, 0);
}

TEST(RateRecalculation, LeavesLockedTripsAndManualFreightFleetsUnpriced) {
    const RateBook corrected = week11Rates("2026-03-09");
    // Both trips would move from 1200 to 1350.5, so the flags alone decide the outcome: the first
    // is locked, the second has manual freight.
    const std::vector<PricedTrip> week = {
        {2, day("2026-03-10"), kSinoHowo, dec("1200"), std::nullopt, dec("420.5"), false, true},
        {4, day("2026-03-10"), kSinoHowo, dec("1200"), std::nullopt, dec("420.5"), true, false},
    };
    const RecalculationPlan plan = planRecalculation(week, corrected);
    EXPECT_EQ(plan.skippedLocked, 1);
    ASSERT_EQ(plan.changes.size(), 1U);
    EXPECT_EQ(plan.changes[0].tripId, 4);
    // The new rate is still recorded for trip 4, but the freight stays empty so that a price
    // entered by hand is not replaced by a computed one.
    EXPECT_FALSE(plan.changes[0].computedFreight.has_value());
}

struct ManualFreightCase {
    const char* label;
    bool manualFleet;
    Journey after;
    bool kept;
};

class ManualFreight : public ::testing::TestWithParam<ManualFreightCase> {};

TEST_P(ManualFreight, StaysUntilTheJourneyChangesOnComputedFleets) {
    // The fields are date, truck, leg distance and number of legs. Each refused case below differs
    // from this journey in exactly one of them, so a field missing from the comparison fails its
    // own case.
    const Journey before{day("2026-03-10"), 7, dec("187.5"), 2};
    const auto& c = GetParam();
    EXPECT_EQ(keepsManualFreight(c.manualFleet, before, c.after), c.kept) << c.label;
}

// The last case changes all four fields at once and still expects the price to be kept, which
// shows that the fleet setting outweighs the comparison.
INSTANTIATE_TEST_SUITE_P(
    Edits, ManualFreight,
    ::testing::Values(
        ManualFreightCase{"unchanged", false, {day("2026-03-10"), 7, dec("187.5"), 2}, true},
        ManualFreightCase{"other day", false, {day("2026-03-11"), 7, dec("187.5"), 2}, false},
        ManualFreightCase{"other truck", false, {day("2026-03-10"), 8, dec("187.5"), 2}, false},
        ManualFreightCase{"other distance", false, {day("2026-03-10"), 7, dec("180"), 2}, false},
        ManualFreightCase{
            "distance cleared", false, {day("2026-03-10"), 7, std::nullopt, 2}, false},
        ManualFreightCase{"other legs", false, {day("2026-03-10"), 7, dec("187.5"), 3}, false},
        ManualFreightCase{
            "manual fleet keeps its price", true, {day("2026-03-11"), 8, dec("180"), 3}, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Places a clock time on 10 Mar 2026. Sharing one day means the times of a case differ by the
// clock alone, and a part absent from the text stays zero.
std::chrono::sys_seconds at(const char* hhmmss) {
    int h = 0, m = 0, s = 0;
    std::sscanf(hhmmss, "%d:%d:%d", &h, &m, &s);
    return std::chrono::sys_days{std::chrono::year{2026} / 3 / 10} + std::chrono::hours{h} +
           std::chrono::minutes{m} + std::chrono::seconds{s};
}

// Each LegTimes is a departure followed by an arrival, and {} is a leg with neither.
struct DurationCase {
    const char* label;
    LegTimes first;
    LegTimes second;
    const char* firstHours;  // "" for none
    const char* secondHours;
    const char* totalHours;
};

class TrackingDurations : public ::testing::TestWithParam<DurationCase> {};

// Maps a missing duration to "", so that one text comparison covers both the value and its
// absence. The integer is not a count of whole hours; hoursText turns it into decimal hours such
// as "4.6667".
std::string shown(const std::optional<std::int64_t>& hours) {
    return hours ? hoursText(*hours) : "";
}

TEST_P(TrackingDurations, AreWholeMinutesTurnedIntoHoursOnce) {
    const auto& c = GetParam();
    const TripDurations d = tripDurations(c.first, c.second);
    EXPECT_EQ(shown(d.firstLeg), c.firstHours) << c.label;
    EXPECT_EQ(shown(d.secondLeg), c.secondHours) << c.label;
    EXPECT_EQ(shown(d.total), c.totalHours) << c.label;
}

// The total is converted from the summed minutes, not from the rounded legs: 25 + 25 = 50 minutes
// is 0.8333, while 0.4167 + 0.4167 would be 0.8334. Seconds go first, so 06:00:59 to 07:00:01
// counts as 60 minutes and 11:00:00 to 11:00:30 as zero, which means no duration. A leg without a
// duration adds nothing, and the total is empty when neither leg has one.
INSTANTIATE_TEST_SUITE_P(Legs, TrackingDurations,
                         ::testing::Values(DurationCase{"both legs",
                                                        {at("06:30:00"), at("11:15:00")},
                                                        {at("13:00:00"), at("17:40:00")},
                                                        "4.75",
                                                        "4.6667",
                                                        "9.4167"},
                                           DurationCase{"total rounded once",
                                                        {at("06:00:00"), at("06:25:00")},
                                                        {at("07:00:00"), at("07:25:00")},
                                                        "0.4167",
                                                        "0.4167",
                                                        "0.8333"},
                                           DurationCase{"seconds dropped before subtracting",
                                                        {at("06:00:59"), at("07:00:01")},
                                                        {},
                                                        "1",
                                                        "",
                                                        "1"},
                                           DurationCase{"arrival before departure has no duration",
                                                        {at("11:00:00"), at("10:00:00")},
                                                        {at("13:00:00"), at("14:30:00")},
                                                        "",
                                                        "1.5",
                                                        "1.5"},
                                           DurationCase{"arrival equal to departure has none",
                                                        {at("11:00:00"), at("11:00:30")},
                                                        {},
                                                        "",
                                                        "",
                                                        ""},
                                           DurationCase{"a leg without arrival has none",
                                                        {at("11:00:00"), std::nullopt},
                                                        {},
                                                        "",
                                                        "",
                                                        ""}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// `recorded` is the distance already stored, with "0" for none. `counts` tells whether a result is
// expected at all; when it is false the last two fields are not checked.
struct DistanceCase {
    const char* label;
    std::optional<const char*> kmCovered;
    int legs;
    const char* recorded;
    bool counts;
    std::optional<const char*> kilometer;
    const char* singleLegKm;
};

class TrackedKilometres : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(TrackedKilometres, SplitTheDistanceOverTheLegsWhenItChanged) {
    const auto& c = GetParam();
    // The explicit std::optional<Decimal> gives both branches of the conditional a common type; a
    // bare Decimal and std::nullopt have none.
    const auto covered = c.kmCovered ? std::optional<Decimal>(dec(*c.kmCovered)) : std::nullopt;
    const auto result = distanceFromTracking(covered, c.legs, dec(c.recorded));
    ASSERT_EQ(result.has_value(), c.counts) << c.label;
    // An empty result means the tracked distance brings no change, and there is nothing further to
    // compare.
    if (!result) {
        return;
    }
    const auto expectedKm = c.kilometer ? std::optional<Decimal>(dec(*c.kilometer)) : std::nullopt;
    EXPECT_EQ(result->kilometer, expectedKm) << c.label;
    EXPECT_EQ(result->singleLegKm, dec(c.singleLegKm)) << c.label;
}

// 401.004 matches the stored 401 at two decimals, so sending back the displayed distance is no
// change. Clearing a stored 401 does count and yields no leg distance and a total of 0, while
// clearing when 0 is stored does not.
INSTANTIATE_TEST_SUITE_P(
    KmCovered, TrackedKilometres,
    ::testing::Values(
        DistanceCase{"two legs", "401", 2, "0", true, "200.5", "401"},
        DistanceCase{"three legs keep the distance covered", "100", 3, "0", true, "33.333", "100"},
        DistanceCase{"the distance shown sent back", "401.004", 2, "401", false, {}, "0"},
        DistanceCase{"cleared", std::nullopt, 2, "401", true, std::nullopt, "0"},
        DistanceCase{"cleared when there was none", std::nullopt, 2, "0", false, {}, "0"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TripSaveRules, RefuseWhatTheFormShowsUnderTheField) {
    // An empty optional means the value is accepted. The limit is inclusive: 17 Mar is exactly 7
    // days ahead and passes, 18 Mar is refused, and a date years back is accepted.
    const Date today = day("2026-03-10");
    EXPECT_FALSE(dateProblem(day("2026-03-17"), today));
    EXPECT_EQ(dateProblem(day("2026-03-18"), today), "Trip date cannot be more than 7 days ahead");
    EXPECT_FALSE(dateProblem(day("2020-01-01"), today));

    // Both edges of the accepted range, 1 to 4 legs, and the first value beyond each.
    EXPECT_FALSE(tripLegProblem(1));
    EXPECT_FALSE(tripLegProblem(4));
    EXPECT_TRUE(tripLegProblem(0));
    EXPECT_TRUE(tripLegProblem(5));
    EXPECT_FALSE(tripCountProblem(1));
    EXPECT_EQ(tripCountProblem(2), "Each trip is recorded on its own");

    EXPECT_EQ(firstRepeatedProduct({4, 5, 6}), std::nullopt);
    // The result is the zero-based position of the repeat, not the product id: the second 4 sits
    // at index 2.
    EXPECT_EQ(firstRepeatedProduct({4, 5, 4}), 2U);

    // Either argument alone supplies the number. When both are given they must agree, otherwise a
    // problem is reported.
    EXPECT_EQ(shipmentNumber("12345", std::nullopt).value, "12345");
    EXPECT_EQ(shipmentNumber(std::nullopt, "12345").value, "12345");
    EXPECT_FALSE(shipmentNumber("12345", "12345").problem);
    EXPECT_TRUE(shipmentNumber("12345", "12346").problem);
}

}  // namespace
}  // namespace fleet::domain::trips
