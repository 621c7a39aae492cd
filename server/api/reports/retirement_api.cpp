/*
 * Keeps a week's retirement as one stored document and moves it between the request body,
 * RetirementFigures and the stored figures with their lines. readBody builds the figures,
 * storeRetirement writes them, and figuresOf rebuilds them for the report and for the posting. The
 * report's totals are worked out afresh from those figures, while the CSV and the next balance
 * brought forward use the totals stored at the save. Finalizing takes no amounts from the request:
 * it posts what was last saved. The routes plug into the shared weekly report, with the save and
 * the cost names added beside it.
 */
#include "common/csv_writer.h"
#include "server/api/books/posting.h"
#include "server/api/reports/fleet_week.h"
#include "server/api/reports/management_reports.h"
#include "server/api/reports/report_routes.h"
#include "server/api/reports/weekly_document.h"
#include "server/api/reports/weekly_report.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/books/posting_plan.h"
#include "server/domain/errors.h"
#include "server/domain/reports/retirement_rules.h"

// The weekly retirement of the operations fund: saved as drafts by everyone, finalized by a
// superadmin with the journal that debits what the fund paid for and credits the cash.
namespace fleet::api::reports {

namespace rules = fleet::domain::reports;
using brenmoor::common::Date;
using brenmoor::common::IsoWeek;
using brenmoor::common::Money;

namespace retirement {
namespace {

// Part of the key of each document, with the week and an empty section; changing it would leave
// the saved retirements unfound.
constexpr const char* kKind = "retirement";

// The reverse of storedFigures and storedLines. Only the two entered amounts are taken from the
// stored figures; the totals are left for retirementTotals to work out again.
rules::RetirementFigures figuresOf(const StoredDocument& doc,
                                   const std::vector<DocumentLine>& lines) {
    rules::RetirementFigures f;
    f.fundRelease = storedMoney(doc.figures, "fund_release");
    f.balBf = storedMoney(doc.figures, "bal_bf");
    for (const DocumentLine& line : lines) {
        const Money kt = Money::from_kobo(line.ktAmount);
        const Money fnv = Money::from_kobo(line.fnvAmount);
        if (line.lineKind == "standard") {
            f.standard.push_back({line.category, kt, fnv});
        } else {
            // A line that is neither standard nor major_cost counts as a minor cost.
            f.costs.push_back(
                {line.lineKind == "major_cost" ? rules::CostKind::Major : rules::CostKind::Minor,
                 line.name, kt, fnv});
        }
    }
    return f;
}

// Uses the same names as storedFigures, but formats the amounts for the client, where
// storedFigures keeps plain kobo.
Json totalsJson(const rules::RetirementTotals& t) {
    return {{"major_kt", moneyJson(t.majorKt.kobo())},
            {"major_fnv", moneyJson(t.majorFnv.kobo())},
            {"minor_kt", moneyJson(t.minorKt.kobo())},
            {"minor_fnv", moneyJson(t.minorFnv.kobo())},
            {"standard_kt", moneyJson(t.standardKt.kobo())},
            {"standard_fnv", moneyJson(t.standardFnv.kobo())},
            {"total_kt", moneyJson(t.totalKt.kobo())},
            {"total_fnv", moneyJson(t.totalFnv.kobo())},
            {"grand_total", moneyJson(t.grandTotal.kobo())},
            {"closing_balance", moneyJson(t.closingBalance.kobo())}};
}

Json reportJson(soci::session& sql, const StoredDocument& doc) {
    const auto lines = documentLines(sql, doc.id);
    const rules::RetirementFigures f = figuresOf(doc, lines);
    Json list = Json::array();
    for (const DocumentLine& line : lines) {
        const auto* category = rules::findRetirementCategory(line.category);
        // Standard lines are saved without a name, so theirs comes from the category's label. For
        // a cost line the category sent is its kind, major_cost or minor_cost.
        list.push_back({{"id", line.id},
                        {"category", line.lineKind == "standard" ? line.category : line.lineKind},
                        {"name", line.lineKind == "standard" && category != nullptr
                                     ? std::string(category->label)
                                     : line.name},
                        {"kt_amount", moneyJson(line.ktAmount)},
                        {"fnv_amount", moneyJson(line.fnvAmount)},
                        {"sort_order", line.sortOrder}});
    }
    // A draft shows no finalizer, even if the document carries one.
    const Json finalizer = personJson(doc.finalized() ? doc.finalizedBy : std::nullopt);
    // The finalizer goes out under two spellings of the same key, and both must carry the same
    // value.
    return {{"id", doc.id},
            {"week_number", doc.week.week},
            {"year", doc.week.year},
            {"status", doc.status},
            {"fund_release", moneyJson(f.fundRelease.kobo())},
            {"bal_bf", moneyJson(f.balBf.kobo())},
            {"lines", list},
            {"totals", totalsJson(rules::retirementTotals(f))},
            {"saved_by", personJson(doc.savedBy)},
            {"saved_at", doc.savedAt ? Json(*doc.savedAt) : Json(nullptr)},
            {"finalized_at",
             doc.finalized() && doc.finalizedAt ? Json(*doc.finalizedAt) : Json(nullptr)},
            {"finalizedByUser", finalizer},
            {"finalized_by_user", finalizer}};
}

Json retirementPreview(soci::session& sql, IsoWeek week) {
    // Stays zero when no earlier retirement is found.
    Money balBf;
    // The closing balance of the earlier document opens this week. It is the stored figure, so
    // saving that earlier week again changes what is offered here.
    if (const auto earlier = latestBefore(sql, kKind, week)) {
        balBf = storedMoney(earlier->figures, "closing_balance");
    }
    const FleetTrips trips = fleetTrips(sql, week);
    Json preview = {{"week_number", week.week},
                    {"year", week.year},
                    {"period", periodJson(week)},
                    {"bal_bf", moneyJson(balBf.kobo())},
                    {"trip_counts", {{"kt", trips.kt}, {"fnv", trips.fnv}}}};
    // A saved report keeps its own bal_bf, which can differ from the one offered above if an
    // earlier week was saved again since.
    if (const auto doc = findDocument(sql, {kKind, week, ""})) {
        preview["existing_report"] = reportJson(sql, *doc);
    }
    return preview;
}

// What a save needs, handed out by readBody only once the form holds no errors.
struct RetirementBody {
    IsoWeek week;
    rules::RetirementFigures figures;
};

// Notes problems in the form and carries on, so one answer can name several wrong fields at once.
RetirementBody readBody(http::RequestContext& ctx) {
    RetirementBody body;
    body.week = bodyWeek(ctx);
    FormReader form(formBody(ctx));
    rules::RetirementFigures& f = body.figures;
    f.fundRelease = amountOf(form, "fund_release");
    f.balBf = amountOf(form, "bal_bf");
    // Both lists are read the same way; the field name serves as the key in the body and as the
    // start of the error path.
    for (const auto& [field, kind] : {std::pair{"major_costs", rules::CostKind::Major},
                                      std::pair{"minor_costs", rules::CostKind::Minor}}) {
        const Json& costs = listOf(form, field);
        for (std::size_t i = 0; i < costs.size(); ++i) {
            // Errors are named by list and place, counted from 0: a wrong F&V amount on the second
            // major cost is reported at major_costs.1.fnv_amount.
            const std::string at = std::string(field) + "." + std::to_string(i);
            if (!costs[i].is_object()) {
                form.add(at, "Each cost must be an object");
                continue;
            }
            FormReader cost(form, costs[i], at + ".");
            rules::RetirementCost c;
            c.kind = kind;
            c.name = cost.requiredText("name", "Enter a cost name", 255);
            c.kt = amountOf(cost, "kt_amount");
            c.fnv = amountOf(cost, "fnv_amount");
            // The rule looks at the two fleets' amounts together; its message is placed on the F&V
            // field.
            if (auto both = rules::costOnBothFleets(c)) {
                form.add(at + ".fnv_amount", *both);
            }
            // A cost with errors is added too, which does no harm because the check at the end
            // throws before the body is returned.
            f.costs.push_back(std::move(c));
        }
    }
    // The eleven in their fixed order, whatever the body sends; a category left out is 0.
    for (const auto& category : rules::retirementCategories()) {
        f.standard.push_back({category.key, {}, {}});
    }
    const Json& standard = listOf(form, "standard_lines");
    for (std::size_t i = 0; i < standard.size(); ++i) {
        const std::string at = "standard_lines." + std::to_string(i);
        if (!standard[i].is_object()) {
            form.add(at, "Each standard line must be an object");
            continue;
        }
        FormReader line(form, standard[i], at + ".");
        const std::string category = line.requiredText("category", "The category is required", 50);
        // Looks the category up among the prepared entries and adds none, so the order in the body
        // does not matter. A category sent twice keeps the later amounts: 100 and then 40 leaves
        // 40, not 140.
        auto it =
            std::find_if(f.standard.begin(), f.standard.end(),
                         [&](const rules::RetirementLine& l) { return l.category == category; });
        if (it == f.standard.end()) {
            // An empty category was already reported by requiredText, so it gets no second
            // message.
            if (!category.empty()) {
                form.add(at + ".category", "Unknown expense category " + category);
            }
            continue;
        }
        it->kt = amountOf(line, "kt_amount");
        it->fnv = amountOf(line, "fnv_amount");
    }
    // Has to come after both the costs and the standard lines have been read, or errors in the
    // later ones would be missed.
    form.throwIfInvalid();
    return body;
}

// The names are a stored format: figuresOf, the CSV and the next week's preview read amounts back
// by them, so renaming one would cut off the documents already saved.
Json storedFigures(const rules::RetirementFigures& f) {
    const rules::RetirementTotals t = rules::retirementTotals(f);
    return {{"fund_release", f.fundRelease.kobo()}, {"bal_bf", f.balBf.kobo()},
            {"major_kt", t.majorKt.kobo()},         {"major_fnv", t.majorFnv.kobo()},
            {"minor_kt", t.minorKt.kobo()},         {"minor_fnv", t.minorFnv.kobo()},
            {"standard_kt", t.standardKt.kobo()},   {"standard_fnv", t.standardFnv.kobo()},
            {"total_kt", t.totalKt.kobo()},         {"total_fnv", t.totalFnv.kobo()},
            {"grand_total", t.grandTotal.kobo()},   {"closing_balance", t.closingBalance.kobo()}};
}

// Costs come first and the standard lines after them, numbered in one run from 1. With two costs
// the standard lines start at 3. Lines with zero amounts are stored as well.
std::vector<DocumentLine> storedLines(const rules::RetirementFigures& f) {
    std::vector<DocumentLine> lines;
    int sort = 0;
    for (const rules::RetirementCost& cost : f.costs) {
        DocumentLine l;
        l.lineKind = cost.kind == rules::CostKind::Major ? "major_cost" : "minor_cost";
        l.category = l.lineKind;
        l.name = cost.name;
        l.ktAmount = cost.kt.kobo();
        l.fnvAmount = cost.fnv.kobo();
        l.sortOrder = ++sort;
        lines.push_back(std::move(l));
    }
    for (const rules::RetirementLine& line : f.standard) {
        DocumentLine l;
        // No name is set here; readers find the label through the category, so a changed label
        // also shows on old reports.
        l.lineKind = "standard";
        l.category = line.category;
        l.ktAmount = line.kt.kobo();
        l.fnvAmount = line.fnv.kobo();
        l.sortOrder = ++sort;
        lines.push_back(std::move(l));
    }
    return lines;
}

// Major costs, then minor costs, then each standard category KT before F&V.
domain::books::PostingPlan planOf(IsoWeek week, const rules::RetirementFigures& f) {
    std::vector<domain::books::RetirementPostingLine> lines;
    // Each entry gives two posting lines, one for each fleet, even when an amount is zero. A cost
    // called "Tyres" becomes "Tyres — KT" and "Tyres — F&V".
    const auto fleetLines = [&](const std::string& key, const std::string& name, Money kt,
                                Money fnv) {
        lines.push_back({key, name + " \u2014 KT", kt});
        lines.push_back({key, name + " \u2014 F&V", fnv});
    };
    // Going through the kinds on the outside puts the major costs first, whatever order the costs
    // are held in.
    for (const auto kind : {rules::CostKind::Major, rules::CostKind::Minor}) {
        for (const rules::RetirementCost& cost : f.costs) {
            if (cost.kind == kind) {
                fleetLines(kind == rules::CostKind::Major ? "retirement.major_costs"
                                                          : "retirement.minor_costs",
                           cost.name, cost.kt, cost.fnv);
            }
        }
    }
    for (const rules::RetirementLine& line : f.standard) {
        // The stored category must still be known to the rules, because the mapping key and the
        // label are both taken from it. Removing one from the list would break finalizing for the
        // weeks that used it.
        const auto* category = rules::findRetirementCategory(line.category);
        fleetLines(category->mappingKey, category->label, line.kt, line.fnv);
    }
    return domain::books::retirementPlan(
        lines, "Auto: retirement Wk" + std::to_string(week.week) + " " + std::to_string(week.year));
}

std::string finalizeRetirement(http::RequestContext& ctx, IsoWeek week) {
    finalizeRetirementWeek(ctx.db(), week, {ctx.user().id, ctx.nowText()});
    return "Retirement report finalized successfully";
}

http::Reply retirementExport(soci::session& sql, IsoWeek week) {
    std::optional<StoredDocument> doc;
    std::vector<DocumentLine> lines;
    // The document and its lines are read in one transaction, since the file shows the lines above
    // totals that come from the document.
    inTransaction(sql, [&] {
        doc = findDocument(sql, {kKind, week, ""});
        if (doc) {
            lines = documentLines(sql, doc->id);
        }
    });
    if (!doc) {
        throw domain::RecordNotFound("No retirement report saved for week " +
                                     std::to_string(week.week) + ", " + std::to_string(week.year));
    }
    brenmoor::common::CsvWriter csv;
    csv.add_row({"Retirement Report", weekTitle(week), doc->finalized() ? "Finalized" : "Draft"});
    csv.add_row({"Section", "Name", "KT Amount", "F&V Amount"});
    for (const DocumentLine& line : lines) {
        const auto* category = rules::findRetirementCategory(line.category);
        // A kind other than the two cost kinds is shown as a standard expense.
        const std::string section = line.lineKind == "major_cost"   ? "Major Cost"
                                    : line.lineKind == "minor_cost" ? "Minor Cost"
                                                                    : "Standard Expense";
        csv.add_row({section, line.lineKind == "standard" && category ? category->label : line.name,
                     csvMoney(line.ktAmount), csvMoney(line.fnvAmount)});
    }
    // Prints the totals as stored at the last save; they are not added up again from the lines
    // above.
    const auto figure = [&](const char* name) {
        return csvMoney(storedMoney(doc->figures, name).kobo());
    };
    // An empty row sets the line table, with its four columns, apart from the totals, which have
    // two.
    csv.add_row({});
    csv.add_row({"Total KT", figure("total_kt")});
    csv.add_row({"Total F&V", figure("total_fnv")});
    csv.add_row({"Grand Total", figure("grand_total")});
    csv.add_row({"Fund Release", figure("fund_release")});
    csv.add_row({"Balance B/F", figure("bal_bf")});
    csv.add_row({"Closing Balance", figure("closing_balance")});
    return http::Reply::csv(
        "retirement-week-" + std::to_string(week.week) + "-" + std::to_string(week.year) + ".csv",
        csv.bytes());
}

}  // namespace
}  // namespace retirement

// Saves a week's draft. lockDocument returns a document and not an optional, so the first save and
// later ones follow the same path.
void storeRetirement(soci::session& sql, IsoWeek week, const rules::RetirementFigures& figures,
                     const books::Recorded& recorded) {
    using namespace retirement;  // NOLINT(google-build-using-namespace)
    const StoredDocument doc = lockDocument(sql, {kKind, week, ""}, recorded.at);
    // Checked after the lock is taken, so the status is read from the locked document and not from
    // an earlier look at it.
    if (doc.finalized()) {
        throw domain::ConflictingState(weekTitle(week) + " retirement is finalized");
    }
    // The totals and the lines are both made from the same figures, which keeps the stored
    // document consistent in itself.
    storeDocument(sql, doc.id, storedFigures(figures), storedLines(figures), recorded);
}

// Expects the caller to hold one transaction around it, because the reversal, the status change
// and the new posting belong together: a reversal alone would leave the week out of the books.
void finalizeRetirementWeek(soci::session& sql, IsoWeek week, const books::Recorded& recorded) {
    using namespace retirement;  // NOLINT(google-build-using-namespace)
    const auto doc = findDocument(sql, {kKind, week, ""}, true);
    // Finalizing does not create a document; a week that was never saved is refused as wrong
    // input.
    if (!doc) {
        throw domain::InvalidInput("week", "Save the retirement before finalizing it");
    }
    // Unlike a save, this accepts a finalized week. The live voucher has to be reversed before the
    // new one is posted, or the week would stand in the books twice.
    if (doc->finalized()) {
        // Finalizing again re-posts the stored figures (after a mapping correction, say).
        books::reverseLiveVoucher(sql, "retirement_report", doc->id, "re-finalized", recorded);
    }
    // Takes the amounts from the stored document, so finalizing again can change the accounts used
    // but not the sums.
    const rules::RetirementFigures figures = figuresOf(*doc, documentLines(sql, doc->id));
    markFinalized(sql, doc->id, recorded);
    // Dated on the Sunday that ends the week, whatever day it is finalized: week 11 of 2026 posts
    // on 15 March. The source name and document id must match those given to the reversal above,
    // which finds the voucher by them.
    books::postPlan(sql, planOf(week, figures), brenmoor::common::iso_week_sunday(week),
                    {"retirement_report", doc->id,
                     "Retirement Wk" + std::to_string(week.week) + " " + std::to_string(week.year)},
                    "this retirement", recorded);
}

void registerRetirementRoutes(http::ApiRouter& router) {
    using namespace retirement;  // NOLINT(google-build-using-namespace)
    // Held by a shared pointer because the registered routes go on using it after this function
    // has returned.
    auto report = std::make_shared<WeeklyReport>();
    report->path = "/reports/retirement";
    // The date passed in is not used: the list holds the saved weeks only.
    report->weeks = [](soci::session& sql, Date) {
        Json list = Json::array();
        for (const StoredDocument& doc : documentsOf(sql, kKind)) {
            list.push_back(
                {{"year", doc.week.year},
                 {"week_number", doc.week.week},
                 {"status", doc.status},
                 {"finalized_at",
                  doc.finalized() && doc.finalizedAt ? Json(*doc.finalizedAt) : Json(nullptr)}});
        }
        return list;
    };
    report->preview = retirementPreview;
    report->finalize = finalizeRetirement;
    report->exportFile = retirementExport;
    report->keptRegister = "trips";
    registerWeeklyReport(router, report);

    router.post("/reports/retirement", domain::Right::Everyday, [](http::RequestContext& ctx) {
        // Reads and checks the body before the transaction opens, so a wrong form never locks a
        // document.
        const RetirementBody body = readBody(ctx);
        auto& sql = ctx.db();
        inTransaction(sql, [&] {
            storeRetirement(sql, body.week, body.figures, {ctx.user().id, ctx.nowText()});
        });
        return http::Reply::message("Retirement report saved successfully");
    });

    router.get(
        "/reports/retirement/cost-names", domain::Right::Read, [](http::RequestContext& ctx) {
            Json list = Json::array();
            // Offers names from the major and minor costs together; standard lines are left out
            // because their categories are fixed. Without q the search text is empty.
            for (const NameUse& use : lineNames(ctx.db(), {"major_cost", "minor_cost"},
                                                ctx.query("q").value_or(""), 10)) {
                list.push_back({{"id", use.id}, {"name", use.name}, {"usage_count", use.uses}});
            }
            return http::Reply::ok(list);
        });
}

}  // namespace fleet::api::reports
