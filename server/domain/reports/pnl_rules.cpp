/*
 * Builds the weekly profit and loss from figures already summed per section, and maps sections to
 * their keys and labels. The diesel split yields the three fuel figures that the totals take as
 * input, so it has to run before them. Everything here is a pure calculation.
 */
#include "server/domain/reports/pnl_rules.h"

namespace fleet::domain::reports {

using brenmoor::common::Money;

std::optional<PnlSection> pnlSectionNamed(const std::string& key) {
    if (key == "fnv") {
        return PnlSection::Fnv;
    }
    if (key == "kt") {
        return PnlSection::Kt;
    }
    return std::nullopt;
}

std::string pnlSectionKey(PnlSection section) {
    return section == PnlSection::Kt ? "kt" : "fnv";
}

std::string pnlSectionLabel(PnlSection section) {
    return section == PnlSection::Kt ? "KT" : "F&V";
}

PnlDiesel splitDiesel(const std::vector<SectionDiesel>& sections) {
    PnlDiesel diesel;
    for (const SectionDiesel& section : sections) {
        const Money sino = brenmoor::common::money_product(section.sinoLitres, section.fuelPrice);
        diesel.newSinoFuel += sino;
        // Taking the rest by subtraction, not by a second multiplication, leaves no kobo over: a
        // value of 1000.00 with a Sino share of 333.33 gives 666.67.
        const Money rest = section.dieselValue - sino;
        if (section.fuelSource == FuelSource::Yard) {
            diesel.yardDiesel += rest;
        } else {
            diesel.breweryFuel += rest;
        }
    }
    return diesel;
}

bool isFixedPnlLine(const std::string& category) {
    return category == "diesel" || category == "tripage" || category == "breakages";
}

PnlTotals pnlTotals(const PnlFigures& f) {
    PnlTotals totals;
    totals.totalDiesel = f.breweryFuel + f.yardDiesel + f.newSinoFuel;
    for (const PnlLine& line : f.lines) {
        // Diesel, tripage and breakages enter the expenses through their own figures below, so
        // adding their lines here would count them twice.
        if (!isFixedPnlLine(line.category)) {
            totals.otherExpenses += line.amount;
        }
    }
    for (const PnlRepair& repair : f.repairs) {
        totals.totalRepairs += repair.amount;
    }
    totals.totalExpenses =
        totals.totalDiesel + f.tripage + totals.otherExpenses + totals.totalRepairs + f.breakages;
    // Salary and lease are taken off here only, so totalExpenses does not include them.
    totals.netProfitLoss = f.loadingIncome - totals.totalExpenses - f.mdEdSalary - f.leaseRental;
    return totals;
}

bool weekInMonth(brenmoor::common::IsoWeek week, int year, int month) {
    const brenmoor::common::Date thursday = brenmoor::common::iso_week_thursday(week);
    return thursday.year() == year && thursday.month() == month;
}

}  // namespace fleet::domain::reports
