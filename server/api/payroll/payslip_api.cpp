/*
 * Serves payslips for the four classes through one set of handlers, each bound to its class when
 * the routes are registered. A save reads and validates the form, then works in a transaction
 * where the totals are computed here and never taken from the client. Edit, finalize and delete
 * first lock the stored row and test its status, so they cannot act on a state that another
 * request is changing. Finalizing builds a posting plan from the stored amounts, posts it and only
 * then marks the payslip. Handlers that save or finalize reload the record after the commit for
 * their reply.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/api/books/posting.h"
#include "server/api/payroll/payroll_resources.h"
#include "server/api/payroll/payslip_figures_reader.h"
#include "server/api/payroll/payslip_records.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/paging.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/books/posting_plan.h"
#include "server/domain/errors.h"
#include "server/domain/payroll/draft_rules.h"
#include "server/http/page.h"

namespace fleet::api::payroll {

namespace rules = fleet::domain::payroll;
namespace books = fleet::domain::books;
using brenmoor::common::Money;
using rules::PayslipClass;

namespace {

// The message a lost race on the one-payslip-per-month index carries until it is replaced by
// the one naming the payslip that won.
constexpr const char* kRaceLost = "payslip for this person and month exists";

// Problems are gathered in the form and thrown together, so a month of 13 and a non-numeric tax
// are reported in one reply. Only the amounts of the given class are read; the other class's stay
// zero, which matters because bindAmounts writes both sets.
PayslipDraft readBody(http::RequestContext& ctx, PayslipClass payslipClass) {
    const Json& body = formBody(ctx);
    FormReader form(body);
    const rules::ClassInfo& info = rules::classInfo(payslipClass);
    const std::string personField(info.personField);
    PayslipDraft out;
    const std::string personMissing = payslipClass == PayslipClass::Driver
                                          ? "The driver is required"
                                          : "The staff member is required";
    const auto person = form.id(personField, personMissing, personMissing);
    const auto year = form.integer("year", "The year is required");
    // The range is tested only when a year was read, so a missing year does not get a second
    // message. 2000 and 2100 themselves are accepted.
    if (year && (*year < 2000 || *year > 2100)) {
        form.add("year", "The year must be between 2000 and 2100");
    }
    const auto month = form.integer("month", "The month is required");
    if (month && (*month < 1 || *month > 12)) {
        form.add("month", "The month must be between 1 and 12");
    }
    out.notes = form.text("notes", 1000, TextShape::MultiLine);
    // An amount absent from the body becomes zero, not an error, and on an edit that zero replaces
    // the stored value.
    auto amount = [&](const char* field) { return moneyMember(form, field); };
    if (payslipClass == PayslipClass::Driver) {
        out.driver.basicSalary = amount("basic_salary");
        out.driver.tripage = amount("tripage");
        out.driver.tax = amount("tax");
        out.driver.salaryAdvance = amount("salary_advance");
        out.driver.breakagesBf = amount("breakages_bf");
        out.driver.currentBreakages = amount("current_breakages");
        out.driver.breakagesDeducted = amount("breakages_deducted");
        out.driver.otherDeductions = amount("other_deductions");
    } else {
        out.other.basic = amount("basic");
        out.other.kpiIncentive = amount("kpi_incentive");
        out.other.othersEarning = amount("others_earning");
        out.other.paye = amount("paye");
        out.other.advance = amount("advance");
        out.other.loan = amount("loan");
    }
    // Must stay ahead of the lines below: person, year and month are optionals and are
    // dereferenced without a further test, relying on the form having recorded a message for any
    // that is empty.
    form.throwIfInvalid();
    out.personId = *person;
    out.year = static_cast<int>(*year);
    out.month = static_cast<int>(*month);
    return out;
}

// Writes the amounts and the totals the service computes from them.
void bindAmounts(SqlQuery& query, PayslipClass payslipClass, const PayslipDraft& body,
                 Money tripageAuto) {
    // Both sets of totals are computed whatever the class, because the row has columns for both.
    // Only total_deductions is shared between them, so that one value is picked by class.
    const auto d = rules::totalsOf(body.driver);
    const auto o = rules::totalsOf(body.other);
    const Money totalDeductions =
        payslipClass == PayslipClass::Driver ? d.totalDeductions : o.totalDeductions;
    // :a1 … :a21, in the order of kAmountColumns.
    int at = 0;
    // The position in this list decides the column, and nothing checks it: tripageAuto stands
    // third, so it is bound as :a3 and lands in tripage_auto. A new amount needs a matching change
    // in kAmountColumns, in the placeholders of the insert and in the SET list of the update.
    for (const Money m : {body.driver.basicSalary,
                          body.driver.tripage,
                          tripageAuto,
                          body.driver.tax,
                          body.driver.salaryAdvance,
                          body.driver.breakagesBf,
                          body.driver.currentBreakages,
                          body.driver.breakagesDeducted,
                          body.driver.otherDeductions,
                          d.grossPay,
                          d.totalBreakages,
                          d.salaryPayable,
                          body.other.basic,
                          body.other.kpiIncentive,
                          body.other.othersEarning,
                          body.other.paye,
                          body.other.advance,
                          body.other.loan,
                          o.totalEarnings,
                          o.netPay,
                          totalDeductions}) {
        // The counter is raised before use, so the first name is :a1 and the last :a21. Amounts
        // are stored as whole kobo.
        query.bind(":a" + std::to_string(++at), m.kobo());
    }
}

// Used by the insert only; the update spells out its own column and placeholder pairs, which must
// keep the same numbering.
constexpr const char* kAmountColumns =
    "basic_salary, tripage, tripage_auto, tax, salary_advance, breakages_bf, current_breakages,"
    " breakages_deducted, other_deductions, gross_pay, total_breakages, salary_payable, basic,"
    " kpi_incentive, others_earning, paye, advance, loan, total_earnings, net_pay,"
    " total_deductions";

// The refusal when the person already has a payslip for the month: in this class, on another
// screen, or by a writer that committed first.
[[noreturn]] void refuseDuplicate(const Person& person, const ExistingPayslip& existing, int year,
                                  int month, PayslipClass payslipClass) {
    // The error is attached to the person field of the class being saved, while the message
    // carries the class of the payslip found, which may be a different one.
    throw domain::InvalidInput(
        std::string(rules::classInfo(payslipClass).personField),
        rules::duplicateMessage(person.name, existing.number, year, month, existing.payslipClass));
}

// The trip allowance is worked out from the service's own data for the driver and month and stored
// beside the typed tripage, so the two can differ. Other classes have no trips to count and get
// zero.
Money tripageAutoFor(soci::session& sql, PayslipClass payslipClass, std::int64_t personId, int year,
                     int month) {
    if (payslipClass != PayslipClass::Driver) {
        return {};
    }
    return driverTripAllowance(sql, personId, year, month).amount;
}

// insertPayslip looks for a duplicate before it writes, but two requests can both pass that look.
// The unique index then stops the later one, and this method turns that failure into the same
// refusal an ordinary duplicate gets.
std::int64_t createPayslip(http::RequestContext& ctx, PayslipClass payslipClass,
                           const PayslipDraft& body) {
    auto& sql = ctx.db();
    const rules::ClassInfo& info = rules::classInfo(payslipClass);
    // Ties a violation of the person-and-month index to the person field, with kRaceLost as its
    // message. That text is the marker the handler below looks for.
    const std::vector<UniqueRule> unique = {{"payslips_person_month", std::string(info.personField),
                                             kRaceLost,
                                             "payslips.staff_id, payslips.year, payslips.month"}};
    std::int64_t id = 0;
    try {
        inTransaction(
            sql,
            [&] {
                id = insertPayslip(sql, payslipClass, body, {ctx.user().id, ctx.nowText()});
            },
            unique);
    } catch (const domain::InvalidInput& e) {
        // Only the marker text means a lost race. Other invalid input, such as a duplicate already
        // found by insertPayslip, has its final message and passes through unchanged.
        if (std::string(e.what()) != kRaceLost) {
            throw;
        }
        // Another clerk's payslip for the month was committed between our check and our insert.
        inTransaction(sql, [&] {
            // Runs in a new transaction, since the exception has already ended the first one. The
            // person is loaded again because the refusal needs the name.
            const Person person = loadPerson(sql, body.personId, payslipClass);
            if (const auto existing = existingPayslip(sql, person.id, body.year, body.month)) {
                refuseDuplicate(person, *existing, body.year, body.month, payslipClass);
            }
        });
        // Reached when the second look finds no payslip for the month, for instance because it was
        // deleted in the meantime. There is then no number to name, so the user is asked to try
        // again.
        throw domain::ConflictingState(
            "Another change to the same records came first; reload and try again.");
    }
    return id;
}

// What edit, finalize and delete need to know of a stored payslip before they touch it. It is read
// together with the row lock, so it holds until the transaction ends.
struct StoredHead {
    std::int64_t personId = 0;
    int year = 0;
    int month = 0;
    std::string number;
    std::string status;
};

// Call it inside a transaction and before any other step on the payslip. The class is part of the
// search, so the id of a staff payslip asked for through the driver routes is reported as not
// found, just as a deleted one is.
StoredHead lockHead(soci::session& sql, PayslipClass payslipClass, std::int64_t id) {
    SqlQuery lock(
        "SELECT staff_id, year, month, payslip_number, status FROM payslips WHERE id = :id"
        " AND payslip_class = :c AND deleted_at IS NULL" +
        lockForUpdate(sql));
    lock.bind(id).bind(std::string(rules::classInfo(payslipClass).key));
    std::optional<StoredHead> head;
    lock.each(sql, [&](const soci::row& row) {
        head = StoredHead{rows::toInt(row, "staff_id"), static_cast<int>(rows::toInt(row, "year")),
                          static_cast<int>(rows::toInt(row, "month")),
                          rows::text(row, "payslip_number"), rows::text(row, "status")};
    });
    if (!head) {
        throw domain::RecordNotFound("Payslip not found.");
    }
    return *head;
}

// Replaces the amounts and notes of a draft as a whole and recomputes its totals. Number, status,
// person and period are not in the update and keep their stored values.
void updatePayslip(http::RequestContext& ctx, PayslipClass payslipClass, std::int64_t id,
                   const PayslipDraft& body) {
    auto& sql = ctx.db();
    inTransaction(sql, [&] {
        const StoredHead head = lockHead(sql, payslipClass, id);
        // Tested after the lock is taken: a finalize that was running at the same time has then
        // either committed, and its status is seen here, or has yet to start.
        rules::checkDraftAction("payslip", head.number, head.status, rules::DraftAction::Edit);
        // The update does not write person, year or month, so a body that names others has to be
        // caught here or the change would be dropped without a word. The number was also drawn
        // from the counter of the stored year.
        rules::checkPeriodKept({head.personId, head.year, head.month},
                               {body.personId, body.year, body.month},
                               std::string(rules::classInfo(payslipClass).personField));
        // Worked out afresh on each edit, so trips recorded since the last save are reflected in
        // tripage_auto. The typed tripage still comes from the body.
        const Money tripageAuto =
            tripageAutoFor(sql, payslipClass, head.personId, head.year, head.month);
        SqlQuery update(
            "UPDATE payslips SET basic_salary = :a1, tripage = :a2, tripage_auto = :a3, tax = :a4,"
            " salary_advance = :a5, breakages_bf = :a6, current_breakages = :a7,"
            " breakages_deducted = :a8, other_deductions = :a9, gross_pay = :a10,"
            " total_breakages = :a11, salary_payable = :a12, basic = :a13, kpi_incentive = :a14,"
            " others_earning = :a15, paye = :a16, advance = :a17, loan = :a18,"
            " total_earnings = :a19, net_pay = :a20, total_deductions = :a21, notes = :t,"
            " updated_at = :u WHERE id = :id");
        bindAmounts(update, payslipClass, body, tripageAuto);
        update.bind(":t", body.notes).bind(":u", ctx.nowText()).bind(":id", id).run(sql);
    });
}

// Turns a stored payslip into the journal lines to post. Gross, deductions and net are read from
// the row and not computed again, so the books receive the figures that were saved. Call it after
// lockHead, which supplies the number and period for the narration and keeps the row from
// changing.
books::PostingPlan planOf(soci::session& sql, PayslipClass payslipClass, std::int64_t id,
                          const StoredHead& head) {
    SqlQuery query(
        "SELECT s.name, p.gross_pay, p.tax, p.salary_advance, p.breakages_deducted,"
        " p.other_deductions, p.salary_payable, p.total_earnings, p.paye, p.advance, p.loan,"
        " p.net_pay FROM payslips p JOIN staff s ON s.id = p.staff_id WHERE p.id = :id");
    query.bind(":id", id);
    std::optional<books::PostingPlan> plan;
    query.each(sql, [&](const soci::row& row) {
        auto m = [&](const char* column) { return Money::from_kobo(rows::toInt(row, column)); };
        std::string narration =
            rules::payslipNarration(head.number, rows::text(row, "name"), head.year, head.month);
        if (payslipClass == PayslipClass::Driver) {
            // The values are matched by position, so their order must follow the fields the plan
            // function expects; all are Money, and the compiler would not notice a swap.
            plan = books::driverPayslipPlan(
                {m("gross_pay"), m("tax"), m("salary_advance"), m("breakages_deducted"),
                 m("other_deductions"), m("salary_payable")},
                std::move(narration));
            return;
        }
        // The books have a class type of their own. Drivers have already returned above, and
        // whatever is neither Staff nor Tmate becomes Others, so a new class would need its own
        // branch here.
        const books::PayslipClass bookClass =
            payslipClass == PayslipClass::Staff   ? books::PayslipClass::Staff
            : payslipClass == PayslipClass::Tmate ? books::PayslipClass::Tmate
                                                  : books::PayslipClass::Others;
        plan = books::payslipPlan(
            bookClass, {m("total_earnings"), m("paye"), m("advance"), m("loan"), m("net_pay")},
            std::move(narration));
    });
    // Holds a value only if the query returned a row. That rests on lockHead having found the
    // payslip and on its staff_id matching a row in staff, as the join drops a payslip without
    // one.
    return *plan;
}

// Supplies the transaction that finalizeStoredPayslip expects from its caller, so the voucher and
// the finalized status are committed together or not at all.
void finalizePayslip(http::RequestContext& ctx, PayslipClass payslipClass, std::int64_t id) {
    auto& sql = ctx.db();
    inTransaction(sql, [&] {
        finalizeStoredPayslip(sql, payslipClass, id, {ctx.user().id, ctx.nowText()});
    });
}

// A second delete of the same payslip ends in "not found", because lockHead skips rows that carry
// deleted_at.
void deletePayslip(http::RequestContext& ctx, PayslipClass payslipClass, std::int64_t id) {
    auto& sql = ctx.db();
    inTransaction(sql, [&] {
        const StoredHead head = lockHead(sql, payslipClass, id);
        rules::checkDraftAction("payslip", head.number, head.status, rules::DraftAction::Delete);
        // Kept, marked deleted, so its number is never given again.
        SqlQuery mark(
            "UPDATE payslips SET deleted_at = :d, deleted_by = :b, updated_at = :u WHERE id = :id");
        mark.bind(":d", ctx.nowText())
            .bind(":b", ctx.user().id)
            .bind(":u", ctx.nowText())
            .bind(":id", id)
            .run(sql);
    });
}

// Proposes a payslip without storing one. There are three outcomes: a payslip of this class for
// the month is returned under "existing", one of another class is refused, and otherwise the
// proposed amounts and their totals come back with the day counts behind them.
Json previewOf(http::RequestContext& ctx, PayslipClass payslipClass) {
    const rules::ClassInfo& info = rules::classInfo(payslipClass);
    const std::string personField(info.personField);
    http::Validator problems;
    const auto personId = ctx.queryId(personField);
    const auto year = ctx.queryInt("year");
    const auto month = ctx.queryInt("month");
    if (!personId) {
        problems.add(personField, payslipClass == PayslipClass::Driver
                                      ? "The driver is required"
                                      : "The staff member is required");
    }
    // Missing and out-of-range values share one message here, and the empty test must come first
    // because the others dereference the optional.
    if (!year || *year < 2000 || *year > 2100) {
        problems.add("year", "The year must be between 2000 and 2100");
    }
    if (!month || *month < 1 || *month > 12) {
        problems.add("month", "The month must be between 1 and 12");
    }
    problems.throwIfAny();
    const int y = static_cast<int>(*year);
    const int m = static_cast<int>(*month);
    auto& sql = ctx.db();
    Json out;
    inTransaction(sql, [&] {
        const Person person = loadPerson(sql, *personId, payslipClass);
        checkRole(person, payslipClass);
        if (const auto existing = existingPayslip(sql, person.id, y, m)) {
            // A person has one payslip a month across all classes: the unique index covers person,
            // year and month but not the class. One of this class can be shown as it is; one of
            // another class belongs to a different screen, so it blocks the proposal.
            if (existing->payslipClass != payslipClass) {
                refuseDuplicate(person, *existing, y, m, payslipClass);
            }
            out = {{"existing", PayslipRecords::load(sql, payslipClass, existing->id)}};
            return;
        }
        // Gives the days the proposal is based on. insertPayslip makes the same call, so a person
        // who is not eligible for the month is turned away at the preview as well as at the save.
        const int days = eligibleDays(sql, person, payslipClass, y, m);
        if (payslipClass == PayslipClass::Driver) {
            const DriverProposal p = driverProposal(sql, person, days, y, m);
            // The same totalsOf runs on save, so a proposal saved with its amounts unchanged keeps
            // the totals shown here.
            const auto totals = rules::totalsOf(p.figures);
            out = {{"driver_id", person.id},
                   {"driver", {{"id", person.id}, {"name", person.name}}},
                   {"year", y},
                   {"month", m},
                   {"basic_salary", moneyJson(p.figures.basicSalary.kobo())},
                   {"tripage", moneyJson(p.figures.tripage.kobo())},
                   {"tripage_auto", moneyJson(p.tripageAuto.kobo())},
                   {"tax", moneyJson(p.figures.tax.kobo())},
                   {"salary_advance", moneyJson(p.figures.salaryAdvance.kobo())},
                   {"breakages_bf", moneyJson(p.figures.breakagesBf.kobo())},
                   {"current_breakages", moneyJson(p.figures.currentBreakages.kobo())},
                   {"breakages_deducted", moneyJson(p.figures.breakagesDeducted.kobo())},
                   {"other_deductions", moneyJson(p.figures.otherDeductions.kobo())},
                   {"gross_pay", moneyJson(totals.grossPay.kobo())},
                   {"total_breakages", moneyJson(totals.totalBreakages.kobo())},
                   {"total_deductions", moneyJson(totals.totalDeductions.kobo())},
                   {"salary_payable", moneyJson(totals.salaryPayable.kobo())},
                   {"base_salary", moneyJson(person.baseSalary.kobo())},
                   {"payable_days", p.payableDays},
                   {"days_in_month", p.daysInMonth},
                   {"trip_count", p.trips}};
            return;
        }
        // The non-driver classes share this proposal and its fields; they carry no trip or
        // breakage figures, and the person appears under "staff" with a role.
        const OtherProposal p = otherProposal(sql, person, days, y, m);
        const auto totals = rules::totalsOf(p.figures);
        out = {{"staff_id", person.id},
               {"staff", {{"id", person.id}, {"name", person.name}, {"role", person.role}}},
               {"year", y},
               {"month", m},
               {"basic", moneyJson(p.figures.basic.kobo())},
               {"kpi_incentive", moneyJson(p.figures.kpiIncentive.kobo())},
               {"others_earning", moneyJson(p.figures.othersEarning.kobo())},
               {"paye", moneyJson(p.figures.paye.kobo())},
               {"advance", moneyJson(p.figures.advance.kobo())},
               {"loan", moneyJson(p.figures.loan.kobo())},
               {"total_earnings", moneyJson(totals.totalEarnings.kobo())},
               {"total_deductions", moneyJson(totals.totalDeductions.kobo())},
               {"net_pay", moneyJson(totals.netPay.kobo())},
               {"base_salary", moneyJson(person.baseSalary.kobo())},
               {"payable_days", p.payableDays},
               {"days_in_month", p.daysInMonth}};
    });
    return out;
}

// Builds the whole set of routes for one class. The path comes from the class key, so the key
// "driver" gives /payroll/driver-payslips. The handlers run long after this call has returned,
// which is why they capture the class by value.
void registerClass(http::ApiRouter& router, PayslipClass payslipClass) {
    const std::string path =
        "/payroll/" + std::string(rules::classInfo(payslipClass).key) + "-payslips";
    const bool driver = payslipClass == PayslipClass::Driver;
    router.get(path, domain::Right::Read, [payslipClass](http::RequestContext& ctx) {
        return PayslipRecords::list(ctx, payslipClass);
    });
    router.get(path + "/preview", domain::Right::Read, [payslipClass](http::RequestContext& ctx) {
        return http::Reply::ok(previewOf(ctx, payslipClass));
    });
    router.get(path + "/:id", domain::Right::Read, [payslipClass](http::RequestContext& ctx) {
        return http::Reply::ok(PayslipRecords::load(ctx.db(), payslipClass, ctx.idParam()));
    });
    router.post(path, domain::Right::Everyday, [payslipClass, driver](http::RequestContext& ctx) {
        const PayslipDraft body = readBody(ctx, payslipClass);
        const std::int64_t id = createPayslip(ctx, payslipClass, body);
        // Loaded after createPayslip has committed, so the reply shows the number and totals as
        // stored and not the amounts as sent.
        return http::Reply::created(PayslipRecords::load(ctx.db(), payslipClass, id),
                                    driver ? "Driver payslip saved" : "Payslip saved successfully");
    });
    router.put(
        path + "/:id", domain::Right::Everyday, [payslipClass, driver](http::RequestContext& ctx) {
            const std::int64_t id = ctx.idParam();
            const PayslipDraft body = readBody(ctx, payslipClass);
            updatePayslip(ctx, payslipClass, id, body);
            return http::Reply::ok(PayslipRecords::load(ctx.db(), payslipClass, id),
                                   driver ? "Driver payslip saved" : "Payslip saved successfully");
        });
    router.post(path + "/:id/finalize", domain::Right::Everyday,
                [payslipClass](http::RequestContext& ctx) {
                    const std::int64_t id = ctx.idParam();
                    finalizePayslip(ctx, payslipClass, id);
                    return http::Reply::ok(PayslipRecords::load(ctx.db(), payslipClass, id),
                                           "Payslip finalized");
                });
    router.del(path + "/:id", domain::Right::Delete, [payslipClass](http::RequestContext& ctx) {
        deletePayslip(ctx, payslipClass, ctx.idParam());
        return http::Reply::message("Payslip deleted");
    });
}

}  // namespace

// The checks come before the number is drawn, so a refused draft never touches the counter. A
// caller other than createPayslip must be ready for the unique index to refuse the insert, since
// the duplicate check cannot see a payslip that is not yet committed.
std::int64_t insertPayslip(soci::session& sql, PayslipClass payslipClass, const PayslipDraft& body,
                           const fleet::api::books::Recorded& recorded) {
    const rules::ClassInfo& info = rules::classInfo(payslipClass);
    const Person person = loadPerson(sql, body.personId, payslipClass);
    checkRole(person, payslipClass);
    if (const auto existing = existingPayslip(sql, person.id, body.year, body.month)) {
        refuseDuplicate(person, *existing, body.year, body.month, payslipClass);
    }
    // Called for its refusal only: a person not active in the month makes it throw, and the day
    // count is not needed because the amounts come from the draft.
    eligibleDays(sql, person, payslipClass, body.year, body.month);
    const Money tripageAuto = tripageAutoFor(sql, payslipClass, person.id, body.year, body.month);
    // Each class and year has its own counter, so the first driver payslip of a new year takes 1
    // again. Saves of the same class and year wait for each other from here until commit, which is
    // a reason to keep this step late.
    const std::string number =
        rules::payslipNumber(payslipClass, body.year,
                             takeNextNumber(sql, rules::payslipSequence(payslipClass, body.year)));
    SqlQuery insert(
        std::string("INSERT INTO payslips (payslip_class, payslip_number, staff_id,"
                    " year, month, status, notes, created_by, created_at, updated_at, ") +
        kAmountColumns +
        ") VALUES (:c, :n, :s, :y, :m, 'draft', :t, :b, :ca, :ua, :a1, :a2, :a3, :a4,"
        " :a5, :a6, :a7, :a8, :a9, :a10, :a11, :a12, :a13, :a14, :a15, :a16, :a17,"
        " :a18, :a19, :a20, :a21) RETURNING id");
    insert.bind(":c", std::string(info.key))
        .bind(":n", number)
        .bind(":s", person.id)
        .bind(":y", body.year)
        .bind(":m", body.month)
        .bind(":t", body.notes)
        .bind(":b", recorded.by)
        .bind(":ca", recorded.at)
        .bind(":ua", recorded.at);
    // Fills :a1 to :a21, the placeholders the chain above leaves open, so it must run before the
    // insert is executed.
    bindAmounts(insert, payslipClass, body, tripageAuto);
    return insert.scalar(sql);
}

// Lock, status check, plan, posting and mark must keep this order. The lock makes a second
// finalize wait and then fail the status check, so one payslip cannot be posted twice. The voucher
// is dated the last day of the payslip's month, whatever day it is finalized: one for March is
// dated 31 March.
void finalizeStoredPayslip(soci::session& sql, PayslipClass payslipClass, std::int64_t id,
                           const fleet::api::books::Recorded& recorded) {
    const StoredHead head = lockHead(sql, payslipClass, id);
    rules::checkDraftAction("payslip", head.number, head.status, rules::DraftAction::Finalize);
    // Built under the lock, so no edit can slip in between reading the amounts and posting them.
    const books::PostingPlan plan = planOf(sql, payslipClass, id, head);
    // A refused posting throws before anything is written: the payslip stays a draft.
    fleet::api::books::postPlan(
        sql, plan, lastDayOf(head.year, head.month),
        {std::string(rules::classInfo(payslipClass).sourceKind), id, head.number}, "this payslip",
        recorded);
    // Comes last, so an exception from the posting skips it. From here on the payslip also counts
    // in finalizedDeductions if it is a driver's.
    markFinalized(sql, "payslips", id, recorded);
}

// A class missing from this list would have no routes at all, even if the handlers could deal with
// it.
void registerPayslipRoutes(http::ApiRouter& router) {
    for (const PayslipClass payslipClass :
         {PayslipClass::Driver, PayslipClass::Staff, PayslipClass::Tmate, PayslipClass::Others}) {
        registerClass(router, payslipClass);
    }
}

}  // namespace fleet::api::payroll
