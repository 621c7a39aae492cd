/*
 * Stores a payslip for each eligible person in the staff table, finalizes some of them, then adds
 * two invoices for the same month. The figures come from the payroll functions, with a few extras
 * set on top before the draft is stored. Storing comes first in each case, since finalizing works
 * on the id that the insert returns.
 */
#include "server/app/demo_payroll.h"

#include <cstdint>
#include <string>
#include <vector>

#include "server/api/payroll/payroll_resources.h"
#include "server/api/payroll/payslip_figures_reader.h"
#include "server/domain/errors.h"
#include "server/domain/fleet/office_calendar.h"

namespace fleet::app {

namespace {

namespace payroll = fleet::api::payroll;
using brenmoor::common::Date;
using brenmoor::common::Decimal;
using brenmoor::common::Money;
using domain::payroll::PayslipClass;

// Roles not named here fall to Staff. The class picks the kind of proposal and also affects
// whether the payslip is finalized below.
PayslipClass classOf(const std::string& role) {
    if (role == "driver") {
        return PayslipClass::Driver;
    }
    if (role == "tmate") {
        return PayslipClass::Tmate;
    }
    return role == "artisan" ? PayslipClass::Others : PayslipClass::Staff;
}

}  // namespace

void loadDemoPayroll(soci::session& sql, const domain::Clock& clock) {
    const std::string now = domain::instantText(clock());
    const Date today = domain::officeDate(clock());
    // January steps back to December of the year before: in January 2026 this gives year 2025 and
    // month 12.
    const int year = today.month() == 1 ? today.year() - 1 : today.year();
    const int month = today.month() == 1 ? 12 : today.month() - 1;
    const api::books::Recorded recorded{std::nullopt, now};

    // All ids are read before the work starts, as the halfway test further down needs the total.
    std::vector<long long> people;
    {
        long long id = 0;
        soci::statement st =
            (sql.prepare << "SELECT id FROM staff WHERE deleted_at IS NULL ORDER BY id",
             soci::into(id));
        st.execute();
        while (st.fetch()) {
            people.push_back(id);
        }
    }
    int index = 0;
    for (const long long id : people) {
        // Counts skipped people too, so the advance and the halfway test go by place in the list,
        // not by payslips made.
        ++index;
        // Everyone is proposed like the screens' preview; an inactive person simply gets none.
        const payroll::Person person = payroll::loadPerson(sql, id, PayslipClass::Staff);
        const PayslipClass payslipClass = classOf(person.role);
        payroll::PayslipDraft draft;
        draft.personId = id;
        draft.year = year;
        draft.month = month;
        try {
            const int days = payroll::eligibleDays(sql, person, payslipClass, year, month);
            if (payslipClass == PayslipClass::Driver) {
                draft.driver = payroll::driverProposal(sql, person, days, year, month).figures;
                // Must follow the proposal, which replaces all the figures. Only a driver at place
                // 4, 8, 12 and so on gets the advance.
                if (index % 4 == 0) {
                    draft.driver.salaryAdvance = Money::from_naira(20000);
                    draft.notes = "Advance of 20,000 taken mid-month";
                }
            } else {
                draft.other = payroll::otherProposal(sql, person, days, year, month).figures;
                if (payslipClass == PayslipClass::Staff) {
                    draft.other.kpiIncentive = Money::from_naira(15000);
                }
            }
        } catch (const domain::InvalidInput&) {
            // Nothing has been inserted for this person yet, so skipping leaves no half-made
            // payslip behind.
            continue;
        }
        const std::int64_t payslip = payroll::insertPayslip(sql, payslipClass, draft, recorded);
        // The first half of the office is paid and posted; the rest waits as drafts.
        if (index <= static_cast<int>(people.size()) / 2 || payslipClass == PayslipClass::Staff) {
            // With 9 people, 9 / 2 is 4, so places 1 to 4 come here, and so does anyone of class
            // Staff further down the list.
            payroll::finalizeStoredPayslip(sql, payslipClass, payslip, recorded);
        }
    }

    payroll::InvoiceDraft tyres;
    tyres.date = *Date::from_ymd(year, month, 5);
    tyres.title = "Tyre supply and fitting";
    tyres.recipientName = "Lekki Tyres Ltd";
    tyres.recipientAddress = "12 Admiralty Way\nLekki Phase 1, Lagos";
    tyres.lines = {{Decimal::from_integer(4), "Tyre 315/80 R22.5", Money::from_naira(285000)},
                   {Decimal::from_integer(4), "Fitting and balancing", Money::from_naira(7500)}};
    // The lines add up to 1,140,000 + 30,000 = 1,170,000 naira.
    payroll::finalizeStoredInvoice(sql, payroll::insertInvoice(sql, tyres, recorded), recorded);

    payroll::InvoiceDraft security;
    security.date = *Date::from_ymd(year, month, 20);
    security.title = "Yard security services";
    security.recipientName = "Guardline Security";
    security.notes = "Night shift, Apapa yard";
    security.lines = {
        {*Decimal::parse("1.5"), "Guard service (months)", Money::from_naira(180000)}};
    // Stays a draft; its line comes to 1.5 x 180,000 = 270,000 naira.
    payroll::insertInvoice(sql, security, recorded);
}

}  // namespace fleet::app
