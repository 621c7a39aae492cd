/*
 * Moves one week's figures between JSON and the sheet's members, and sums them. load() fills the
 * members from the saved report inside the preview, or else from the preview's balance plus the
 * local draft; totals(), body() and draft() then only read them. body() gives the shape that is
 * sent, with a KT and an F&V amount on each cost, while draft() swaps those costs for a shape with
 * one amount and a type, which load() reads back. The standard lines are held by position, so the
 * order of categories() ties the array, the labels and the JSON together.
 */
#include "screens/reports/retirement_sheet.h"

#include "frame/format/exact_number.h"
#include "frame/format/formatters.h"
#include "screens/reports/pnl_statement.h"

#include <QJsonArray>

namespace brenmoor::screens {

namespace {

using common::Money;

Money readAmount(const QJsonValue& v) {
    return PnlStatement::amountOf(v);
}

// Falls back to a plain 0 when ExactNumber gives no value for the amount, so the field is still
// written as a number.
QJsonValue sentAmount(Money amount) {
    return frame::ExactNumber::of(amount).value_or(QJsonValue(0));
}

// Writes both fleet amounts for each cost and puts zero on the fleet that does not carry it: 500
// on "kt" becomes kt_amount 500 and fnv_amount 0. A fleet other than "kt" counts as F&V here, as
// it does in totals().
QJsonArray costsJson(const QList<RetirementSheet::Cost>& costs) {
    QJsonArray out;
    for (const RetirementSheet::Cost& c : costs) {
        const bool kt = c.fleet == QLatin1String("kt");
        out.append(
            QJsonObject{{QStringLiteral("name"), c.name},
                        {QStringLiteral("kt_amount"), sentAmount(kt ? c.amount : Money())},
                        {QStringLiteral("fnv_amount"), sentAmount(kt ? Money() : c.amount)}});
    }
    return out;
}

// Reads the cost shape written by draftCostsJson(). Only the exact type "fnv" gives F&V; an absent
// or unknown type becomes KT, so the fleet is "kt" or "fnv" whatever the draft holds.
QList<RetirementSheet::Cost> draftCosts(const QJsonArray& costs) {
    QList<RetirementSheet::Cost> out;
    for (const auto& v : costs) {
        const QJsonObject o = v.toObject();
        out.append({o.value(QLatin1String("name")).toString(),
                    readAmount(o.value(QLatin1String("amount"))),
                    o.value(QLatin1String("type")).toString() == QLatin1String("fnv")
                        ? QStringLiteral("fnv")
                        : QStringLiteral("kt")});
    }
    return out;
}

// Keeps the fleet as its own field, so a cost with no amount yet still comes back from the draft
// on the fleet that was picked.
QJsonArray draftCostsJson(const QList<RetirementSheet::Cost>& costs) {
    QJsonArray out;
    for (const RetirementSheet::Cost& c : costs)
        out.append(QJsonObject{{QStringLiteral("name"), c.name},
                               {QStringLiteral("amount"), sentAmount(c.amount)},
                               {QStringLiteral("type"), c.fleet}});
    return out;
}

}  // namespace

// A category's position here is its index in standard[], and body() reads one entry for each index
// below kStandardCount. Adding or removing an entry means changing that constant and
// categoryLabels() with it.
const QStringList& RetirementSheet::categories() {
    static const QStringList list{
        QStringLiteral("minor_repair"),     QStringLiteral("tripage"),
        QStringLiteral("ticket"),           QStringLiteral("rescue"),
        QStringLiteral("transloading"),     QStringLiteral("general_expenses"),
        QStringLiteral("fine_and_charges"), QStringLiteral("fuel"),
        QStringLiteral("other_expenses"),   QStringLiteral("loading_target"),
        QStringLiteral("extra_budget")};
    return list;
}

// Runs in step with categories(): the label at an index belongs to the category at the same index.
const QStringList& RetirementSheet::categoryLabels() {
    static const QStringList list{
        QStringLiteral("Minor Repair"),   QStringLiteral("Tripage"),
        QStringLiteral("Ticket"),         QStringLiteral("Rescue"),
        QStringLiteral("Transloading"),   QStringLiteral("General Expenses"),
        QStringLiteral("Fine & Charges"), QStringLiteral("Fuel"),
        QStringLiteral("Other Expenses"), QStringLiteral("Loading Target"),
        QStringLiteral("Extra Budget")};
    return list;
}

// The year comes before the week in the key, though the arguments come the other way round: week 7
// of 2025 gives "retirement_draft_2025_7". Changing the pattern would leave drafts already kept
// under the old keys unread.
QString RetirementSheet::draftKey(int week, int year) {
    return QStringLiteral("retirement_draft_%1_%2").arg(year).arg(week);
}

// Takes the naira sign (U+20A6) out of the statement's money text, so grouping and decimals follow
// the same formatting as the statement.
QString RetirementSheet::amountText(Money amount) {
    QString text = PnlStatement::moneyText(amount);
    return text.remove(QChar(0x20a6));
}

std::optional<std::pair<int, int>> RetirementSheet::tripCounts(const QJsonObject& tripReport) {
    const QJsonValue fleets = tripReport.value(QLatin1String("by_fleet"));
    // An empty list passes this test and gives 0 and 0, which is a real count; only a report
    // without the list gives nothing.
    if (!fleets.isArray())
        return std::nullopt;
    std::pair<int, int> counts{0, 0};
    for (const auto& v : fleets.toArray()) {
        const QJsonObject o = v.toObject();
        const int trips = o.value(QLatin1String("trip_count")).toInt();
        (o.value(QLatin1String("fleet_slug")).toString() == QLatin1String("kt") ? counts.first
                                                                                : counts.second) +=
            trips;
    }
    return counts;
}

bool RetirementSheet::load(const QJsonObject& preview, const std::optional<QJsonValue>& draft) {
    *this = RetirementSheet();
    // An absent or null report turns into an empty object here, which is how "nothing saved yet"
    // is told apart from a saved report.
    const QJsonObject saved = preview.value(QLatin1String("existing_report")).toObject();
    if (!saved.isEmpty()) {
        fundRelease = readAmount(saved.value(QLatin1String("fund_release")));
        balanceBf = readAmount(saved.value(QLatin1String("bal_bf")));
        for (const auto& v : saved.value(QLatin1String("lines")).toArray()) {
            const QJsonObject o = v.toObject();
            const QString category = o.value(QLatin1String("category")).toString();
            const Money kt = readAmount(o.value(QLatin1String("kt_amount")));
            const Money fnv = readAmount(o.value(QLatin1String("fnv_amount")));
            if (category == QLatin1String("major_cost") ||
                category == QLatin1String("minor_cost")) {
                // A cost sits on one fleet: KT when it carries a KT amount, else F&V.
                const bool onKt = kt.kobo() > 0;
                Cost cost{o.value(QLatin1String("name")).toString(), onKt ? kt : fnv,
                          onKt ? QStringLiteral("kt") : QStringLiteral("fnv")};
                (category == QLatin1String("major_cost") ? majorCosts : minorCosts).append(cost);
            } else if (const qsizetype at = categories().indexOf(category); at >= 0) {
                // Lines whose category is not in the list are skipped. If a category comes twice,
                // the later line replaces the earlier one.
                standard[at] = {kt, fnv};
            }
        }
        return true;
    }
    // This balance stands unless the draft has its own bal_bf. The test is for the field being
    // there, so a zero typed by the user is kept and not replaced by the preview's figure.
    balanceBf = readAmount(preview.value(QLatin1String("bal_bf")));
    if (draft && draft->isObject()) {
        const QJsonObject d = draft->toObject();
        fundRelease = readAmount(d.value(QLatin1String("fund_release")));
        if (d.contains(QLatin1String("bal_bf")))
            balanceBf = readAmount(d.value(QLatin1String("bal_bf")));
        majorCosts = draftCosts(d.value(QLatin1String("major_costs")).toArray());
        minorCosts = draftCosts(d.value(QLatin1String("minor_costs")).toArray());
        for (const auto& v : d.value(QLatin1String("standard_lines")).toArray()) {
            const QJsonObject o = v.toObject();
            const qsizetype at =
                categories().indexOf(o.value(QLatin1String("category")).toString());
            if (at >= 0)
                standard[at] = {readAmount(o.value(QLatin1String("kt_amount"))),
                                readAmount(o.value(QLatin1String("fnv_amount")))};
        }
    }
    return false;
}

// Sums each fleet over major, minor and standard lines, then both fleets together. With 1,000
// released, 200 brought forward, 700 spent on KT and 300 on F&V, the grand total is 1,000 and the
// closing balance 200. Nothing stops the balance going below zero when more is spent than was
// available.
RetirementSheet::Totals RetirementSheet::totals() const {
    Totals t;
    for (const Cost& c : majorCosts)
        (c.fleet == QLatin1String("kt") ? t.majorKt : t.majorFnv) += c.amount;
    for (const Cost& c : minorCosts)
        (c.fleet == QLatin1String("kt") ? t.minorKt : t.minorFnv) += c.amount;
    for (const StandardLine& s : standard) {
        t.standardKt += s.kt;
        t.standardFnv += s.fnv;
    }
    t.totalKt = t.majorKt + t.minorKt + t.standardKt;
    t.totalFnv = t.majorFnv + t.minorFnv + t.standardFnv;
    t.grandTotal = t.totalKt + t.totalFnv;
    t.closingBalance = fundRelease + balanceBf - t.grandTotal;
    return t;
}

// Sends all the standard lines, zero ones included, in the order of categories().
QJsonObject RetirementSheet::body(int week, int year) const {
    QJsonArray lines;
    for (int i = 0; i < kStandardCount; ++i)
        lines.append(QJsonObject{{QStringLiteral("category"), categories().at(i)},
                                 {QStringLiteral("kt_amount"), sentAmount(standard[i].kt)},
                                 {QStringLiteral("fnv_amount"), sentAmount(standard[i].fnv)}});
    return {{QStringLiteral("week"), week},
            {QStringLiteral("year"), year},
            {QStringLiteral("fund_release"), sentAmount(fundRelease)},
            {QStringLiteral("bal_bf"), sentAmount(balanceBf)},
            {QStringLiteral("major_costs"), costsJson(majorCosts)},
            {QStringLiteral("minor_costs"), costsJson(minorCosts)},
            {QStringLiteral("standard_lines"), lines}};
}

// Starts from body() so the fund, balance and standard lines have the same field names in both
// shapes. Week and year are dropped because draftKey() already carries them, and the two inserts
// replace the cost lists that body() wrote.
QJsonObject RetirementSheet::draft() const {
    QJsonObject d = body(0, 0);
    d.remove(QStringLiteral("week"));
    d.remove(QStringLiteral("year"));
    d.insert(QStringLiteral("major_costs"), draftCostsJson(majorCosts));
    d.insert(QStringLiteral("minor_costs"), draftCostsJson(minorCosts));
    return d;
}

}  // namespace brenmoor::screens
