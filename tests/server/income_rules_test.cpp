// Income report figures: which section a trip falls into, the section's fuel price and summary,
// and the lock a finalized section holds on its trips. The worked examples of the rules are the
// fixtures.
#include <gtest/gtest.h>

#include <algorithm>

#include "server/domain/errors.h"
#include "server/domain/reports/income_lock.h"
#include "server/domain/reports/income_sections.h"
#include "server/domain/reports/income_summary.h"
#include "tests/server/support/literals.h"

namespace fleet::domain::reports {
namespace {

using brenmoor::common::Decimal;
using brenmoor::common::Money;

using test::dec;
using test::naira;

constexpr auto kBrewery = FuelSource::Brewery;
constexpr auto kYard = FuelSource::Yard;

// Values go in by position: slug, name, the fleet's usual fuel source, the truck's actual source,
// whether freight is entered by hand, then the override's id and name. Passing a source other than
// the default makes an "other fuel" truck.
SectionFacts fnvTruck(FuelSource source = kBrewery) {
    return {"fnv", "F&V", kBrewery, source, false, std::nullopt, {}};
}
SectionFacts ktTruck(FuelSource source = kYard) {
    return {"kt", "KT", kYard, source, true, std::nullopt, {}};
}
// Works on a copy and returns it, so it can wrap either builder above without touching shared
// facts.
SectionFacts withOverride(SectionFacts facts, std::int64_t id, const char* name) {
    facts.overrideId = id;
    facts.overrideName = name;
    return facts;
}

// The name becomes part of the test's name, so it must be unique in the list and hold only
// letters, digits and underscores.
struct KeyCase {
    const char* name;
    SectionFacts facts;
    const char* key;
    const char* label;
};

class SectionKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(SectionKeys, KeyAndLabelFollowFleetFuelAndRateBasis) {
    const Section section = sectionOf(GetParam().facts);
    EXPECT_EQ(section.key, GetParam().key);
    EXPECT_EQ(section.label, GetParam().label);
    // The group is the key up to its first underscore: "fnv_yard_o3" gives "fnv", and a key
    // without one is its own group. This is why a slug loses its underscores: "f_v_trucks" left as
    // it is would give the group "f".
    EXPECT_EQ(section.group, section.key.substr(0, section.key.find('_')));
}

// A key starts from the slug, adds the fuel source only when it differs from the fleet's usual
// one, then "_o" and the override's id. The label names the source in every case. Without a model,
// Brewery is the plain case even though the facts here give Yard as the usual source.
INSTANTIATE_TEST_SUITE_P(
    IncomeSections, SectionKeys,
    testing::Values(
        KeyCase{"base", fnvTruck(), "fnv", "F&V — Brewery"},
        KeyCase{"other_fuel", fnvTruck(kYard), "fnv_yard", "F&V — Yard"},
        KeyCase{"override", withOverride(fnvTruck(), 3, "New Sino Rate"), "fnv_o3",
                "F&V — Brewery — New Sino Rate"},
        KeyCase{"other_fuel_and_override", withOverride(fnvTruck(kYard), 3, "New Sino Rate"),
                "fnv_yard_o3", "F&V — Yard — New Sino Rate"},
        KeyCase{"manual_fleet_base", ktTruck(), "kt", "KT — Yard"},
        KeyCase{"manual_fleet_other_fuel", ktTruck(kBrewery), "kt_brewery", "KT — Brewery"},
        // Manual freight never comes from a rate, so an override does not split it.
        KeyCase{"manual_fleet_ignores_override", withOverride(ktTruck(), 4, "KT Rate"), "kt",
                "KT — Yard"},
        KeyCase{"no_model_brewery",
                {std::nullopt, "", kYard, kBrewery, false, std::nullopt, {}},
                "none",
                "No fleet type — Brewery"},
        KeyCase{"no_model_yard",
                {std::nullopt, "", kYard, kYard, false, std::nullopt, {}},
                "none_yard",
                "No fleet type — Yard"},
        KeyCase{"slug_with_underscores",
                {"f_v_trucks", "F V Trucks", kBrewery, kYard, false, std::nullopt, {}},
                "fvtrucks_yard",
                "F V Trucks — Yard"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IncomeSections, TabOrderPutsFnvThenKtThenOthersByNameThenNoModel) {
    // Listed out of order on purpose, so that the expected result can only come from sorting.
    std::vector<Section> sections = {
        sectionOf({std::nullopt, "", kBrewery, kBrewery, false, std::nullopt, {}}),
        sectionOf(withOverride(fnvTruck(), 7, "Zeta Rate")),
        sectionOf({"sino", "Sino", kBrewery, kBrewery, false, std::nullopt, {}}),
        sectionOf(ktTruck()),
        sectionOf(fnvTruck(kYard)),
        sectionOf({"eicher", "Eicher", kBrewery, kBrewery, false, std::nullopt, {}}),
        sectionOf(withOverride(fnvTruck(), 3, "New Sino Rate")),
        sectionOf(fnvTruck()),
        sectionOf(ktTruck(kBrewery)),
    };
    sortSections(sections);
    std::vector<std::string> keys;
    std::transform(sections.begin(), sections.end(), std::back_inserter(keys),
                   [](const Section& s) { return s.key; });
    // Within a fleet the plain section leads, then the other fuel, then the overrides. Eicher
    // before Sino shows the order by name. The two overrides would sort the same way by id (3, 7)
    // or by name (New Sino, Zeta), so this case does not tell which one decides.
    EXPECT_EQ(keys, (std::vector<std::string>{"fnv", "fnv_yard", "fnv_o3", "fnv_o7", "kt",
                                              "kt_brewery", "eicher", "sino", "none"}));
}

// Week 11 of 2026, section fnv: T1 (150 L, 10 Mar) and T4 (120 L, 13 Mar).
std::vector<SummaryLine> week11Lines() {
    // Each trip carries 3,000 and 2,000 in allowances, so the two lines together make the tripage
    // of 10,000 expected below.
    const Money driver = allowanceMoney(dec("3000"));
    const Money tmate = allowanceMoney(dec("2000"));
    return {{naira("450000"), dec("150"), dec("600"), driver, tmate},
            {naira("360000"), dec("120"), dec("560"), driver, tmate}};
}

TEST(IncomeSummary, WorkedExampleOfWeekEleven) {
    const Decimal price =
        weightedFuelPrice({{dec("150"), dec("1100")}, {dec("120"), dec("1100")}}, dec("1100"));
    EXPECT_EQ(price, dec("1100"));
    // Income is 450,000 + 360,000 = 810,000 and diesel 270 L × 1,100 = 297,000. Net is their
    // difference, 513,000: tripage is reported but not taken off. The diesel share is 297,000 /
    // 810,000, rounded to 36.67 percent.
    const SectionSummary s = sectionSummary(week11Lines(), price);
    EXPECT_EQ(s.loadingIncome, naira("810000"));
    EXPECT_EQ(s.computedLoadingIncome, naira("810000"));
    EXPECT_FALSE(s.isAdjusted);
    EXPECT_EQ(s.dieselQuantity, dec("270"));
    EXPECT_EQ(s.dieselValue, naira("297000"));
    EXPECT_EQ(s.tripage, naira("10000"));
    EXPECT_EQ(s.netIncome, naira("513000"));
    EXPECT_EQ(s.dieselIncomePct, dec("36.67"));
    EXPECT_EQ(s.totalCapacity, dec("1160"));
}

TEST(IncomeSummary, MidWeekPriceChangeWeighsThePriceByLitres) {
    // 1,100 until Wed 11 Mar, 1,150 from Thu 12 Mar: T1 at 1,100 and T4 at 1,150.
    const Decimal price =
        weightedFuelPrice({{dec("150"), dec("1100")}, {dec("120"), dec("1150")}}, dec("1150"));
    // (150 × 1,100 + 120 × 1,150) / 270 = 303,000 / 270 = 1,122.2222…, kept to three decimals.
    // Multiplying the rounded price by 270 L gives 302,999.94, so the 0.06 difference below is
    // expected.
    EXPECT_EQ(price, dec("1122.222"));
    // Quantity × weighted price, not the per-trip sum (303,000.00).
    EXPECT_EQ(sectionSummary(week11Lines(), price).dieselValue, naira("302999.94"));
}

TEST(IncomeSummary, SectionWithoutLitresTakesTheSundayPrice) {
    // With no litres there is nothing to weigh by and the division would be by zero, so the second
    // argument is returned. A line of 0 L counts the same as no line: its own price of 1,100 is
    // not used.
    EXPECT_EQ(weightedFuelPrice({}, dec("1150")), dec("1150"));
    EXPECT_EQ(weightedFuelPrice({{dec("0"), dec("1100")}}, dec("1150")), dec("1150"));
}

TEST(IncomeSummary, AdjustedIncomeReplacesLoadingIncomeButNotLineFreight) {
    // The adjusted figure feeds everything derived from income: net is 900,000 − 297,000 = 603,000
    // and the diesel share 297,000 / 900,000 = 33 percent. The sum of the lines stays readable in
    // computedLoadingIncome.
    const SectionSummary s = sectionSummary(week11Lines(), dec("1100"), naira("900000"));
    EXPECT_TRUE(s.isAdjusted);
    EXPECT_EQ(s.loadingIncome, naira("900000"));
    EXPECT_EQ(s.computedLoadingIncome, naira("810000"));
    EXPECT_EQ(s.netIncome, naira("603000"));
    EXPECT_EQ(s.dieselIncomePct, dec("33"));
}

TEST(IncomeSummary, UnpricedLinesCountNothingAndZeroIncomeHasNoDieselShare) {
    std::vector<SummaryLine> lines = week11Lines();
    // An empty freight means not priced yet, which differs from a freight of zero but adds nothing
    // to the sum. The diesel still counts, so net falls to minus 297,000, and the share is zero
    // because there is no income to divide by.
    lines[0].freight.reset();
    lines[1].freight.reset();
    const SectionSummary s = sectionSummary(lines, dec("1100"));
    EXPECT_EQ(s.loadingIncome, Money());
    EXPECT_EQ(s.netIncome, -naira("297000"));
    EXPECT_EQ(s.dieselIncomePct, Decimal());
}

TEST(IncomeSummary, MissingFreightNamesEveryShipment) {
    // An empty message stands for nothing missing. The wording turns plural from the second
    // shipment on.
    EXPECT_EQ(missingFreightMessage({}), "");
    EXPECT_EQ(missingFreightMessage({"12345"}),
              "Enter the freight of every trip before finalizing (shipment 12345)");
    EXPECT_EQ(missingFreightMessage({"12345", "12346"}),
              "Enter the freight of every trip before finalizing (shipments 12345, 12346)");
}

// The lock of finalized sections: each kind of change × where the trip is × who asks.
trips::TripFacts trip(const char* date, std::int64_t truck, const char* diesel) {
    trips::TripFacts facts;
    facts.id = 9;
    facts.date = test::day(date);
    facts.truckId = truck;
    facts.kilometer = dec("187.5");
    facts.diesel = dec(diesel);
    facts.singleLegKm = dec("375");
    return facts;
}

// The pair is an ISO year and week. 10 March 2026 falls in week 11 and 17 March in week 12, so the
// cases below move a trip between these two sections by changing its date.
const LockedSection kFnv11{{2026, 11}, "fnv", "F&V — Brewery"};
const LockedSection kFnv12{{2026, 12}, "fnv", "F&V — Brewery"};

// An empty before means the trip is only now appearing (create, restore), an empty after that it
// is going away (delete). The locked fields give the finalized section on each side, or nothing
// where that section is open; they are handed to sectionsToReopen as facts and must agree with the
// dates by hand.
struct LockCase {
    const char* name;
    trips::TripAction action;
    std::optional<trips::TripFacts> before;
    std::optional<trips::TripFacts> after;
    std::optional<LockedSection> lockedBefore;
    std::optional<LockedSection> lockedAfter;
    std::vector<LockedSection> reopened;  // for a superadmin; anyone else is refused unless empty
};

class IncomeLock : public testing::TestWithParam<LockCase> {};

TEST_P(IncomeLock, RefusesOthersAndReopensForTheSuperadmin) {
    const LockCase& c = GetParam();
    trips::TripChange change{c.action, c.before, c.after, false};
    // No section to reopen means the change is free for an ordinary admin too: the call must
    // return an empty list and not throw.
    if (c.reopened.empty()) {
        EXPECT_TRUE(sectionsToReopen(change, c.lockedBefore, c.lockedAfter).empty());
    } else {
        // Written as try and catch because the message is compared as well. ADD_FAILURE is reached
        // only if nothing was thrown; an exception of another type leaves the test and fails it.
        try {
            sectionsToReopen(change, c.lockedBefore, c.lockedAfter);
            ADD_FAILURE() << "an admin's change went through";
        } catch (const ConflictingState& e) {
            // When both sides are finalized the refusal names the first one, the section the trip
            // is leaving: week 11 in "date_between_finalized".
            EXPECT_EQ(std::string(e.what()), lockedMessage(c.reopened.front()));
        }
    }
    // The same change is asked again with only the caller's rank altered, so the rank alone turns
    // the refusal into a list. Its order counts: the section before the change, then the one
    // after.
    change.bySuperadmin = true;
    EXPECT_EQ(sectionsToReopen(change, c.lockedBefore, c.lockedAfter), c.reopened);
}

const auto kT1 = trip("2026-03-10", 1, "150");
// Takes the facts by value, so kT1 stays as it is for the other cases. The edit is a plain
// function pointer, so the lambdas passed in cannot capture anything.
auto changed(trips::TripFacts facts, void (*edit)(trips::TripFacts&)) {
    edit(facts);
    return facts;
}

// A trip that stays in one finalized section gives that section once, not once per side. The last
// two cases sit in a finalized section as well but have equal facts before and after, so nothing
// is reopened and anyone may make the change.
INSTANTIATE_TEST_SUITE_P(
    IncomeSections, IncomeLock,
    testing::Values(
        LockCase{"diesel_in_finalized",
                 trips::TripAction::Update,
                 kT1,
                 changed(kT1, [](auto& t) { t.diesel = dec("160"); }),
                 kFnv11,
                 kFnv11,
                 {kFnv11}},
        LockCase{"diesel_in_open",
                 trips::TripAction::Update,
                 kT1,
                 changed(kT1, [](auto& t) { t.diesel = dec("160"); }),
                 std::nullopt,
                 std::nullopt,
                 {}},
        LockCase{"date_out_of_finalized",
                 trips::TripAction::Update,
                 kT1,
                 changed(kT1, [](auto& t) { t.date = test::day("2026-03-17"); }),
                 kFnv11,
                 std::nullopt,
                 {kFnv11}},
        LockCase{"date_into_finalized",
                 trips::TripAction::Update,
                 kT1,
                 changed(kT1, [](auto& t) { t.date = test::day("2026-03-17"); }),
                 std::nullopt,
                 kFnv12,
                 {kFnv12}},
        LockCase{"date_between_finalized",
                 trips::TripAction::Update,
                 kT1,
                 changed(kT1, [](auto& t) { t.date = test::day("2026-03-17"); }),
                 kFnv11,
                 kFnv12,
                 {kFnv11, kFnv12}},
        LockCase{"truck_in_finalized",
                 trips::TripAction::Update,
                 kT1,
                 changed(kT1, [](auto& t) { t.truckId = 2; }),
                 kFnv11,
                 kFnv11,
                 {kFnv11}},
        LockCase{"distance_by_tracking",
                 trips::TripAction::Tracking,
                 kT1,
                 changed(kT1, [](auto& t) { t.singleLegKm = dec("380"); }),
                 kFnv11,
                 kFnv11,
                 {kFnv11}},
        LockCase{"delete_from_finalized",
                 trips::TripAction::Delete,
                 kT1,
                 std::nullopt,
                 kFnv11,
                 std::nullopt,
                 {kFnv11}},
        LockCase{"create_into_finalized",
                 trips::TripAction::Create,
                 std::nullopt,
                 kT1,
                 std::nullopt,
                 kFnv11,
                 {kFnv11}},
        LockCase{"restore_into_finalized",
                 trips::TripAction::Restore,
                 std::nullopt,
                 kT1,
                 std::nullopt,
                 kFnv11,
                 {kFnv11}},
        LockCase{"create_into_open",
                 trips::TripAction::Create,
                 std::nullopt,
                 kT1,
                 std::nullopt,
                 std::nullopt,
                 {}},
        // Driver, customer, COD and delivery status do not move posted income.
        LockCase{"no_money_change", trips::TripAction::Update, kT1, kT1, kFnv11, kFnv11, {}},
        LockCase{"cod_status", trips::TripAction::CodStatus, kT1, kT1, kFnv11, kFnv11, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fleet::domain::reports
