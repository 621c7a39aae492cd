/*
 * Checks the bookkeeping rules as plain function calls: the standard chart and its mapping keys,
 * voucher numbers and lines, the plans that turn payslips, invoices and income into vouchers, and
 * the refusals when groups and ledgers are edited. A plan names mapping keys rather than ledgers;
 * resolve() turns it into voucher lines through a lookup function, and the tests supply their own,
 * seeded(). Refusals arrive as exceptions, so the table-driven cases catch them and compare the
 * field or kind and the exact message.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "server/domain/books/chart_rules.h"
#include "server/domain/books/mapping_keys.h"
#include "server/domain/books/posting_plan.h"
#include "server/domain/books/standard_chart.h"
#include "server/domain/books/voucher_rules.h"
#include "server/domain/errors.h"

namespace fleet::domain::books {
namespace {

using brenmoor::common::Money;

Money naira(std::int64_t whole) {
    return Money::from_naira(whole);
}

// Returns a pointer to the list entry itself, or null when no group has that key. A caller that
// reads through the result at once needs a key known to exist.
const ChartGroup* groupOf(const std::string& key) {
    for (const ChartGroup& g : standardGroups()) {
        if (g.key == key) {
            return &g;
        }
    }
    return nullptr;
}

TEST(StandardChartTest, NinetySevenSystemAccountsInAConsistentTree) {
    EXPECT_EQ(standardGroups().size(), 36U);
    EXPECT_EQ(standardLedgers().size(), 61U);
    // Holds the keys met so far, so position matters: a group listed before its parent fails
    // although both exist.
    std::set<std::string> seen;
    for (const ChartGroup& g : standardGroups()) {
        if (!g.parentKey.empty()) {
            // Parents are seeded first, and a sub-group takes its parent's nature.
            ASSERT_TRUE(seen.count(g.parentKey) == 1) << g.key;
            EXPECT_EQ(groupOf(g.parentKey)->nature, g.nature) << g.key;
        }
        // The key goes in after the parent check, so a group naming itself as its parent fails
        // too. A duplicate key makes second false.
        EXPECT_TRUE(seen.insert(g.key).second) << g.key;
    }
    std::set<std::string> codes;
    for (const ChartLedger& l : standardLedgers()) {
        EXPECT_TRUE(codes.insert(l.code).second) << l.code;
        // The first digit of a code, counted from '1', must equal the group's nature as an
        // integer: a 5xxx code gives '5' - '1' = 4. Reordering that enum would break the check.
        const ChartGroup* group = groupOf(l.groupKey);
        ASSERT_NE(group, nullptr) << l.code;
        // 1xxx assets … 5xxx expenses.
        EXPECT_EQ(l.code.front() - '1', static_cast<int>(group->nature)) << l.code;
    }
    for (const char* named : {"1101", "1102", "1201", "2101", "2201", "2301", "4001", "5101",
                              "5201", "5401", std::string(kOpeningBalanceDifferenceCode).c_str()}) {
        EXPECT_EQ(codes.count(named), 1U) << named;
    }
}

TEST(MappingKeysTest, ThirtyNineKeysEachSeededToALedgerOfItsNature) {
    ASSERT_EQ(mappingKeys().size(), 39U);
    std::map<std::string, const ChartLedger*> byCode;
    for (const ChartLedger& l : standardLedgers()) {
        byCode[l.code] = &l;
    }
    std::set<std::string> keys;
    for (const MappingKey& k : mappingKeys()) {
        EXPECT_TRUE(keys.insert(k.key).second) << k.key;
        // This has to stop the test: byCode[...] on an absent code would insert a null pointer,
        // and the nature check would then read through it.
        ASSERT_EQ(byCode.count(k.defaultLedgerCode), 1U) << k.key;
        // A key that states a nature must default to a ledger whose group has it. A key without
        // one is held to no nature, but must then belong to the system category.
        if (k.nature) {
            EXPECT_EQ(groupOf(byCode[k.defaultLedgerCode]->groupKey)->nature, *k.nature) << k.key;
        } else {
            EXPECT_EQ(categoryOf(k.key), "system");
        }
    }
    EXPECT_EQ(mappingKeys().front().key, "system.cash");
    EXPECT_EQ(mappingKeys().back().key, "breakage.driver_recoveries");
}

// Numbers are padded with zeros to four digits but not cut: 12 becomes 0012, while 12345 keeps its
// five. Parsing is case-sensitive, so a capitalised type name is refused.
TEST(VoucherNumberTest, OneSequencePerTypeAtLeastFourDigits) {
    EXPECT_EQ(voucherNumber(VoucherType::Journal, 3), "JV-0003");
    EXPECT_EQ(voucherNumber(VoucherType::Sales, 7), "SaV-0007");
    EXPECT_EQ(voucherNumber(VoucherType::Purchase, 12345), "PuV-12345");
    EXPECT_EQ(voucherNumber(VoucherType::Payment, 12), "PV-0012");
    VoucherType parsed{};
    EXPECT_TRUE(parseVoucherType("contra", parsed));
    EXPECT_EQ(typeCode(parsed), "CV");
    EXPECT_FALSE(parseVoucherType("Journal", parsed));
}

// One input for checkLines() and the message expected back. The name becomes part of the test's
// name, so it may not contain spaces.
struct LinesCase {
    const char* name;
    std::vector<VoucherLine> lines;
    const char* refusal;  // empty: accepted
};

class VoucherLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(VoucherLinesTest, RefusesWhatCannotBalance) {
    const LinesCase& c = GetParam();
    if (std::string(c.refusal).empty()) {
        EXPECT_NO_THROW(checkLines(c.lines));
        return;
    }
    try {
        checkLines(c.lines);
        FAIL() << "accepted";
    } catch (const fleet::domain::InvalidInput& e) {
        ASSERT_EQ(e.errors().size(), 1U);
        EXPECT_EQ(e.errors()[0].first, "lines");
        EXPECT_EQ(e.errors()[0].second[0], c.refusal);
    }
}

// A line is ledger id, debit, credit and narration, and {} is a zero amount. both_sides totals 500
// against 500 and negative totals 0 against 0, so equal sums alone would not stop them; their
// messages show that lines are judged before totals. a_kobo_out sets 50,001 kobo against 50,000.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoucherLinesTest,
    ::testing::Values(
        LinesCase{"balanced", {{1, naira(500), {}, ""}, {2, {}, naira(500), ""}}, ""},
        LinesCase{"one_line", {{1, naira(500), {}, ""}}, "A voucher needs at least two lines"},
        LinesCase{"both_sides",
                  {{1, naira(500), naira(500), ""}, {2, {}, naira(0), ""}},
                  "Line 1 has both a debit and a credit; use two lines"},
        LinesCase{"negative",
                  {{1, naira(500), {}, ""}, {2, naira(-500), {}, ""}},
                  "Line 2: amounts cannot be negative"},
        LinesCase{"a_kobo_out",
                  {{1, Money::from_kobo(50001), {}, ""}, {2, {}, naira(500), ""}},
                  "Debits (\u20A6500.01) and credits (\u20A6500.00) must be equal"},
        LinesCase{"all_zero",
                  {{1, {}, {}, ""}, {2, {}, {}, ""}},
                  "A voucher needs at least one debit and one credit above 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The installation's mappings as seeded: each key's default ledger, the ledger id its code.
MappedLedger seeded(const std::string& key) {
    // The numeric code doubles as the ledger id, so expected lines can be written as account codes
    // such as 5101. An unknown key gives an empty MappedLedger, which the posting rules report as
    // having no ledger.
    const MappingKey* k = findMappingKey(key);
    if (k == nullptr) {
        return {};
    }
    return {std::stoll(k->defaultLedgerCode), k->defaultLedgerCode, true, false};
}

// Resolves a plan against the seeded mappings and keeps the order of the lines. Narrations are
// dropped, so a test that needs them reads the plan itself.
std::vector<std::tuple<std::int64_t, Money, Money>> ledgerLines(const PostingPlan& plan) {
    std::vector<std::tuple<std::int64_t, Money, Money>> out;
    for (const VoucherLine& l : resolve(plan, seeded, "this document")) {
        out.emplace_back(l.ledgerId, l.debit, l.credit);
    }
    return out;
}

TEST(PostingPlanTest, PayslipsInvoiceAndIncomePostTheWorkedVouchers) {
    // Driver payslip: basic 150,000 + tripage 36,000.
    const PostingPlan driver = driverPayslipPlan(
        {naira(186000), naira(17900), Money(), naira(25100), Money(), naira(143000)},
        "Auto: payslip PS-DRV-2026-014 \u2014 Musa Bello, March 2026");
    EXPECT_EQ(driver.type(), VoucherType::Journal);
    using L = std::vector<std::tuple<std::int64_t, Money, Money>>;
    // The gross pay is debited and split on the credit side: 17,900 + 25,100 + 143,000 = 186,000.
    // The two zero amounts leave no line, so six amounts give four lines.
    EXPECT_EQ(ledgerLines(driver), (L{{5101, naira(186000), Money()},
                                      {2201, Money(), naira(17900)},
                                      {5602, Money(), naira(25100)},
                                      {2301, Money(), naira(143000)}}));

    const PostingPlan staff = payslipPlan(
        PayslipClass::Staff, {naira(250000), naira(27500), Money(), naira(20000), naira(202500)},
        "Auto: payslip PS-STAFF-2026-003 \u2014 Amina Yusuf, March 2026");
    // The payslip class picks the ledgers: gross pay lands on 5102 here and on 5101 for the
    // driver. The credits add up again: 27,500 + 20,000 + 202,500 = 250,000.
    EXPECT_EQ(ledgerLines(staff), (L{{5102, naira(250000), Money()},
                                     {2201, Money(), naira(27500)},
                                     {1302, Money(), naira(20000)},
                                     {2301, Money(), naira(202500)}}));

    const PostingPlan invoice =
        invoicePlan({{"Tyre fitting", naira(3000)}, {"Wheel balancing", naira(1500)}},
                    "Auto: invoice INV-2026-0004 \u2014 Workshop");
    EXPECT_EQ(invoice.type(), VoucherType::Purchase);
    // Both invoice lines go to ledger 5709 yet stay separate debits, each with its own narration.
    // The single credit is their sum, 3,000 + 1,500 = 4,500.
    EXPECT_EQ(ledgerLines(invoice), (L{{5709, naira(3000), Money()},
                                       {5709, naira(1500), Money()},
                                       {2101, Money(), naira(4500)}}));
    EXPECT_EQ(invoice.lines()[1].narration, "Wheel balancing");

    const PostingPlan income =
        incomeSectionPlan(IncomeFleet::Kt, naira(810000), "Auto: income Wk11 2026 \u2014 KT");
    EXPECT_EQ(income.type(), VoucherType::Sales);
    EXPECT_EQ(ledgerLines(income),
              (L{{1201, naira(810000), Money()}, {4002, Money(), naira(810000)}}));
}

TEST(PostingPlanTest, NegativeAmountsChangeSidesAndZerosAreLeftOut) {
    // Deductions above the earnings: the net pay is owed by the worker, a debit.
    const PostingPlan plan = payslipPlan(
        PayslipClass::Tmate, {naira(50000), Money(), naira(60000), Money(), naira(-10000)}, "x");
    using L = std::vector<std::tuple<std::int64_t, Money, Money>>;
    // Net pay is 50,000 - 60,000 = -10,000. checkLines() refuses negative amounts, so the credit
    // turns into a debit of 10,000 and both sides come to 60,000.
    EXPECT_EQ(ledgerLines(plan), (L{{5103, naira(50000), Money()},
                                    {1301, Money(), naira(60000)},
                                    {2301, naira(10000), Money()}}));
    // With nothing but zeros the plan has no lines, so a caller has to ask empty() before posting:
    // checkLines() refuses fewer than two lines.
    EXPECT_TRUE(payslipPlan(PayslipClass::Others, {}, "nothing").empty());
}

TEST(PostingPlanTest, UnusableMappingsAreNamedTogetherAndNothingResolves) {
    const PostingPlan plan = driverPayslipPlan(
        {naira(186000), naira(17900), Money(), naira(25100), Money(), naira(143000)}, "x");
    // Breaks two of the plan's keys in different ways, one without a ledger and one inactive, and
    // hands the others to seeded(). The return type is spelled out because a bare {} cannot be
    // deduced.
    const MappingLookup broken = [](const std::string& key) -> MappedLedger {
        if (key == "salary.driver_wages") {
            return {};
        }
        if (key == "breakage.driver_recoveries") {
            return {5602, "5602", false, false};
        }
        return seeded(key);
    };
    // Both problems come back in one message, in the order of the plan's lines, and the keys that
    // work are not mentioned. The last argument supplies the words after "Cannot post".
    EXPECT_EQ(mappingProblems(plan, broken, "this payslip"),
              "Cannot post this payslip: ledger mapping salary.driver_wages (Driver payslips "
              "\u2014 gross pay) has no ledger; breakage.driver_recoveries points to inactive "
              "ledger 5602. Assign them on the Ledger Mappings screen.");
    EXPECT_THROW(resolve(plan, broken, "this payslip"), fleet::domain::InvalidInput);
    EXPECT_EQ(mappingProblems(plan, seeded, "this payslip"), std::nullopt);
}

TEST(PostingPlanTest, ReversalNetsTheOriginalToNothing) {
    // The P&L voucher of week 11, F&V, and its reversal on re-finalizing.
    const std::vector<VoucherLine> original = {{5202, naira(100000), {}, ""},
                                               {1201, {}, naira(100000), ""},
                                               {5401, naira(30000), {}, "Brake overhaul"},
                                               {2101, {}, naira(30000), ""},
                                               {5601, naira(10000), {}, ""},
                                               {2401, {}, naira(10000), ""},
                                               {5801, naira(25000), {}, ""},
                                               {5802, naira(15000), {}, ""},
                                               {2501, {}, naira(40000), ""}};
    // Checks the fixture itself: debits and credits must both come to 180,000, or the exception
    // ends the test here.
    checkLines(original);
    const std::vector<VoucherLine> reversal = reversalOf(original);
    checkLines(reversal);
    EXPECT_EQ(totalsOf(reversal).debit, naira(180000));
    std::map<std::int64_t, Money> net;
    // Sums debit less credit per ledger over both vouchers. Equal totals would not show an amount
    // reversed on the wrong ledger; here 2101 goes to -30,000 and back to 0.
    for (const auto& lines : {original, reversal}) {
        for (const VoucherLine& l : lines) {
            net[l.ledgerId] += l.debit - l.credit;
        }
    }
    for (const auto& [ledger, balance] : net) {
        EXPECT_TRUE(balance.is_zero()) << ledger;
    }
    EXPECT_EQ(reversal[2].narration, "Brake overhaul");
    EXPECT_EQ(reversalNarration("JV-0012", "re-finalized"), "Reversal of JV-0012 (re-finalized)");
}

// One refusal of the chart of accounts, or none: what the rule threw, as the service answers it.
struct Refusal {
    std::string kind;  // "", "422 <field>" or "409"
    std::string message;
};

// Turns the two refusal exceptions into comparable values, and a normal return into an empty
// Refusal. Another exception type passes through and fails the test.
Refusal refusalOf(const std::function<void()>& rule) {
    try {
        rule();
    } catch (const InvalidInput& e) {
        return {"422 " + e.errors().front().first, e.what()};
    } catch (const ConflictingState& e) {
        return {"409", e.what()};
    }
    return {};
}

// The rule is stored as a function because it may throw: it has to run inside the test, not while
// the cases are listed. An empty expected value means it must accept.
struct ChartCase {
    const char* name;
    std::function<void()> rule;
    Refusal expected;
};

class ChartRulesTest : public ::testing::TestWithParam<ChartCase> {};

TEST_P(ChartRulesTest, RefusesOnlyWhatTheStoredFactsForbid) {
    const Refusal got = refusalOf(GetParam().rule);
    EXPECT_EQ(got.kind, GetParam().expected.kind);
    EXPECT_EQ(got.message, GetParam().expected.message);
}

const GroupFacts kAssets{10, "asset", std::nullopt, false};
const GroupFacts kCash{11, "asset", 10, false};
const GroupFacts kStandard{1, "asset", std::nullopt, true};
// The two flags are active and standard, followed by the opening balance. kPetty has no code, so
// messages about it use its name.
const LedgerFacts kBank{std::string("1101"), "Bank", true, false, 0, "Dr", "asset"};
const LedgerFacts kPetty{std::nullopt, "Petty cash", true, false, 0, "Dr", "asset"};
const LedgerFacts kSeeded{std::string("1001"), "Cash", true, true, 0, "Dr", "asset"};

// Builds a placement case. above lists group ids from the proposed parent up to the top; self is
// the group being moved, or nullopt for a new one.
std::function<void()> placed(const std::optional<std::string>& asked,
                             const std::optional<GroupFacts>& parent,
                             const std::vector<std::int64_t>& above,
                             std::optional<std::int64_t> self,
                             const std::string& nature = "asset") {
    // Captures by copy, because the arguments are temporaries gone by the time the test runs. If
    // placedNature() throws, the comparison is skipped, so refused cases can leave nature at its
    // default.
    return [=] { EXPECT_EQ(placedNature(asked, parent, above, self), nature); };
}

// For a move, the chain above decides. Putting group 10 under group 11 gives {11, 10}, which
// contains 10 itself and is refused; group 12 under {10} is accepted.
INSTANTIATE_TEST_SUITE_P(
    Chart, ChartRulesTest,
    ::testing::Values(
        ChartCase{"TopGroupNamesItsNature",
                  placed("income", std::nullopt, {}, std::nullopt, "income"),
                  {}},
        ChartCase{"TopGroupWithoutNature",
                  placed(std::nullopt, std::nullopt, {}, std::nullopt),
                  {"422 nature", "The nature is required"}},
        ChartCase{
            "SubGroupTakesParentsNature", placed(std::nullopt, kAssets, {10}, std::nullopt), {}},
        ChartCase{"SubGroupOfAnotherNature",
                  placed("expense", kAssets, {10}, std::nullopt),
                  {"422 nature", "A sub-group takes its parent's nature (Asset)"}},
        ChartCase{"GroupUnderItsOwnChild",
                  placed(std::nullopt, kCash, {11, 10}, 10),
                  {"422 parent_id", "A group cannot sit under itself"}},
        ChartCase{"GroupMovedBesideItself", placed(std::nullopt, kAssets, {10}, 12), {}},
        ChartCase{"StandardGroupEdited",
                  [] { checkGroupChange(kStandard, std::nullopt); },
                  {"409", "Standard groups cannot be changed"}},
        ChartCase{"GroupNatureChanged",
                  [] { checkGroupChange(kCash, std::string("liability")); },
                  {"422 nature", "A group keeps the nature it was created with"}},
        ChartCase{"GroupMovedUnderOtherNature",
                  [] { checkGroupMove(kCash, "expense"); },
                  {"422 parent_id", "A sub-group takes its parent's nature (Expense)"}},
        ChartCase{"EmptyGroupDeleted", [] { checkGroupDelete(kCash, {}); }, {}},
        ChartCase{"StandardGroupDeleted",
                  [] { checkGroupDelete(kStandard, {}); },
                  {"409", "Standard groups cannot be changed"}},
        ChartCase{"GroupWithALedgerDeleted",
                  [] {
                      // The counts are ledgers, sub-groups and deleted ledgers. With all three
                      // set, the message names the one ledger, so ledgers are reported ahead of
                      // the rest.
                      checkGroupDelete(kCash, {1, 2, 1});
                  },
                  {"409", "Move or delete its 1 ledger first"}},
        ChartCase{"GroupWithSubGroupsDeleted",
                  [] {
                      checkGroupDelete(kCash, {0, 2, 0});
                  },
                  {"409", "Move or delete its 2 sub-groups first"}},
        ChartCase{
            "GroupOfDeletedLedgersDeleted",
            [] {
                checkGroupDelete(kCash, {0, 0, 3});
            },
            {"409", "This group held ledgers that are kept for the record; it cannot be deleted"}},
        ChartCase{"NewInactiveLedgerWithOpening",
                  [] { checkNewLedger(false, 500); },
                  {"422 is_active", "A ledger with an opening balance cannot be inactive"}},
        ChartCase{"NewInactiveLedgerAtZero", [] { checkNewLedger(false, 0); }, {}},
        ChartCase{"LedgerWithBalanceMadeInactive",
                  [] {
                      // The usage is transactions, mappings and balance. A balance of -1 shows
                      // that the rule asks for exactly zero, not for nothing above it.
                      checkLedgerChange(kBank, "asset", false, {0, 0, -1});
                  },
                  {"409", "Ledger 1101 has a balance and cannot be made inactive until it is 0"}},
        ChartCase{"LedgerAtZeroMadeInactive",
                  [] {
                      // Four transactions that come to zero do not keep a ledger active, though
                      // transactions do prevent its deletion.
                      checkLedgerChange(kBank, "asset", false, {4, 0, 0});
                  },
                  {}},
        ChartCase{"MappedLedgerMadeInactive",
                  [] {
                      checkLedgerChange(kPetty, "asset", false, {0, 1, 0});
                  },
                  {"409",
                   "Ledger Petty cash is used by a ledger mapping and cannot be made inactive;"
                   " assign the mapping elsewhere first"}},
        ChartCase{"InactiveLedgerWithBalanceEdited",
                  [] {
                      // Starts from a ledger that is already inactive. The balance rule covers the
                      // change from active to inactive, so saving it inactive again with 900 on it
                      // must pass.
                      LedgerFacts inactive = kBank;
                      inactive.active = false;
                      checkLedgerChange(inactive, "asset", false, {0, 0, 900});
                  },
                  {}},
        ChartCase{
            "LedgerWithTransactionsChangesNature",
            [] {
                checkLedgerChange(kBank, "expense", true, {1, 0, 0});
            },
            {"409", "Ledger 1101 has transactions and cannot move to a group of another nature"}},
        ChartCase{
            "UnusedLedgerChangesNature", [] { checkLedgerChange(kBank, "expense", true, {}); }, {}},
        ChartCase{"UnusedLedgerDeleted", [] { checkLedgerDelete(kBank, {}); }, {}},
        ChartCase{"StandardLedgerDeleted",
                  [] { checkLedgerDelete(kSeeded, {}); },
                  {"409",
                   "Ledger 1001 is a standard ledger and cannot be deleted; make it inactive"
                   " instead"}},
        ChartCase{"LedgerWithOpeningDeleted",
                  [] {
                      // For deletion an opening balance counts as a transaction, even when the
                      // usage is empty.
                      LedgerFacts opened = kBank;
                      opened.opening = 100;
                      checkLedgerDelete(opened, {});
                  },
                  {"409",
                   "Ledger 1101 has transactions and cannot be deleted; make it inactive instead"}},
        ChartCase{"PostedLedgerDeleted",
                  [] {
                      checkLedgerDelete(kBank, {2, 0, 0});
                  },
                  {"409",
                   "Ledger 1101 has transactions and cannot be deleted; make it inactive instead"}},
        ChartCase{"MappedLedgerDeleted",
                  [] {
                      checkLedgerDelete(kBank, {0, 1, 0});
                  },
                  {"409",
                   "Ledger 1101 is used by a ledger mapping and cannot be deleted; assign the"
                   " mapping elsewhere first"}}),
    [](const ::testing::TestParamInfo<ChartCase>& info) { return std::string(info.param.name); });

// The code and the standard flag must both hold. A ledger that merely carries the same code, or
// has none, is an ordinary one.
TEST(ChartNamesTest, OnlyTheStandardDifferenceLedgerIsComputed) {
    EXPECT_TRUE(isOpeningDifference(std::string(kOpeningDifferenceCode), true));
    EXPECT_FALSE(isOpeningDifference(std::string(kOpeningDifferenceCode), false));
    EXPECT_FALSE(isOpeningDifference(std::nullopt, true));
    EXPECT_EQ(ledgerHandle(std::nullopt, "Petty cash"), "Ledger Petty cash");
}

}  // namespace
}  // namespace fleet::domain::books
