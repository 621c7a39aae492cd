#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "common/date.h"
#include "common/decimal.h"
#include "common/iso_week.h"
#include "common/money.h"
#include "server/domain/fleet/rate_book.h"
#include "server/domain/reports/income_sections.h"
#include "server/domain/reports/income_summary.h"
#include "server/http/json.h"

// One week of the income report as the service holds it: the week's trips partitioned into
// sections and priced, with each finalized section read from the snapshot it was finalized with,
// so that nothing a finalized section shows moves when trucks, settings or trips change later.
namespace fleet::api::reports {

// One trip as an income line, in stored units.
struct IncomeLine {
    std::int64_t tripId = 0;
    std::string date;  // yyyy-mm-dd
    std::string vehicleNo;
    std::optional<std::string> shipmentNumber;
    std::optional<std::string> products;
    brenmoor::common::Decimal freightPerKm;
    brenmoor::common::Decimal actKm;
    brenmoor::common::Decimal twoWaysKm;
    std::optional<brenmoor::common::Money> freight;
    std::optional<std::string> customer;
    std::optional<std::string> location;
    std::optional<std::string> loadingLocation;
    std::optional<std::string> driverName;
    std::optional<std::string> tmateName;
    brenmoor::common::Decimal capacity;
    brenmoor::common::Decimal fuelLiters;
    brenmoor::common::Money driverFeeding;
    brenmoor::common::Money tmateFeeding;
    // What the line's section summary and lock need, not answered.
    brenmoor::common::Decimal fuelPrice;                     // on the trip's date, for its source
    std::optional<brenmoor::common::Money> computedFreight;  // none on a manual-freight fleet
};

// A section of the week: its trips' lines and figures, or a finalized section's snapshot.
struct IncomeSection {
    domain::reports::Section section;
    std::vector<IncomeLine> lines;
    brenmoor::common::Decimal fuelPrice;
    brenmoor::common::Decimal applicableRate;
    domain::reports::SectionSummary summary;
    std::optional<std::int64_t> storedId;  // its row in income_sections, when it has one
    bool finalized = false;
    std::optional<std::string> finalizedBy;
    std::optional<std::string> finalizedAt;

    const IncomeLine* line(std::int64_t tripId) const;
};

// The pricing values of the week, in force on its Sunday.
struct WeekSettings {
    brenmoor::common::Decimal ratePerKm;
    brenmoor::common::Decimal breweryFuelPrice;
    brenmoor::common::Decimal yardFuelPrice;
    brenmoor::common::Decimal driverFeeding;
    brenmoor::common::Decimal tmateFeeding;
};

class IncomeWeek {
public:
    // Reads the week. Finalized sections come from their snapshots; the other trips are
    // partitioned and priced afresh.
    static IncomeWeek load(soci::session& sql, brenmoor::common::IsoWeek week);

    const brenmoor::common::IsoWeek& week() const { return week_; }
    const std::vector<IncomeSection>& sections() const { return sections_; }
    const IncomeSection* find(const std::string& key) const;
    // The section that holds trip `tripId`, if the trip is in this week.
    const IncomeSection* sectionOfTrip(std::int64_t tripId) const;

    // The preview answer: period, sections in tab order, labels, model totals, settings.
    Json preview() const;

    // A section's figures as stored with it when it is finalized (plain integer units).
    static Json snapshotOf(const IncomeSection& section);
    static IncomeSection fromSnapshot(const Json& snapshot);

    // "Week 11, 2026 — F&V — Brewery": how a section is named on its voucher.
    static std::string sectionTitle(brenmoor::common::IsoWeek week, const std::string& label);

private:
    brenmoor::common::IsoWeek week_;
    WeekSettings settings_;
    std::vector<IncomeSection> sections_;
};

// The section of a trip with this truck configuration on `day`: the fuel source is the truck's,
// else its brand's, else its model's default, else (no model) brewery; the fleet's freight is
// typed by hand when the model is listed in `manual_freight_fleets` that day.
domain::reports::Section classify(const domain::SettingsBook& settings, brenmoor::common::Date day,
                                  const std::optional<std::string>& modelSlug,
                                  const std::string& modelName,
                                  const std::optional<std::string>& modelFuel,
                                  const std::optional<std::string>& brandFuel,
                                  const std::optional<std::string>& truckFuel,
                                  std::optional<std::int64_t> overrideId,
                                  const std::string& overrideName);

// Answers a week/year pair read from the request, or a field message (422).
brenmoor::common::IsoWeek readWeek(std::optional<std::int64_t> week,
                                   std::optional<std::int64_t> year);

// The week's lines as the section summary rules read them.
std::vector<domain::reports::SummaryLine> summaryLines(const std::vector<IncomeLine>& lines);

}  // namespace fleet::api::reports
