/*
 * Builds the income report of one ISO week and converts its sections to and from JSON. Loading
 * first restores finalized sections from their snapshots, then groups the week's remaining trips
 * by the section that classify gives them, prices and sums each group, and sorts the lot. Restored
 * and fresh sections share the same types and the same summary calculation, so the preview treats
 * them alike. Snapshots hold integer units and are read back by fromSnapshot, so a key changed in
 * one direction must be changed in the other.
 */
#include "server/api/reports/income_week.h"

#include <algorithm>
#include <set>

#include "server/api/fleet/rate_store.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/domain/errors.h"

namespace fleet::api::reports {

namespace rules = fleet::domain::reports;
using brenmoor::common::Date;
using brenmoor::common::Decimal;
using brenmoor::common::IsoWeek;
using brenmoor::common::Money;

namespace {

// A null column counts as zero, so a trip with no kilometres or diesel recorded still gets a line.
Decimal milli(const std::optional<std::int64_t>& value) {
    return Decimal::from_thousandths(value.value_or(0));
}

// A setting that is missing on that day, or whose text does not parse as a decimal, counts as zero
// instead of stopping the report.
Decimal settingOn(const domain::SettingsBook& book, const std::string& key, Date day) {
    return Decimal::parse(book.valueOn(key, day).value_or("0")).value_or(Decimal());
}

// An absent or unknown key gives the fallback, so a snapshot with an unreadable fuel source still
// loads, as Brewery.
rules::FuelSource fuelOf(const std::optional<std::string>& stored,
                         rules::FuelSource fallback = rules::FuelSource::Brewery) {
    if (stored) {
        if (auto source = rules::fuelSourceFromKey(*stored)) {
            return *source;
        }
    }
    return fallback;
}

// Product names with their quantities, per trip: "Star Lager 60cl (600), Malta Can 33cl".
std::map<std::int64_t, std::string> productsOfWeek(soci::session& sql, const std::string& from,
                                                   const std::string& to) {
    // Trips without products get no entry in the map, which leaves their line's products unset,
    // and so null in the preview. The ordering by tp.id keeps the names in a steady sequence.
    std::map<std::int64_t, std::string> products;
    SqlQuery query(
        "SELECT tp.trip_id, p.name, tp.quantity_milli FROM trip_products tp"
        " JOIN trips t ON t.id = tp.trip_id JOIN products p ON p.id = tp.product_id"
        " WHERE t.deleted_at IS NULL AND t.trip_date BETWEEN :f AND :t ORDER BY tp.trip_id, tp.id");
    query.bind(from).bind(to).each(sql, [&](const soci::row& row) {
        // Indexing creates an empty text at a trip's first product, so the separator is added from
        // the second one on.
        std::string& text = products[rows::toInt(row, "trip_id")];
        if (!text.empty()) {
            text += ", ";
        }
        text += rows::text(row, "name");
        if (auto quantity = rows::optInt(row, "quantity_milli")) {
            text += " (" + Decimal::from_thousandths(*quantity).to_string() + ")";
        }
    });
    return products;
}

Json textOrNull(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

// The preview's form of a line, in display values made from thousandths and kobo. Missing freight
// stays null, so a trip without a price can be told from one priced at zero.
Json lineJson(const IncomeLine& line) {
    return {{"trip_id", line.tripId},
            {"date", line.date},
            {"vehicle_no", line.vehicleNo},
            {"shipment_number", textOrNull(line.shipmentNumber)},
            {"products", textOrNull(line.products)},
            {"freight_per_km", decimalJson(line.freightPerKm.thousandths())},
            {"act_km", decimalJson(line.actKm.thousandths())},
            {"two_ways_km", decimalJson(line.twoWaysKm.thousandths())},
            {"freight", line.freight ? moneyJson(line.freight->kobo()) : Json(nullptr)},
            {"customer", textOrNull(line.customer)},
            {"location", textOrNull(line.location)},
            {"loading_location", textOrNull(line.loadingLocation)},
            {"driver_name", textOrNull(line.driverName)},
            {"tmate_name", textOrNull(line.tmateName)},
            {"capacity", decimalJson(line.capacity.thousandths())},
            {"fuel_liters", decimalJson(line.fuelLiters.thousandths())},
            {"driver_feeding", moneyJson(line.driverFeeding.kobo())},
            {"tmate_feeding", moneyJson(line.tmateFeeding.kobo())}};
}

// Carries the income in use and the computed one side by side, so a reader can see what an
// adjustment replaced.
Json summaryJson(const rules::SectionSummary& s) {
    return {{"loading_income", moneyJson(s.loadingIncome.kobo())},
            {"diesel_quantity", decimalJson(s.dieselQuantity.thousandths())},
            {"diesel_value", moneyJson(s.dieselValue.kobo())},
            {"tripage", moneyJson(s.tripage.kobo())},
            {"net_income", moneyJson(s.netIncome.kobo())},
            {"diesel_income_pct", decimalJson(s.dieselIncomePct.thousandths())},
            {"total_capacity", decimalJson(s.totalCapacity.thousandths())},
            {"computed_loading_income", moneyJson(s.computedLoadingIncome.kobo())},
            {"is_adjusted", s.isAdjusted}};
}

// Snapshot members are plain integers of the stored units, so they read back exactly.
std::int64_t unitsOf(const Json& object, const char* key) {
    // A missing key or a value of another type reads as zero. Callers for whom absence means
    // something else, as with freight or the override id, must test for the key first.
    return object.contains(key) && object[key].is_number_integer() ? object[key].get<std::int64_t>()
                                                                   : 0;
}
std::optional<std::string> optTextOf(const Json& object, const char* key) {
    return object.contains(key) && object[key].is_string()
               ? std::optional<std::string>(object[key].get<std::string>())
               : std::nullopt;
}

}  // namespace

// Decides a trip's section from settings and truck configuration. IncomeWeek::load and the income
// lock guard both call it, so a trip must be described the same way in both or the guard will look
// for a different key than the report uses.
rules::Section classify(const domain::SettingsBook& settings, Date day,
                        const std::optional<std::string>& modelSlug, const std::string& modelName,
                        const std::optional<std::string>& modelFuel,
                        const std::optional<std::string>& brandFuel,
                        const std::optional<std::string>& truckFuel,
                        std::optional<std::int64_t> overrideId, const std::string& overrideName) {
    // An unknown key is treated like a missing one, so it falls through to the next source in the
    // chain.
    const auto fuel = [](const std::optional<std::string>& text, rules::FuelSource fallback) {
        const auto source = text ? rules::fuelSourceFromKey(*text) : std::nullopt;
        return source.value_or(fallback);
    };
    const rules::FuelSource defaultFuel = fuel(modelFuel, rules::FuelSource::Brewery);
    // The truck's own fuel source wins, then the brand's, then the model's default, then Brewery.
    // A truck with no source of its own under a brand set to the yard source therefore counts as
    // yard, even if its model defaults to Brewery. The model's default is used only when there is
    // a model.
    const rules::FuelSource source =
        fuel(truckFuel, fuel(brandFuel, modelSlug ? defaultFuel : rules::FuelSource::Brewery));
    bool manual = false;
    if (modelSlug) {
        // The list is read as of the trip's day, so a later change to it leaves earlier trips
        // where they were. With no setting on that day the list is just "kt".
        const std::string listed = settings.valueOn("manual_freight_fleets", day).value_or("kt");
        std::size_t start = 0;
        while (start <= listed.size() && !manual) {
            // With no further comma, find returns npos and min cuts it to the text's length. For
            // "kt,ab" the parts are 0 to 2 and 3 to 5; start then becomes 6, past the length of 5,
            // and the loop ends.
            const std::size_t end = std::min(listed.find(',', start), listed.size());
            // The comparison is exact, so a space after a comma becomes part of the name and
            // prevents a match.
            manual = listed.substr(start, end - start) == *modelSlug;
            start = end + 1;
        }
    }
    // The initializer is positional: model default fuel comes before the resolved source, and
    // swapping the two would still compile.
    return rules::sectionOf(
        {modelSlug, modelName, defaultFuel, source, manual, overrideId, overrideName});
}

// Returns a pointer into lines, or null when the trip is not in this section; adding or removing
// lines may invalidate it.
const IncomeLine* IncomeSection::line(std::int64_t tripId) const {
    for (const auto& l : lines) {
        if (l.tripId == tripId) {
            return &l;
        }
    }
    return nullptr;
}

// Reduces lines to the figures sectionSummary needs. Both load and fromSnapshot go through here,
// so a finalized section is summed from the same inputs as an open one. The fields are filled by
// position, and missing freight is passed on as missing.
std::vector<rules::SummaryLine> summaryLines(const std::vector<IncomeLine>& lines) {
    std::vector<rules::SummaryLine> out;
    out.reserve(lines.size());
    for (const auto& line : lines) {
        out.push_back(
            {line.freight, line.fuelLiters, line.capacity, line.driverFeeding, line.tmateFeeding});
    }
    return out;
}

// Checks both values before throwing, so a request with a bad year and a bad week gets both
// messages at once.
IsoWeek readWeek(std::optional<std::int64_t> week, std::optional<std::int64_t> year) {
    domain::InvalidInput::FieldMessages problems;
    if (!year || *year < 2000 || *year > 2100) {
        problems.push_back({"year", {"The year must be between 2000 and 2100"}});
    }
    // The week limit depends on the year: 2020 has 53 weeks, 2021 has 52. Without a usable year
    // the wider limit of 53 applies, so a week is not refused on account of a wrong year.
    const int weeks =
        year && problems.empty() ? brenmoor::common::iso_weeks_in_year(int(*year)) : 53;
    if (!week || *week < 1 || *week > weeks) {
        problems.push_back({"week", {"The week must be between 1 and " + std::to_string(weeks)}});
    }
    if (!problems.empty()) {
        // Copied out before the problems are moved into the exception; the headline is the year's
        // message when both fail.
        const std::string first = problems.front().second.front();
        throw domain::InvalidInput(std::move(problems), first);
    }
    // Reached only when no problem was found, so both optionals hold a value here.
    return {int(*year), int(*week)};
}

// For week 5 of 2024 this gives "Week 5, 2024", a dash and the label; finalizeSection uses it as
// the voucher's title.
std::string IncomeWeek::sectionTitle(IsoWeek week, const std::string& label) {
    return "Week " + std::to_string(week.week) + ", " + std::to_string(week.year) + " \u2014 " +
           label;
}

// Reads the whole week through the given session and writes nothing. A caller about to finalize
// needs its locks before calling this, or the trips may change between the reading and the
// storing.
IncomeWeek IncomeWeek::load(soci::session& sql, IsoWeek week) {
    IncomeWeek out;
    out.week_ = week;
    const Date monday = brenmoor::common::iso_week_monday(week);
    const Date sunday = brenmoor::common::iso_week_sunday(week);
    const domain::SettingsBook settings = loadSettingsBook(sql);
    // These are the week's headline settings, taken as of Sunday. Trip lines below use the values
    // of their own day, so the two can differ when a setting changes midweek.
    out.settings_ = {settingOn(settings, "rate_per_km", sunday),
                     settingOn(settings, "brewery_fuel_price", sunday),
                     settingOn(settings, "yard_fuel_price", sunday),
                     settingOn(settings, "driver_feeding", sunday),
                     settingOn(settings, "tmate_feeding", sunday)};

    // Stored sections: finalized ones stand as they were finalized; open ones may carry an
    // adjusted income.
    std::set<std::int64_t> frozenTrips;
    // Row id and adjusted income of open sections, by key. They are only looked up for sections
    // that have trips, so a stored open row without any does not appear in the report.
    std::map<std::string, std::pair<std::int64_t, std::optional<Money>>> openRows;
    SqlQuery stored(
        "SELECT s.id, s.section_key, s.status, s.adjusted_income, s.snapshot, s.finalized_at,"
        " u.name AS finalized_by_name FROM income_sections s"
        " LEFT JOIN users u ON u.id = s.finalized_by WHERE s.year = :y AND s.week = :w");
    stored.bind(week.year).bind(week.week).each(sql, [&](const soci::row& row) {
        const std::int64_t id = rows::toInt(row, "id");
        const auto adjusted = rows::optInt(row, "adjusted_income");
        if (rows::text(row, "status") != "finalized") {
            openRows[rows::text(row, "section_key")] = {
                id, adjusted ? std::optional<Money>(Money::from_kobo(*adjusted)) : std::nullopt};
            return;
        }
        // Parsing throws on a damaged snapshot, which fails the whole load instead of showing the
        // week without that section.
        IncomeSection section = fromSnapshot(Json::parse(rows::text(row, "snapshot")));
        // The stored id and the finalizing details come from the row, since the snapshot does not
        // contain them.
        section.storedId = id;
        section.finalized = true;
        section.finalizedBy = rows::optText(row, "finalized_by_name");
        section.finalizedAt = rows::optText(row, "finalized_at");
        for (const auto& line : section.lines) {
            // Trips named in a snapshot are skipped below; otherwise their income would be counted
            // twice, once frozen and once fresh.
            frozenTrips.insert(line.tripId);
        }
        out.sections_.push_back(std::move(section));
    });

    const std::string from = monday.to_string();
    const std::string to = sunday.to_string();
    const auto products = productsOfWeek(sql, from, to);
    std::map<std::string, IncomeSection> fresh;
    std::map<std::string, std::vector<rules::FuelDraw>> draws;
    // The inner joins leave out a trip without a truck or brand row, while model, override and
    // driver may be missing. The ordering sets the order of lines within each section.
    SqlQuery trips(
        "SELECT t.id, t.trip_date, t.waybill_number, t.kilometer_milli, t.single_leg_centi,"
        " t.diesel_milli, t.capacity_milli, t.customer, t.location, t.loading_location,"
        " t.rate_milli, t.rate_override_id, t.computed_freight, t.manual_freight, t.tmate_name,"
        " tr.plate_number, tr.fuel_source AS truck_fuel, b.fuel_source AS brand_fuel,"
        " m.slug AS model_slug, m.name AS model_name, m.default_fuel_source AS model_fuel,"
        " o.name AS override_name, d.name AS driver_name"
        " FROM trips t JOIN trucks tr ON tr.id = t.truck_id"
        " JOIN truck_brands b ON b.id = tr.brand_id"
        " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
        " LEFT JOIN rate_overrides o ON o.id = t.rate_override_id"
        " LEFT JOIN staff d ON d.id = t.driver_id"
        " WHERE t.deleted_at IS NULL AND t.trip_date BETWEEN :f AND :t"
        " ORDER BY t.trip_date, t.created_at, t.id");
    trips.bind(from).bind(to).each(sql, [&](const soci::row& row) {
        const std::int64_t id = rows::toInt(row, "id");
        if (frozenTrips.count(id) != 0) {
            return;
        }
        // An unreadable date falls back to the week's Monday, which then also decides the settings
        // used for the trip.
        const Date day = Date::parse(rows::text(row, "trip_date")).value_or(monday);
        // Uses the override id stored with the trip, so later changes to the rate book do not move
        // the trip to another section.
        const rules::Section section =
            classify(settings, day, rows::optText(row, "model_slug"),
                     rows::optText(row, "model_name").value_or(""),
                     rows::optText(row, "model_fuel"), rows::optText(row, "brand_fuel"),
                     rows::optText(row, "truck_fuel"), rows::optInt(row, "rate_override_id"),
                     rows::optText(row, "override_name").value_or(""));

        IncomeLine line;
        line.tripId = id;
        line.date = day.to_string();
        line.vehicleNo = rows::text(row, "plate_number");
        line.shipmentNumber = rows::optText(row, "waybill_number");
        if (auto it = products.find(id); it != products.end()) {
            line.products = it->second;
        }
        line.freightPerKm = milli(rows::optInt(row, "rate_milli"));
        line.actKm = milli(rows::optInt(row, "kilometer_milli"));
        // The column is in hundredths and Decimal takes thousandths, hence the factor of ten: 1234
        // stored becomes 12340, or 12.34.
        line.twoWaysKm =
            Decimal::from_thousandths(rows::optInt(row, "single_leg_centi").value_or(0) * 10);
        const auto manualFreight = rows::optInt(row, "manual_freight");
        const auto computed = rows::optInt(row, "computed_freight");
        if (computed) {
            line.computedFreight = Money::from_kobo(*computed);
        }
        // A manual freight wins over the computed one, even when it is zero. With neither the
        // freight stays unset. The computed figure is kept separately, so a manual one does not
        // hide it.
        if (manualFreight || computed) {
            line.freight = Money::from_kobo(manualFreight ? *manualFreight : *computed);
        }
        line.customer = rows::optText(row, "customer");
        line.location = rows::optText(row, "location");
        line.loadingLocation = rows::optText(row, "loading_location");
        line.driverName = rows::optText(row, "driver_name");
        line.tmateName = rows::optText(row, "tmate_name");
        line.capacity = milli(rows::optInt(row, "capacity_milli"));
        line.fuelLiters = milli(rows::optInt(row, "diesel_milli"));
        // Allowances follow the trip's own day, so a rise on Wednesday leaves Monday's and
        // Tuesday's trips at the old amount.
        line.driverFeeding = rules::allowanceMoney(settingOn(settings, "driver_feeding", day));
        line.tmateFeeding = rules::allowanceMoney(settingOn(settings, "tmate_feeding", day));
        // The price belongs to the section's fuel source on the trip's day; the Brewery source has
        // one setting, and any other uses the yard price.
        line.fuelPrice =
            settingOn(settings,
                      section.fuelSource == rules::FuelSource::Brewery ? "brewery_fuel_price"
                                                                       : "yard_fuel_price",
                      day);
        // Must come before the line is moved into its section below, after which its values should
        // not be read.
        draws[section.key].push_back({line.fuelLiters, line.fuelPrice});
        auto [it, added] = fresh.try_emplace(section.key);
        // The first trip in date order supplies the section's label and other details; later trips
        // with the same key only add lines.
        if (added) {
            it->second.section = section;
        }
        it->second.lines.push_back(std::move(line));
    });

    // The finalized sections are already in out, so find here tells whether a fresh key is taken
    // by one of them.
    for (auto& [key, section] : fresh) {
        if (out.find(key) != nullptr) {
            // Open trips whose truck was reconfigured into the key of a section finalized
            // without them: they are no part of its snapshot, so they stand beside it as a
            // section of their own, to be finalized (and posted) on their own.
            section.section.key += "_added";
            section.section.label += " \u2014 added after finalizing";
        }
        // The section's price is worked out from its trips' litres and day prices, with Sunday's
        // price for the same fuel source handed over as well.
        const Decimal sundayPrice = section.section.fuelSource == rules::FuelSource::Brewery
                                        ? out.settings_.breweryFuelPrice
                                        : out.settings_.yardFuelPrice;
        // The draws were collected under the original key, so they are looked up by key and not by
        // section.section.key, which may have gained a suffix above.
        section.fuelPrice = rules::weightedFuelPrice(draws[key], sundayPrice);
        section.applicableRate = out.settings_.ratePerKm;
        // An override section shows the override's own rate: first the entry covering Sunday, then
        // the history's setting entry for that day. If neither exists, the week's general rate per
        // kilometre stays.
        if (section.section.overrideId) {
            const auto history = loadOverrideHistory(sql, *section.section.overrideId);
            const auto* entry = history.covering(sunday);
            entry = entry ? entry : history.settingEntry(sunday);
            if (entry) {
                section.applicableRate = entry->value;
            }
        }
        std::optional<Money> adjusted;
        // Looked up by the final key, suffix included, so trips added after finalizing have a
        // stored row and adjustment of their own, apart from the finalized section's.
        if (auto row = openRows.find(section.section.key); row != openRows.end()) {
            section.storedId = row->second.first;
            adjusted = row->second.second;
        }
        // An adjusted income goes into the summary calculation instead of being written over its
        // result, so the figures that depend on income follow it.
        section.summary =
            rules::sectionSummary(summaryLines(section.lines), section.fuelPrice, adjusted);
        out.sections_.push_back(std::move(section));
    }
    // A stable sort keeps sections that the rules rank equal in the order they were added,
    // finalized ones first.
    std::stable_sort(out.sections_.begin(), out.sections_.end(),
                     [](const IncomeSection& a, const IncomeSection& b) {
                         return rules::sectionBefore(a.section, b.section);
                     });
    return out;
}

// Gives the first section with this key, or null. The pointer refers into this object's own list
// and must not outlive it.
const IncomeSection* IncomeWeek::find(const std::string& key) const {
    for (const auto& section : sections_) {
        if (section.section.key == key) {
            return &section;
        }
    }
    return nullptr;
}

// Searches finalized and open sections alike, line by line, so the cost grows with the week's
// trips. Null means the trip is in no section of this week.
const IncomeSection* IncomeWeek::sectionOfTrip(std::int64_t tripId) const {
    for (const auto& section : sections_) {
        if (section.line(tripId) != nullptr) {
            return &section;
        }
    }
    return nullptr;
}

// Sections are keyed by their section key, so two with the same key would leave only the later
// one. The dates of the period are derived from the week and not from the trips, so an empty week
// still shows its Monday and Sunday.
Json IncomeWeek::preview() const {
    Json sections = Json::object();
    Json labels = Json::object();
    Json models = Json::array();
    std::set<std::string> groups;
    for (const auto& s : sections_) {
        Json lines = Json::array();
        for (const auto& line : s.lines) {
            lines.push_back(lineJson(line));
        }
        sections[s.section.key] = {{"key", s.section.key},
                                   {"label", s.section.label},
                                   {"lines", std::move(lines)},
                                   {"summary", summaryJson(s.summary)},
                                   {"fuel_source", rules::fuelSourceLabel(s.section.fuelSource)},
                                   {"fuel_price", decimalJson(s.fuelPrice.thousandths())},
                                   {"is_override_rate", s.section.overrideId.has_value()},
                                   {"applicable_rate", decimalJson(s.applicableRate.thousandths())},
                                   {"is_finalized", s.finalized},
                                   {"finalized_by", textOrNull(s.finalizedBy)},
                                   {"finalized_at", textOrNull(s.finalizedAt)}};
        labels[s.section.key] = s.section.label;
        // The set lets each group through once, at its first section in sorted order, and that
        // section supplies the group's name.
        if (groups.insert(s.section.group).second) {
            models.push_back(
                {{"model_slug", s.section.group}, {"model_name", rules::groupName(s.section)}});
        }
    }
    return {{"week_number", week_.week},
            {"year", week_.year},
            {"period",
             {{"start", brenmoor::common::iso_week_monday(week_).to_string()},
              {"end", brenmoor::common::iso_week_sunday(week_).to_string()}}},
            {"sections", std::move(sections)},
            {"section_labels", std::move(labels)},
            {"model_totals", std::move(models)},
            {"settings",
             {{"rate_per_km", decimalJson(settings_.ratePerKm.thousandths())},
              {"brewery_fuel_price", decimalJson(settings_.breweryFuelPrice.thousandths())},
              {"yard_fuel_price", decimalJson(settings_.yardFuelPrice.thousandths())},
              {"driver_feeding", decimalJson(settings_.driverFeeding.thousandths())},
              {"tmate_feeding", decimalJson(settings_.tmateFeeding.thousandths())}}}};
}

// Stores what is needed to show and sum the section again without the live trip, truck or settings
// tables. The summary itself is left out, apart from an adjusted income, because fromSnapshot
// calculates it from the lines.
Json IncomeWeek::snapshotOf(const IncomeSection& s) {
    Json lines = Json::array();
    for (const auto& l : s.lines) {
        // Amounts go in as whole thousandths or kobo, so a rate of 2.5 is stored as 2500 and no
        // decimal text or floating point value comes between writing and reading.
        Json line = {{"trip_id", l.tripId},
                     {"date", l.date},
                     {"vehicle_no", l.vehicleNo},
                     {"rate_milli", l.freightPerKm.thousandths()},
                     {"act_km_milli", l.actKm.thousandths()},
                     {"two_ways_km_milli", l.twoWaysKm.thousandths()},
                     {"capacity_milli", l.capacity.thousandths()},
                     {"fuel_milli", l.fuelLiters.thousandths()},
                     {"driver_feeding_kobo", l.driverFeeding.kobo()},
                     {"tmate_feeding_kobo", l.tmateFeeding.kobo()},
                     {"fuel_price_milli", l.fuelPrice.thousandths()}};
        // Pairs of key and pointer let one loop handle the optional texts. An unset text gets no
        // key, which optTextOf reads back as unset.
        const std::pair<const char*, const std::optional<std::string>*> texts[] = {
            {"shipment_number", &l.shipmentNumber},
            {"products", &l.products},
            {"customer", &l.customer},
            {"location", &l.location},
            {"loading_location", &l.loadingLocation},
            {"driver_name", &l.driverName},
            {"tmate_name", &l.tmateName}};
        for (const auto& [key, value] : texts) {
            if (*value) {
                line[key] = **value;
            }
        }
        // The key is left out when there is no freight, because unitsOf would turn a null into
        // zero and the trip would come back as priced at nothing.
        if (l.freight) {
            line["freight_kobo"] = l.freight->kobo();
        }
        lines.push_back(std::move(line));
    }
    Json section = {{"key", s.section.key},
                    {"group", s.section.group},
                    {"label", s.section.label},
                    {"model_name", s.section.modelName},
                    {"fuel_source", rules::fuelSourceKey(s.section.fuelSource)},
                    {"other_fuel", s.section.otherFuel},
                    {"override_name", s.section.overrideName},
                    {"manual_freight", s.section.manualFreight}};
    if (s.section.overrideId) {
        section["override_id"] = *s.section.overrideId;
    }
    // The adjusted income is null unless the summary is marked adjusted, which lets fromSnapshot
    // tell an adjustment to zero from no adjustment.
    return {{"section", std::move(section)},
            {"lines", std::move(lines)},
            {"fuel_price_milli", s.fuelPrice.thousandths()},
            {"applicable_rate_milli", s.applicableRate.thousandths()},
            {"adjusted_income_kobo",
             s.summary.isAdjusted ? Json(s.summary.loadingIncome.kobo()) : Json(nullptr)}};
}

// Rebuilds a section from what snapshotOf wrote. Missing "section" or "lines" throws, while other
// missing members get empty, zero or false values, so a snapshot lacking a newer member still
// loads. The line's separate computed freight is not in the snapshot and stays unset.
IncomeSection IncomeWeek::fromSnapshot(const Json& snapshot) {
    IncomeSection s;
    const Json& head = snapshot.at("section");
    s.section.key = head.value("key", std::string());
    s.section.group = head.value("group", std::string());
    s.section.label = head.value("label", std::string());
    s.section.modelName = head.value("model_name", std::string());
    s.section.fuelSource = fuelOf(optTextOf(head, "fuel_source"));
    s.section.otherFuel = head.value("other_fuel", false);
    s.section.overrideName = head.value("override_name", std::string());
    s.section.manualFreight = head.value("manual_freight", false);
    // Tested before reading, since an absent id must stay unset; a zero would mark the section as
    // one with an override.
    if (head.contains("override_id")) {
        s.section.overrideId = unitsOf(head, "override_id");
    }
    for (const Json& l : snapshot.at("lines")) {
        IncomeLine line;
        line.tripId = unitsOf(l, "trip_id");
        line.date = l.value("date", std::string());
        line.vehicleNo = l.value("vehicle_no", std::string());
        line.shipmentNumber = optTextOf(l, "shipment_number");
        line.products = optTextOf(l, "products");
        line.customer = optTextOf(l, "customer");
        line.location = optTextOf(l, "location");
        line.loadingLocation = optTextOf(l, "loading_location");
        line.driverName = optTextOf(l, "driver_name");
        line.tmateName = optTextOf(l, "tmate_name");
        line.freightPerKm = Decimal::from_thousandths(unitsOf(l, "rate_milli"));
        line.actKm = Decimal::from_thousandths(unitsOf(l, "act_km_milli"));
        line.twoWaysKm = Decimal::from_thousandths(unitsOf(l, "two_ways_km_milli"));
        line.capacity = Decimal::from_thousandths(unitsOf(l, "capacity_milli"));
        line.fuelLiters = Decimal::from_thousandths(unitsOf(l, "fuel_milli"));
        line.driverFeeding = Money::from_kobo(unitsOf(l, "driver_feeding_kobo"));
        line.tmateFeeding = Money::from_kobo(unitsOf(l, "tmate_feeding_kobo"));
        line.fuelPrice = Decimal::from_thousandths(unitsOf(l, "fuel_price_milli"));
        if (l.contains("freight_kobo")) {
            line.freight = Money::from_kobo(unitsOf(l, "freight_kobo"));
        }
        s.lines.push_back(std::move(line));
    }
    s.fuelPrice = Decimal::from_thousandths(unitsOf(snapshot, "fuel_price_milli"));
    s.applicableRate = Decimal::from_thousandths(unitsOf(snapshot, "applicable_rate_milli"));
    std::optional<Money> adjusted;
    // Both an absent key and a null mean no adjustment, and only a real value reaches the summary
    // as one.
    if (snapshot.contains("adjusted_income_kobo") && !snapshot["adjusted_income_kobo"].is_null()) {
        adjusted = Money::from_kobo(unitsOf(snapshot, "adjusted_income_kobo"));
    }
    // Sums the stored lines again at the stored fuel price, so later price changes do not reach a
    // finalized section, though a change to the summary rules in code would.
    s.summary = rules::sectionSummary(summaryLines(s.lines), s.fuelPrice, adjusted);
    return s;
}

}  // namespace fleet::api::reports
