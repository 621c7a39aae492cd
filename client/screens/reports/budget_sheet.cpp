/*
 * Holds the figures of one week's budget and converts them to and from JSON. Loading picks one
 * source, the saved report or else the local draft, and fills the fixed rows, truck counts and
 * extra items from it. Draft and body write the same member names that loading reads, so a name
 * changed on one side must change on the other. Totals are computed afresh on each call and never
 * stored.
 */
#include "screens/reports/budget_sheet.h"

#include "frame/format/exact_number.h"
#include "screens/reports/pnl_statement.h"

#include <QJsonArray>

namespace brenmoor::screens {

namespace {

using common::Money;

// An amount that ExactNumber can't represent is written as 0.
QJsonValue budgetAmount(Money amount) {
    return frame::ExactNumber::of(amount).value_or(QJsonValue(0));
}

// Gives the JSON key of one cell, for example "tyres_expected" or "tyres_actual".
QString member(BudgetSheet::Row row, bool actual) {
    return QLatin1String(BudgetSheet::rowName(row)) +
           (actual ? QStringLiteral("_actual") : QStringLiteral("_expected"));
}

// Reads a count through the money parser and drops the fraction: 1275 kobo becomes 12.
int wholeOf(const QJsonValue& v) {
    return int(PnlStatement::amountOf(v).kobo() / 100);
}

// Missing, null and blank text count as no value; a number 0 does count, so a zero in the draft is
// kept.
bool hasValue(const QJsonObject& o, const QString& name) {
    const QJsonValue v = o.value(name);
    return !v.isUndefined() && !v.isNull() && !(v.isString() && v.toString().trimmed().isEmpty());
}

}  // namespace

// The list is indexed by Row, so its order must match the enum. Renaming an entry changes the JSON
// keys and leaves older drafts unread.
const char* BudgetSheet::rowName(Row row) {
    static const char* const names[] = {"repair_fnv",    "repair_kt",       "tyres",
                                        "servicing_oil", "servicing_parts", "miscellaneous",
                                        "tripage_fnv",   "tripage_kt",      "ticket"};
    return names[row];
}

QString BudgetSheet::draftKey(int week, int year) {
    return QStringLiteral("budget_draft_%1_%2").arg(year).arg(week);
}

// Starts from an empty sheet, so nothing of the previous week remains. A saved report wins
// outright and the draft is then ignored, not merged. Returns true when a saved report was loaded.
bool BudgetSheet::load(const QJsonObject& preview, const std::optional<QJsonValue>& draft) {
    *this = BudgetSheet();
    // Trip counts come from the preview even when a report is saved, and are not written back by
    // draft().
    fnvTrips = preview.value(QLatin1String("tripage_fnv_trips")).toInt();
    ktTrips = preview.value(QLatin1String("tripage_kt_trips")).toInt();
    const QJsonObject saved = preview.value(QLatin1String("existing_report")).toObject();
    const QJsonObject d = draft && draft->isObject() ? draft->toObject() : QJsonObject();
    const QJsonObject& from = !saved.isEmpty() ? saved : d;
    for (int r = 0; r < RowCount; ++r) {
        rows[r].expected = PnlStatement::amountOf(from.value(member(Row(r), false)));
        rows[r].actual = PnlStatement::amountOf(from.value(member(Row(r), true)));
    }
    if (saved.isEmpty()) {
        // The service's actual tripage stands until the user has typed another.
        for (Row r : {TripageFnv, TripageKt}) {
            if (!hasValue(d, member(r, true)))
                rows[r].actual = PnlStatement::amountOf(preview.value(member(r, true)));
        }
    }
    repairFnvTrucks = wholeOf(from.value(QLatin1String("repair_fnv_trucks")));
    repairKtTrucks = wholeOf(from.value(QLatin1String("repair_kt_trucks")));
    for (const auto& v : from.value(QLatin1String("extra_items")).toArray()) {
        const QJsonObject o = v.toObject();
        extras.append({o.value(QLatin1String("name")).toString(),
                       {PnlStatement::amountOf(o.value(QLatin1String("expected"))),
                        PnlStatement::amountOf(o.value(QLatin1String("actual")))}});
    }
    return !saved.isEmpty();
}

BudgetSheet::Totals BudgetSheet::totals() const {
    Totals t;
    for (int r = 0; r < RowCount; ++r) {
        // Rows up to ServicingParts form the operations subtotal, so the order of the enum decides
        // where a row is counted.
        Pair& into = r <= ServicingParts ? t.operations : t.budget;
        into.expected += rows[r].expected;
        into.actual += rows[r].actual;
    }
    // Until here t.budget held only the other rows. With operations 300, others 200 and extras 50,
    // it becomes 500 and the grand total 550.
    t.budget.expected += t.operations.expected;
    t.budget.actual += t.operations.actual;
    for (const ExtraItem& item : extras) {
        t.extras.expected += item.amounts.expected;
        t.extras.actual += item.amounts.actual;
    }
    t.grand = {t.budget.expected + t.extras.expected, t.budget.actual + t.extras.actual};
    t.variance = t.grand.actual - t.grand.expected;
    return t;
}

// The draft's members plus week, year and a sort_order on each extra item, counted from 1 in sheet
// order.
QJsonObject BudgetSheet::body(int week, int year) const {
    QJsonObject body = draft();
    body.insert(QStringLiteral("week"), week);
    body.insert(QStringLiteral("year"), year);
    QJsonArray items;
    for (qsizetype i = 0; i < extras.size(); ++i) {
        // This is a copy taken out of the body, so the numbered items are gathered in a new array
        // that replaces the old one after the loop.
        QJsonObject item = body.value(QLatin1String("extra_items")).toArray().at(i).toObject();
        item.insert(QStringLiteral("sort_order"), int(i) + 1);
        items.append(item);
    }
    body.insert(QStringLiteral("extra_items"), items);
    return body;
}

QJsonObject BudgetSheet::draft() const {
    QJsonObject d;
    for (int r = 0; r < RowCount; ++r) {
        d.insert(member(Row(r), false), budgetAmount(rows[r].expected));
        d.insert(member(Row(r), true), budgetAmount(rows[r].actual));
    }
    d.insert(QStringLiteral("repair_fnv_trucks"), repairFnvTrucks);
    d.insert(QStringLiteral("repair_kt_trucks"), repairKtTrucks);
    QJsonArray items;
    for (const ExtraItem& item : extras)
        items.append(QJsonObject{{QStringLiteral("name"), item.name},
                                 {QStringLiteral("expected"), budgetAmount(item.amounts.expected)},
                                 {QStringLiteral("actual"), budgetAmount(item.amounts.actual)}});
    d.insert(QStringLiteral("extra_items"), items);
    return d;
}

}  // namespace brenmoor::screens
