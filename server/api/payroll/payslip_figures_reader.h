#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <soci/soci.h>

#include "common/date.h"
#include "common/money.h"
#include "server/domain/payroll/payslip_class.h"

// What a payslip's proposal is made of, read inside the caller's transaction: the person and
// their status history, the driver's trips of the month, the dated settings in force and the
// driver's breakage account. The arithmetic stays in domain/payroll.
namespace fleet::api::payroll {

struct Person {
    std::int64_t id = 0;
    std::string name;
    std::string role;
    brenmoor::common::Money baseSalary;
    brenmoor::common::Date employmentDate;
};

// The live person, or a 422 on the class's person field when there is none.
Person loadPerson(soci::session& sql, std::int64_t id, domain::payroll::PayslipClass payslipClass);

// A 422 on the class's person field when the person's type does not belong on this class.
void checkRole(const Person& person, domain::payroll::PayslipClass payslipClass);

// The days of the month the person is paid for; a 422 naming the person and why when there are
// none, or when the person's type does not belong on this class.
int eligibleDays(soci::session& sql, const Person& person,
                 domain::payroll::PayslipClass payslipClass, int year, int month);

// The live payslip of the person and month, whatever its class.
struct ExistingPayslip {
    std::int64_t id = 0;
    std::string number;
    domain::payroll::PayslipClass payslipClass = domain::payroll::PayslipClass::Driver;
};
std::optional<ExistingPayslip> existingPayslip(soci::session& sql, std::int64_t personId, int year,
                                               int month);

// The driver trip allowance of the month and the trips it counts.
struct TripAllowance {
    brenmoor::common::Money amount;
    int trips = 0;
};
TripAllowance driverTripAllowance(soci::session& sql, std::int64_t driverId, int year, int month);

// PAYE on a month's taxable earnings with the bands and relief in force on the month's last day.
brenmoor::common::Money payeFor(soci::session& sql, brenmoor::common::Money monthlyTaxable,
                                int year, int month);

struct DriverProposal {
    int payableDays = 0;
    int daysInMonth = 0;
    int trips = 0;
    domain::payroll::DriverPayslip figures;
    brenmoor::common::Money tripageAuto;
};
DriverProposal driverProposal(soci::session& sql, const Person& person, int payableDays, int year,
                              int month);

struct OtherProposal {
    int payableDays = 0;
    int daysInMonth = 0;
    domain::payroll::OtherPayslip figures;
};
OtherProposal otherProposal(soci::session& sql, const Person& person, int payableDays, int year,
                            int month);

brenmoor::common::Date lastDayOf(int year, int month);

}  // namespace fleet::api::payroll
