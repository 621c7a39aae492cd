/*
 * Proposes, saves, finalizes and answers the weekly profit and loss of a reporting fleet. A
 * preview flows from proposedPnl, which adds up the fleet's income sections, saved retirement and
 * breakages, into pnlPreview, which writes the JSON and stores nothing. Saving and finalizing both
 * go through readBody and then storePnl, which locks the week's document, settles the repair
 * categories and stores figures and lines; finalizing also posts the journal. Amounts are stored
 * as integer kobo. The figures' line and repair vectors run parallel by index to those of
 * PnlLayout, so code that adds or drops an entry must do so on both sides.
 */
#include <map>

#include "common/csv_writer.h"
#include "server/api/books/posting.h"
#include "server/api/reports/fleet_week.h"
#include "server/api/reports/income_week.h"
#include "server/api/reports/management_reports.h"
#include "server/api/reports/pnl_views.h"
#include "server/api/reports/report_routes.h"
#include "server/api/reports/weekly_document.h"
#include "server/api/reports/weekly_report.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/kept_read.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/books/posting_plan.h"
#include "server/domain/errors.h"
#include "server/domain/reports/pnl_rules.h"
#include "server/domain/reports/retirement_rules.h"
#include "server/http/result_cache.h"

// The weekly profit and loss of a reporting fleet: proposed from the week's income sections,
// breakages and saved retirement, saved as drafts by everyone, finalized by a superadmin with
// the journal of the amounts only the P&L owns.
namespace fleet::api::reports {

namespace rules = fleet::domain::reports;
using brenmoor::common::Date;
using brenmoor::common::IsoWeek;
using brenmoor::common::Money;

namespace pnl {
namespace {

constexpr const char* kKind = kPnlKind;

// The figures of the body and the stored object, in order.
const char* const kFigureNames[] = {"loading_income", "brewery_fuel", "yard_diesel",
                                    "new_sino_fuel",  "tripage",      "breakages",
                                    "md_ed_salary",   "lease_rental"};

// The text of the conflict storePnl raises when a draft save meets a finalized report.
std::string finalizedMessage(IsoWeek week, const std::string& section) {
    return weekTitle(week) + " P&L (" + sectionLabel(section) + ") is finalized";
}

// Shared by the preview and the stored report, so a client reads a proposed line and a saved one
// in the same shape; reportJson adds the id afterwards.
Json lineJson(const std::string& category, const std::string& label, Money amount, bool isAuto,
              int sortOrder) {
    return {{"category", category},
            {"label", label},
            {"amount", moneyJson(amount.kobo())},
            {"is_auto", isAuto},
            {"sort_order", sortOrder}};
}

// The retired lines of the week's saved retirement, the fleet's column: every standard
// category but fuel and tripage (shown as the P&L's own rows), then every cost.
std::vector<rules::PnlLine> retiredLines(soci::session& sql, IsoWeek week,
                                         rules::PnlSection fleet) {
    std::vector<rules::PnlLine> lines;
    const auto retirement = findDocument(sql, {"retirement", week, ""});
    if (!retirement) {
        // Without a saved retirement the P&L can still be proposed, just without retired lines.
        return lines;
    }
    const auto stored = documentLines(sql, retirement->id);
    // A stored retirement line carries an amount for both fleets; this picks the column of the
    // fleet asked for.
    const auto amountOn = [&](const DocumentLine& line) {
        return Money::from_kobo(fleet == rules::PnlSection::Kt ? line.ktAmount : line.fnvAmount);
    };
    for (const DocumentLine& line : stored) {
        if (line.lineKind != "standard" || line.category == "fuel" || line.category == "tripage") {
            continue;
        }
        // The label comes from the category rules, not from the stored line. A category the rules
        // do not know gives null and its line is left out, as is one whose amount for this fleet
        // is zero, even if the other fleet has one.
        const auto* category = rules::findRetirementCategory(line.category);
        if (category != nullptr && !amountOn(line).is_zero()) {
            lines.push_back({line.category, category->label, amountOn(line)});
        }
    }
    // A second pass, so that the costs follow the standard categories whatever order they are
    // stored in. They have no category of their own here: the line kind stands in for it and the
    // stored name is the label.
    for (const DocumentLine& line : stored) {
        if ((line.lineKind == "major_cost" || line.lineKind == "minor_cost") &&
            !amountOn(line).is_zero()) {
            lines.push_back({line.lineKind, line.name, amountOn(line)});
        }
    }
    return lines;
}

// The section must be a name pnlSectionNamed knows, because its result is dereferenced without a
// check.
Json pnlPreview(soci::session& sql, IsoWeek week, const std::string& section) {
    const rules::PnlFigures f = proposedPnl(sql, week, *rules::pnlSectionNamed(section));
    Json lines = Json::array();
    int sort = 0;
    for (const rules::PnlLine& line : f.lines) {
        ++sort;
        // Breakages takes the fixed number storedLines also gives it, and the others count from 1.
        // With two retired lines the preview is numbered 1 (diesel), 2 (tripage), 3, 4 and 100.
        const int order = line.category == "breakages" ? 100 : sort;
        lines.push_back(lineJson(line.category, line.label, line.amount, true, order));
    }
    // The proposal has no source for the md/ed salary, the lease rental or the repairs, so they
    // are answered as zero or empty, for the office to fill in before it saves.
    return {{"week", week.week},
            {"year", week.year},
            {"section", section},
            {"period", periodJson(week)},
            {"loading_income", moneyJson(f.loadingIncome.kobo())},
            {"brewery_fuel", moneyJson(f.breweryFuel.kobo())},
            {"yard_diesel", moneyJson(f.yardDiesel.kobo())},
            {"new_sino_fuel", moneyJson(f.newSinoFuel.kobo())},
            {"tripage", moneyJson(f.tripage.kobo())},
            {"breakages", moneyJson(f.breakages.kobo())},
            {"md_ed_salary", moneyJson(0)},
            {"lease_rental", moneyJson(0)},
            {"lines", lines},
            {"repair_lines", Json::array()}};
}

// A P&L body as read and checked.
struct PnlBody {
    IsoWeek week;
    // "fnv" or "kt" once readBody has returned.
    std::string section;
    rules::PnlFigures figures;
    // Entry i of lineOrder and lineAuto belongs to figures.lines[i], and entry i of repairIds to
    // figures.repairs[i].
    PnlLayout layout;
};

// Gathers the messages of the whole body on one form and throws them together at the end, so the
// reading goes on past a bad field with a substitute value. Nothing read here may be used before
// throwIfInvalid.
PnlBody readBody(http::RequestContext& ctx) {
    PnlBody body;
    body.week = bodyWeek(ctx);
    FormReader form(formBody(ctx));
    const auto section = form.oneOf("section", {"fnv", "kt"}, "Choose the section: fnv or kt");
    // A wrong value already has its message from oneOf; this adds one when the section is missing
    // altogether.
    if (!section && !form.failed("section")) {
        form.add("section", "The section is required");
    }
    // The fallback merely lets the reading go on: a missing section has put an error on the form
    // by now, so the request does not get past throwIfInvalid.
    body.section = section.value_or("fnv");
    rules::PnlFigures& f = body.figures;
    // Must keep the order of kFigureNames, since the two are paired by index; a swap would store
    // amounts under the wrong figure with no error.
    Money* const targets[] = {&f.loadingIncome, &f.breweryFuel, &f.yardDiesel, &f.newSinoFuel,
                              &f.tripage,       &f.breakages,   &f.mdEdSalary, &f.leaseRental};
    for (std::size_t i = 0; i < std::size(kFigureNames); ++i) {
        *targets[i] = amountOf(form, kFigureNames[i]);
    }
    const Json& lines = listOf(form, "lines");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Built from the position in the request, skipped lines included, so that a message points
        // at the line the sender knows.
        const std::string prefix = "lines." + std::to_string(i) + ".";
        if (!lines[i].is_object()) {
            form.add("lines." + std::to_string(i), "Each line must be an object");
            continue;
        }
        FormReader line(form, lines[i], prefix);
        const std::string category =
            line.requiredText("category", "The line's category is required", 100);
        // Skipped before anything is pushed, which keeps the figures and the layout the same
        // length. The label and amount of such a line are not read, so mistakes in them raise no
        // message.
        if (rules::isFixedPnlLine(category)) {
            continue;  // rebuilt from the figures, which are authoritative
        }
        const std::string label = line.requiredText("label", "Enter the line's label", 255);
        const Money amount = amountOf(line, "amount");
        // A missing or null order is not an error; the line then takes its order from its
        // position.
        const auto sortOrder = line.has("sort_order") && !line.body()["sort_order"].is_null()
                                   ? line.integer("sort_order", "", 0, 1000000)
                                   : std::nullopt;
        f.lines.push_back({category, label, amount});
        // Orders 1 and 2 belong to diesel and tripage, so a line at index 0 gets 3. The index
        // counts skipped fixed lines too: a line at index 2 gets 5 even when the two before it
        // were skipped.
        body.layout.lineOrder.push_back(int(sortOrder.value_or(std::int64_t(i) + 3)));
        body.layout.lineAuto.push_back(line.boolean("is_auto", false));
    }
    const Json& repairs = listOf(form, "repair_lines");
    for (std::size_t i = 0; i < repairs.size(); ++i) {
        const std::string prefix = "repair_lines." + std::to_string(i) + ".";
        if (!repairs[i].is_object()) {
            form.add("repair_lines." + std::to_string(i), "Each repair line must be an object");
            continue;
        }
        FormReader repair(form, repairs[i], prefix);
        const std::string label = repair.requiredText("label", "Enter a repair category name", 255);
        const Money amount = amountOf(repair, "amount");
        std::optional<std::int64_t> id;
        // An empty id is allowed and stays unset, which tells resolveRepairCategories to go by the
        // label.
        if (repair.filled("repair_category_name_id")) {
            id = repair.id("repair_category_name_id", "", "Choose a repair category");
        }
        // The mapping key is provisional; resolveRepairCategories overwrites it with the one
        // stored on the category it finds.
        f.repairs.push_back({label, amount, "maintenance.repairs"});
        body.layout.repairIds.push_back(id);
    }
    form.throwIfInvalid();
    return body;
}

// Gives every repair line its category: the one chosen, else the one of the same name (any
// case), else a new one posting to the general repairs ledger, so the suggestions grow as the
// office types.
void resolveRepairCategories(soci::session& sql, rules::PnlFigures& figures, PnlLayout& layout) {
    // The categories are settled one after another, so a repeated new name is made once: with
    // "Tyres" and then "tyres", the second finds the row the first inserted.
    for (std::size_t i = 0; i < figures.repairs.size(); ++i) {
        rules::PnlRepair& repair = figures.repairs[i];
        std::optional<std::int64_t>& id = layout.repairIds[i];
        // Besides returning the id, this copies the category's mapping key into the repair, which
        // postPnl needs later. When no row matches, the key is left as it was.
        const auto read = [&](SqlQuery& query) {
            std::optional<std::int64_t> found;
            query.each(sql, [&](const soci::row& row) {
                found = rows::toInt(row, "id");
                repair.mappingKey = rows::text(row, "mapping_key");
            });
            return found;
        };
        // A chosen id wins over the label, which is still stored as typed even if the category has
        // another name. An id that matches no row is refused with a message on that repair line.
        if (id) {
            SqlQuery byId("SELECT id, mapping_key FROM repair_categories WHERE id = :id");
            byId.bind(*id);
            if (!read(byId)) {
                throw domain::InvalidInput(
                    "repair_lines." + std::to_string(i) + ".repair_category_name_id",
                    "Choose a repair category");
            }
            continue;
        }
        const auto byName = [&] {
            SqlQuery query("SELECT id, mapping_key FROM repair_categories WHERE LOWER(name) = :n");
            query.bind(asciiLower(repair.label));
            return read(query);
        };
        id = byName();
        // The insert gives back no id, so the name is looked up again, which also reads the
        // mapping key. If another save has added the category meanwhile, the conflict clause turns
        // the insert into a no-op instead of an error.
        if (!id) {
            SqlQuery make(
                "INSERT INTO repair_categories (name, mapping_key) VALUES (:n, :k)"
                " ON CONFLICT DO NOTHING");
            make.bind(repair.label).bind(std::string("maintenance.repairs")).run(sql);
            id = byName();
        }
    }
}

// Stores the totals beside the figures they come from, so that reportJson can answer them as they
// were saved, without working them out again.
Json storedFigures(const rules::PnlFigures& f) {
    const rules::PnlTotals t = rules::pnlTotals(f);
    // In the order of kFigureNames, like the targets in readBody.
    const Money values[] = {f.loadingIncome, f.breweryFuel, f.yardDiesel, f.newSinoFuel,
                            f.tripage,       f.breakages,   f.mdEdSalary, f.leaseRental};
    Json figures = Json::object();
    for (std::size_t i = 0; i < std::size(kFigureNames); ++i) {
        figures[kFigureNames[i]] = values[i].kobo();
    }
    figures["total_diesel"] = t.totalDiesel.kobo();
    figures["other_expenses"] = t.otherExpenses.kobo();
    figures["total_repairs"] = t.totalRepairs.kobo();
    figures["total_expenses"] = t.totalExpenses.kobo();
    figures["net_profit_loss"] = t.netProfitLoss.kobo();
    return figures;
}

// Turns figures and layout into the rows of the document. Expects the fixed lines to be gone from
// the figures, as storePnl ensures, or they would be stored twice; the layout must hold an entry
// for each line and repair, as it is indexed without a check.
std::vector<DocumentLine> storedLines(const rules::PnlFigures& f, const PnlLayout& layout) {
    const rules::PnlTotals t = rules::pnlTotals(f);
    std::vector<DocumentLine> lines;
    const auto line = [&](const std::string& category, const std::string& label, Money amount,
                          bool isAuto, int sortOrder) {
        DocumentLine l;
        l.lineKind = "line";
        l.category = category;
        l.name = label;
        l.amount = amount.kobo();
        l.isAuto = isAuto;
        l.sortOrder = sortOrder;
        lines.push_back(std::move(l));
    };
    // Diesel, tripage and breakages are written from the figures with fixed orders 1, 2 and 100;
    // the body's lines start at 3 unless they bring their own order.
    line("diesel", "Diesel", t.totalDiesel, true, 1);
    line("tripage", "Tripage", f.tripage, true, 2);
    for (std::size_t i = 0; i < f.lines.size(); ++i) {
        line(f.lines[i].category, f.lines[i].label, f.lines[i].amount, layout.lineAuto[i],
             layout.lineOrder[i]);
    }
    line("breakages", "Breakages", f.breakages, true, 100);
    for (std::size_t i = 0; i < f.repairs.size(); ++i) {
        DocumentLine l;
        l.lineKind = "repair";
        l.name = f.repairs[i].label;
        l.amount = f.repairs[i].amount.kobo();
        // The link to the category; the repair-categories route counts these links to rank its
        // suggestions.
        l.refId = layout.repairIds[i];
        // Repairs are numbered from 1 on their own, apart from the other lines, because reportJson
        // answers them as a separate list.
        l.sortOrder = int(i) + 1;
        lines.push_back(std::move(l));
    }
    return lines;
}

Json reportJson(soci::session& sql, const StoredDocument& doc) {
    Json report = {
        {"id", doc.id}, {"week", doc.week.week}, {"year", doc.week.year}, {"section", doc.section}};
    for (const char* name : kFigureNames) {
        report[name] = moneyJson(storedMoney(doc.figures, name).kobo());
    }
    Json lines = Json::array();
    Json repairs = Json::array();
    for (const DocumentLine& line : documentLines(sql, doc.id)) {
        // Both kinds of row come from the same document and are told apart by lineKind alone;
        // anything that is not a repair is answered as a P&L line.
        if (line.lineKind == "repair") {
            repairs.push_back(
                {{"id", line.id},
                 {"repair_category_name_id", line.refId ? Json(*line.refId) : Json(nullptr)},
                 {"label", line.name},
                 {"amount", moneyJson(line.amount)},
                 {"sort_order", line.sortOrder}});
        } else {
            Json l = lineJson(line.category, line.name, Money::from_kobo(line.amount), line.isAuto,
                              line.sortOrder);
            l["id"] = line.id;
            lines.push_back(std::move(l));
        }
    }
    report["lines"] = lines;
    report["repair_lines"] = repairs;
    // Read from the stored figures, not summed from the lines above.
    for (const char* name :
         {"total_diesel", "other_expenses", "total_repairs", "total_expenses", "net_profit_loss"}) {
        report[name] = moneyJson(storedMoney(doc.figures, name).kobo());
    }
    report["status"] = doc.status;
    report["saved_by"] = personJson(doc.savedBy);
    report["saved_at"] = doc.savedAt ? Json(*doc.savedAt) : Json(nullptr);
    // Finalizer and time are answered for a finalized document only; a draft gets null for both.
    report["finalizer"] = personJson(doc.finalized() ? doc.finalizedBy : std::nullopt);
    report["finalized_at"] =
        doc.finalized() && doc.finalizedAt ? Json(*doc.finalizedAt) : Json(nullptr);
    return report;
}

// For week 11 of 2026 this gives "P&L Wk11 2026 — " followed by the section's label.
std::string voucherTitle(IsoWeek week, const std::string& section) {
    return "P&L Wk" + std::to_string(week.week) + " " + std::to_string(week.year) + " \u2014 " +
           sectionLabel(section);
}

// Hands the posting plan just the brewery fuel, repairs, breakages, md/ed salary and lease rental;
// income, yard diesel, new sino fuel, tripage and the other lines are not passed on. The repairs
// must have their mapping keys settled first.
void postPnl(soci::session& sql, const StoredDocument& doc, const rules::PnlFigures& f,
             const books::Recorded& recorded) {
    domain::books::PnlAmounts amounts;
    amounts.breweryFuel = f.breweryFuel;
    for (const rules::PnlRepair& repair : f.repairs) {
        amounts.repairs.push_back({repair.label, repair.mappingKey, repair.amount});
    }
    amounts.breakages = f.breakages;
    amounts.mdEdSalary = f.mdEdSalary;
    amounts.leaseRental = f.leaseRental;
    const std::string title = voucherTitle(doc.week, doc.section);
    // Dated on the week's Sunday. The "pnl_report" kind and the document id are what storePnl uses
    // to find the voucher when a correction reverses it, so both places must name them alike.
    books::postPlan(sql, domain::books::pnlPlan(amounts, "Auto: " + title),
                    brenmoor::common::iso_week_sunday(doc.week), {"pnl_report", doc.id, title},
                    "this P&L report", recorded);
}

// Takes the week from the body, not from the parameter. Unlike a draft save, it may always drop
// stored lines.
std::string finalizePnl(http::RequestContext& ctx, IsoWeek) {
    PnlBody body = readBody(ctx);
    storePnl(ctx.db(), body.week, *rules::pnlSectionNamed(body.section), std::move(body.figures),
             std::move(body.layout), true, true, {ctx.user().id, ctx.nowText()});
    return "P&L report finalized successfully";
}

}  // namespace
}  // namespace pnl

// Keeps the sections of one fleet, sums their loading income and collects their diesel for
// splitDiesel. Repairs, md/ed salary and lease rental are left at their defaults.
rules::PnlFigures proposedPnl(soci::session& sql, IsoWeek week, rules::PnlSection fleet) {
    using namespace pnl;  // NOLINT(google-build-using-namespace)
    const IncomeWeek income = IncomeWeek::load(sql, week);
    const std::set<std::int64_t> sino = sinoTrips(sql, week);
    rules::PnlFigures f;
    std::vector<rules::SectionDiesel> diesel;
    for (const IncomeSection& s : income.sections()) {
        if (fleetOfSection(s) != fleet) {
            continue;
        }
        f.loadingIncome += s.summary.loadingIncome;
        // One share per section instead of a fleet total, because price and fuel source belong to
        // the section. Its litres start empty and grow below by the trips found in the sino set.
        rules::SectionDiesel share{s.summary.dieselValue, {}, s.fuelPrice, s.section.fuelSource};
        for (const IncomeLine& line : s.lines) {
            if (sino.count(line.tripId) != 0) {
                share.sinoLitres += line.fuelLiters;
            }
        }
        diesel.push_back(share);
    }
    const rules::PnlDiesel split = rules::splitDiesel(diesel);
    f.breweryFuel = split.breweryFuel;
    f.yardDiesel = split.yardDiesel;
    f.newSinoFuel = split.newSinoFuel;
    f.tripage = fleetTripage(income, fleet);
    f.breakages = fleetBreakages(sql, week, fleet);
    // The diesel line is the sum of the three fuel figures: 500, 300 and 200 make a line of 1000.
    // The retired lines go between tripage and breakages, which is the order pnlPreview numbers
    // them by.
    f.lines.push_back({"diesel", "Diesel", f.breweryFuel + f.yardDiesel + f.newSinoFuel});
    f.lines.push_back({"tripage", "Tripage", f.tripage});
    for (rules::PnlLine& line : retiredLines(sql, week, fleet)) {
        f.lines.push_back(std::move(line));
    }
    f.lines.push_back({"breakages", "Breakages", f.breakages});
    return f;
}

// For figures that did not come from a request body. Numbers from 1 with the fixed lines included,
// so in a proposal the first retired line gets 3 and keeps it when storePnl drops diesel and
// tripage. The repair ids stay unset, to be matched by name.
PnlLayout defaultLayout(const rules::PnlFigures& figures) {
    PnlLayout layout;
    for (std::size_t i = 0; i < figures.lines.size(); ++i) {
        layout.lineOrder.push_back(int(i) + 1);
        layout.lineAuto.push_back(true);
    }
    layout.repairIds.resize(figures.repairs.size());
    return layout;
}

// Several writes depend on one another here, and a refusal can come after some of them, so the
// caller's transaction is what keeps a failed save from leaving a part behind.
void storePnl(soci::session& sql, IsoWeek week, rules::PnlSection fleet, rules::PnlFigures figures,
              PnlLayout layout, bool finalize, bool mayRemoveLines,
              const books::Recorded& recorded) {
    using namespace pnl;  // NOLINT(google-build-using-namespace)
    const std::string section = rules::pnlSectionKey(fleet);
    // The fixed lines are rebuilt from the figures, which are authoritative.
    for (std::size_t i = figures.lines.size(); i-- > 0;) {
        // The loop runs from the end, so an erase shifts only entries already looked at. The same
        // index goes from all three vectors; otherwise the remaining lines would take their
        // neighbour's order and origin.
        if (rules::isFixedPnlLine(figures.lines[i].category)) {
            figures.lines.erase(figures.lines.begin() + std::ptrdiff_t(i));
            layout.lineOrder.erase(layout.lineOrder.begin() + std::ptrdiff_t(i));
            layout.lineAuto.erase(layout.lineAuto.begin() + std::ptrdiff_t(i));
        }
    }
    // Comes before the finalized check, which must judge the locked document.
    const StoredDocument doc = lockDocument(sql, {kKind, week, section}, recorded.at);
    if (doc.finalized()) {
        // A draft save cannot reopen a finalized report; only another finalize gets through.
        if (!finalize) {
            throw domain::ConflictingState(finalizedMessage(week, section));
        }
        // Finalizing again is the correction: the voucher posted before is reversed and the
        // new figures are posted afresh.
        books::reverseLiveVoucher(sql, "pnl_report", doc.id, "re-finalized", recorded);
    }
    // Must come before storedLines, which copies the category ids into the rows, and before
    // postPnl, which needs the mapping keys.
    resolveRepairCategories(sql, figures, layout);
    const std::vector<DocumentLine> lines = storedLines(figures, layout);
    // Compares the rows still stored with the new ones, so it has to run before storeDocument
    // writes them.
    if (!mayRemoveLines) {
        refuseRemovedLines(documentLines(sql, doc.id), lines, {"line", "repair"});
    }
    storeDocument(sql, doc.id, storedFigures(figures), lines, recorded);
    // The document was read before these writes, but postPnl uses just its id, week and section,
    // which they leave as they are.
    if (finalize) {
        markFinalized(sql, doc.id, recorded);
        postPnl(sql, doc, figures, recorded);
    }
}

// The routes common to the weekly reports are set up by registerWeeklyReport from the functions
// given here; the ones below are the P&L's own.
void registerPnlRoutes(http::ApiRouter& router) {
    using namespace pnl;  // NOLINT(google-build-using-namespace)
    auto report = std::make_shared<WeeklyReport>();
    report->path = "/reports/pnl";
    // The list of weeks does not depend on the date passed in.
    report->weeks = [](soci::session& sql, Date) { return pnlWeeks(sql); };
    report->sectionPreview = pnlPreview;
    report->finalize = finalizePnl;
    report->sectionExport = pnlExport;
    report->keptRegister = "trips";
    registerWeeklyReport(router, report);

    router.get("/reports/pnl/:week", domain::Right::Read, [](http::RequestContext& ctx) {
        const IsoWeek week = pathWeek(ctx);
        const std::string section = querySection(ctx);
        auto& sql = ctx.db();
        // Stays null when the week has no document, which is how the code after the transaction
        // tells the two cases apart.
        Json answer;
        inTransaction(sql, [&] {
            if (auto doc = findDocument(sql, {kKind, week, section})) {
                answer = reportJson(sql, *doc);
            }
        });
        // A week without a report is a normal answer, a null body with a message, not an error.
        if (answer.is_null()) {
            return http::Reply::ok(nullptr, noReportMessage(week, section));
        }
        return http::Reply::ok(answer);
    });

    router.post("/reports/pnl", domain::Right::Everyday, [](http::RequestContext& ctx) {
        PnlBody body = readBody(ctx);
        auto& sql = ctx.db();
        inTransaction(sql, [&] {
            // A superadmin alone may leave out lines that are already stored; for anyone else
            // storePnl refuses such a save.
            storePnl(sql, body.week, *rules::pnlSectionNamed(body.section), std::move(body.figures),
                     std::move(body.layout), false, ctx.user().isSuperadmin(),
                     {ctx.user().id, ctx.nowText()});
        });
        return http::Reply::message("P&L report saved successfully");
    });

    // Captured by the handler as a shared pointer, so the cache outlives this function and is
    // shared by the requests to this route.
    auto kept = std::make_shared<http::ResultCache>(64, std::size_t{16} * 1024 * 1024);
    router.get("/reports/pnl/monthly", domain::Right::Read, [kept](http::RequestContext& ctx) {
        const auto month = ctx.queryInt("month");
        const auto year = ctx.queryInt("year");
        // Month and year are checked before the kept read, so a bad value is neither computed nor
        // cached, and both fit an int when they are narrowed below.
        if (!month || *month < 1 || *month > 12) {
            throw domain::InvalidInput("month", "Choose a month from 1 to 12");
        }
        if (!year || *year < 2000 || *year > 2100) {
            throw domain::InvalidInput("year", "Choose a year from 2000 to 2100");
        }
        const std::string section = querySection(ctx);
        auto& sql = ctx.db();
        return keptRead(ctx, *kept, "trips", "/reports/pnl/monthly", [&] {
            Json answer;
            inTransaction(sql, [&] { answer = pnlMonthly(sql, int(*year), int(*month), section); });
            return answer;
        });
    });

    router.get(
        "/reports/pnl/repair-categories", domain::Right::Read, [](http::RequestContext& ctx) {
            const std::string q = ctx.query("q").value_or("");
            // The line kind is tested in the join, not in WHERE, which would drop categories no
            // repair uses yet. COUNT(l.id) skips the nulls of the outer join, so those count 0 and
            // come after the used ones; ties go by name, and ten at most are answered.
            SqlQuery query(
                "SELECT c.id, c.name, COUNT(l.id) AS uses FROM repair_categories c"
                " LEFT JOIN weekly_document_lines l ON l.ref_id = c.id AND"
                " l.line_kind = 'repair' WHERE LOWER(c.name) LIKE :q ESCAPE '!'"
                " GROUP BY c.id, c.name ORDER BY uses DESC, c.name LIMIT 10");
            query.bind(containsPattern(q));
            Json list = Json::array();
            query.each(ctx.db(), [&](const soci::row& row) {
                list.push_back({{"id", rows::toInt(row, "id")}, {"name", rows::text(row, "name")}});
            });
            return http::Reply::ok(list);
        });
}

}  // namespace fleet::api::reports
