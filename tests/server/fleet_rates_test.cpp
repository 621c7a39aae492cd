// Dated settings and rate overrides: the value in force on a day, and changes "from today".
#include <gtest/gtest.h>

#include "server/domain/fleet/dated_history.h"
#include "server/domain/fleet/rate_book.h"
#include "tests/server/support/literals.h"

namespace fleet::domain {
namespace {

using brenmoor::common::Date;
using brenmoor::common::Decimal;
using test::day;

// The parsed result is dereferenced unchecked, so a literal passed here has to be a valid decimal.
Decimal rate(const char* text) {
    return *Decimal::parse(text);
}

// rate_per_km: 1,150 until 8 Mar 2026, 1,200 from 9 Mar. Override 3 (New Sino Rate) 1,350.5 from
// 11 Mar to 20 Mar, then a gap, then 1,400 from 1 Apr. Brand 7 is attached to it; brand 8 is not.
RateBook sampleBook() {
    // Both ends of a range are inclusive: entry 1 still answers on 8 March and entry 2 takes over
    // on the 9th, so neighbours share no day. An empty end means the entry stays open.
    DatedHistory<Decimal> global({{1, day("2026-01-01"), day("2026-03-08"), rate("1150")},
                                  {2, day("2026-03-09"), std::nullopt, rate("1200")}});
    std::map<std::int64_t, DatedHistory<Decimal>> overrides;
    // Entry 10 begins after entry 9 but is listed first, so the expected rates hold only if the
    // history does not depend on the order the caller gives.
    overrides.emplace(
        3, DatedHistory<Decimal>({{10, day("2026-04-01"), std::nullopt, rate("1400")},
                                  {9, day("2026-03-11"), day("2026-03-20"), rate("1350.5")}}));
    return RateBook(std::move(global), std::move(overrides), {{7, 3}});
}

struct RateCase {
    const char* label;
    std::int64_t brand;
    const char* date;
    const char* expected;
    // The id of the override that must supply the rate, empty when the global history does. It
    // catches a right price taken from the wrong source.
    std::optional<std::int64_t> source;
};

class RateForBrandOnDate : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateForBrandOnDate, FollowsTheOverrideWhileItCoversTheDayElseTheGlobalRate) {
    // Built once, on the first case, and shared by the rest; that works because the cases only
    // read from it.
    static const RateBook book = sampleBook();
    const auto& c = GetParam();
    const auto resolved = book.rateFor(c.brand, day(c.date));
    EXPECT_EQ(resolved.perKm, rate(c.expected)) << c.label;
    EXPECT_EQ(resolved.overrideId, c.source) << c.label;
}

// The pairs of neighbouring days pin the inclusive ends. On 20 March brand 7 still pays 1350.5; on
// the 21st no entry of override 3 covers the day, so the rate drops to the global 1200 instead of
// holding the last override value.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, RateForBrandOnDate,
    ::testing::Values(
        RateCase{"before every setting entry: the earliest", 8, "2025-12-31", "1150", std::nullopt},
        RateCase{"day before the global change", 8, "2026-03-08", "1150", std::nullopt},
        RateCase{"day of the global change", 8, "2026-03-09", "1200", std::nullopt},
        RateCase{"attached brand before its override starts", 7, "2026-03-10", "1200",
                 std::nullopt},
        RateCase{"override's first day", 7, "2026-03-11", "1350.5", 3},
        RateCase{"override's last day", 7, "2026-03-20", "1350.5", 3},
        RateCase{"day after the override ends: global", 7, "2026-03-21", "1200", std::nullopt},
        RateCase{"in the override's gap: global", 7, "2026-03-31", "1200", std::nullopt},
        RateCase{"override resumes", 7, "2026-04-01", "1400", 3},
        RateCase{"unattached brand while the override runs", 8, "2026-03-15", "1200", std::nullopt},
        RateCase{"far future: last open entry", 7, "2030-01-01", "1400", 3}));

// Two look-ups with different answers on the same history: settingEntry falls back to the latest
// entry begun, or to the earliest one when none has begun, while covering gives null on a day
// outside every range.
TEST(SettingHistory, AValueStaysInForceThroughGapsAndAfterAClosedLastEntry) {
    DatedHistory<std::string> history({{1, day("2026-01-01"), day("2026-01-31"), "10"},
                                       {2, day("2026-03-01"), day("2026-03-31"), "20"}});
    EXPECT_EQ(history.settingEntry(day("2025-06-01"))->value, "10");  // before all: earliest
    EXPECT_EQ(history.settingEntry(day("2026-01-31"))->value, "10");
    EXPECT_EQ(history.settingEntry(day("2026-02-15"))->value, "10");  // gap: latest begun
    EXPECT_EQ(history.settingEntry(day("2026-03-01"))->value, "20");
    EXPECT_EQ(history.settingEntry(day("2026-05-01"))->value, "20");  // after a closed last
    EXPECT_EQ(history.covering(day("2026-02-15")), nullptr);
    EXPECT_EQ(history.covering(day("2026-05-01")), nullptr);
}

TEST(SettingHistory, OverlapsAreFoundAgainstEveryOtherEntry) {
    DatedHistory<std::string> history({{1, day("2026-01-01"), day("2026-03-08"), "a"},
                                       {2, day("2026-03-09"), std::nullopt, "b"}});
    // The first argument is the id of the entry being edited, which is left out of the comparison.
    // Moving entry 2 back to 8 March meets entry 1 on its inclusive last day.
    EXPECT_EQ(history.overlapping(2, day("2026-03-08"), std::nullopt)->id, 1);
    // Entry 2's own range would clash with itself if its id were not skipped.
    EXPECT_EQ(history.overlapping(2, day("2026-03-09"), std::nullopt), nullptr);
    EXPECT_EQ(history.overlapping(1, day("2026-01-01"), std::nullopt)->id, 2);  // open-ended
    EXPECT_EQ(history.overlapping(1, day("2025-01-01"), day("2026-03-08")), nullptr);
}

TEST(PlanChange, ClosesTheEntryInForceReplacesTodaysAndIgnoresTheSameValue) {
    const Date today = day("2026-03-16");
    DatedHistory<std::string> running({{1, day("2026-01-01"), std::nullopt, "1200"}});
    // The third argument is the value now in force and the fourth the wanted one. The call yields
    // a plan and the test applies nothing, so `running` can be planned against again below.
    auto change = planChange<std::string>(running, today, std::string("1200"), "1300");
    EXPECT_EQ(change.kind, DatedChange::Kind::CloseAndAdd);
    // For CloseAndAdd this is the entry to end, while newFrom and newUntil describe the one to
    // add.
    EXPECT_EQ(change.entryId, 1);
    EXPECT_EQ(change.newFrom, today);
    EXPECT_FALSE(change.newUntil.has_value());

    EXPECT_EQ(planChange<std::string>(running, today, std::string("1200"), "1200").kind,
              DatedChange::Kind::Nothing);

    DatedHistory<std::string> startedToday(
        {{1, day("2026-01-01"), day("2026-03-15"), "1200"}, {2, today, std::nullopt, "1300"}});
    // Entry 2 began today, so closing it yesterday would end it on 15 March, before its start on
    // the 16th. Its value is replaced in place instead.
    change = planChange<std::string>(startedToday, today, std::string("1300"), "1350");
    EXPECT_EQ(change.kind, DatedChange::Kind::ReplaceValue);
    EXPECT_EQ(change.entryId, 2);

    // In a gap before a later entry, the new entry stops where that one begins.
    DatedHistory<std::string> gap({{1, day("2026-01-01"), day("2026-03-01"), "1"},
                                   {2, day("2026-04-01"), std::nullopt, "2"}});
    change = planChange<std::string>(gap, today, std::string("1"), "5");
    EXPECT_EQ(change.kind, DatedChange::Kind::CloseAndAdd);
    // Entry 1 already ended on 1 March although its value is still in force, so there is nothing
    // to close and the id is 0.
    EXPECT_EQ(change.entryId, 0);
    EXPECT_EQ(change.newUntil, day("2026-03-31"));
}

TEST(RateBook, AnswersManyLookupsFromOneLoad) {
    // A year of daily entries for one override: look-ups stay a binary search.
    std::vector<DatedEntry<Decimal>> entries;
    for (int i = 0; i < 365; ++i) {
        const Date from = day("2026-01-01").add_days(i);
        // Each entry covers a single day, and its rate gives away its index: day i costs 1000 + i,
        // so an off-by-one look-up changes the sum.
        entries.push_back({i + 1, from, from, Decimal::from_integer(1000 + i)});
    }
    std::map<std::int64_t, DatedHistory<Decimal>> overrides;
    overrides.emplace(1, DatedHistory<Decimal>(std::move(entries)));
    const RateBook book(DatedHistory<Decimal>({{1, day("2026-01-01"), std::nullopt, rate("900")}}),
                        std::move(overrides), {{5, 1}});
    std::int64_t sum = 0;
    for (int i = 0; i < 100000; ++i) {
        // Summing whole thousandths keeps the total exact. It reaches 115,732,500,000, which needs
        // the 64-bit sum.
        sum += book.rateFor(5, day("2026-01-01").add_days(i % 400)).perKm.thousandths();
    }
    // 250 rounds of 400 days: 365 days at 1000..1364, then 35 days past the entries at the
    // global 900. Per round 365 * 1000 + (0 + ... + 364) + 35 * 900 = 462,930, in thousandths.
    EXPECT_EQ(sum, 250LL * 462930 * 1000);
    // 31 December is index 364, the last daily entry; one day later the override has run out and
    // the global 900 answers.
    EXPECT_EQ(book.rateFor(5, day("2026-12-31")).perKm, Decimal::from_integer(1364));
    EXPECT_EQ(book.rateFor(5, day("2027-01-01")).perKm, rate("900"));
}

}  // namespace
}  // namespace fleet::domain
