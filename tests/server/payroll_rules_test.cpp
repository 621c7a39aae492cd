/*
 * Pins the payroll and invoicing rules as plain function calls: literal inputs go in, and exact
 * amounts, numbers, messages or exceptions are compared. Money and decimals are built from strings
 * through the test literals, so expected values are stated to the kobo. Calculations are checked
 * by return value, while the draft and period checks signal refusal by throwing, so their tests
 * catch the exception and inspect its contents. The tests share no state and can run in any order;
 * the draft rules run once per row of a parameter table. Message texts are compared whole, so
 * rewording one in the domain code means changing it here too.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "server/domain/errors.h"
#include "server/domain/payroll/draft_rules.h"
#include "server/domain/payroll/payslip_class.h"
#include "server/domain/payroll/payslip_figures.h"
#include "tests/server/support/literals.h"

namespace fleet::domain::payroll {
namespace {

using brenmoor::common::Date;
using brenmoor::common::Money;
using test::day;
using test::dec;
using test::naira;

// The digit counts are minimums, not widths: 14 is padded to 014, while 1234 keeps all four
// digits. Invoices pad to four, so 4 becomes 0004.
TEST(DocumentNumberTest, PerClassAndYearWithTheirMinimumDigits) {
    EXPECT_EQ(payslipNumber(PayslipClass::Driver, 2026, 14), "PS-DRV-2026-014");
    EXPECT_EQ(payslipNumber(PayslipClass::Staff, 2026, 3), "PS-STAFF-2026-003");
    EXPECT_EQ(payslipNumber(PayslipClass::Tmate, 2027, 1), "PS-TMATE-2027-001");
    EXPECT_EQ(payslipNumber(PayslipClass::Others, 2026, 1234), "PS-OTHER-2026-1234");
    EXPECT_EQ(invoiceNumber(2026, 4), "INV-2026-0004");
    // A differing class or year must give a different sequence, otherwise two series would draw on
    // one counter and leave gaps in each other's numbers.
    EXPECT_NE(payslipSequence(PayslipClass::Staff, 2026),
              payslipSequence(PayslipClass::Tmate, 2026));
    EXPECT_NE(payslipSequence(PayslipClass::Staff, 2026),
              payslipSequence(PayslipClass::Staff, 2027));
}

// Only breakagesDeducted enters the driver's deductions: 17,900 + 25,100 = 43,000. The 52,000 of
// total breakages is reported beside it and does not reduce the pay, which is 186,000 - 43,000 =
// 143,000.
TEST(PayslipTotalsTest, TotalsAreTheSumsOfTheirParts) {
    DriverPayslip driver;
    driver.basicSalary = naira("150000");
    driver.tripage = naira("36000");
    driver.tax = naira("17900");
    driver.breakagesBf = naira("40000");
    driver.currentBreakages = naira("12000");
    driver.breakagesDeducted = naira("25100");
    const DriverTotals d = totalsOf(driver);
    EXPECT_EQ(d.grossPay, naira("186000"));
    EXPECT_EQ(d.totalBreakages, naira("52000"));
    EXPECT_EQ(d.totalDeductions, naira("43000"));
    EXPECT_EQ(d.salaryPayable, naira("143000"));

    OtherPayslip staff;
    staff.basic = naira("250000");
    staff.paye = naira("27500");
    staff.loan = naira("20000");
    const OtherTotals s = totalsOf(staff);
    EXPECT_EQ(s.totalEarnings, naira("250000"));
    EXPECT_EQ(s.totalDeductions, naira("47500"));
    EXPECT_EQ(s.netPay, naira("202500"));

    // Deductions above the earnings leave a negative net pay rather than a silent zero.
    staff.advance = naira("300000");
    // The advance joins the earlier 47,500, so 250,000 - 347,500 = -97,500.
    EXPECT_EQ(totalsOf(staff).netPay, naira("-97500"));
}

// The allowance is passed as a function of the date, so a rate change within a month applies trip
// by trip. Per trip, the distance plays no part: 18 × 2,000 = 36,000, whatever the 375.
TEST(TripAllowanceTest, EachTripAtTheAllowanceOfItsDay) {
    std::vector<AllowanceTrip> eighteen(18, AllowanceTrip{day("2026-03-10"), dec("375")});
    const auto flat = [](Date) { return dec("2000"); };
    EXPECT_EQ(tripAllowance(AllowanceBasis::PerTrip, eighteen, flat), naira("36000"));

    // Per kilometre, with the rate raised on the 16th; each trip rounded once to the kobo.
    const auto raised = [](Date d) { return d < day("2026-03-16") ? dec("10.5") : dec("12.345"); };
    const std::vector<AllowanceTrip> trips = {{day("2026-03-10"), dec("375")},
                                              {day("2026-03-17"), dec("333.33")}};
    // 375 × 10.5 = 3,937.50; 333.33 × 12.345 = 4,114.95885 → 4,114.96.
    EXPECT_EQ(tripAllowance(AllowanceBasis::PerKm, trips, raised), naira("8052.46"));
    // With no trips the sum is zero and not an error.
    EXPECT_EQ(tripAllowance(AllowanceBasis::PerKm, {}, raised), Money());
}

TEST(InvoiceRulesTest, LinesRoundOnceAndOnlyAPositiveTotalFinalizes) {
    const Money total = lineAmount(dec("2"), naira("1500")) + lineAmount(dec("0.5"), naira("3000"));
    EXPECT_EQ(total, naira("4500"));
    // 0.333 × 100.01 = 33.30333, which rounds to 33.30. A negative quantity is accepted and gives
    // a negative line.
    EXPECT_EQ(lineAmount(dec("0.333"), naira("100.01")), naira("33.30"));
    EXPECT_EQ(lineAmount(dec("-1"), naira("250")), naira("-250"));
    // An empty string means the invoice may be finalized; anything else is the reason it may not.
    // Zero and negative totals get the same message.
    EXPECT_EQ(finalizeProblem(2, total), "");
    EXPECT_EQ(finalizeProblem(0, Money()),
              "An invoice must total more than \u20A60 to be finalized");
    EXPECT_EQ(finalizeProblem(1, naira("-5")),
              "An invoice must total more than \u20A60 to be finalized");
}

// The status code is turned into words, with on_leave shown as "on leave", and the day of the
// month has no leading zero.
TEST(EligibilityMessageTest, SaysWhyAndSince) {
    EXPECT_EQ(notActiveMessage("Tunde Adebayo", 2026, 3, "suspended", day("2026-02-02")),
              "Tunde Adebayo was not active in March 2026 (suspended since 2 Feb 2026)");
    EXPECT_EQ(notActiveMessage("Ada Obi", 2026, 12, "on_leave", day("2025-11-30")),
              "Ada Obi was not active in December 2026 (on leave since 30 Nov 2025)");
}

// Who may be paid on which screen: a T-Mate on two, everyone but drivers and T-Mates on staff and
// others, drivers only as drivers.
TEST(PayslipClassTest, EachStaffTypeBelongsToItsClasses) {
    struct Row {
        const char* role;
        bool driver, staff, tmate, others;
    };
    const Row rows[] = {
        {"driver", true, false, false, false},
        {"tmate", false, true, true, false},
        {"accountant", false, true, false, true},
        {"artisan", false, true, false, true},
    };
    for (const Row& r : rows) {
        // Adds the role to any failure in this pass, since the assertions are the same lines for
        // every row.
        SCOPED_TRACE(r.role);
        EXPECT_EQ(acceptsRole(PayslipClass::Driver, r.role), r.driver);
        EXPECT_EQ(acceptsRole(PayslipClass::Staff, r.role), r.staff);
        EXPECT_EQ(acceptsRole(PayslipClass::Tmate, r.role), r.tmate);
        EXPECT_EQ(acceptsRole(PayslipClass::Others, r.role), r.others);
    }
    EXPECT_EQ(duplicateMessage("Amina Yusuf", "PS-STAFF-2026-014", 2026, 3, PayslipClass::Staff),
              "Amina Yusuf already has PS-STAFF-2026-014 for March 2026 on Staff Payslips");
    EXPECT_EQ(payslipNarration("PS-DRV-2026-014", "Musa Bello", 2026, 3),
              "Auto: payslip PS-DRV-2026-014 \u2014 Musa Bello, March 2026");
}

// One row of the table: an action tried on a document in a given status, and the outcome expected.
// A refusal may contain {kind}, which the test replaces with the kind of document being checked.
struct DraftCase {
    const char* name;
    const char* status;
    DraftAction action;
    std::optional<std::string> refusal;  // the 409's message; none when allowed
};

class DraftActionTest : public ::testing::TestWithParam<DraftCase> {};

TEST_P(DraftActionTest, AFinalizedDocumentIsKeptAsItIs) {
    const DraftCase& c = GetParam();
    for (const char* kind : {"payslip", "invoice"}) {
        try {
            checkDraftAction(kind, "INV-2026-0004", c.status, c.action);
            // Reached only when nothing was thrown, so a row that expects a refusal fails here.
            EXPECT_FALSE(c.refusal) << kind;
        } catch (const ConflictingState& e) {
            // Must be an ASSERT: it leaves the test before the empty optional would be
            // dereferenced below.
            ASSERT_TRUE(c.refusal) << kind;
            std::string expected = *c.refusal;
            if (const auto at = expected.find("{kind}"); at != std::string::npos) {
                // 6 is the length of "{kind}". Messages without the placeholder are compared
                // unchanged.
                expected.replace(at, 6, kind);
            }
            EXPECT_EQ(e.what(), expected);
        }
    }
}

// The lambda names each test after its row instead of its index, so the names must be unique and
// hold only characters GoogleTest accepts, without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(
    Documents, DraftActionTest,
    ::testing::Values(
        DraftCase{"DraftEdited", "draft", DraftAction::Edit, std::nullopt},
        DraftCase{"DraftFinalized", "draft", DraftAction::Finalize, std::nullopt},
        DraftCase{"DraftDeleted", "draft", DraftAction::Delete, std::nullopt},
        DraftCase{"FinalizedEdited", "finalized", DraftAction::Edit,
                  std::string("INV-2026-0004 is finalized")},
        DraftCase{"FinalizedAgain", "finalized", DraftAction::Finalize,
                  std::string("Already finalized")},
        DraftCase{"FinalizedDeleted", "finalized", DraftAction::Delete,
                  std::string("INV-2026-0004 is finalized; a finalized {kind} cannot be deleted")}),
    [](const ::testing::TestParamInfo<DraftCase>& info) { return std::string(info.param.name); });

TEST(PayslipPeriodTest, APayslipKeepsItsPersonAndMonth) {
    const PayslipPeriod stored{7, 2026, 3};
    EXPECT_NO_THROW(checkPeriodKept(stored, {7, 2026, 3}, "driver_id"));
    // Each of these differs from the stored period in exactly one field: person, year, then month.
    // A check that ignored one of them would let its case through.
    for (const PayslipPeriod& sent :
         {PayslipPeriod{8, 2026, 3}, PayslipPeriod{7, 2025, 3}, PayslipPeriod{7, 2026, 4}}) {
        try {
            checkPeriodKept(stored, sent, "driver_id");
            // Records the failure without leaving the loop, so the remaining periods are still
            // tried.
            ADD_FAILURE() << sent.personId << " " << sent.year << "-" << sent.month;
        } catch (const InvalidInput& e) {
            // The error is filed under the field name the caller passed in, even when it was the
            // year or month that changed.
            EXPECT_EQ(e.errors().front().first, "driver_id");
        }
    }
}

}  // namespace
}  // namespace fleet::domain::payroll
