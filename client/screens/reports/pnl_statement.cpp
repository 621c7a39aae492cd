/*
 * Turns the service's JSON into editable amounts, works out the totals and turns the result back
 * into JSON for saving. load() fills the figures, expense lines and repair lines from the report
 * or the preview, leaving out the lines that merely mirror a figure. totals() is recomputed from
 * those members on each call, so edits need no separate refresh of stored sums. body() puts the
 * mirrored lines back from the current figures, while draft() writes just the two charges that
 * load() reads back when no report is saved.
 */
#include "screens/reports/pnl_statement.h"

#include "frame/format/exact_number.h"
#include "frame/format/formatters.h"

#include <QJsonArray>

namespace brenmoor::screens {

namespace {

using common::Money;

// Categories whose amounts already live in figures_. If load() kept them as lines, totals() would
// count them twice and body() would send them twice.
bool isFixedLine(const QString& category) {
    return category == QLatin1String("diesel") || category == QLatin1String("tripage") ||
           category == QLatin1String("breakages");
}

// An amount that yields no exact JSON number is written as 0, so the member is still present in
// the body.
QJsonValue moneyValue(Money amount) {
    return frame::ExactNumber::of(amount).value_or(QJsonValue(0));
}

QJsonObject lineJson(const QString& category, const QString& label, Money amount, bool isAuto,
                     int sortOrder) {
    return {{QStringLiteral("category"), category},
            {QStringLiteral("label"), label},
            {QStringLiteral("amount"), moneyValue(amount)},
            {QStringLiteral("is_auto"), isAuto},
            {QStringLiteral("sort_order"), sortOrder}};
}

}  // namespace

const char* PnlStatement::figureName(Figure figure) {
    // Indexed by the enum value, so the order must match Figure exactly. A new figure needs its
    // name at the same position, and FigureCount itself must not be passed in.
    static const char* const names[] = {"loading_income", "brewery_fuel", "yard_diesel",
                                        "new_sino_fuel",  "tripage",      "breakages",
                                        "md_ed_salary",   "lease_rental"};
    return names[figure];
}

Money PnlStatement::amountOf(const QJsonValue& value) {
    // Goes through text so that numbers and numeric strings share one parser and end up as the
    // same Money.
    const QString text = frame::numberText(value.toVariant()).trimmed();
    return Money::parse(text.toStdString()).value_or(Money());
}

QString PnlStatement::fieldText(Money amount) {
    return amount.is_zero() ? QString() : QString::fromStdString(amount.to_string());
}

Money PnlStatement::typedAmount(const QString& text) {
    return Money::parse(text.trimmed().toStdString()).value_or(Money());
}

QString PnlStatement::moneyText(Money amount) {
    return frame::nairaTwoDecimals(QString::fromStdString(amount.to_string()));
}

QString PnlStatement::signedMoneyText(Money amount) {
    return frame::nairaCurrency(QString::fromStdString(amount.to_string()));
}

QString PnlStatement::draftKey(int week, int year, const QString& section) {
    // Week 7 of 2025 in section "fnv" gives "pnl_draft_2025_7_fnv": the year comes first in the
    // key although the week is the first argument.
    return QStringLiteral("pnl_draft_%1_%2_%3").arg(year).arg(week).arg(section);
}

void PnlStatement::reset() {
    for (Money& m : figures_)
        m = Money();
    lines_.clear();
    repairs_.clear();
}

bool PnlStatement::load(const QJsonObject& report, const QJsonObject& preview,
                        const std::optional<QJsonValue>& draft) {
    // Clearing comes before the emptiness check, so a load that returns false leaves a blank
    // statement and not the previous week's amounts.
    reset();
    const bool saved = !report.isEmpty();
    const QJsonObject& from = saved ? report : preview;
    if (from.isEmpty())
        return false;
    for (int f = 0; f < FigureCount; ++f) {
        const auto figure = Figure(f);
        // The draft matters just for these two charges and just while nothing is saved; a saved
        // report supplies its own values. Without a draft, kept is an empty object and both are
        // read as missing members.
        if (!saved && (figure == MdEdSalary || figure == LeaseRental)) {
            const QJsonObject kept = draft ? draft->toObject() : QJsonObject();
            figures_[f] = amountOf(kept.value(QLatin1String(figureName(figure))));
        } else {
            figures_[f] = amountOf(from.value(QLatin1String(figureName(figure))));
        }
    }
    for (const auto& v : from.value(QLatin1String("lines")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString category = o.value(QLatin1String("category")).toString();
        if (isFixedLine(category))
            continue;
        lines_.append({category, o.value(QLatin1String("label")).toString(),
                       amountOf(o.value(QLatin1String("amount"))),
                       o.value(QLatin1String("is_auto")).toBool()});
    }
    for (const auto& v : from.value(QLatin1String("repair_lines")).toArray()) {
        const QJsonObject o = v.toObject();
        // A null or missing id is not a double and becomes an empty optional, which body() writes
        // back as null.
        const QJsonValue id = o.value(QLatin1String("repair_category_name_id"));
        repairs_.append(
            {id.isDouble() ? std::optional<qint64>(qint64(id.toDouble())) : std::nullopt,
             o.value(QLatin1String("label")).toString(),
             amountOf(o.value(QLatin1String("amount")))});
    }
    return true;
}

PnlStatement::Totals PnlStatement::totals() const {
    Totals t;
    t.totalDiesel = figures_[BreweryFuel] + figures_[YardDiesel] + figures_[NewSinoFuel];
    for (const RepairLine& r : repairs_)
        t.totalRepairs += r.amount;
    for (const Line& l : lines_)
        t.otherExpenses += l.amount;
    t.totalExpenses =
        t.totalDiesel + figures_[Tripage] + t.otherExpenses + t.totalRepairs + figures_[Breakages];
    // Continuing with income 1000, salary 200 and lease 100: 1000 - 260 - 200 - 100 = 440. A loss
    // comes out negative.
    t.netProfitLoss =
        figures_[LoadingIncome] - t.totalExpenses - figures_[MdEdSalary] - figures_[LeaseRental];
    return t;
}

QJsonObject PnlStatement::body(int week, int year, const QString& section) const {
    QJsonObject body{{QStringLiteral("week"), week},
                     {QStringLiteral("year"), year},
                     {QStringLiteral("section"), section}};
    for (int f = 0; f < FigureCount; ++f)
        body.insert(QLatin1String(figureName(Figure(f))), moneyValue(figures_[f]));
    const Totals t = totals();
    // The diesel line carries the sum of the three fuel figures, which are also sent one by one
    // above.
    QJsonArray lines{
        lineJson(QStringLiteral("diesel"), QStringLiteral("Diesel"), t.totalDiesel, true, 1),
        lineJson(QStringLiteral("tripage"), QStringLiteral("Tripage"), figures_[Tripage], true, 2)};
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_.at(i);
        // Orders 1 and 2 are taken by diesel and tripage, so three shown lines get 3, 4 and 5.
        // Breakages has 100 and sorts last as long as there are at most 97 shown lines.
        lines.append(lineJson(l.category, l.label, l.amount, l.isAuto, int(i) + 3));
    }
    lines.append(lineJson(QStringLiteral("breakages"), QStringLiteral("Breakages"),
                          figures_[Breakages], true, 100));
    body.insert(QStringLiteral("lines"), lines);
    QJsonArray repairs;
    for (qsizetype i = 0; i < repairs_.size(); ++i) {
        const RepairLine& r = repairs_.at(i);
        // JSON numbers are doubles, which hold an id exactly up to 2^53. The order restarts at 1,
        // as repairs are a list of their own.
        repairs.append(QJsonObject{
            {QStringLiteral("repair_category_name_id"),
             r.categoryId ? QJsonValue(double(*r.categoryId)) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("label"), r.label},
            {QStringLiteral("amount"), moneyValue(r.amount)},
            {QStringLiteral("sort_order"), int(i) + 1}});
    }
    body.insert(QStringLiteral("repair_lines"), repairs);
    return body;
}

// Uses the same member names load() looks up, so a stored draft restores both charges over a later
// preview.
QJsonObject PnlStatement::draft() const {
    return {{QLatin1String(figureName(MdEdSalary)), moneyValue(figures_[MdEdSalary])},
            {QLatin1String(figureName(LeaseRental)), moneyValue(figures_[LeaseRental])}};
}

}  // namespace brenmoor::screens
