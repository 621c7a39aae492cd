/*
 * Lists, edits, adjusts, finalizes and exports weekly income, one section at a time.
 * IncomeWeek::load works out the sections and their lines, and the handlers here write to trips
 * and income_sections. Each write locks the week's trips first, then loads the week, then finds
 * its section and checks it. Line edits and adjustments are refused on a finalized section,
 * whereas finalizing it again reopens it first. A reference to a section or line points into the
 * loaded week, so it must be looked up again after a reload.
 */
#include <map>
#include <set>

#include "common/csv_writer.h"
#include "server/api/fleet/rate_store.h"
#include "server/api/reports/income_sections_store.h"
#include "server/api/reports/income_week.h"
#include "server/api/reports/report_routes.h"
#include "server/api/reports/weekly_report.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/errors.h"
#include "server/domain/reports/income_lock.h"

// The income report: a week's trips priced by section, the freight and T-Mate edits of its
// lines, the superadmin's income adjustment, and the finalize that posts each section's sales
// voucher.
namespace fleet::api::reports {

namespace rules = fleet::domain::reports;
using brenmoor::common::Date;
using brenmoor::common::Decimal;
using brenmoor::common::IsoWeek;
using brenmoor::common::Money;

namespace {

// What a line edit or a finalize line item carries.
struct LineEdit {
    std::int64_t tripId = 0;
    // Empty leaves the trip's freight as it is; there is no separate way to ask for its removal.
    std::optional<Money> freight;
    std::optional<std::optional<std::string>> tmateName;  // present: the new name, or none
};

// Freight arrives as a number with up to three decimals (the screen's step) and is kept in kobo.
std::optional<Money> readFreight(FormReader& form, const std::string& field) {
    // A blank freight is not an error, it means no change.
    if (!form.filled(field)) {
        return std::nullopt;
    }
    const auto value = form.decimal(field, "");
    if (!value) {
        return std::nullopt;
    }
    if (*value < Decimal()) {
        form.add(field, "The freight cannot be negative");
        return std::nullopt;
    }
    // Multiplying by one is how the decimal becomes Money: 1500.5 turns into 150050 kobo.
    return brenmoor::common::money_product(*value, Decimal::from_integer(1));
}

// Reports problems on the given form without throwing, so the caller must check the form before
// using the edit.
LineEdit readLineEdit(FormReader& form, const std::string& prefix) {
    LineEdit edit;
    // The 0 only stands in for a missing or invalid id until the caller checks the form.
    edit.tripId = form.id(prefix + "trip_id", "The trip is required", "Choose a trip of the week")
                      .value_or(0);
    edit.freight = readFreight(form, prefix + "freight");
    // A missing or null name leaves the stored one alone. Any other value sets the outer optional,
    // even when form.text comes back empty, and that empty inner value is what clears the name.
    if (form.has(prefix + "tmate_name") && !form.body()[prefix + "tmate_name"].is_null()) {
        edit.tmateName = form.text(prefix + "tmate_name", 150);
    }
    return edit;
}

std::string notInSection(std::int64_t tripId, const std::string& label, IsoWeek week) {
    return "Trip " + std::to_string(tripId) + " is not in " + label + " of week " +
           std::to_string(week.week);
}

std::string incomeFinalizedMessage(IsoWeek week, const std::string& label) {
    return "Week " + std::to_string(week.week) + ", " + std::to_string(week.year) + " income (" +
           label + ") is finalized";
}

// Stores an edit on its trip; what the line holds already is left alone. A typed freight equal to
// the computed one returns the trip to its computed freight. Answers whether the freight changed,
// which clears the section's income adjustment (see clearAdjustment).
bool applyEdit(soci::session& sql, const IncomeLine& line, const LineEdit& edit,
               const std::string& now) {
    bool freightChanged = false;
    // Both sides are compared as optionals, so a line without a freight differs from any typed
    // amount and takes it.
    if (edit.freight && line.freight != edit.freight) {
        // With a computed freight of 50000 and a manual one of 55000, typing 50000 stores NULL
        // instead of 50000, so the trip follows later changes of its computed freight again.
        const bool computed = line.computedFreight && *line.computedFreight == *edit.freight;
        SqlQuery freight("UPDATE trips SET manual_freight = :f, updated_at = :u WHERE id = :id");
        freight
            .bind(computed ? std::optional<long long>()
                           : std::optional<long long>(edit.freight->kobo()))
            .bind(now)
            .bind(line.tripId)
            .run(sql);
        freightChanged = true;
    }
    // An empty new name equals an empty stored one, so clearing a name that is not there writes
    // nothing.
    if (edit.tmateName && line.tmateName != *edit.tmateName) {
        SqlQuery tmate("UPDATE trips SET tmate_name = :n, updated_at = :u WHERE id = :id");
        tmate.bind(*edit.tmateName).bind(now).bind(line.tripId).run(sql);
    }
    // A changed name is not reported, because it has no bearing on the income adjustment.
    return freightChanged;
}

// The latest of a freight edit and an income adjustment wins.
void clearAdjustment(soci::session& sql, IsoWeek week, const std::string& key,
                     const std::string& now) {
    // Finds the row by week and key, so callers need not hold its id. The last condition leaves a
    // section without an adjustment untouched, its updated_at included, and a section without a
    // row is simply no match.
    SqlQuery clear(
        "UPDATE income_sections SET adjusted_income = NULL, adjusted_by = NULL,"
        " adjusted_at = NULL, updated_at = :u"
        " WHERE year = :y AND week = :w AND section_key = :k AND adjusted_income IS NOT NULL");
    clear.bind(now).bind(week.year).bind(week.week).bind(key).run(sql);
}

// The reference lives only as long as the given week and ends when that week is assigned anew or
// moved from.
const IncomeSection& sectionOf(const IncomeWeek& week, const std::string& key,
                               const std::string& field = "section") {
    const IncomeSection* section = week.find(key);
    if (section == nullptr) {
        throw domain::InvalidInput(field, "Week " + std::to_string(week.week().week) + ", " +
                                              std::to_string(week.week().year) +
                                              " has no income section " + key);
    }
    return *section;
}

// The week list: every week with trips or a finalized section, newest first, each section's key
// with its status and label. Trips are classified in groups of one day and one configuration,
// so the list costs one grouped read however many trips there are.
Json incomeWeeks(soci::session& sql) {
    const domain::SettingsBook settings = loadSettingsBook(sql);
    // Week, then section key, then status and label. The finalized rows must go in first, because
    // the second pass looks for them to tell when a key is taken.
    std::map<IsoWeek, std::map<std::string, std::pair<std::string, std::string>>> weeks;
    SqlQuery finalized(
        "SELECT year, week, section_key, label FROM income_sections WHERE status = 'finalized'");
    finalized.each(sql, [&](const soci::row& row) {
        const IsoWeek week{int(rows::toInt(row, "year")), int(rows::toInt(row, "week"))};
        // Uses the label stored with the section, so a finalized section is not classified again
        // under the present settings.
        weeks[week][rows::text(row, "section_key")] = {"finalized", rows::text(row, "label")};
    });
    // Trips already held by a finalized section are left out, since the stored row stands for
    // them. The left joins keep trips without a live model or a rate override.
    SqlQuery groups(
        "SELECT t.trip_date, m.slug AS model_slug, m.name AS model_name,"
        " m.default_fuel_source AS model_fuel, b.fuel_source AS brand_fuel,"
        " tr.fuel_source AS truck_fuel, t.rate_override_id, o.name AS override_name"
        " FROM trips t JOIN trucks tr ON tr.id = t.truck_id"
        " JOIN truck_brands b ON b.id = tr.brand_id"
        " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
        " LEFT JOIN rate_overrides o ON o.id = t.rate_override_id"
        " WHERE t.deleted_at IS NULL AND NOT EXISTS (SELECT 1 FROM income_section_trips st"
        " JOIN income_sections s ON s.id = st.section_id"
        " WHERE st.trip_id = t.id AND s.status = 'finalized')"
        " GROUP BY t.trip_date, m.slug, m.name, m.default_fuel_source, b.fuel_source,"
        " tr.fuel_source, t.rate_override_id, o.name");
    groups.each(sql, [&](const soci::row& row) {
        const auto day = Date::parse(rows::text(row, "trip_date"));
        // A group whose date cannot be parsed is skipped, so it does not fail the whole list.
        if (!day) {
            return;
        }
        const rules::Section section =
            classify(settings, *day, rows::optText(row, "model_slug"),
                     rows::optText(row, "model_name").value_or(""),
                     rows::optText(row, "model_fuel"), rows::optText(row, "brand_fuel"),
                     rows::optText(row, "truck_fuel"), rows::optInt(row, "rate_override_id"),
                     rows::optText(row, "override_name").value_or(""));
        // Creates the week's entry when it has no finalized section.
        auto& sections = weeks[brenmoor::common::iso_week_of(*day)];
        std::string key = section.key;
        // If kt is finalized and a trip added later is classified as kt too, the week lists kt as
        // finalized and kt_added as open.
        if (auto it = sections.find(key); it != sections.end() && it->second.first == "finalized") {
            key += "_added";  // as the preview shows trips beside a section finalized without them
        }
        // Many groups can fall in one section; the first creates the entry and the others leave it
        // as it is.
        sections.try_emplace(key, "open", section.label);
    });
    Json list = Json::array();
    // The map sorts weeks upwards, so walking it backwards puts the latest first.
    for (auto it = weeks.rbegin(); it != weeks.rend(); ++it) {
        Json sections = Json::object();
        for (const auto& [key, state] : it->second) {
            sections[key] = {{"status", state.first}, {"label", state.second}};
        }
        list.push_back(
            {{"year", it->first.year}, {"week_number", it->first.week}, {"sections", sections}});
    }
    return list;
}

// Needs to run inside a transaction: the refusal over missing freights comes after the edits have
// been written, and perhaps after a reopening. The line items are optional, and without them the
// section is finalized from its trips as they stand.
std::string finalizeIncome(http::RequestContext& ctx, IsoWeek week) {
    auto& sql = ctx.db();
    FormReader form(formBody(ctx));
    const auto key = form.text("section", 100);
    if (!key) {
        form.add("section", "The section is required");
    }
    std::vector<LineEdit> edits;
    if (form.has("line_items") && !form.body()["line_items"].is_null()) {
        const Json& items = form.body()["line_items"];
        if (!items.is_array()) {
            form.add("line_items", "Send the line items as a list");
        } else {
            for (std::size_t i = 0; i < items.size(); ++i) {
                const std::string prefix = "line_items." + std::to_string(i);
                if (!items[i].is_object()) {
                    form.add(prefix, "Each line item must be an object");
                    continue;
                }
                // Each item gets a reader of its own, so its problems end up as a single message
                // for that item instead of one per field.
                FormReader item(items[i]);
                LineEdit edit = readLineEdit(item, "");
                if (!item.valid()) {
                    // The field counts from zero and the message from one: the item at index 2 is
                    // line_items.2 and reads as line item 3.
                    form.add(prefix, "Line item " + std::to_string(i + 1) +
                                         " is not valid: check its trip and freight");
                    continue;
                }
                edits.push_back(std::move(edit));
            }
        }
    }
    // The whole form is judged before anything is locked or written.
    form.throwIfInvalid();
    const books::Recorded recorded{ctx.user().id, ctx.nowText()};

    // Locked before loading, so that the lines checked here are the ones the edits are applied to.
    lockWeekTrips(sql, week);
    IncomeWeek current = IncomeWeek::load(sql, week);
    const IncomeSection& section = sectionOf(current, *key);
    const std::int64_t rowId =
        lockSectionRow(sql, week, section.section.key, section.section.label, recorded.at);
    // A copy, because section refers into current, which may be replaced below while the label is
    // still needed for the closing message.
    const std::string label = section.section.label;
    // Every edit is checked before the first write, so one wrong trip stops the request before a
    // voucher is reversed.
    for (const auto& edit : edits) {
        const IncomeLine* line = section.line(edit.tripId);
        if (line == nullptr) {
            throw domain::InvalidInput("line_items", notInSection(edit.tripId, label, week));
        }
    }
    if (section.finalized) {
        // Finalizing again is the correction path: the voucher posted before is reversed and
        // the section's figures are taken afresh from its trips.
        reopenSection(sql, rowId, "re-finalized", recorded);
        // The section loaded before still carries its finalized state, so the week is read again
        // after reopening.
        current = IncomeWeek::load(sql, week);
    }
    const IncomeSection& open = sectionOf(current, *key);
    bool freightChanged = false;
    for (const auto& edit : edits) {
        // Looked up afresh, since the reload may have replaced the lines; an edit whose trip is no
        // longer in the section is passed over.
        if (const IncomeLine* line = open.line(edit.tripId)) {
            // applyEdit must stand on the left of the ||. The other way round, the first changed
            // freight would short-circuit the rest and their edits would be lost.
            freightChanged = applyEdit(sql, *line, edit, recorded.at) || freightChanged;
        }
    }
    // One changed freight is enough to drop the section's adjustment, and clearing it once after
    // the loop covers all the edits.
    if (freightChanged) {
        clearAdjustment(sql, week, *key, recorded.at);
    }
    // Read again only when the edits changed what the section is priced from.
    const IncomeWeek priced = edits.empty() ? std::move(current) : IncomeWeek::load(sql, week);
    // Found again because current may have been moved from or may hold the prices from before the
    // edits; open must not be used from here on.
    const IncomeSection& final = sectionOf(priced, *key);
    // All unpriced lines are gathered so the message can name them together. A line without a
    // shipment number appears by its id, such as trip 42.
    std::vector<std::string> unpriced;
    for (const auto& line : final.lines) {
        if (!line.freight) {
            unpriced.push_back(line.shipmentNumber.value_or("trip " + std::to_string(line.tripId)));
        }
    }
    if (!unpriced.empty()) {
        throw domain::InvalidInput("line_items", rules::missingFreightMessage(unpriced));
    }
    // Given the section as priced after the edits and the id of the row locked earlier.
    finalizeSection(sql, week, rowId, final, recorded);
    return label + " section finalized successfully";
}

std::string csvMoney(const Money& m) {
    return m.to_string();
}

// Writes two tables into one file: first a row per trip, then a row per section with its summary.
http::Reply incomeExport(soci::session& sql, IsoWeek week) {
    IncomeWeek report;
    // Only the load needs the transaction; the file is built from the loaded copy afterwards.
    inTransaction(sql, [&] { report = IncomeWeek::load(sql, week); });
    brenmoor::common::CsvWriter csv;
    // The 18 headings follow the order of the cells below, so a new column has to be added in both
    // places. A line without a freight gets an empty cell, which tells it apart from a freight of
    // zero.
    csv.add_row({"Section", "Date", "Vehicle", "Shipment", "Products", "Rate/km", "Act KM",
                 "2-Way KM", "Freight", "Customer", "Location", "Loading Loc", "Driver", "T-Mate",
                 "Capacity", "Fuel (L)", "Driver Feed", "TMate Feed"});
    for (const auto& s : report.sections()) {
        for (const auto& l : s.lines) {
            csv.add_row(std::vector<std::string>{
                s.section.label, l.date, l.vehicleNo, l.shipmentNumber.value_or(""),
                l.products.value_or(""), l.freightPerKm.to_string(), l.actKm.to_string(),
                l.twoWaysKm.to_string(2), l.freight ? csvMoney(*l.freight) : "",
                l.customer.value_or(""), l.location.value_or(""), l.loadingLocation.value_or(""),
                l.driverName.value_or(""), l.tmateName.value_or(""), l.capacity.to_string(),
                l.fuelLiters.to_string(), csvMoney(l.driverFeeding), csvMoney(l.tmateFeeding)});
        }
    }
    // The empty row parts the trips from the summary, which has nine columns of its own.
    csv.add_row({});
    csv.add_row({"Section", "Loading Income", "Diesel Qty", "Fuel Price", "Diesel Value", "Tripage",
                 "Net Income", "Diesel %", "Status"});
    for (const auto& s : report.sections()) {
        csv.add_row(std::vector<std::string>{
            s.section.label, csvMoney(s.summary.loadingIncome),
            s.summary.dieselQuantity.to_string(), s.fuelPrice.to_string(),
            csvMoney(s.summary.dieselValue), csvMoney(s.summary.tripage),
            csvMoney(s.summary.netIncome), s.summary.dieselIncomePct.to_string(2),
            s.finalized ? "Finalized" : "Open"});
    }
    return http::Reply::csv(
        "income-week-" + std::to_string(week.week) + "-" + std::to_string(week.year) + ".csv",
        csv.bytes());
}

}  // namespace

void registerIncomeRoutes(http::ApiRouter& router) {
    auto report = std::make_shared<WeeklyReport>();
    report->path = "/reports/income";
    // The date is ignored: the list depends only on the stored trips and sections.
    report->weeks = [](soci::session& sql, Date) { return incomeWeeks(sql); };
    report->preview = [](soci::session& sql, IsoWeek week) {
        return IncomeWeek::load(sql, week).preview();
    };
    report->keptRegister = "trips";
    report->finalize = finalizeIncome;
    report->exportFile = incomeExport;
    registerWeeklyReport(router, report);

    // Saves one line's freight or name as a draft, without finalizing anything or posting a
    // voucher.
    router.patch("/reports/income/line", domain::Right::Everyday, [](http::RequestContext& ctx) {
        const IsoWeek week = bodyWeek(ctx);
        FormReader form(formBody(ctx));
        const auto key = form.text("section", 100);
        if (!key) {
            form.add("section", "The section is required");
        }
        const LineEdit edit = readLineEdit(form, "");
        form.throwIfInvalid();
        auto& sql = ctx.db();
        inTransaction(sql, [&] {
            lockWeekTrips(sql, week);
            const IncomeWeek current = IncomeWeek::load(sql, week);
            const IncomeSection& section = sectionOf(current, *key);
            // Membership is tested before the finalized state, so a trip from elsewhere is
            // reported as a wrong trip even when the section is closed.
            const IncomeLine* line = section.line(edit.tripId);
            if (line == nullptr) {
                throw domain::InvalidInput("trip_id",
                                           notInSection(edit.tripId, section.section.label, week));
            }
            if (section.finalized) {
                throw domain::ConflictingState(incomeFinalizedMessage(week, section.section.label));
            }
            // Only a changed freight clears the adjustment; a new name alone leaves it in place.
            if (applyEdit(sql, *line, edit, ctx.nowText())) {
                clearAdjustment(sql, week, section.section.key, ctx.nowText());
            }
        });
        return http::Reply::message("Draft saved");
    });

    // Sets a section's loading income by hand. The freights on the trips are not touched, so
    // clearing the adjustment later brings the income back to what they give.
    router.post(
        "/reports/income/adjust-income", domain::Right::FinalizeReports,
        [](http::RequestContext& ctx) {
            const IsoWeek week = bodyWeek(ctx);
            FormReader form(formBody(ctx));
            const auto key = form.text("section", 100);
            if (!key) {
                form.add("section", "The section is required");
            }
            const auto income = form.decimal("loading_income", "The loading income is required");
            // Zero is accepted; only amounts below it are refused.
            if (income && *income < Decimal()) {
                form.add("loading_income", "The loading income cannot be negative");
            }
            form.throwIfInvalid();
            // The income may be read without a test here, because a missing one was marked as
            // required and stopped by the check above.
            const Money amount = brenmoor::common::money_product(*income, Decimal::from_integer(1));
            auto& sql = ctx.db();
            inTransaction(sql, [&] {
                lockWeekTrips(sql, week);
                const IncomeWeek current = IncomeWeek::load(sql, week);
                const IncomeSection& section = sectionOf(current, *key);
                if (section.finalized) {
                    throw domain::ConflictingState(
                        incomeFinalizedMessage(week, section.section.label));
                }
                const std::string now = ctx.nowText();
                // The update goes by row id, so the section's row is obtained first, and only once
                // the section is known to be open.
                const std::int64_t row =
                    lockSectionRow(sql, week, section.section.key, section.section.label, now);
                SqlQuery adjust(
                    "UPDATE income_sections SET adjusted_income = :a, adjusted_by = :b,"
                    " adjusted_at = :t, updated_at = :u WHERE id = :id");
                // Values are bound in the order of the placeholders, so the time is given twice,
                // for adjusted_at and for updated_at.
                adjust.bind(amount.kobo())
                    .bind(ctx.user().id)
                    .bind(now)
                    .bind(now)
                    .bind(row)
                    .run(sql);
            });
            return http::Reply::message("Loading income updated");
        });
}

}  // namespace fleet::api::reports
