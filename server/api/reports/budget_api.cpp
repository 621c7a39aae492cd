/*
 * Stores, shows, finalizes and exports one budget document per ISO week. A posted body becomes
 * BudgetFigures in readBody, storeBudget turns these into a flat set of kobo figures plus extra
 * lines, and reportJson rebuilds the same figures to answer the preview and the export. The fixed
 * categories are matched by their position in budgetFields(), so the body, the stored figures and
 * the CSV labels must keep that order. A week has to be saved before it can be finalized, and
 * storeBudget refuses it afterwards.
 */
#include "common/csv_writer.h"
#include "server/api/reports/fleet_week.h"
#include "server/api/reports/income_week.h"
#include "server/api/reports/management_reports.h"
#include "server/api/reports/report_routes.h"
#include "server/api/reports/weekly_document.h"
#include "server/api/reports/weekly_report.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/transaction.h"
#include "server/domain/errors.h"
#include "server/domain/reports/budget_rules.h"

// The weekly operational budget: a plan set against what happened. It is saved and finalized
// like the other weekly documents but never posts: nothing in it is a transaction.
namespace fleet::api::reports {

namespace rules = fleet::domain::reports;
using brenmoor::common::Date;
using brenmoor::common::IsoWeek;
using brenmoor::common::Money;

namespace budget {
namespace {

// Part of the key of every document lookup here, so changing it would cut the code off from the
// budgets already stored.
constexpr const char* kKind = "budget";

// A figure that is absent or not an integer reads as 0, so a document stored without some field
// can still be shown.
std::int64_t storedInt(const Json& figures, const std::string& name) {
    const auto it = figures.find(name);
    return it != figures.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

// Amounts are held in kobo; moneyJson turns them into the form the answer carries.
Json pairJson(const rules::BudgetPair& pair) {
    return {{"expected", moneyJson(pair.expected.kobo())},
            {"actual", moneyJson(pair.actual.kobo())}};
}

// Fills two things in one pass: the JSON answer, and a BudgetFigures from which the totals are
// worked out at the end.
Json reportJson(soci::session& sql, const StoredDocument& doc) {
    Json report = {{"id", doc.id}, {"week", doc.week.week}, {"year", doc.week.year}};
    rules::BudgetFigures figures;
    for (const auto& field : rules::budgetFields()) {
        const std::string key = field.key;
        // These names must match the ones storedFigures writes; a mismatch would show as 0, not as
        // an error.
        const rules::BudgetPair pair{Money::from_kobo(storedInt(doc.figures, key + "_expected")),
                                     Money::from_kobo(storedInt(doc.figures, key + "_actual"))};
        report[key + "_expected"] = moneyJson(pair.expected.kobo());
        report[key + "_actual"] = moneyJson(pair.actual.kobo());
        // Pushed in budgetFields() order, the order readBody also uses for the figures given to
        // budgetTotals.
        figures.pairs.push_back(pair);
    }
    report["repair_fnv_trucks"] = storedInt(doc.figures, "repair_fnv_trucks");
    report["repair_kt_trucks"] = storedInt(doc.figures, "repair_kt_trucks");
    Json items = Json::array();
    for (const DocumentLine& line : documentLines(sql, doc.id)) {
        items.push_back({{"id", line.id},
                         {"name", line.name},
                         {"expected", moneyJson(line.expected)},
                         {"actual", moneyJson(line.actual)},
                         {"sort_order", line.sortOrder}});
        // The totals need the extra lines too, so each line goes both to the answer and to the
        // figures.
        figures.extraItems.push_back(
            {line.name, {Money::from_kobo(line.expected), Money::from_kobo(line.actual)}});
    }
    report["extra_items"] = items;
    // Worked out again from the pairs and lines just read. The grand totals and variance kept in
    // the document are not used here.
    const rules::BudgetTotals t = rules::budgetTotals(figures);
    report["totals"] = {{"operations_subtotal", pairJson(t.operationsSubtotal)},
                        {"total_budget_amount", pairJson(t.totalBudget)},
                        {"extra_total", pairJson(t.extraTotal)},
                        {"grand_total", pairJson(t.grandTotal)},
                        {"variance", moneyJson(t.variance.kobo())}};
    report["status"] = doc.status;
    report["period_start"] = brenmoor::common::iso_week_monday(doc.week).to_string();
    report["period_end"] = brenmoor::common::iso_week_sunday(doc.week).to_string();
    report["saved_by"] = personJson(doc.savedBy);
    report["saved_at"] = doc.savedAt ? Json(*doc.savedAt) : Json(nullptr);
    // Shown only while the status is finalized, even if the document carries a time.
    report["finalized_at"] =
        doc.finalized() && doc.finalizedAt ? Json(*doc.finalizedAt) : Json(nullptr);
    return report;
}

// The actual trip counts and tripage are read from the week's trips and income sections at the
// time of the call, so they can differ from the amounts in a budget saved earlier.
Json budgetPreview(soci::session& sql, IsoWeek week) {
    const FleetTrips trips = fleetTrips(sql, week);
    const IncomeWeek income = IncomeWeek::load(sql, week);
    Json preview = {
        {"week", week.week},
        {"year", week.year},
        {"period", periodJson(week)},
        {"tripage_fnv_trips", trips.fnv},
        {"tripage_kt_trips", trips.kt},
        {"tripage_fnv_actual", moneyJson(fleetTripage(income, rules::PnlSection::Fnv).kobo())},
        {"tripage_kt_actual", moneyJson(fleetTripage(income, rules::PnlSection::Kt).kobo())}};
    // The key is left out altogether when the week has no saved budget; it is not sent as null.
    if (const auto doc = findDocument(sql, {kKind, week, ""})) {
        preview["existing_report"] = reportJson(sql, *doc);
    }
    return preview;
}

// The pairs hold one entry per budgetFields() entry, in that order, which storedFigures relies on.
struct BudgetBody {
    IsoWeek week;
    rules::BudgetFigures figures;
    std::int64_t fnvTrucks = 0;
    std::int64_t ktTrucks = 0;
};

// Gathers the problems of the whole body before throwing, so one answer can name them all.
BudgetBody readBody(http::RequestContext& ctx) {
    BudgetBody body;
    body.week = bodyWeek(ctx);
    FormReader form(formBody(ctx));
    for (const auto& field : rules::budgetFields()) {
        const std::string key = field.key;
        body.figures.pairs.push_back(
            {amountOf(form, key + "_expected"), amountOf(form, key + "_actual")});
    }
    // A count left blank is 0. A filled one is read with the bounds 0 and 100000, and the fallback
    // to 0 only lets reading go on until the check at the end.
    const auto trucks = [&](const char* name) -> std::int64_t {
        if (!form.filled(name)) {
            return 0;
        }
        return form.integer(name, "", 0, 100000).value_or(0);
    };
    body.fnvTrucks = trucks("repair_fnv_trucks");
    body.ktTrucks = trucks("repair_kt_trucks");
    const Json& items = listOf(form, "extra_items");
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Positions count from zero: a second item that is not an object is reported under
        // extra_items.1.
        const std::string at = "extra_items." + std::to_string(i);
        if (!items[i].is_object()) {
            form.add(at, "Each extra item must be an object");
            continue;
        }
        FormReader item(form, items[i], at + ".");
        rules::BudgetItem extra;
        extra.name = item.requiredText("name", "Enter the item's name", 255);
        extra.amounts = {amountOf(item, "expected"), amountOf(item, "actual")};
        body.figures.extraItems.push_back(std::move(extra));
    }
    // Must stay after the last read, because the placeholder values above may only leave this
    // function when no problem was found.
    form.throwIfInvalid();
    return body;
}

// Needs one pair for each entry of budgetFields(), in the same order, since pairs are looked up by
// index. Amounts are stored as whole kobo and the truck counts as plain numbers.
Json storedFigures(const rules::BudgetFigures& budget, BudgetTrucks trucks) {
    Json figures = Json::object();
    const auto& fields = rules::budgetFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        figures[std::string(fields[i].key) + "_expected"] = budget.pairs[i].expected.kobo();
        figures[std::string(fields[i].key) + "_actual"] = budget.pairs[i].actual.kobo();
    }
    figures["repair_fnv_trucks"] = trucks.fnv;
    figures["repair_kt_trucks"] = trucks.kt;
    // The totals cover the extra items as well, although the items themselves are stored as lines
    // and not among these figures.
    const rules::BudgetTotals t = rules::budgetTotals(budget);
    figures["grand_total_expected"] = t.grandTotal.expected.kobo();
    figures["grand_total_actual"] = t.grandTotal.actual.kobo();
    figures["variance"] = t.variance.kobo();
    return figures;
}

std::string finalizeBudget(http::RequestContext& ctx, IsoWeek week) {
    finalizeBudgetWeek(ctx.db(), week, {ctx.user().id, ctx.nowText()});
    return "Budget report finalized successfully";
}

// Exports the saved document only; a week without one is answered as not found, not as an empty
// file.
http::Reply budgetExport(soci::session& sql, IsoWeek week) {
    Json report;
    // The document and its lines are separate reads, so both are made in one transaction.
    inTransaction(sql, [&] {
        if (const auto doc = findDocument(sql, {kKind, week, ""})) {
            report = reportJson(sql, *doc);
        }
    });
    // A Json starts as null and is only assigned when a document was found.
    if (report.is_null()) {
        throw domain::RecordNotFound("No budget report saved for week " +
                                     std::to_string(week.week) + ", " + std::to_string(week.year));
    }
    // Matched by index to budgetFields(), so a field added or moved there needs the same change
    // here.
    static const char* const kLabels[] = {"Repairs - F&V",   "Repairs - KT",      "Tyres",
                                          "Servicing - Oil", "Servicing - Parts", "Miscellaneous",
                                          "Tripage - F&V",   "Tripage - KT",      "Ticket"};
    // Gives the text both for the cell and for Money::parse, so the variance is taken from the
    // very amounts printed.
    const auto text = [](const Json& money) {
        return isExactNumber(money) ? exactNumberText(money) : money.dump();
    };
    brenmoor::common::CsvWriter csv;
    csv.add_row({"Operational Budget", weekTitle(week),
                 report["status"] == "finalized" ? "Finalized" : "Draft"});
    csv.add_row({"Category", "Expected", "Actual", "Variance"});
    const auto& fields = rules::budgetFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string key = fields[i].key;
        const auto expected = Money::parse(text(report[key + "_expected"]));
        const auto actual = Money::parse(text(report[key + "_actual"]));
        // Variance is actual less expected: 1000 expected and 1250 actual give 250, while 900
        // actual gives -100. An amount that does not parse falls back to a default Money.
        csv.add_row({kLabels[i], text(report[key + "_expected"]), text(report[key + "_actual"]),
                     (actual.value_or(Money()) - expected.value_or(Money())).to_string()});
    }
    for (const auto& item : report["extra_items"]) {
        const auto expected = Money::parse(text(item["expected"]));
        const auto actual = Money::parse(text(item["actual"]));
        csv.add_row({item["name"].get<std::string>(), text(item["expected"]), text(item["actual"]),
                     (actual.value_or(Money()) - expected.value_or(Money())).to_string()});
    }
    // Taken from the report's totals, not added up from the rows above.
    const Json& grand = report["totals"]["grand_total"];
    csv.add_row({"Grand Total", text(grand["expected"]), text(grand["actual"]),
                 text(report["totals"]["variance"])});
    return http::Reply::csv("budget_report_week_" + std::to_string(week.week) + "_" +
                                std::to_string(week.year) + ".csv",
                            csv.bytes());
}

}  // namespace
}  // namespace budget

// The lock, the finalized check and the write belong in one transaction, which the caller opens,
// as the save route does.
void storeBudget(soci::session& sql, IsoWeek week, const rules::BudgetFigures& figures,
                 BudgetTrucks trucks, bool mayRemoveLines, const books::Recorded& recorded) {
    using namespace budget;  // NOLINT(google-build-using-namespace)
    const StoredDocument doc = lockDocument(sql, {kKind, week, ""}, recorded.at);
    if (doc.finalized()) {
        throw domain::ConflictingState(weekTitle(week) + " budget is finalized");
    }
    std::vector<DocumentLine> lines;
    for (std::size_t i = 0; i < figures.extraItems.size(); ++i) {
        DocumentLine line;
        // The same kind is used for the removal check below and for the item name suggestions.
        line.lineKind = "extra";
        line.name = figures.extraItems[i].name;
        line.expected = figures.extraItems[i].amounts.expected.kobo();
        line.actual = figures.extraItems[i].amounts.actual.kobo();
        // Keeps the order in which the items were sent, counted from 1: the item at index 0 gets
        // 1.
        line.sortOrder = int(i) + 1;
        lines.push_back(std::move(line));
    }
    // Compares the stored lines with the new ones, so it has to come before storeDocument writes.
    if (!mayRemoveLines) {
        refuseRemovedLines(documentLines(sql, doc.id), lines, {"extra"});
    }
    storeDocument(sql, doc.id, storedFigures(figures, trucks), lines, recorded);
}

// A week never saved is an input error on the week, while one finalized already is a conflict of
// state.
void finalizeBudgetWeek(soci::session& sql, IsoWeek week, const books::Recorded& recorded) {
    using namespace budget;  // NOLINT(google-build-using-namespace)
    const auto doc = findDocument(sql, {kKind, week, ""}, true);
    if (!doc) {
        throw domain::InvalidInput("week", "Save the budget before finalizing it");
    }
    if (doc->finalized()) {
        throw domain::ConflictingState("Already finalized");
    }
    markFinalized(sql, doc->id, recorded);
}

void registerBudgetRoutes(http::ApiRouter& router) {
    using namespace budget;  // NOLINT(google-build-using-namespace)
    auto report = std::make_shared<WeeklyReport>();
    report->path = "/reports/budget";
    // Lists saved budgets only and ignores the date, so a week without a budget does not appear.
    report->weeks = [](soci::session& sql, Date) {
        Json list = Json::array();
        for (const StoredDocument& doc : documentsOf(sql, kKind)) {
            list.push_back(
                {{"year", doc.week.year}, {"week", doc.week.week}, {"status", doc.status}});
        }
        return list;
    };
    report->preview = budgetPreview;
    report->finalize = finalizeBudget;
    report->exportFile = budgetExport;
    report->keptRegister = "trips";
    registerWeeklyReport(router, report);

    router.post("/reports/budget", domain::Right::Everyday, [](http::RequestContext& ctx) {
        // Read before the transaction starts, so an invalid body never takes the document's lock.
        const BudgetBody body = readBody(ctx);
        auto& sql = ctx.db();
        inTransaction(sql, [&] {
            // Only a superadmin may save a list that drops extra items stored before.
            storeBudget(sql, body.week, body.figures, {body.fnvTrucks, body.ktTrucks},
                        ctx.user().isSuperadmin(), {ctx.user().id, ctx.nowText()});
        });
        return http::Reply::message("Budget report saved successfully");
    });

    router.get("/reports/budget/extra-item-names", domain::Right::Read,
               [](http::RequestContext& ctx) {
                   // Offers names from extra lines, asking for at most 10; a missing q is passed
                   // as empty text.
                   Json list = Json::array();
                   for (const NameUse& use :
                        lineNames(ctx.db(), {"extra"}, ctx.query("q").value_or(""), 10)) {
                       list.push_back({{"id", use.id}, {"name", use.name}});
                   }
                   return http::Reply::ok(list);
               });
}

}  // namespace fleet::api::reports
