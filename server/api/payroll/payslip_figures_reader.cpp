/*
 * Gathers from the database what a month's payslip proposal needs and hands it to the rules in
 * domain/payroll. The proposal functions take a person as loadPerson returns it and a day count
 * such as eligibleDays gives, then fill their figures in dependency order: earnings first, then
 * tax on those earnings, then the breakage deduction that depends on both. Tax bands, relief,
 * allowance basis and breakage percentage are read as of the month's last day, while the trip rate
 * is looked up by day. A person who does not fit the payslip raises InvalidInput; a required
 * setting that is absent or unreadable raises logic_error.
 */
#include "server/api/payroll/payslip_figures_reader.h"

#include <stdexcept>
#include <vector>

#include "server/api/breakages/driver_breakage_account.h"
#include "server/api/fleet/rate_store.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/breakages/breakage_account.h"
#include "server/domain/errors.h"
#include "server/domain/payroll/pay_period.h"
#include "server/domain/payroll/paye.h"

namespace fleet::api::payroll {

namespace rules = fleet::domain::payroll;
using brenmoor::common::Date;
using brenmoor::common::Decimal;
using brenmoor::common::Money;

namespace {

// Returns the value as a copy, because the entry points into the local history and would dangle
// once this function ends.
std::string settingOn(soci::session& sql, const std::string& key, Date day) {
    const auto history = loadSettingHistory(sql, key);
    const auto* entry = history.settingEntry(day);
    if (entry == nullptr) {
        throw std::logic_error("setting " + key + " has no value");
    }
    return entry->value;
}

// Parses what settingOn finds, so a missing setting and a non-numeric one both stop the
// calculation instead of passing as zero.
Decimal decimalSetting(soci::session& sql, const std::string& key, Date day) {
    const auto value = Decimal::parse(settingOn(sql, key, day));
    if (!value) {
        throw std::logic_error("setting " + key + " is not a number");
    }
    return *value;
}

std::string personField(rules::PayslipClass payslipClass) {
    return std::string(rules::classInfo(payslipClass).personField);
}

}  // namespace

// Feeds the month's length back in as the day, so February 2024 gives 29 February. The result of
// from_ymd is dereferenced unchecked: callers must pass a month from 1 to 12.
Date lastDayOf(int year, int month) {
    return *Date::from_ymd(year, month, Date::days_in_month(year, month));
}

Person loadPerson(soci::session& sql, std::int64_t id, rules::PayslipClass payslipClass) {
    SqlQuery query(
        "SELECT id, name, role, status, base_salary, employment_date FROM staff"
        " WHERE id = :id AND deleted_at IS NULL" +
        lockForShare(sql));
    query.bind(id);
    std::optional<Person> found;
    query.each(sql, [&](const soci::row& row) {
        Person p;
        p.id = rows::toInt(row, "id");
        p.name = rows::text(row, "name");
        p.role = rows::optText(row, "role").value_or("");
        p.status = rows::text(row, "status");
        p.baseSalary = Money::from_kobo(rows::toInt(row, "base_salary"));
        // The first ten characters drop a time part. An unreadable date becomes 1 January 1900, so
        // the person counts as employed long before any current month.
        p.employmentDate = Date::parse(rows::text(row, "employment_date").substr(0, 10))
                               .value_or(*Date::from_ymd(1900, 1, 1));
        found = p;
    });
    if (!found) {
        throw domain::InvalidInput(personField(payslipClass),
                                   payslipClass == rules::PayslipClass::Driver
                                       ? "The selected driver does not exist"
                                       : "The selected staff member does not exist");
    }
    return *found;
}

void checkRole(const Person& person, rules::PayslipClass payslipClass) {
    if (!rules::acceptsRole(payslipClass, person.role)) {
        throw domain::InvalidInput(personField(payslipClass),
                                   rules::roleRefusal(payslipClass, person.name, person.role));
    }
}

// Either returns a count above zero or throws, so callers never have to handle zero days. The role
// is checked first, and a wrong role is therefore reported before any question of dates or status.
int eligibleDays(soci::session& sql, const Person& person, rules::PayslipClass payslipClass,
                 int year, int month) {
    checkRole(person, payslipClass);
    std::vector<rules::StatusChange> history;
    SqlQuery query(
        "SELECT changed_at, new_status FROM staff_status_history WHERE staff_id = :s"
        " ORDER BY changed_at, id");
    query.bind(":s", person.id);
    query.each(sql, [&](const soci::row& row) {
        if (const auto day = Date::parse(rows::text(row, "changed_at").substr(0, 10))) {
            history.push_back({*day, rows::text(row, "new_status")});
        }
    });
    // Also reached when rows exist but none has a readable date, since those are skipped above.
    if (history.empty()) {
        // A record loaded without its history: its present status is taken as its only one.
        history.push_back({person.employmentDate, person.status});
    }
    const int days = rules::payableDays(year, month, person.employmentDate, history);
    if (days > 0) {
        return days;
    }
    // From here on the answer is a refusal, and the code only picks its reason. Starting after the
    // month's end comes first, as no status could then have applied within the month.
    const Date last = lastDayOf(year, month);
    if (person.employmentDate > last) {
        throw domain::InvalidInput(
            personField(payslipClass),
            rules::notYetEmployedMessage(person.name, person.employmentDate));
    }
    // The status in force at the month's end, and since when.
    rules::StatusChange inForce{person.employmentDate, "active"};
    // Relies on the query's ascending order: the last change on or before the month's end wins.
    // For April, with changes on 3 March, 20 April and 5 May, the one of 20 April is reported. If
    // every change is later, the starting value stands.
    for (const rules::StatusChange& change : history) {
        if (change.effective <= last) {
            inForce = change;
        }
    }
    throw domain::InvalidInput(
        personField(payslipClass),
        rules::notActiveMessage(person.name, year, month, inForce.status, inForce.effective));
}

std::optional<ExistingPayslip> existingPayslip(soci::session& sql, std::int64_t personId, int year,
                                               int month) {
    SqlQuery query(
        "SELECT id, payslip_number, payslip_class FROM payslips WHERE staff_id = :s AND year = :y"
        " AND month = :m AND deleted_at IS NULL" +
        lockForShare(sql));
    // Values bound without a name follow the order of the placeholders: person, year, month.
    query.bind(personId).bind(year).bind(month);
    std::optional<ExistingPayslip> found;
    query.each(sql, [&](const soci::row& row) {
        ExistingPayslip p;
        p.id = rows::toInt(row, "id");
        p.number = rows::text(row, "payslip_number");
        // A class key that is not recognised reads as Staff, not as the struct's own default of
        // Driver.
        p.payslipClass = rules::classFromKey(rows::text(row, "payslip_class"))
                             .value_or(rules::PayslipClass::Staff);
        found = p;
    });
    return found;
}

TripAllowance driverTripAllowance(soci::session& sql, std::int64_t driverId, int year, int month) {
    const Date first = *Date::from_ymd(year, month, 1);
    // The range is half-open, up to the first of the next month, so a trip on the last day counts
    // even if its date carries a time. For December 2024 it runs from 2024-12-01 to before
    // 2025-01-01.
    const Date next = lastDayOf(year, month).add_days(1);
    SqlQuery query(
        "SELECT trip_date, single_leg_centi FROM trips WHERE driver_id = :d"
        " AND deleted_at IS NULL AND trip_date >= :f AND trip_date < :n");
    query.bind(":d", driverId).bind(":f", first.to_string()).bind(":n", next.to_string());
    std::vector<rules::AllowanceTrip> trips;
    query.each(sql, [&](const soci::row& row) {
        if (const auto day = Date::parse(rows::text(row, "trip_date").substr(0, 10))) {
            // Hundredths become thousandths: a stored 1250 turns into 12500 thousandths, which is
            // 12.5.
            trips.push_back(
                {*day, Decimal::from_thousandths(rows::toInt(row, "single_leg_centi") * 10)});
        }
    });
    const auto basisHistory = loadSettingHistory(sql, "driver_trip_allowance_basis");
    // One basis covers the whole month, so a change on the 15th applies to the trips before it
    // too. With no entry, or any value but per_km, the allowance is per trip.
    const auto* basis = basisHistory.settingEntry(lastDayOf(year, month));
    const auto allowance = loadSettingHistory(sql, "driver_trip_allowance");
    const auto amount = rules::tripAllowance(
        basis != nullptr && basis->value == "per_km" ? rules::AllowanceBasis::PerKm
                                                     : rules::AllowanceBasis::PerTrip,
        trips, [&](Date day) {
            // The rate is the one in force on the day asked for. A missing or unreadable rate
            // gives a default Decimal instead of throwing, unlike decimalSetting.
            const auto* entry = allowance.settingEntry(day);
            return entry != nullptr ? Decimal::parse(entry->value).value_or(Decimal{}) : Decimal{};
        });
    return {amount, static_cast<int>(trips.size())};
}

Money payeFor(soci::session& sql, Money monthlyTaxable, int year, int month) {
    const Date last = lastDayOf(year, month);
    const auto bands = rules::parseTaxBands(settingOn(sql, "paye_bands", last));
    if (!bands) {
        throw std::logic_error("the stored PAYE bands do not read");
    }
    return rules::monthlyPaye(monthlyTaxable, *bands, decimalSetting(sql, "paye_relief_pct", last));
}

DriverProposal driverProposal(soci::session& sql, const Person& person, int payableDays, int year,
                              int month) {
    DriverProposal p;
    p.payableDays = payableDays;
    p.daysInMonth = Date::days_in_month(year, month);
    p.figures.basicSalary = rules::proRatedBasic(person.baseSalary, payableDays, p.daysInMonth);
    const TripAllowance allowance = driverTripAllowance(sql, person.id, year, month);
    p.trips = allowance.trips;
    p.tripageAuto = allowance.amount;
    p.figures.tripage = allowance.amount;
    // Gross must be complete before the next steps, since both the tax and the breakage deduction
    // are worked out from it.
    const Money gross = p.figures.basicSalary + p.figures.tripage;
    p.figures.tax = payeFor(sql, gross, year, month);
    const auto position = DriverBreakageAccount::position(sql, person.id, year, month);
    p.figures.breakagesBf = position.broughtForward;
    p.figures.currentBreakages = position.current;
    // The last argument is what remains of gross after the other deductions. Salary advance and
    // other deductions are not set in this function, so their defaults enter the subtraction:
    // gross 100,000 with tax 8,000 passes 92,000 less those defaults.
    p.figures.breakagesDeducted = domain::breakages::proposedDeduction(
        position.total(), decimalSetting(sql, "breakage_deduction_max_pct", lastDayOf(year, month)),
        gross, gross - p.figures.tax - p.figures.salaryAdvance - p.figures.otherDeductions);
    return p;
}

OtherProposal otherProposal(soci::session& sql, const Person& person, int payableDays, int year,
                            int month) {
    OtherProposal p;
    p.payableDays = payableDays;
    p.daysInMonth = Date::days_in_month(year, month);
    p.figures.basic = rules::proRatedBasic(person.baseSalary, payableDays, p.daysInMonth);
    // Only the pro-rated basic is taxed here; no other earning is set in this proposal.
    p.figures.paye = payeFor(sql, p.figures.basic, year, month);
    return p;
}

}  // namespace fleet::api::payroll
