#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/decimal.h"
#include "common/iso_week.h"
#include "common/money.h"
#include "server/domain/reports/income_sections.h"

// The weekly profit and loss of one reporting fleet: the week's income less its expenses and
// the two charges below the line. The screen computes the same totals from the same formulas,
// so a saved report shows what the user saw.
namespace fleet::domain::reports {

enum class PnlSection { Fnv, Kt };

std::optional<PnlSection> pnlSectionNamed(const std::string& key);  // "fnv", "kt"
std::string pnlSectionKey(PnlSection section);
std::string pnlSectionLabel(PnlSection section);  // "F&V", "KT"

// What one income section brings to the P&L's three diesel figures.
struct SectionDiesel {
    brenmoor::common::Money dieselValue;  // the section summary's diesel value
    brenmoor::common::Decimal sinoLitres;
    brenmoor::common::Decimal fuelPrice;  // the section's fuel price
    FuelSource fuelSource = FuelSource::Brewery;
};

struct PnlDiesel {
    brenmoor::common::Money breweryFuel;
    brenmoor::common::Money yardDiesel;
    brenmoor::common::Money newSinoFuel;
};

// Each section's Sino share is its Sino litres at the section's price, to the kobo; the rest of
// its diesel value goes to its fuel source. The three therefore add up to the sections' diesel
// value exactly, whatever the rounding.
PnlDiesel splitDiesel(const std::vector<SectionDiesel>& sections);

// The lines that stand for the statement's fixed rows and are rebuilt from its figures.
bool isFixedPnlLine(const std::string& category);  // diesel, tripage, breakages

struct PnlLine {
    std::string category;
    std::string label;
    brenmoor::common::Money amount;
};

struct PnlRepair {
    std::string label;
    brenmoor::common::Money amount;
    std::string mappingKey;  // its repair category's, "maintenance.repairs" by default
};

struct PnlFigures {
    brenmoor::common::Money loadingIncome;
    brenmoor::common::Money breweryFuel;
    brenmoor::common::Money yardDiesel;
    brenmoor::common::Money newSinoFuel;
    brenmoor::common::Money tripage;
    brenmoor::common::Money breakages;
    brenmoor::common::Money mdEdSalary;
    brenmoor::common::Money leaseRental;
    std::vector<PnlLine> lines;  // the fixed lines included or not: they never count twice
    std::vector<PnlRepair> repairs;
};

struct PnlTotals {
    brenmoor::common::Money totalDiesel;
    brenmoor::common::Money otherExpenses;
    brenmoor::common::Money totalRepairs;
    brenmoor::common::Money totalExpenses;
    brenmoor::common::Money netProfitLoss;
};

PnlTotals pnlTotals(const PnlFigures& figures);

// The monthly view holds the weeks whose Thursday falls in the month (so every week belongs to
// exactly one month, as it does to one ISO year).
bool weekInMonth(brenmoor::common::IsoWeek week, int year, int month);

}  // namespace fleet::domain::reports
